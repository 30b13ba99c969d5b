#include "kit/interface/Alert.h"

#include "kit/app/Application.h"
#include "kit/app/EventPump.h"
#include "kit/app/IdleMonitor.h"
#include "kit/app/Invoker.h"
#include "kit/app/LooperRegistry.h"
#include "kit/app/LooperState.h"
#include "kit/app/Message.h"
#include "kit/display/Display.h"
#include "kit/interface/AlertView.h"
#include "kit/interface/Button.h"
#include "kit/interface/Screen.h"
#include "kit/interface/WindowPort.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>

// What Go waits for. It is shared, so that Go can still read the choice after the alert has
// deleted itself.
struct AlertResult {
    std::mutex mutex;
    std::condition_variable chosen;
    bool done = false;
    int32 which = -1;
    // The looper whose thread waits in Go, marked as waiting while it does. The choice clears
    // the mark at once, so the looper stops counting as idle before its thread even wakes.
    std::shared_ptr<LooperState> waiter;
};

namespace {

const uint32 kButtonMessage = FourCharCode("alBt");
const float kMargin = 12;
const float kIconColumn = 32 + 12;
const float kUsualWidth = 310;
const float kButtonSpacing = 10;
const float kMinimumButtonWidth = 75;
const float kOffsetSpacing = 40;
// How often a waiting window thread draws what became invalid, and the application thread
// looks for desktop events.
const bigtime_t kWaitSlice = 20000;

// Marks or unmarks the waiting looper, with the result's mutex held. Once the choice is made
// the mark stays off.
void MarkWaiting(AlertResult& result, bool waiting)
{
    IdleMonitor::SetWaiting(result.waiter, waiting && !result.done);
}

// Makes the alert a dialog of the window it blocks, so that the desktop keeps it above that
// window and cannot hide it on its own: the window that asks, or else the active one.
void AttachToBlockedWindow(BWindow* alert, BWindow* caller)
{
    Display& display = Display::Current();
    const int32 self = WindowPort::DisplayIdOf(alert);
    int32 parent = caller != nullptr && caller != alert ? WindowPort::DisplayIdOf(caller) : 0;
    if (parent == 0)
        parent = display.ActiveWindow();
    if (self != 0 && parent != self)
        display.SetWindowParent(self, parent);
}

} // namespace

BAlert::BAlert(const char* title, const char* text, const char* button0, const char* button1,
               const char* button2, button_width width, alert_type type)
    : BWindow(BRect(0, 0, kUsualWidth - 1, 99), title, B_MODAL_WINDOW_LOOK, B_MODAL_APP_WINDOW_FEEL,
              B_NOT_RESIZABLE | B_NOT_CLOSABLE | B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE),
      fType(type), fView(nullptr), fInvoker(nullptr), fResult(std::make_shared<AlertResult>()),
      fFinished(false)
{
    Init(text, button0, button1, button2, width, type);
}

BAlert::BAlert(const char* title, const char* text, const char* button0, const char* button1,
               const char* button2, button_width width, button_spacing spacing, alert_type type)
    : BAlert(title, text, button0, button1, button2, width, type)
{
    // Offset spacing sets the leftmost of several buttons apart, at the alert's left edge.
    if (spacing == B_OFFSET_SPACING && fButtons.size() > 1) {
        BButton* first = fButtons.front();
        float room = fButtons[1]->Frame().left - kOffsetSpacing - first->Frame().Width() - 1;
        if (room >= kMargin)
            first->MoveTo(kMargin, first->Frame().top);
    }
}

BAlert::~BAlert()
{
    delete fInvoker;
    // An alert deleted without a choice still releases whoever waits for it.
    Finish(-1);
}

