#include "FilePanel.h"

#include "Application.h"
#include "FilePanelWindow.h"
#include "Message.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace {

std::string HomeDirectory()
{
    const char* home = getenv("HOME");
    if (home != nullptr && home[0] != '\0')
        return home;
    struct passwd* user = getpwuid(getuid());
    return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "/";
}

} // namespace

BFilePanel::BFilePanel(file_panel_mode mode, BMessenger* target, const entry_ref* directory,
                       uint32 nodeFlavors, bool allowMultipleSelection, BMessage* message,
                       BRefFilter* filter, bool modal, bool hideWhenDone)
    : fMode(mode), fWindow(nullptr), fShownOnce(false)
{
    std::string start = directory != nullptr && !directory->Path().empty() ? directory->Path()
                                                                            : HomeDirectory();
    fWindow = new FilePanelWindow(mode, start, nodeFlavors, allowMultipleSelection, modal);
    if (target != nullptr)
        fWindow->SetTarget(*target);
    fWindow->SetPanelMessage(message);
    fWindow->SetHideWhenDone(hideWhenDone);
    if (filter != nullptr)
        fWindow->SetRefFilter(filter);
}

BFilePanel::~BFilePanel()
{
    // Locking fails at once when the window has already gone with the application.
    if (fWindow->Lock())
        fWindow->Quit();
}

void BFilePanel::Show()
{
    if (!fShownOnce) {
        fShownOnce = true;
        fWindow->Show();
        return;
    }
    // The folder may have changed while the panel was hidden.
    fWindow->PostMessage(FilePanelWindow::kRefreshMessage);
    fWindow->PostMessage(FilePanelWindow::kShowMessage);
}

void BFilePanel::Hide()
{
    if (fShownOnce)
        fWindow->PostMessage(FilePanelWindow::kHideMessage);
}

bool BFilePanel::IsShowing() const
{
    return fWindow->IsShowingPanel();
}

BWindow* BFilePanel::Window() const
{
    return fWindow;
}

BMessenger BFilePanel::Messenger() const
{
    BMessenger target = fWindow->Target();
    return target.IsValid() ? target : be_app_messenger;
}

void BFilePanel::SetTarget(BMessenger target)
{
    fWindow->SetTarget(target);
}

void BFilePanel::SetMessage(BMessage* message)
{
    fWindow->SetPanelMessage(message);
}

void BFilePanel::SetRefFilter(BRefFilter* filter)
{
    fWindow->SetRefFilter(filter);
}

BRefFilter* BFilePanel::RefFilter() const
{
    return fWindow->RefFilter();
}

void BFilePanel::SetPanelDirectory(const entry_ref* directory)
{
    if (directory != nullptr)
        SetPanelDirectory(directory->Path().c_str());
}

void BFilePanel::SetPanelDirectory(const char* directory)
{
    if (directory == nullptr)
        return;
    BMessage message(FilePanelWindow::kDirectoryMessage);
    message.AddString("path", directory);
    fWindow->PostMessage(&message);
}

void BFilePanel::GetPanelDirectory(entry_ref* directory) const
{
    if (directory != nullptr)
        directory->SetTo(fWindow->CurrentPath());
}

void BFilePanel::Refresh()
{
    fWindow->PostMessage(FilePanelWindow::kRefreshMessage);
}

void BFilePanel::SetHideWhenDone(bool hideWhenDone)
{
    fWindow->SetHideWhenDone(hideWhenDone);
}

bool BFilePanel::HidesWhenDone() const
{
    return fWindow->HidesWhenDone();
}

void BFilePanel::SetButtonLabel(file_panel_button button, const char* label)
{
    if (label == nullptr)
        return;
    BMessage message(FilePanelWindow::kButtonLabelMessage);
    message.AddInt32("which", button);
    message.AddString("label", label);
    fWindow->PostMessage(&message);
}

void BFilePanel::SetSaveText(const char* text)
{
    if (text == nullptr)
        return;
    BMessage message(FilePanelWindow::kSaveTextMessage);
    message.AddString("text", text);
    fWindow->PostMessage(&message);
}
