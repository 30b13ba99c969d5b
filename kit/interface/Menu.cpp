/*
 * Holds the tree of menu items and submenus, gives each item a frame, and draws the items into a
 * view the caller supplies. LayoutItems has to run before ItemIndexAt or DrawItems, since both
 * read the frames it stored. Links between menus and items change under MenuLock, while reports of
 * a change climb to the menu bar at the root after the lock is released. Searches and layout hold
 * the lock across calls that take it again, so they count on the same thread being able to nest
 * it.
 */
#include "kit/interface/Menu.h"

#include "kit/app/Message.h"
#include "kit/interface/MenuBar.h"
#include "kit/interface/MenuItem.h"
#include "kit/interface/MenuLock.h"
#include "kit/interface/Window.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace {

// Column menus: room for a check mark left of the labels, a gap before the shortcut, and an
// arrow for submenus at the right.
const float kMarkWidth = 20;
// LayoutItems reserves these widths and DrawItem spends them again from the right edge inwards, so
// the two must keep using the same constants or labels and shortcuts overlap.
const float kRightPadding = 12;
const float kShortcutGap = 24;
const float kArrowWidth = 12;
// Added once to the text height, so it is the padding above and below together.
const float kItemVerticalPadding = 5;
// Row menus (bars): space either side of each label.
const float kRowPadding = 8;
const float kMinimumColumnWidth = 80;

const rgb_color kTextColor = {0, 0, 0, 255};
const rgb_color kDisabledTextColor = {150, 150, 150, 255};
const rgb_color kShortcutColor = {110, 110, 110, 255};
const rgb_color kHighlightColor = {70, 120, 210, 255};
const rgb_color kHighlightTextColor = {255, 255, 255, 255};

// Rounding up keeps item edges on whole pixels: an ascent of 11 and a descent of 3 give 11 + 3 + 5
// = 19.
float ItemHeight(const BFont& font)
{
    font_height height;
    font.GetHeight(&height);
    return std::ceil(height.ascent + height.descent + kItemVerticalPadding);
}

} // namespace

BMenu::BMenu(const char* name, menu_layout layout)
    : BView(BRect(0, 0, 0, 0), name, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW),
      fSuperitem(nullptr), fLayout(layout), fEnabled(true)
{
}

// The list is emptied and each item's fMenu cleared under the lock, so no item refers back to this
// menu while it is being deleted. The deletions then run without this function's lock.
BMenu::~BMenu()
{
    std::vector<BMenuItem*> items;
    {
        MenuLock lock;
        items.swap(fItems);
        for (BMenuItem* item : items)
            item->fMenu = nullptr;
    }
    for (BMenuItem* item : items)
        delete item;
}

// The single way into fItems: it refuses a null item, one that already has a menu, and an index
// outside 0 to the item count. An index equal to the count appends.
bool BMenu::InsertItem(BMenuItem* item, int32 index)
{
    {
        MenuLock lock;
        if (item == nullptr || item->fMenu != nullptr)
            return false;
        if (index < 0 || index > static_cast<int32>(fItems.size()))
            return false;
        fItems.insert(fItems.begin() + index, item);
        item->fMenu = this;
    }
    // There is no bar while this menu's tree is not under one. Shortcuts added until then are
    // picked up when the tree joins a bar, because the bar registers them by walking its whole
    // tree.
    BMenuBar* bar = RootBar();
    if (bar != nullptr)
        bar->ShortcutsChanged();
    ItemsChanged();
    return true;
}

bool BMenu::AddItem(BMenuItem* item)
{
    return InsertItem(item, CountItems());
}

bool BMenu::AddItem(BMenuItem* item, int32 index)
{
    return InsertItem(item, index);
}

bool BMenu::AddItem(BMenu* submenu)
{
    return AddItem(submenu, CountItems());
}

bool BMenu::AddItem(BMenu* submenu, int32 index)
{
    // A submenu has at most one superitem, and through it one owner, so one that is already held
    // elsewhere is refused.
    if (submenu == nullptr || submenu->Superitem() != nullptr)
        return false;
    BMenuItem* item = new BMenuItem(submenu);
    if (!InsertItem(item, index)) {
        // The item must not take the submenu with it.
        {
            MenuLock lock;
            // Reached when the index is out of range. Both links are cut before the item is
            // deleted: a stale fSuperitem would point at freed memory and make the check above
            // refuse the submenu on a later try.
            item->fSubmenu = nullptr;
            submenu->fSuperitem = nullptr;
        }
        delete item;
        return false;
    }
    return true;
}