void BAlert::Init(const char* text, const char* button0, const char* button1, const char* button2,
                  button_width width, alert_type type)
{
    fText = text != nullptr ? text : "";
    std::vector<const char*> labels;
    for (const char* label : {button0, button1, button2}) {
        if (label != nullptr)
            labels.push_back(label);
    }
    // An alert without a button could never be answered.
    if (labels.empty())
        labels.push_back("OK");

    for (size_t i = 0; i < labels.size(); i++) {
        BMessage* message = new BMessage(kButtonMessage);
        message->AddInt32("which", static_cast<int32>(i));
        BButton* button = new BButton(BRect(0, 0, 10, 10), labels[i], labels[i], message,
                                      B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
        fButtons.push_back(button);
        fShortcuts.push_back(0);
    }

    float buttonHeight = 0;
    std::vector<float> widths;
    float widest = 0;
    for (BButton* button : fButtons) {
        float preferredWidth, preferredHeight;
        button->GetPreferredSize(&preferredWidth, &preferredHeight);
        widths.push_back(preferredWidth);
        widest = std::max(widest, preferredWidth);
        buttonHeight = std::max(buttonHeight, preferredHeight);
    }
    for (float& buttonWidth : widths) {
        if (width == B_WIDTH_FROM_WIDEST || width == B_WIDTH_FIXED)
            buttonWidth = std::max(widest, kMinimumButtonWidth);
        else if (width == B_WIDTH_AS_USUAL)
            buttonWidth = std::max(buttonWidth, kMinimumButtonWidth);
    }
    float buttonsWidth = kButtonSpacing * static_cast<float>(widths.size() - 1);
    for (float buttonWidth : widths)
        buttonsWidth += buttonWidth;

    float windowWidth = std::max(kUsualWidth, buttonsWidth + 2 * kMargin);
    float textLeft = type == B_EMPTY_ALERT ? kMargin : kMargin + kIconColumn;
    float wrapWidth = windowWidth - textLeft - kMargin;

    BRect bounds(0, 0, windowWidth - 1, 99);
    fView = new AlertView(bounds, fText.c_str(), type, textLeft, wrapWidth);
    float contentBottom = std::max(fView->TextBottom(), fView->IconBottom());
    float buttonTop = std::ceil(contentBottom) + 16;
    float windowHeight = buttonTop + buttonHeight + kMargin;
    ResizeTo(windowWidth - 1, windowHeight - 1);
    fView->ResizeTo(windowWidth - 1, windowHeight - 1);
    AddChild(fView);

    float right = windowWidth - 1 - kMargin;
    for (size_t i = fButtons.size(); i-- > 0;) {
        BButton* button = fButtons[i];
        button->ResizeTo(widths[i] - 1, buttonHeight - 1);
        button->MoveTo(right - widths[i] + 1, buttonTop);
        right -= widths[i] + kButtonSpacing;
        fView->AddChild(button);
    }
    fButtons.back()->MakeDefault(true);
    fView->MakeFocus(true);

    // Centred on the screen, a little above the middle where the eye looks first.
    BRect screen = BScreen().Frame();
    float left = std::floor(screen.left + (screen.Width() - Frame().Width()) / 2);
    float top = std::floor(screen.top + (screen.Height() - Frame().Height()) / 2);
    MoveTo(left, top);
}

int32 BAlert::Go()
{
    std::shared_ptr<AlertResult> result = fResult;
    BLooper* caller = BLooper::LooperForThread(find_thread(nullptr));
    BWindow* callerWindow = dynamic_cast<BWindow*>(caller);
    if (caller != nullptr && caller != this) {
        std::lock_guard<std::mutex> lock(result->mutex);
        result->waiter = LooperRegistry::Default().StateOf(caller);
    }
    AttachToBlockedWindow(this, callerWindow);
    // From here on the alert may delete itself at any moment; only `result` is ours.
    Show();

    std::unique_lock<std::mutex> lock(result->mutex);
    if (callerWindow != nullptr && callerWindow != this) {
        // What the handler changed before it asked is drawn first; the window then counts as
        // waiting except while it draws.
        while (!result->done) {
            lock.unlock();
            callerWindow->UpdateIfNeeded();
            lock.lock();
            MarkWaiting(*result, true);
            result->chosen.wait_for(lock, std::chrono::microseconds(kWaitSlice));
            MarkWaiting(*result, false);
        }
    } else if (caller != nullptr && caller == be_app) {
        // The application's thread is the one that takes in the desktop's events; it must go
        // on doing so, or no click could ever reach the alert.
        MarkWaiting(*result, true);
        while (!result->done) {
            lock.unlock();
            EventPump* pump = BApplication::CurrentEventPump();
            if (pump != nullptr)
                pump->Pump(kWaitSlice);
            lock.lock();
            if (!result->done && pump == nullptr)
                result->chosen.wait_for(lock, std::chrono::microseconds(kWaitSlice));
        }
    } else {
        MarkWaiting(*result, true);
        result->chosen.wait(lock, [&] { return result->done; });
    }
    MarkWaiting(*result, false);
    result->waiter = nullptr;
    return result->which;
}

status_t BAlert::Go(BInvoker* invoker)
{
    fInvoker = invoker;
    AttachToBlockedWindow(this,
                          dynamic_cast<BWindow*>(BLooper::LooperForThread(find_thread(nullptr))));
    Show();
    return B_OK;
}

void BAlert::SetShortcut(int32 index, char key)
{
    if (index >= 0 && index < static_cast<int32>(fShortcuts.size()))
        fShortcuts[static_cast<size_t>(index)] = key;
}

char BAlert::Shortcut(int32 index) const
{
    if (index < 0 || index >= static_cast<int32>(fShortcuts.size()))
        return 0;
    return fShortcuts[static_cast<size_t>(index)];
}

BButton* BAlert::ButtonAt(int32 index) const
{
    if (index < 0 || index >= static_cast<int32>(fButtons.size()))
        return nullptr;
    return fButtons[static_cast<size_t>(index)];
}

void BAlert::Choose(int32 index)
{
    if (fFinished || index < 0 || index >= static_cast<int32>(fButtons.size()))
        return;
    if (fInvoker != nullptr && fInvoker->Message() != nullptr) {
        BMessage copy(*fInvoker->Message());
        copy.AddInt32("which", index);
        fInvoker->Invoke(&copy);
    }
    Finish(index);
    Quit();
}

void BAlert::Finish(int32 index)
{
    if (fFinished)
        return;
    fFinished = true;
    std::lock_guard<std::mutex> lock(fResult->mutex);
    fResult->which = index;
    fResult->done = true;
    MarkWaiting(*fResult, false);
    fResult->chosen.notify_all();
}

void BAlert::MessageReceived(BMessage* message)
{
    if (message->what == kButtonMessage) {
        int32 which = -1;
        if (message->FindInt32("which", &which) == B_OK)
            Choose(which);
        return;
    }
    BWindow::MessageReceived(message);
}

bool BAlert::QuitRequested()
{
    // Closed from outside (the application quitting): no button was chosen.
    Finish(-1);
    return true;
}
