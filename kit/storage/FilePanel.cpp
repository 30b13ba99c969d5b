/*
 * Creates a FilePanelWindow and relays a panel's calls to it from whatever thread makes them.
 * Settings such as the target, message and filter go straight into the window, which guards them
 * with a lock. Work that touches views, such as changing folder, labels or texts, is sent as a
 * message and so happens later, in the window's own thread. Every use of the window after
 * construction goes through the messenger or WindowAlive first, apart from Window(), which just
 * hands out the pointer.
 */
#include "kit/storage/FilePanel.h"

#include "kit/app/Application.h"
#include "kit/app/Message.h"
#include "kit/storage/FilePanelWindow.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace {

std::string HomeDirectory()
{
    const char* home = getenv("HOME");
    if (home != nullptr && home[0] != '\0')
        return home;
    // Without a usable HOME, the user's entry in the password database decides, and the root
    // folder is the last resort.
    struct passwd* user = getpwuid(getuid());
    return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "/";
}

} // namespace

BFilePanel::BFilePanel(file_panel_mode mode, BMessenger* target, const entry_ref* directory,
                       uint32 nodeFlavors, bool allowMultipleSelection, BMessage* message,
                       BRefFilter* filter, bool modal, bool hideWhenDone)
    : fMode(mode), fWindow(nullptr), fShownOnce(false)
{
    // A ref with an empty path counts as no directory at all.
    std::string start =
        directory != nullptr && !directory->Path().empty() ? directory->Path() : HomeDirectory();
    fWindow = new FilePanelWindow(mode, start, nodeFlavors, allowMultipleSelection, modal);
    fWindowMessenger = BMessenger(fWindow);
    // With no target given, the window's own stays invalid, and be_app is put in its place when
    // something is sent.
    if (target != nullptr)
        fWindow->SetTarget(*target);
    fWindow->SetPanelMessage(message);
    fWindow->SetHideWhenDone(hideWhenDone);
    if (filter != nullptr)
        fWindow->SetRefFilter(filter);
    // A new window stays locked by the thread that made it until its first Show. The panel
    // may be shown, or deleted without ever being shown, from another thread (a window's),
    // which could then never lock it; so it is let go here.
    fWindow->Unlock();
}

BFilePanel::~BFilePanel()
{
    // LockTarget fails once the window is gone, so Quit runs on a living window that this thread
    // has locked.
    if (fWindowMessenger.LockTarget())
        fWindow->Quit();
}

void BFilePanel::Show()
{
    // The first Show is a direct call, because it starts the window's thread; until then no
    // message would be handled. Later calls can go by message.
    if (!fShownOnce) {
        fShownOnce = true;
        if (WindowAlive())
            fWindow->Show();
        return;
    }
    // The folder may have changed while the panel was hidden.
    fWindowMessenger.SendMessage(FilePanelWindow::kRefreshMessage);
    // Sent after the refresh, so that the folder is read again before the window appears.
    fWindowMessenger.SendMessage(FilePanelWindow::kShowMessage);
}

void BFilePanel::Hide()
{
    if (fShownOnce)
        fWindowMessenger.SendMessage(FilePanelWindow::kHideMessage);
}

bool BFilePanel::IsShowing() const
{
    return WindowAlive() && fWindow->IsShowingPanel();
}

BWindow* BFilePanel::Window() const
{
    return fWindow;
}

BMessenger BFilePanel::Messenger() const
{
    // The same fallback as in sending: a panel without a valid target reports the application.
    BMessenger target = WindowAlive() ? fWindow->Target() : BMessenger();
    return target.IsValid() ? target : be_app_messenger;
}

void BFilePanel::SetTarget(BMessenger target)
{
    if (WindowAlive())
        fWindow->SetTarget(target);
}

void BFilePanel::SetMessage(BMessage* message)
{
    if (WindowAlive())
        fWindow->SetPanelMessage(message);
}

void BFilePanel::SetRefFilter(BRefFilter* filter)
{
    if (WindowAlive())
        fWindow->SetRefFilter(filter);
}

BRefFilter* BFilePanel::RefFilter() const
{
    return WindowAlive() ? fWindow->RefFilter() : nullptr;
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
    // The folder changes when the window handles this, so GetPanelDirectory called straight
    // afterwards may still give the old one.
    BMessage message(FilePanelWindow::kDirectoryMessage);
    message.AddString("path", directory);
    fWindowMessenger.SendMessage(&message);
}

void BFilePanel::GetPanelDirectory(entry_ref* directory) const
{
    // When the window is gone the caller's ref is left as it was.
    if (directory != nullptr && WindowAlive())
        directory->SetTo(fWindow->CurrentPath());
}

void BFilePanel::Refresh()
{
    fWindowMessenger.SendMessage(FilePanelWindow::kRefreshMessage);
}

void BFilePanel::SetHideWhenDone(bool hideWhenDone)
{
    if (WindowAlive())
        fWindow->SetHideWhenDone(hideWhenDone);
}

bool BFilePanel::HidesWhenDone() const
{
    return WindowAlive() && fWindow->HidesWhenDone();
}

void BFilePanel::SetButtonLabel(file_panel_button button, const char* label)
{
    if (label == nullptr)
        return;
    BMessage message(FilePanelWindow::kButtonLabelMessage);
    message.AddInt32("which", button);
    message.AddString("label", label);
    fWindowMessenger.SendMessage(&message);
}

void BFilePanel::SetSaveText(const char* text)
{
    if (text == nullptr)
        return;
    BMessage message(FilePanelWindow::kSaveTextMessage);
    message.AddString("text", text);
    fWindowMessenger.SendMessage(&message);
}

void BFilePanel::SetNoteText(const char* text)
{
    BMessage message(FilePanelWindow::kNoteMessage);
    message.AddString("text", text != nullptr ? text : "");
    fWindowMessenger.SendMessage(&message);
}
