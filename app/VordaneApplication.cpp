#include "VordaneApplication.h"

#include "ColourTable.h"
#include "DataWindow.h"
#include "DebugWindow.h"
#include "DesktopItems.h"
#include "HelpWindow.h"
#include "MathView.h"
#include "MathWindow.h"
#include "MessageCodes.h"
#include "PictureItems.h"
#include "PictureSaver.h"
#include "PlaneMenus.h"
#include "VordaneIcon.h"
#include "Write.h"

#include "AppIcon.h"
#include "Menu.h"
#include "MenuBar.h"
#include "MenuItem.h"
#include "Message.h"
#include "Screen.h"
#include "StringView.h"

namespace {

BMenuItem* Item(const char* label, uint32 code, char shortcut = 0)
{
    return new BMenuItem(label, new BMessage(code), shortcut);
}

} // namespace

VordaneApplication::VordaneApplication()
    : BApplication("application/Vrdn"), mathWindow(nullptr), debugWindow(nullptr),
      dataWindow(nullptr), colourTable{}
{
    InitColours();

    // Before any window is made, so that every window carries Vordane's icon from the start.
    VordaneIcon icon;
    set_app_icon(&icon);

    BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
    BRect logFrame(6, screen.bottom - 166, screen.right > 906 ? 900 : screen.right - 6,
                   screen.bottom - 6);
    debugWindow = new DebugWindow(logFrame);

    mathWindow =
        new MathWindow(BRect(150, 60, 150 + kPlaneViewSide, 60 + kMenuBarHeight + kPlaneViewSide));
    mathWindow->AddChild(BuildMenuBar());

    MathView* domainView = mathWindow->domainView;
    dataWindow = new DataWindow(BRect(6, 550, 250, 800), domainView->Shape());
    domainView->SetConstantsLink(dataWindow->DomainLink());
    domainView->dataWindow = dataWindow;

    dataWindow->Show();
    debugWindow->Show();
    mathWindow->Show();

    Write("Vordane started");
}

BMenuBar* VordaneApplication::BuildMenuBar()
{
    BRect frame = mathWindow->Frame();
    frame.OffsetTo(0, 0);
    frame.bottom = 20;
    BMenuBar* bar =
        new BMenuBar(frame, "Menu Bar", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_ITEMS_IN_ROW, true);

    BMenu* file = new BMenu("File");
    file->AddItem(Item("New...", kNewCommand, 'N'));
    file->AddItem(Item("Open...", kOpenCommand, 'O'));
    file->AddItem(Item("Quit", kQuitCommand, 'Q'));
    bar->AddItem(file);

    bar->AddItem(PlaneMenus::BuildTransformMenu(true));

    BMenu* misc = new BMenu("Misc");
    misc->AddItem(Item("Use Circle Shape", kShapeCommand));
    misc->AddItem(Item("Zoom level = 0", kZoomLabelCommand));
    for (const char* help :
         {"press = to zoom in", "press - to zoom out", "click & drag rectangle",
          "click in corners to resize", "use arrow keys to move rect slightly",
          "hold shift and/or option for finer movement", "angles are in the range [0,2pi)"})
        misc->AddItem(new BMenuItem(help, nullptr));
    misc->AddItem(PlaneMenus::BuildTranslateMenu());
    misc->AddItem(Item("Follow Domain", kFollowDomainCommand));
    misc->AddItem(Item("Grid Lines", kGridLinesCommand));
    misc->AddItem(Item("More Lines", kMoreLinesCommand));
    misc->AddItem(Item("Fewer Lines", kFewerLinesCommand));
    PictureItems::Add(misc);
    misc->AddItem(PictureSaver::NewMenuItem());
    DesktopItems::AddTo(misc);
    mathWindow->domainView->miscMenu = misc;
    bar->AddItem(misc);
    return bar;
}

void VordaneApplication::MessageReceived(BMessage* message)
{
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
        *window = make(BScreen(B_MAIN_SCREEN_ID).Frame());
        (*window)->Show();
        return;
    }
    ReturningWindow::ShowAgain(*window);
}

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
    if (index < 0 || index > 255)
        index = 255;
    if (auto* application = dynamic_cast<VordaneApplication*>(be_app))
        return application->colourTable[index];
    return ColourTable::Entry(index);
}
