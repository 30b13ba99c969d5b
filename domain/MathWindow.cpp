#include "MathWindow.h"

#include "MathView.h"
#include "MessageCodes.h"
#include "PictureSaver.h"
#include "PlaneMenus.h"
#include "TransformCatalogue.h"
#include "WindowTitles.h"

#include "Application.h"
#include "FilePanel.h"
#include "Message.h"

MathWindow::MathWindow(BRect frame)
    : BWindow(frame, kDomainWindowTitle, B_TITLED_WINDOW, 0, B_CURRENT_WORKSPACE),
      domainView(nullptr), openPanel(nullptr), pictureSaver(new PictureSaver(this))
{
    // No target: the chosen files go to the application.
    openPanel =
        new BFilePanel(B_OPEN_PANEL, nullptr, nullptr, 0, true, nullptr, nullptr, false, true);
    BRect viewFrame = Bounds();
    viewFrame.top = 20;
    domainView = new MathView(viewFrame);
    AddChild(domainView);
}

MathWindow::~MathWindow()
{
    delete openPanel;
    delete pictureSaver;
}

void MathWindow::MessageReceived(BMessage* message)
{
    if (TransformCatalogue::IsTransformCode(message->what)) {
        domainView->Transform(message->what);
        return;
    }
    if (PlaneMenus::Translate(message->what, domainView) ||
        domainView->ChangePictureStyle(message->what))
        return;
    switch (message->what) {
    case kNewCommand:
        break;
    case kOpenCommand: {
        BMessage open(B_REFS_RECEIVED);
        open.AddInt32("command", kOpenCommand);
        if (openPanel) {
            openPanel->SetMessage(&open);
            openPanel->Show();
        }
        break;
    }
    case kPasteCommand:
        ReadClipboard();
        break;
    case kSavePictureCommand:
        pictureSaver->ShowPanel();
        break;
    case B_SAVE_REQUESTED:
        pictureSaver->Save(message, domainView);
        break;
    case kQuitCommand:
        be_app->PostMessage(B_QUIT_REQUESTED);
        break;
    case kShapeCommand:
        domainView->ChangeShape();
        break;
    case kFollowDomainCommand:
        domainView->SetFollowing(!domainView->IsFollowing());
        break;
    case kConstantsEntered:
        domainView->OfferDomain(true);
        break;
    case kGridLinesCommand:
    case kMoreLinesCommand:
    case kFewerLinesCommand:
        domainView->ChangeGridLines(message->what);
        break;
    case kFormulaCommand:
        domainView->Constants().OpenFormulaDialog(this);
        break;
    case kFormulaChosen: {
        const char* formula = nullptr;
        if (message->FindString("formula", &formula) == B_OK)
            domainView->TransformByFormula(formula);
        break;
    }
    default:
        BWindow::MessageReceived(message);
        break;
    }
}

void MathWindow::DispatchMessage(BMessage* message, BHandler* target)
{
    BWindow::DispatchMessage(message, target);
    domainView->OfferDomain();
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
    domainView->Constants().ShowGrid(domainView->gridPixels, domainView->Shape().pixelsPerUnit);
}

bool MathWindow::QuitRequested()
{
    delete openPanel;
    openPanel = nullptr;
    be_app->PostMessage(B_QUIT_REQUESTED);
    return true;
}
