/*
 * Runs the chain of open menus below a bar as a stack, fLevels, whose entry n is the menu opened
 * from an item of entry n - 1. Reports from the menu windows arrive at Hover and Choose, keys and
 * clicks of the bar's window at FilterInput; these move the highlight and push or pop levels. The
 * stack is changed under MenuLock, but windows are locked and messaged only after that lock is
 * released. Each opening gets a fresh serial, by which reports about a menu that has since closed
 * are told apart, since the windows themselves are reused.
 */
#include "kit/interface/MenuTracker.h"

#include "kit/app/Message.h"
#include "kit/interface/InterfaceDefs.h"
#include "kit/interface/MenuBar.h"
#include "kit/interface/MenuItem.h"
#include "kit/interface/MenuLock.h"
#include "kit/interface/MenuWindow.h"
#include "kit/interface/Screen.h"
#include "kit/interface/Window.h"

#include <algorithm>

// A bar item of -1 means that nothing is open. Serials start at 1, as SerialAt answers 0 for a
// level that is not there.
MenuTracker::MenuTracker(BMenuBar* bar) : fBar(bar), fNextSerial(1), fBarItem(-1) {}

MenuTracker::~MenuTracker()
{
    CloseFrom(0);
    // A window the application has already closed can't be locked through its messenger, and its
    // pointer must then not be touched. No Unlock follows Quit, because the window is gone after
    // it.
    for (size_t i = 0; i < fWindows.size(); i++) {
        if (fMessengers[i].LockTarget())
            fWindows[i]->Quit();
    }
}

bool MenuTracker::IsOpen() const
{
    // Goes by the bar's item, which OpenBarItem sets before it adds the first level, so another
    // thread can see an open bar with CountLevels still at 0.
    MenuLock lock;
    return fBarItem >= 0;
}

int32 MenuTracker::OpenItem() const
{
    MenuLock lock;
    return fBarItem;
}

int32 MenuTracker::CountLevels() const
{
    MenuLock lock;
    return static_cast<int32>(fLevels.size());
}

MenuWindow* MenuTracker::WindowAt(int32 level) const
{
    MenuLock lock;
    if (level < 0 || level >= static_cast<int32>(fLevels.size()))
        return nullptr;
    return fLevels[static_cast<size_t>(level)].window;
}

BMenu* MenuTracker::MenuAt(int32 level) const
{
    MenuLock lock;
    if (level < 0 || level >= static_cast<int32>(fLevels.size()))
        return nullptr;
    return fLevels[static_cast<size_t>(level)].menu;
}

uint32 MenuTracker::SerialAt(int32 level) const
{
    MenuLock lock;
    if (level < 0 || level >= static_cast<int32>(fLevels.size()))
        return 0;
    return fLevels[static_cast<size_t>(level)].serial;
}

int32 MenuTracker::HighlightAt(int32 level) const
{
    MenuLock lock;
    if (level < 0 || level >= static_cast<int32>(fLevels.size()))
        return -1;
    return fLevels[static_cast<size_t>(level)].highlighted;
}

void MenuTracker::MenuChanged(BMenu* menu)
{
    // The window and serial are picked out under the lock and the message is sent after it. If no
    // level shows the menu, the messenger stays unset and nothing is sent.
    uint32 serial = 0;
    BMessenger window;
    {
        MenuLock lock;
        for (const Level& level : fLevels) {
            if (level.menu == menu) {
                window = level.messenger;
                serial = level.serial;
            }
        }
    }
    if (!window.IsValid())
        return;
    BMessage message(kRelayoutMessage);
    message.AddInt32("serial", static_cast<int32>(serial));
    window.SendMessage(&message);
}

bool MenuTracker::IsCurrent(int32 level, uint32 serial) const
{
    // Reads fLevels without the lock, which holds only in the bar's window thread, the one that
    // changes it. If level 1 was opened with serial 5, closed and opened again with serial 7, a
    // late report carrying 5 fails here.
    return level >= 0 && level < static_cast<int32>(fLevels.size()) &&
           fLevels[static_cast<size_t>(level)].serial == serial;
}

void MenuTracker::OpenBarItem(int32 index)
{
    // Closing comes first, so an index without an item, or a disabled item, leaves all menus
    // closed.
    CloseAll();
    BMenuItem* item = fBar->ItemAt(index);
    if (item == nullptr || !item->IsEnabled() || !fBar->IsEnabled())
        return;
    BMenu* submenu = item->Submenu();
    if (submenu == nullptr) {
        item->Invoke();
        return;
    }
    if (!submenu->IsEnabled())
        return;
    {
        // Must be set before the input filter can do its work: FilterInput lets everything pass
        // while IsOpen is false.
        MenuLock lock;
        fBarItem = index;
    }
    fBar->SetHighlightedItem(index);
    if (BWindow* barWindow = fBar->Window())
        barWindow->SetInputFilter([this](BMessage* message) { return FilterInput(message); });
    BRect anchor = fBar->ConvertToScreen(item->Frame());
    BRect size = submenu->LayoutItems();
    OpenLevel(0, submenu, PlaceMenu(size, anchor, false));
}