bool BMenu::RemoveItem(BMenuItem* item)
{
    {
        MenuLock lock;
        auto it = std::find(fItems.begin(), fItems.end(), item);
        if (it == fItems.end())
            return false;
        fItems.erase(it);
        item->fMenu = nullptr;
    }
    ItemsChanged();
    return true;
}

BMenuItem* BMenu::RemoveItem(int32 index)
{
    BMenuItem* item = ItemAt(index);
    if (item != nullptr)
        RemoveItem(item);
    return item;
}

BMenuItem* BMenu::ItemAt(int32 index) const
{
    MenuLock lock;
    if (index < 0 || index >= static_cast<int32>(fItems.size()))
        return nullptr;
    return fItems[static_cast<size_t>(index)];
}

BMenu* BMenu::SubmenuAt(int32 index) const
{
    BMenuItem* item = ItemAt(index);
    return item != nullptr ? item->Submenu() : nullptr;
}

int32 BMenu::CountItems() const
{
    MenuLock lock;
    return static_cast<int32>(fItems.size());
}

int32 BMenu::IndexOf(BMenuItem* item) const
{
    MenuLock lock;
    auto it = std::find(fItems.begin(), fItems.end(), item);
    return it == fItems.end() ? -1 : static_cast<int32>(it - fItems.begin());
}

int32 BMenu::IndexOf(BMenu* submenu) const
{
    MenuLock lock;
    for (size_t i = 0; i < fItems.size(); i++) {
        if (fItems[i]->Submenu() == submenu)
            return static_cast<int32>(i);
    }
    return -1;
}

// An item's own message is tested before its submenu is entered, which makes the search depth
// first. Items without a message are passed over but their submenus are still searched.
BMenuItem* BMenu::FindItem(uint32 command) const
{
    MenuLock lock;
    for (BMenuItem* item : fItems) {
        if (item->Message() != nullptr && item->Message()->what == command)
            return item;
        if (item->Submenu() != nullptr) {
            if (BMenuItem* found = item->Submenu()->FindItem(command))
                return found;
        }
    }
    return nullptr;
}

BMenuItem* BMenu::FindItem(const char* label) const
{
    // Comparing a std::string with a null pointer is undefined, so null is answered here. The
    // match itself is exact, including case.
    if (label == nullptr)
        return nullptr;
    MenuLock lock;
    for (BMenuItem* item : fItems) {
        if (item->fLabel == label)
            return item;
        if (item->Submenu() != nullptr) {
            if (BMenuItem* found = item->Submenu()->FindItem(label))
                return found;
        }
    }
    return nullptr;
}

// Letters match in either case, and only Shift and Option are compared: an item with Command and
// Shift (0x03) matches a request with Shift alone (0x01). BMenuBar masks modifiers the same way
// when it registers shortcuts, so the two masks must stay equal.
BMenuItem* BMenu::FindShortcut(char shortcut, uint32 modifiers) const
{
    const uint32 relevant = B_SHIFT_KEY | B_OPTION_KEY;
    // tolower is undefined for negative values other than EOF, which a plain char can hold, hence
    // the cast.
    int wanted = std::tolower(static_cast<unsigned char>(shortcut));
    MenuLock lock;
    for (BMenuItem* item : fItems) {
        if (item->fShortcut != 0 &&
            std::tolower(static_cast<unsigned char>(item->fShortcut)) == wanted &&
            (item->fModifiers & relevant) == (modifiers & relevant))
            return item;
        if (item->Submenu() != nullptr) {
            if (BMenuItem* found = item->Submenu()->FindShortcut(shortcut, modifiers))
                return found;
        }
    }
    return nullptr;
}

BMenu* BMenu::Supermenu() const
{
    MenuLock lock;
    return fSuperitem != nullptr ? fSuperitem->fMenu : nullptr;
}

