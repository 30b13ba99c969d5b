/*
 * Holds the menu bar and the domain view in one window and routes messages between them. A message
 * is tried as a map code, then as a window command, then as a translation of the view, and only
 * then against the window's own cases. The command methods pass their work on to the view, the
 * picture saver or the open panel. DispatchMessage wraps all of this, so handlers need not offer
 * the changed domain or refresh the menus themselves.
 */
#include "domain/MathWindow.h"

#include "common/MapChoiceMessage.h"
#include "common/MessageCodes.h"
#include "common/PictureSaver.h"
#include "common/PlaneMenus.h"
#include "common/WindowTitles.h"
#include "core/TransformCatalogue.h"
#include "domain/MathView.h"

#include "kit/app/Application.h"
#include "kit/app/Message.h"
#include "kit/interface/MenuBar.h"
#include "kit/storage/FilePanel.h"

MathWindow::MathWindow(BRect frame)
    : BWindow(frame, kDomainWindowTitle, B_TITLED_WINDOW, 0, B_CURRENT_WORKSPACE),
      domainView(nullptr), openPanel(nullptr), pictureSaver(new PictureSaver(this)),
      fMenuBar(WindowCommands::NewMenuBar(Bounds(), kDomainWindow))
{
    // No target: the chosen files go to the application.
    openPanel =
        new BFilePanel(B_OPEN_PANEL, nullptr, nullptr, 0, true, nullptr, nullptr, false, true);
    BRect viewFrame = Bounds();
    viewFrame.top = kMenuBarHeight;
    domainView = new MathView(viewFrame);
    // The "Misc" menu is found by position, as the last one on the bar; a menu added after it
    // would take its place here.
    domainView->miscMenu = fMenuBar->SubmenuAt(fMenuBar->CountItems() - 1);
    AddChild(domainView);
    AddChild(fMenuBar);
    // This comes last because Choices() reads through domainView, which must exist by then.
    WindowCommands::Refresh(fMenuBar, kDomainWindow, *this);
}

MathWindow::~MathWindow()
{
    delete openPanel;
    delete pictureSaver;
}

void MathWindow::MessageReceived(BMessage* message)
{
    if (TransformCatalogue::IsTransformCode(message->what)) {
        domainView->Transform(MapChoice::ForCode(message->what));
        return;
    }
    if (WindowCommands::Dispatch(message->what, kDomainWindow, *this) ||
        PlaneMenus::Translate(message->what, domainView))
        return;
    switch (message->what) {
    case kPasteCommand:
        ReadClipboard();
        break;
    case B_SAVE_REQUESTED:
        pictureSaver->Save(message, domainView);
        break;
    case kConstantsEntered:
        // New constants leave the shape as it was, so without true the offer would be dropped as
        // unchanged.
        domainView->OfferDomain(true);
        break;
    case kFormulaChosen: {
        MapChoice chosen;
        if (MapChoiceMessage::Find(message, &chosen))
            domainView->Transform(chosen);
        break;
    }
    default:
        BWindow::MessageReceived(message);
        break;
    }
}

PlaneChoices MathWindow::Choices() const
{
    return domainView->Choices();
}

void MathWindow::SetChoices(const PlaneChoices& choices)
{
    domainView->SetChoices(choices);
}

void MathWindow::ShowFormulaDialog()
{
    domainView->Constants().OpenFormulaDialog(this);
}

void MathWindow::ShowSavePanel()
{
    pictureSaver->ShowPanel();
}

void MathWindow::ShowOpenPanel()
{
    // QuitRequested deletes the panel and sets it to null.
    if (openPanel == nullptr)
        return;
    BMessage open(B_REFS_RECEIVED);
    open.AddInt32("command", kOpenCommand);
    openPanel->SetMessage(&open);
    openPanel->Show();
}

void MathWindow::ChangeShape()
{
    domainView->ChangeShape();
}

void MathWindow::DispatchMessage(BMessage* message, BHandler* target)
{
    // The message is handled first, so that the offer and the check marks see the state it leaves
    // behind.
    BWindow::DispatchMessage(message, target);
    domainView->OfferDomain();
    WindowCommands::Refresh(fMenuBar, kDomainWindow, *this);
}

void MathWindow::WindowActivated(bool active)
{
    domainView->MakeFocus(true);
    // Only the window that becomes active writes its grid figures. The window that loses
    // activation handles that in its own thread, at the same time as the new one; were it to
    // write too, the constants window could end up showing the figures of a window that is no
    // longer active.
    if (!active)
        return;
    // gridPixels is the figure from the last Draw, or the initial 40 before the first one.
    domainView->Constants().ShowGrid(domainView->gridPixels, domainView->Shape().pixelsPerUnit);
}

bool MathWindow::QuitRequested()
{
    delete openPanel;
    // The destructor deletes openPanel too, and the null makes that second delete do nothing.
    openPanel = nullptr;
    be_app->PostMessage(B_QUIT_REQUESTED);
    return true;
}