void MenuTracker::OpenLevel(int32 level, BMenu* menu, BRect frame)
{
    // The new level is pushed on the end of fLevels, so `level` must equal its size; both callers
    // close everything from that depth down first. The three vectors grow together and share the
    // depth as their index.
    size_t depth = static_cast<size_t>(level);
    while (fWindows.size() <= depth) {
        fWindows.push_back(nullptr);
        fStarted.push_back(false);
        fMessengers.push_back(BMessenger());
    }
    // A window is made when its depth is first used, or again when the one that ran there has
    // gone, which shows in its messenger no longer being valid. Otherwise the hidden one is used
    // again.
    if (fWindows[depth] == nullptr || (fStarted[depth] && !fMessengers[depth].IsValid())) {
        fWindows[depth] = new MenuWindow(BMessenger(fBar), level);
        fStarted[depth] = false;
        fMessengers[depth] = BMessenger(fWindows[depth]);
    }
    MenuWindow* window = fWindows[depth];
    BMessenger messenger = fMessengers[depth];
    // Drawn anew for each opening even though the window is reused, so that reports from its
    // earlier menu no longer match.
    uint32 serial = fNextSerial++;
    {
        MenuLock lock;
        fLevels.push_back(Level{menu, window, messenger, frame, -1, serial});
    }
    if (!fStarted[depth]) {
        // This thread made the window and holds it until its first Show starts it.
        fStarted[depth] = true;
        window->Present(menu, frame, serial);
    } else if (messenger.LockTarget()) {
        // A window that has been started runs in its own thread, so it is locked while its menu is
        // exchanged.
        window->Present(menu, frame, serial);
        window->Unlock();
    }
}

void MenuTracker::OpenSubmenu(int32 level, int32 index)
{
    BMenu* menu = MenuAt(level);
    BMenuItem* item = menu != nullptr ? menu->ItemAt(index) : nullptr;
    BMenu* submenu = item != nullptr ? item->Submenu() : nullptr;
    if (submenu == nullptr || !item->IsEnabled() || !submenu->IsEnabled())
        return;
    // The pointer has come back to the item whose submenu is already open: that one stays as it
    // is, and just the menus below it close.
    if (MenuAt(level + 1) == submenu) {
        CloseFrom(level + 2);
        return;
    }
    CloseFrom(level + 1);
    BRect parent;
    {
        MenuLock lock;
        parent = fLevels[static_cast<size_t>(level)].frame;
    }
    // The item stands where the scroll of its menu has put it.
    BRect itemFrame = item->Frame();
    float scroll = 0;
    if (MenuWindow* window = WindowAt(level))
        scroll = window->ScrollOffset();
    // Left and right come from the whole menu, so the submenu stands beside its edge. Top and
    // bottom follow the item: in a menu at y = 100 scrolled by 16, an item from 41 to 60 lies at
    // 125 to 144 on the screen.
    BRect anchor(parent.left, parent.top + itemFrame.top - scroll, parent.right,
                 parent.top + itemFrame.bottom - scroll);
    BRect size = submenu->LayoutItems();
    OpenLevel(level + 1, submenu, PlaceMenu(size, anchor, true));
}

void MenuTracker::CloseFrom(int32 level)
{
    std::vector<Level> closing;
    {
        MenuLock lock;
        // The levels leave the list before their windows are hidden, so a report still on its way
        // already fails IsCurrent. The windows stay in fWindows for the next opening.
        level = std::max(level, 0);
        while (static_cast<int32>(fLevels.size()) > level) {
            closing.push_back(fLevels.back());
            fLevels.pop_back();
        }
    }
    // The windows are locked outside the menu lock: their threads take it to draw.
    for (const Level& closed : closing) {
        if (closed.messenger.LockTarget()) {
            closed.window->Dismiss();
            closed.window->Unlock();
        }
    }
}

void MenuTracker::CloseAll()
{
    CloseFrom(0);
    bool wasOpen;
    {
        MenuLock lock;
        wasOpen = fBarItem >= 0;
        fBarItem = -1;
    }
    // With nothing open the bar is left alone, which lets callers such as OpenBarItem call this at
    // any time.
    if (wasOpen) {
        fBar->SetHighlightedItem(-1);
        if (BWindow* barWindow = fBar->Window())
            barWindow->SetInputFilter(nullptr);
    }
}