BMenuItem* BMenu::Superitem() const
{
    MenuLock lock;
    return fSuperitem;
}

// Climbs through superitems until a menu has none or its superitem is in no menu. The cast then
// yields nullptr if that topmost menu is not a bar.
BMenuBar* BMenu::RootBar() const
{
    MenuLock lock;
    const BMenu* menu = this;
    while (menu->fSuperitem != nullptr && menu->fSuperitem->fMenu != nullptr)
        menu = menu->fSuperitem->fMenu;
    return dynamic_cast<BMenuBar*>(const_cast<BMenu*>(menu));
}

status_t BMenu::SetTargetForItems(BHandler* handler)
{
    std::vector<BMenuItem*> items;
    {
        MenuLock lock;
        // Works on a copy so that SetTarget is called without this function holding the lock. A
        // failing item does not stop the loop; the last failure is what is returned.
        items = fItems;
    }
    status_t result = B_OK;
    for (BMenuItem* item : items) {
        status_t status = item->SetTarget(handler);
        if (status != B_OK)
            result = status;
        if (item->Submenu() != nullptr)
            item->Submenu()->SetTargetForItems(handler);
    }
    return result;
}

status_t BMenu::SetTargetForItems(BMessenger messenger)
{
    std::vector<BMenuItem*> items;
    {
        MenuLock lock;
        items = fItems;
    }
    for (BMenuItem* item : items) {
        item->SetTarget(messenger);
        if (item->Submenu() != nullptr)
            item->Submenu()->SetTargetForItems(messenger);
    }
    return B_OK;
}

void BMenu::SetEnabled(bool enabled)
{
    {
        MenuLock lock;
        // Setting the same state again returns early and causes no layout or redraw.
        if (enabled == fEnabled)
            return;
        fEnabled = enabled;
    }
    // A disabled submenu shows as a disabled item of its supermenu.
    BMenu* supermenu = Supermenu();
    if (supermenu != nullptr)
        supermenu->ItemsChanged();
    ItemsChanged();
}

bool BMenu::IsEnabled() const
{
    MenuLock lock;
    return fEnabled;
}

// Passes itself along so the bar can tell its own row, which it lays out again, from a menu below
// it, which it hands to its tracker.
void BMenu::ItemsChanged()
{
    BMenuBar* bar = RootBar();
    if (bar != nullptr)
        bar->MenuChanged(this);
}

BRect BMenu::LayoutItems(float height)
{
    BFont font(be_plain_font);
    MenuLock lock;
    float itemHeight = ItemHeight(font);
    if (fLayout == B_ITEMS_IN_ROW) {
        // Without a positive height the row is as tall as one item of text.
        float rowHeight = height > 0 ? height : itemHeight;
        float x = 0;
        for (BMenuItem* item : fItems) {
            // Frames include their last pixel, hence the - 1 below: a label 30.4 wide needs 46.4,
            // rounded to 47, so it covers 0 to 46 and the next starts at 47.
            float width = std::ceil(font.StringWidth(item->fLabel.c_str()) + 2 * kRowPadding);
            item->fFrame = BRect(x, 0, x + width - 1, rowHeight - 1);
            x += width;
        }
        return BRect(0, 0, std::max(0.0f, x - 1), rowHeight - 1);
    }

    // Any layout other than a row is a column. The first pass finds the widest label and shortcut,
    // since all items share one width.
    float labelWidth = 0;
    float shortcutWidth = 0;
    bool anySubmenu = false;
    for (BMenuItem* item : fItems) {
        labelWidth = std::max(labelWidth, font.StringWidth(item->fLabel.c_str()));
        std::string shortcut = item->ShortcutText();
        if (!shortcut.empty())
            shortcutWidth = std::max(shortcutWidth, font.StringWidth(shortcut.c_str()));
        anySubmenu = anySubmenu || item->fSubmenu != nullptr;
    }
    // With a label of 50, a shortcut of 30 and a submenu somewhere: 20 + 50 + 12 = 82, plus 24 +
    // 30 is 136, plus 12 is 148.
    float width = kMarkWidth + labelWidth + kRightPadding;
    if (shortcutWidth > 0)
        width += kShortcutGap + shortcutWidth;
    if (anySubmenu)
        width += kArrowWidth;
    width = std::max(kMinimumColumnWidth, std::ceil(width));
    // A one-pixel border surrounds the items.
    float y = 1;
    for (BMenuItem* item : fItems) {
        item->fFrame = BRect(1, y, width, y + itemHeight - 1);
        y += itemHeight;
    }
    // The far border lies just past the items: at width 148 they cover 1 to 148 and the right edge
    // is 149. With no items y is still 1, and the minimum of 2 leaves one row inside the border.
    return BRect(0, 0, width + 1, std::max(y, 2.0f));
}

