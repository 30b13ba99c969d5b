// BWindow's input: mouse and key messages routed to views, shortcuts and the default button.

#include "kit/interface/Window.h"

#include "kit/app/AppDefs.h"
#include "kit/app/Application.h"
#include "kit/app/Message.h"
#include "kit/app/Messenger.h"
#include "kit/interface/View.h"

#include <cctype>
#include <string>

namespace {

// The modifiers that tell shortcuts apart. Control is left out: on Linux and Windows the
// shortcut key Ctrl sets it together with B_COMMAND_KEY.
constexpr uint32 kShortcutModifiers = B_COMMAND_KEY | B_SHIFT_KEY | B_OPTION_KEY;

} // namespace

// Takes the point in window coordinates because one move can call this twice, for the view left
// and the view entered. Each call converts it afresh and overwrites "where" in the current
// message, so a hook that reads the message sees the same point as its argument.
void BWindow::SendMouseMoved(BView* view, BPoint windowWhere, uint32 transit)
{
    BMessage* message = CurrentMessage();
    BPoint where = view->ConvertFromWindow(windowWhere);
    if (message != nullptr)
        message->ReplacePoint("where", where);
    view->MouseMoved(where, transit, nullptr);
}

// Routes by the view under the pointer, with fMouseView overriding that while a button is held. A
// message without "where" is dropped; one without "buttons" counts as no button held.
void BWindow::HandleMouse(BMessage* message)
{
    BPoint where;
    if (message->FindPoint("where", &where) != B_OK)
        return;
    int32 buttons = 0;
    message->FindInt32("buttons", &buttons);
    BView* under = FindView(where);

    if (message->what == B_MOUSE_DOWN) {
        // Every press sets this again, so a second button pressed over another view hands the
        // mouse to that view. A press over no view clears it.
        fMouseView = under;
        if (under == nullptr)
            return;
        BPoint local = under->ConvertFromWindow(where);
        message->ReplacePoint("where", local);
        under->MouseDown(local);
        return;
    }
    if (message->what == B_MOUSE_UP) {
        // The target is picked before fMouseView is cleared, so the last release still reaches the
        // view that took the press. With two buttons down, the first release leaves "buttons"
        // nonzero and the view keeps the mouse.
        BView* target = fMouseView != nullptr ? fMouseView : under;
        if (buttons == 0)
            fMouseView = nullptr;
        if (target == nullptr)
            return;
        BPoint local = target->ConvertFromWindow(where);
        message->ReplacePoint("where", local);
        target->MouseUp(local);
        return;
    }

    // A move: the view that holds the press follows the mouse wherever it goes; otherwise the
    // views hear when the pointer enters and leaves them.
    if (buttons == 0)
        fMouseView = nullptr;
    BView* previous = fLastMouseView;
    fLastMouseView = under;
    if (fMouseView != nullptr) {
        // The holding view hears only inside or outside, and no other view hears this move.
        SendMouseMoved(fMouseView, where, under == fMouseView ? B_INSIDE_VIEW : B_OUTSIDE_VIEW);
        return;
    }
    if (previous != nullptr && previous != under)
        SendMouseMoved(previous, where, B_EXITED_VIEW);
    if (under != nullptr)
        SendMouseMoved(under, where, previous == under ? B_INSIDE_VIEW : B_ENTERED_VIEW);
}

// Offers a key press in turn to the shortcuts, the default button and the focus view, stopping at
// the first that takes it. A key without bytes ends before any of them. A key release goes to the
// focus view alone.
void BWindow::HandleKey(BMessage* message)
{
    const char* bytes = nullptr;
    if (message->FindString("bytes", &bytes) != B_OK || bytes == nullptr)
        return;
    int32 numBytes = static_cast<int32>(std::char_traits<char>::length(bytes));
    if (numBytes == 0)
        return;
    if (message->what == B_KEY_UP) {
        if (fFocus != nullptr)
            fFocus->KeyUp(bytes, numBytes);
        return;
    }
    int32 mods = 0;
    message->FindInt32("modifiers", &mods);
    // A Command key that no shortcut takes falls through and is delivered like any other key.
    if ((mods & B_COMMAND_KEY) != 0 && HandleShortcut(message))
        return;
    // When the default button has the focus itself, Enter reaches it through the normal path
    // below.
    if (bytes[0] == B_ENTER && fDefaultButton != nullptr && fDefaultButton != fFocus &&
        !fDefaultButton->IsHidden()) {
        fDefaultButton->KeyDown(bytes, numBytes);
        return;
    }
    BView* target = fFocus != nullptr ? fFocus : fTopView;
    target->KeyDown(bytes, numBytes);
}