void MenuTracker::SetHighlight(int32 level, int32 index)
{
    BMessenger window;
    uint32 serial = 0;
    {
        MenuLock lock;
        if (level < 0 || level >= static_cast<int32>(fLevels.size()))
            return;
        Level& entry = fLevels[static_cast<size_t>(level)];
        // Unchanged highlights send nothing, so Hover can set the whole chain again on each report
        // at no cost in messages.
        if (entry.highlighted == index)
            return;
        entry.highlighted = index;
        window = entry.messenger;
        serial = entry.serial;
    }
    BMessage message(kHighlightMessage);
    message.AddInt32("index", index);
    message.AddInt32("serial", static_cast<int32>(serial));
    window.SendMessage(&message);
}

void MenuTracker::Hover(int32 level, int32 index, uint32 serial)
{
    if (!IsCurrent(level, serial))
        return;
    BMenu* menu = MenuAt(level);
    BMenuItem* item = index >= 0 ? menu->ItemAt(index) : nullptr;
    // Leaving a menu keeps its highlight and submenu: the pointer may be on its way there.
    if (item == nullptr)
        return;
    bool enabled = item->IsEnabled() && menu->IsEnabled();
    // A disabled item is treated as a place without a choice: the highlight goes out and deeper
    // menus close.
    SetHighlight(level, enabled ? index : -1);
    if (enabled && item->Submenu() != nullptr)
        OpenSubmenu(level, index);
    else
        CloseFrom(level + 1);
    // The menus above keep showing the way to this one.
    for (int32 above = level - 1; above >= 0; above--) {
        // For a report from level 2 this highlights in level 1 the item that opens level 2, then
        // in level 0 the item that opens level 1.
        BMenu* parent = MenuAt(above);
        int32 way = parent != nullptr ? parent->IndexOf(MenuAt(above + 1)) : -1;
        if (way >= 0)
            SetHighlight(above, way);
    }
}

void MenuTracker::Choose(int32 level, int32 index, uint32 serial)
{
    if (!IsCurrent(level, serial))
        return;
    BMenu* menu = MenuAt(level);
    BMenuItem* item = menu != nullptr ? menu->ItemAt(index) : nullptr;
    if (item == nullptr || !item->IsEnabled() || !menu->IsEnabled())
        return;
    // Choosing an item that controls a submenu opens it and leaves the chain up; its own message
    // is not sent.
    if (item->Submenu() != nullptr) {
        SetHighlight(level, index);
        OpenSubmenu(level, index);
        return;
    }
    // The menus close first, so the window handles the item's message with them gone.
    CloseAll();
    if (item->Message() != nullptr)
        item->Invoke();
}

int32 MenuTracker::NextEnabledItem(BMenu* menu, int32 from, int32 step) const
{
    int32 count = menu->CountItems();
    if (count == 0)
        return -1;
    int32 index = from;
    for (int32 tries = 0; tries < count; tries++) {
        // Wraps at both ends; adding count keeps the remainder from going negative. With 4 items,
        // 3 steps down to (3 + 1 + 4) % 4 = 0 and 0 steps up to (0 - 1 + 4) % 4 = 3. From -1 the
        // search begins at the first or last item. The last try is `from` itself, so a sole
        // enabled item keeps the highlight.
        index = index < 0 ? (step > 0 ? 0 : count - 1) : (index + step + count) % count;
        BMenuItem* item = menu->ItemAt(index);
        if (item != nullptr && item->IsEnabled())
            return index;
    }
    return -1;
}

bool MenuTracker::KeyDown(const char* bytes, int32 numBytes, uint32)
{
    // Keys of several bytes, such as an accented letter in UTF-8, do nothing here but still count
    // as taken while a menu is open.
    if (!IsOpen() || numBytes != 1)
        return IsOpen();
    int32 deepest = CountLevels() - 1;
    BMenu* menu = MenuAt(deepest);
    int32 highlighted = HighlightAt(deepest);
    switch (bytes[0]) {
    case B_ESCAPE:
        // Escape goes back one level at a time; at the first menu it leaves the bar altogether.
        if (deepest > 0)
            CloseFrom(deepest);
        else
            CloseAll();
        return true;
    case B_DOWN_ARROW:
    case B_UP_ARROW:
        if (menu != nullptr)
            SetHighlight(deepest,
                         NextEnabledItem(menu, highlighted, bytes[0] == B_DOWN_ARROW ? 1 : -1));
        return true;
    case B_RIGHT_ARROW: {
        BMenuItem* item = menu != nullptr ? menu->ItemAt(highlighted) : nullptr;
        if (item != nullptr && item->Submenu() != nullptr) {
            OpenSubmenu(deepest, highlighted);
            // OpenSubmenu may refuse, for instance when the submenu is disabled; there is then no
            // deeper menu to highlight in.
            BMenu* submenu = MenuAt(deepest + 1);
            if (submenu != nullptr)
                SetHighlight(deepest + 1, NextEnabledItem(submenu, -1, 1));
        } else if (fBar->CountItems() > 0) {
            OpenBarItem((OpenItem() + 1) % fBar->CountItems());
        }
        return true;
    }
    case B_LEFT_ARROW:
        // In a submenu this steps back to its parent. In the first menu it moves to the previous
        // bar item, wrapping: with 3 items, from 0 to (0 - 1 + 3) % 3 = 2.
        if (deepest > 0)
            CloseFrom(deepest);
        else if (fBar->CountItems() > 0)
            OpenBarItem((OpenItem() - 1 + fBar->CountItems()) % fBar->CountItems());
        return true;
    case B_ENTER:
    case B_SPACE:
        if (highlighted >= 0)
            Choose(deepest, highlighted, SerialAt(deepest));
        return true;
    default:
        // Other keys must not reach the view below the open menu.
        return true;
    }
}