int32 BMenu::ItemIndexAt(BPoint point) const
{
    MenuLock lock;
    for (size_t i = 0; i < fItems.size(); i++) {
        if (fItems[i]->fFrame.Contains(point))
            return static_cast<int32>(i);
    }
    return -1;
}

// An index of -1 highlights nothing. The frames were measured with be_plain_font, so the view
// needs that font for the text to fit them.
void BMenu::DrawItems(BView* view, int32 highlighted) const
{
    MenuLock lock;
    for (size_t i = 0; i < fItems.size(); i++)
        DrawItem(view, fItems[i], static_cast<int32>(i) == highlighted);
}

void BMenu::DrawItem(BView* view, const BMenuItem* item, bool highlighted) const
{
    BRect frame = item->fFrame;
    // An item also looks disabled when its menu or the submenu it opens is disabled, and a
    // disabled item never gets the highlight.
    bool enabled =
        fEnabled && item->fEnabled && (item->fSubmenu == nullptr || item->fSubmenu->fEnabled);
    highlighted = highlighted && enabled;
    if (highlighted) {
        view->SetHighColor(kHighlightColor);
        view->FillRect(frame);
    }
    font_height fontHeight;
    view->GetFontHeight(&fontHeight);
    // Centres the text and rounds to a whole pixel. For a frame from 1 to 19 with ascent 11 and
    // descent 3: (19 - 14) / 2 = 2.5, and 1 + 2.5 + 11 + 0.5 gives 15.
    float baseline =
        std::floor(frame.top + (frame.Height() + 1 - fontHeight.ascent - fontHeight.descent) / 2 +
                   fontHeight.ascent + 0.5f);
    rgb_color textColor = !enabled      ? kDisabledTextColor
                          : highlighted ? kHighlightTextColor
                                        : kTextColor;
    // The view's previous high colour is not put back, so a caller that needs it saves it, as
    // BMenuBar::Draw does.
    view->SetHighColor(textColor);
    if (fLayout == B_ITEMS_IN_ROW) {
        view->DrawString(item->fLabel.c_str(), BPoint(frame.left + kRowPadding, baseline));
        return;
    }
    view->DrawString(item->fLabel.c_str(), BPoint(frame.left + kMarkWidth, baseline));

    float centerY = std::floor((frame.top + frame.bottom) / 2);
    if (item->fMarked) {
        // A check mark in the column left of the label.
        float left = frame.left + 6;
        // The pen size belongs to the caller's view and is restored after the mark.
        float pen = view->PenSize();
        view->SetPenSize(2);
        view->StrokeLine(BPoint(left, centerY), BPoint(left + 3, centerY + 3));
        view->StrokeLine(BPoint(left + 3, centerY + 3), BPoint(left + 9, centerY - 4));
        view->SetPenSize(pen);
    }
    float right = frame.right - kRightPadding;
    if (item->fSubmenu != nullptr) {
        BPoint arrow[3] = {BPoint(right - 3, centerY - 4), BPoint(right + 1, centerY),
                           BPoint(right - 3, centerY + 4)};
        // Drawn before the shortcut so that it still has the label's colour.
        view->FillPolygon(arrow, 3);
        right -= kArrowWidth;
    }
    std::string shortcut = item->ShortcutText();
    if (!shortcut.empty()) {
        // A highlighted or disabled item keeps its label's colour here, as the grey is meant for
        // the plain background of an enabled item.
        if (!highlighted && enabled)
            view->SetHighColor(kShortcutColor);
        float width = view->StringWidth(shortcut.c_str());
        view->DrawString(shortcut.c_str(), BPoint(std::floor(right - width), baseline));
    }
}
