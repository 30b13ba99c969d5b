#pragma once

// A window that asks a question with an alert from its own thread, for the tests of alerts and
// of waiting for idle windows.

#include "WindowTestSupport.h"

#include "kit/interface/Alert.h"

#include <atomic>

namespace window_test {

const uint32 kAskMessage = FourCharCode("ask ");

// A view whose colour its window's thread sets.
class ColourView : public BView {
public:
    ColourView(BRect frame) : BView(frame, "colour", B_FOLLOW_ALL_SIDES, B_WILL_DRAW) {}

    void Draw(BRect) override
    {
        SetHighColor(fColour);
        FillRect(Bounds());
    }

    rgb_color fColour = kRed;
};

// A window that, on kAskMessage, turns its view blue and asks with the three-button alert
// "question", then turns green with the answer. The test can see whether the window draws
// while the alert waits, and after.
class AskingWindow : public BWindow {
public:
    AskingWindow() : BWindow(BRect(50, 50, 249, 149), "asker", B_TITLED_WINDOW, 0)
    {
        fView = new ColourView(Bounds());
        AddChild(fView);
    }

    void MessageReceived(BMessage* message) override
    {
        if (message->what != kAskMessage) {
            BWindow::MessageReceived(message);
            return;
        }
        fView->fColour = kBlue;
        fView->Invalidate();
        BAlert* alert = new BAlert("question", "Which one do you want?", "Left", "Middle", "Right",
                                   B_WIDTH_AS_USUAL, B_INFO_ALERT);
        fAnswer = alert->Go();
        if (fAnswerOutside != nullptr)
            *fAnswerOutside = fAnswer.load();
        fView->fColour = kGreen;
        fView->Invalidate();
    }

    ColourView* fView;
    std::atomic<int32> fAnswer{-2};
    // Where the answer goes too, for a test that outlives the window.
    std::atomic<int32>* fAnswerOutside = nullptr;
};

} // namespace window_test
