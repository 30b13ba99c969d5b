#include "app/VordaneApplication.h"

#include "app/HelpWindow.h"
#include "app/VordaneIcon.h"
#include "common/ColourTable.h"
#include "common/MessageCodes.h"
#include "common/PlaneMenus.h"
#include "common/WindowCascade.h"
#include "constants/DataWindow.h"
#include "domain/MathView.h"
#include "domain/MathWindow.h"
#include "log/DebugWindow.h"
#include "log/Write.h"

#include "kit/app/Message.h"
#include "kit/interface/AppIcon.h"
#include "kit/interface/Screen.h"
#include "kit/interface/StringView.h"

#include <vector>

VordaneApplication::VordaneApplication()
    : BApplication("application/Vrdn"), mathWindow(nullptr), debugWindow(nullptr),
      dataWindow(nullptr), colourTable{}
{
    InitColours();

    // Before any window is made, so that every window carries Vordane's icon from the start.
    VordaneIcon icon;
    set_app_icon(&icon);

    // The windows' places, in the order they are shown; on a screen too small for them (a
    // small one, or a large display scale) the ones that would leave it cascade instead.
    const BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
    const std::vector<BRect> frames = WindowCascade::Arranged(
        {
            BRect(6, 550, 250, 800),
            BRect(6, screen.bottom - 166, screen.right > 906 ? 900 : screen.right - 6,
                  screen.bottom - 6),
            BRect(150, 60, 150 + kPlaneViewSide, 60 + kMenuBarHeight + kPlaneViewSide),
        },
        screen);
    debugWindow = new DebugWindow(frames[1]);

    mathWindow = new MathWindow(frames[2]);

    MathView* domainView = mathWindow->domainView;
    dataWindow = new DataWindow(frames[0], domainView->Shape());
    domainView->SetConstantsLink(dataWindow->DomainLink());
    domainView->dataWindow = dataWindow;

    dataWindow->Show();
    debugWindow->Show();
    mathWindow->Show();

    Write("Vordane started");
}

void VordaneApplication::MessageReceived(BMessage* message)
{
    // Log messages are passed on before the switch, so they never reach the command cases.
    if (IsLogMessage(message->what)) {
        debugWindow->PostMessage(message);
        return;
    }
    switch (message->what) {
    case kShowDataCommand:
        ReturningWindow::ShowAgain(dataWindow);
        break;
    case kShowDebugCommand:
        ReturningWindow::ShowAgain(debugWindow);
        break;
    case kKeysHelpCommand:
        ShowHelp(&keysWindow, &HelpWindow::MakeKeysWindow);
        break;
    case kAboutCommand:
        ShowHelp(&aboutWindow, &HelpWindow::MakeAboutWindow);
        break;
    default:
        break;
    }
}

void VordaneApplication::ShowHelp(HelpWindow** window, HelpWindow* (*make)(BRect screen))
{
    // Made at the first request, which is its first Show; from then on it comes back where
    // its user left it.
    if (*window == nullptr) {
        const BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
        *window = make(screen);
        const BRect frame = (*window)->Frame();
        const BRect fitted = WindowCascade::Fitted(frame, screen);
        if (fitted != frame) {
            (*window)->MoveTo(fitted.LeftTop());
            (*window)->ResizeTo(fitted.Width(), fitted.Height());
        }
        (*window)->Show();
        return;
    }
    ReturningWindow::ShowAgain(*window);
}

// Agrees to quit at once, without calling the base class's version.
bool VordaneApplication::QuitRequested()
{
    return true;
}

void VordaneApplication::InitColours()
{
    ColourTable::Fill(colourTable);
}

rgb_color VordaneApplication::TableColour(int32 index)
{
    // An index out of range on either side, such as -1 or 256, gives the last entry.
    if (index < 0 || index > 255)
        index = 255;
    // The cast also gives null when there is no application at all, which leads to the shared
    // table below.
    if (auto* application = dynamic_cast<VordaneApplication*>(be_app))
        return application->colourTable[index];
    return ColourTable::Entry(index);
}