// Returns true when the key is used up; on false HandleKey goes on delivering it. Added shortcuts
// are searched before the built-in ones, which is what lets them replace Command-Q and the editing
// keys.
bool BWindow::HandleShortcut(BMessage* message)
{
    int32 mods = 0;
    int32 raw = 0;
    const char* bytes = "";
    message->FindInt32("modifiers", &mods);
    message->FindInt32("raw_char", &raw);
    message->FindString("bytes", &bytes);
    // The cast keeps a byte such as 0xE9 at 233 rather than a negative number, which tolower must
    // not be given.
    int32 key = raw != 0 ? raw : static_cast<unsigned char>(bytes[0]);
    key = std::tolower(key);
    uint32 pressed = static_cast<uint32>(mods) & kShortcutModifiers;
    for (const Shortcut& shortcut : fShortcuts) {
        // Command is implied: a shortcut added with B_SHIFT_KEY alone wants Command and Shift.
        // Pressing Command, Shift and Control matches it, since the mask drops Control, while
        // Command alone does not.
        uint32 wanted = (shortcut.modifiers | B_COMMAND_KEY) & kShortcutModifiers;
        if (static_cast<int32>(std::tolower(static_cast<int>(shortcut.key))) != key ||
            wanted != pressed)
            continue;
        BHandler* target = shortcut.target != nullptr ? shortcut.target : this;
        BMessenger(target).SendMessage(shortcut.message);
        return true;
    }
    // The built-in keys need Command alone, so Command-Shift-Z without an added shortcut goes on
    // as a plain key.
    if (pressed != B_COMMAND_KEY)
        return false;
    uint32 command = 0;
    switch (key) {
    case 'q':
        if (be_app != nullptr)
            be_app->PostMessage(B_QUIT_REQUESTED);
        return true;
    case 'x':
        command = B_CUT;
        break;
    case 'c':
        command = B_COPY;
        break;
    case 'v':
        command = B_PASTE;
        break;
    case 'a':
        command = B_SELECT_ALL;
        break;
    case 'z':
        command = B_UNDO;
        break;
    default:
        return false;
    }
    // With no focus view to receive the command, the key is not used up and HandleKey passes it to
    // the top view.
    if (fFocus == nullptr)
        return false;
    PostMessage(command, fFocus);
    return true;
}

void BWindow::AddShortcut(uint32 key, uint32 modifiers, BMessage* message, BHandler* target)
{
    if (message == nullptr)
        return;
    // Keeps at most one entry for a key and its modifiers, and frees the message of the one
    // replaced. 'S' with no modifiers and 's' with B_COMMAND_KEY count as the same shortcut.
    RemoveShortcut(key, modifiers);
    fShortcuts.push_back(Shortcut{key, modifiers, message, target});
}

// Compares as HandleShortcut does, with Command implied and case ignored. Removing an added 'q'
// brings the built-in quit back.
void BWindow::RemoveShortcut(uint32 key, uint32 modifiers)
{
    uint32 wanted = (modifiers | B_COMMAND_KEY) & kShortcutModifiers;
    for (auto it = fShortcuts.begin(); it != fShortcuts.end(); ++it) {
        if (std::tolower(static_cast<int>(it->key)) == std::tolower(static_cast<int>(key)) &&
            ((it->modifiers | B_COMMAND_KEY) & kShortcutModifiers) == wanted) {
            // The message goes first, because erase invalidates the iterator; that is also why the
            // loop ends here.
            delete it->message;
            fShortcuts.erase(it);
            return;
        }
    }
}

// Knows only added shortcuts: it is false for Command-Q until one is added for it.
bool BWindow::HasShortcut(uint32 key, uint32 modifiers)
{
    uint32 wanted = (modifiers | B_COMMAND_KEY) & kShortcutModifiers;
    for (const Shortcut& shortcut : fShortcuts) {
        if (std::tolower(static_cast<int>(shortcut.key)) == std::tolower(static_cast<int>(key)) &&
            ((shortcut.modifiers | B_COMMAND_KEY) & kShortcutModifiers) == wanted)
            return true;
    }
    return false;
}

void BWindow::SetDefaultButton(BView* button)
{
    if (button == fDefaultButton)
        return;
    BView* previous = fDefaultButton;
    // Changed before either button is invalidated, so both redraw against the new default.
    fDefaultButton = button;
    if (previous != nullptr)
        previous->Invalidate();
    if (button != nullptr)
        button->Invalidate();
}

BView* BWindow::DefaultButton() const
{
    return fDefaultButton;
}

// Replaces an earlier filter rather than chaining to it; an empty function leaves none set.
void BWindow::SetInputFilter(std::function<bool(BMessage*)> filter)
{
    fInputFilter = std::move(filter);
}
