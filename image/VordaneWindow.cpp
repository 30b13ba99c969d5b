#include "VordaneWindow.h"

#include "DataWindow.h"
#include "DesktopItems.h"
#include "FormulaDialog.h"
#include "Menu.h"
#include "MenuBar.h"
#include "MenuItem.h"
#include "Message.h"
#include "MessageCodes.h"
#include "PictureItems.h"
#include "PictureSaver.h"
#include "PlaneMenus.h"
#include "Screen.h"
#include "TransformCatalogue.h"
#include "VordaneView.h"

namespace {

// Room above a window's content for the title bar the desktop adds, and the cascade's first
// place, clear of the screen's edge.
const float kTitleRoom = 20;
const float kCascadeLeft = 6;
const float kCascadeTop = 30;

} // namespace

BRect VordaneWindow::PlacedOnScreen(BRect frame, BRect screen)
{
    const bool barOnScreen = frame.left >= screen.left && frame.right <= screen.right &&
                             frame.top >= screen.top + kTitleRoom &&
                             frame.top + kMenuBarHeight <= screen.bottom;
    if (!barOnScreen)
        frame.OffsetTo(screen.left + kCascadeLeft, screen.top + kCascadeTop);
    return frame;
}

BRect VordaneWindow::ViewBounds(BRect frame)
{
    return BRect(0, 0, frame.Width(), frame.Height() - kMenuBarHeight);
}

VordaneWindow::VordaneWindow(BRect frame, long outlineLimit, long cornersPerPass, long passes,
                             const char* title)
    : BWindow(PlacedOnScreen(frame, BScreen().Frame()), title, B_TITLED_WINDOW, 0,
              B_CURRENT_WORKSPACE),
      fPictureSaver(std::make_unique<PictureSaver>(this))
{
    BMenuBar* menuBar = new BMenuBar(Bounds(), "Menu Bar", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
                                     B_ITEMS_IN_ROW, true);

    menuBar->AddItem(PlaneMenus::BuildTransformMenu(false));

    BMenu* miscMenu = new BMenu("Misc", B_ITEMS_IN_COLUMN);
    miscMenu->AddItem(new BMenuItem("Zoom level = 0", new BMessage(kZoomLabelCommand)));
    miscMenu->AddItem(PlaneMenus::BuildTranslateMenu());
    miscMenu->AddItem(new BMenuItem("Grid Lines", new BMessage(kGridLinesCommand)));
    PictureItems::Add(miscMenu);
    miscMenu->AddItem(PictureSaver::NewMenuItem());
    DesktopItems::AddTo(miscMenu);
    menuBar->AddItem(miscMenu);

    AddChild(menuBar);

    const BRect bounds = Bounds();
    view = new VordaneView(BRect(0, kMenuBarHeight, bounds.right, bounds.bottom), outlineLimit,
                           cornersPerPass, passes);
    view->miscMenu = miscMenu;
    AddChild(view);
}

VordaneWindow::~VordaneWindow() = default;

void VordaneWindow::MessageReceived(BMessage* message)
{
    const uint32 code = message->what;
    if (TransformCatalogue::IsTransformCode(code)) {
        view->Transform(MapChoice::ForCode(code));
        return;
    }
    if (code == kSourceChanged) {
        view->FollowSource();
        return;
    }
    if (code == kGridLinesCommand) {
        view->ShowGridLines(!view->Image().lines.shown);
        return;
    }
    if (code == kSavePictureCommand) {
        fPictureSaver->ShowPanel();
        return;
    }
    if (code == B_SAVE_REQUESTED) {
        fPictureSaver->Save(message, view);
        return;
    }
    if (code == kFormulaCommand) {
        (new FormulaDialog(this, false))->Show();
        return;
    }
    MapChoice chosen;
    if (code == kFormulaChosen && FormulaDialog::FindChosen(message, &chosen)) {
        view->Transform(chosen);
        return;
    }
    if (view->ChangePictureStyle(code))
        return;
    // The zoom label and everything else carry no action here.
    PlaneMenus::Translate(code, view);
}

void VordaneWindow::Show()
{
    if (IsHidden()) {
        view->ShowGridLines(view->Image().lines.shown);
        PictureItems::Mark(view->miscMenu, view->pictureChoices);
    }
    BWindow::Show();
}

bool VordaneWindow::QuitRequested()
{
    return true;
}

void VordaneWindow::WindowActivated(bool active)
{
    view->MakeFocus(true);
    // As in the domain window, only the window that becomes active writes the grid figures:
    // the one losing activation runs in its own thread at the same time and must not
    // overwrite them.
    if (!active || !view->LockDataWindow())
        return;
    DataWindow* dataWindow = view->dataWindow;
    dataWindow->DrawGridSize(static_cast<float>(view->gridPixels / view->Image().pixelsPerUnit));
    dataWindow->DrawPixels(static_cast<float>(view->gridPixels));
    dataWindow->UnlockLooper();
}