bool MenuTracker::FilterInput(BMessage* message)
{
    if (!IsOpen())
        return false;
    if (message->what == B_KEY_DOWN) {
        int32 modifierKeys = 0;
        message->FindInt32("modifiers", &modifierKeys);
        // A shortcut typed while a menu is open closes the menu and then works as usual.
        if ((modifierKeys & B_COMMAND_KEY) != 0) {
            CloseAll();
            return false;
        }
        const char* bytes = nullptr;
        std::string keyBytes;
        if (message->FindString("bytes", &keyBytes) != B_OK)
            return true;
        bytes = keyBytes.c_str();
        return KeyDown(bytes, static_cast<int32>(keyBytes.size()),
                       static_cast<uint32>(modifierKeys));
    }
    if (message->what == B_MOUSE_DOWN) {
        BPoint where;
        // The press is in window coordinates, so the bar's bounds are converted to match. One on
        // the bar passes through with the menus still open, for the bar's own MouseDown to handle.
        if (message->FindPoint("where", &where) == B_OK &&
            fBar->ConvertToWindow(fBar->Bounds()).Contains(where))
            return false;
        CloseAll();
        return true;
    }
    return false;
}

int32 MenuTracker::LevelAt(BPoint screenPoint, int32* index) const
{
    MenuLock lock;
    // Searched from the deepest level up, because a submenu pushed back by the screen's edge can
    // lie over its parents and is the one seen there.
    for (int32 level = static_cast<int32>(fLevels.size()) - 1; level >= 0; level--) {
        const Level& entry = fLevels[static_cast<size_t>(level)];
        if (!entry.frame.Contains(screenPoint))
            continue;
        BPoint local(screenPoint.x - entry.frame.left, screenPoint.y - entry.frame.top);
        if (index != nullptr)
            *index = entry.window->ItemIndexAt(local);
        return level;
    }
    if (index != nullptr)
        *index = -1;
    return -1;
}

BRect MenuTracker::PlaceMenu(BRect size, BRect anchor, bool beside) const
{
    BRect screen = BScreen().Frame();
    float width = size.Width();
    float height = size.Height();
    float left = beside ? anchor.right + 1 : anchor.left;
    // A submenu lines its first item up with the item that opened it.
    float top = beside ? anchor.top - 1 : anchor.bottom + 1;
    // On a screen 1023 wide, a submenu of width 200 beside an anchor from 700 to 900 would end at
    // 1101, so it flips to the other side, at 700 - 200 - 1 = 499. A bar menu slides left instead.
    if (left + width > screen.right)
        left = beside ? anchor.left - width - 1 : screen.right - width;
    if (top + height > screen.bottom) {
        // A menu that fits the screen moves up. One taller than the screen scrolls: it keeps
        // to its item down to the screen's bottom while that leaves it a fair height, and
        // else takes the whole height of the screen.
        if (height <= screen.Height()) {
            // On a screen from 0 to 767, a menu 300 high at 600 moves up to 467. One 1000 high
            // keeps its top at 200 and is cut to 567, but at 600 just 167 would be left, under a
            // third, so it takes 0 to 767. The cut height is what makes MenuView scroll.
            top = screen.bottom - height;
        } else if (screen.bottom - top >= screen.Height() / 3) {
            height = screen.bottom - top;
        } else {
            top = screen.top;
            height = screen.Height();
        }
    }
    // The left top corner has the last word: a flipped submenu may have passed the screen's left
    // edge.
    left = std::max(left, screen.left);
    top = std::max(top, screen.top);
    return BRect(left, top, left + width, top + height);
}
