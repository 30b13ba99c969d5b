#include "app/HelpWindow.h"

#include "VordaneVersion.h"
#include "common/CloseOnEscape.h"
#include "common/PlaneBindings.h"

#include "kit/app/Message.h"
#include "kit/interface/Font.h"
#include "kit/interface/InterfaceDefs.h"
#include "kit/interface/TextView.h"

#include <algorithm>

namespace {

// Moves a frame up and left, as far as needed, to lie on the screen.
BRect OnScreen(BRect frame, BRect screen)
{
    frame.OffsetBy(std::min(0.0f, screen.right - 6 - frame.right),
                   std::min(0.0f, screen.bottom - 6 - frame.bottom));
    // Applied second, so the left and top margins win when a frame is larger than the screen.
    frame.OffsetBy(std::max(0.0f, screen.left + 6 - frame.left),
                   std::max(0.0f, screen.top + 6 - frame.top));
    return frame;
}

} // namespace

HelpWindow::HelpWindow(BRect frame, const char* title, const std::string& text)
    : ReturningWindow(frame, title, B_TITLED_WINDOW, 0, B_CURRENT_WORKSPACE), view(nullptr)
{
    BRect bounds = Bounds();
    BRect textRect = bounds;
    textRect.InsetBy(8, 8);
    textRect.OffsetTo(8, 8);
    view = new BTextView(bounds, "HelpText", textRect, B_FOLLOW_ALL_SIDES,
                         B_WILL_DRAW | B_FRAME_EVENTS);
    // The columns of the list line up in the fixed font.
    view->SetFontAndColor(be_fixed_font);
    view->SetWordWrap(true);
    view->SetText(text.c_str());
    view->MakeEditable(false);
    AddChild(view);
    AddShortcut('W', 0, new BMessage(B_QUIT_REQUESTED));
}

void HelpWindow::DispatchMessage(BMessage* message, BHandler* handler)
{
    if (!CloseOnEscape(this, message))
        ReturningWindow::DispatchMessage(message, handler);
}

void HelpWindow::FitText(BRect screen)
{
    // As tall as its text with the margins, as far as the screen allows, and on it.
    const float needed = view->TextHeight(0, view->CountLines() - 1) + 16;
    const float most = screen.Height() - 40;
    const float height = std::min(std::max(Bounds().Height(), needed), most);
    if (height != Bounds().Height())
        ResizeTo(Bounds().Width(), height);
    MoveTo(OnScreen(Frame(), screen).LeftTop());
    // Shown from its first line, with the caret there.
    view->Select(0, 0);
    view->ScrollTo(0, 0);
}

HelpWindow* HelpWindow::MakeKeysWindow(BRect screen)
{
    HelpWindow* window = new HelpWindow(OnScreen(BRect(610, 60, 1250, 500), screen), kKeysTitle,
                                        PlaneBindings::HelpText());
    window->FitText(screen);
    return window;
}

HelpWindow* HelpWindow::MakeAboutWindow(BRect screen)
{
    std::string text = VordaneVersionText("Vordane");
    text.append("\nVordane studies maps of the complex plane: mark a region in the z-plane "
                "window, pick a map from its Transform menu, and an image window shows the "
                "image of the region.\n");
    return new HelpWindow(OnScreen(BRect(200, 200, 760, 340), screen), kAboutTitle, text);
}
