/*
 * Sets up an image window, a menu bar above one VordaneView, and routes its messages. Transform
 * codes go straight to the view, then the shared window commands and the translate items get their
 * turn, and last come the follow, save and formula messages. The choices and grid line queries
 * that the shared commands make are passed through to the view, which holds the state. After each
 * dispatched message the menus are refreshed from that state.
 */
#include "image/VordaneWindow.h"

#include "common/KitGeometry.h"
#include "common/MapChoiceMessage.h"
#include "common/MessageCodes.h"
#include "common/PictureSaver.h"
#include "common/PlaneMenus.h"
#include "common/WindowCascade.h"
#include "constants/DataWindow.h"
#include "constants/FormulaDialog.h"
#include "core/TransformCatalogue.h"
#include "core/UnitScale.h"
#include "image/VordaneView.h"
#include "kit/app/Message.h"
#include "kit/interface/MenuBar.h"
#include "kit/interface/Screen.h"

BRect VordaneWindow::PlacedOnScreen(BRect frame, BRect screen)
{
    if (WindowCascade::OnScreen(frame, screen))
        return frame;
    return WindowCascade::Cascaded(frame, screen, 0);
}

BRect VordaneWindow::ViewBounds(BRect frame)
{
    // Must agree with the view's frame in the constructor, which starts kMenuBarHeight down and
    // ends at the window's bottom; otherwise a new image's origin misses the view's centre.
    return BRect(0, 0, frame.Width(), frame.Height() - kMenuBarHeight);
}

// The origin is taken from the placed frame, not the one asked for, since a frame shrunk to fit a
// small screen has another centre.
VordaneWindow::VordaneWindow(BRect frame, long outlineLimit, long cornersPerPass, long passes,
                             const char* title)
    : VordaneWindow(frame, title,
                    std::make_unique<ImageRecord>(outlineLimit, cornersPerPass, passes,
                                                  FromKit(VordaneView::StartOrigin(ViewBounds(
                                                      PlacedOnScreen(frame, BScreen().Frame())))),
                                                  UnitScale::kStartScale))
{
}

VordaneWindow::VordaneWindow(BRect frame, const char* title, std::unique_ptr<ImageRecord> image)
    : BWindow(PlacedOnScreen(frame, BScreen().Frame()), title, B_TITLED_WINDOW, 0,
              B_CURRENT_WORKSPACE),
      fPictureSaver(std::make_unique<PictureSaver>(this)),
      fMenuBar(WindowCommands::NewMenuBar(Bounds(), kImageWindow))
{
    AddChild(fMenuBar);

    const BRect bounds = Bounds();
    view = new VordaneView(BRect(0, kMenuBarHeight, bounds.right, bounds.bottom), std::move(image));
    // Relies on "Misc" being the last menu of the bar. With another menu after it, the view would
    // look for its zoom label in the wrong one.
    view->miscMenu = fMenuBar->SubmenuAt(fMenuBar->CountItems() - 1);
    AddChild(view);
}

// Defined here, where PictureSaver is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
VordaneWindow::~VordaneWindow() = default;

void VordaneWindow::MessageReceived(BMessage* message)
{
    const uint32 code = message->what;
    if (TransformCatalogue::IsTransformCode(code)) {
        view->Transform(MapChoice::ForCode(code));
        return;
    }
    if (WindowCommands::Dispatch(code, kImageWindow, *this) || PlaneMenus::Translate(code, view))
        return;
    // Filled by Find from a formula message; the map is used only when Find succeeds.
    MapChoice chosen;
    if (code == kSourceChanged)
        view->FollowSource();
    else if (code == B_SAVE_REQUESTED)
        fPictureSaver->Save(message, view);
    else if (code == kFormulaChosen && MapChoiceMessage::Find(message, &chosen))
        view->Transform(chosen);
}

void VordaneWindow::DispatchMessage(BMessage* message, BHandler* target)
{
    BWindow::DispatchMessage(message, target);
    WindowCommands::Refresh(fMenuBar, kImageWindow, *this);
}

void VordaneWindow::Show()
{
    // Refreshed before the window appears, so its menus are right even though no message has been
    // dispatched yet.
    if (IsHidden())
        WindowCommands::Refresh(fMenuBar, kImageWindow, *this);
    BWindow::Show();
}

PlaneChoices VordaneWindow::Choices() const
{
    return view->Choices();
}

void VordaneWindow::SetChoices(const PlaneChoices& choices)
{
    view->SetChoices(choices);
}

bool VordaneWindow::HasGridLines() const
{
    return view->CanHaveLines();
}

std::string VordaneWindow::WhyNoGridLines() const
{
    // Only an image of an image can have none: it maps its lines through its source's.
    return view->CanHaveLines() ? std::string() : "its source has none";
}

void VordaneWindow::ShowFormulaDialog()
{
    (new FormulaDialog(this, false))->Show();
}

void VordaneWindow::ShowSavePanel()
{
    fPictureSaver->ShowPanel();
}

bool VordaneWindow::QuitRequested()
{
    return true;
}

void VordaneWindow::WindowActivated(bool active)
{
    // Done on losing activation too, so the view has the keyboard focus whenever the window is
    // active again.
    view->MakeFocus(true);
    // As in the domain window, only the window that becomes active writes the grid figures:
    // the one losing activation runs in its own thread at the same time and must not
    // overwrite them.
    if (!active || !view->LockDataWindow())
        return;
    DataWindow* dataWindow = view->dataWindow;
    // Uses the spacing kept from the last Draw, because activation alone need not redraw the view.
    dataWindow->DrawGridSize(static_cast<float>(view->gridPixels / view->Image().pixelsPerUnit));
    dataWindow->DrawPixels(static_cast<float>(view->gridPixels));
    dataWindow->UnlockLooper();
}
