/*
 * Turns the labels and names a caller gives into points in window coordinates, and those points
 * into mouse input sent through fDriver. A lookup locks the window, copies out a point, a string
 * or a list of names, and unlocks; the clicking comes afterwards with no lock held here, since the
 * window's own thread has to handle the input. Menu work runs as a chain: OpenMenu clicks the bar,
 * OpenMenuWindow gives the window of a level, RevealMenuItem finds a reachable point in it, and
 * ChooseMenuItem repeats this down the labels. Menu steps wait for idle windows, so the next
 * lookup reads settled widgets.
 */
#include "kit/testing/WidgetDriver.h"

#include "kit/app/LooperRegistry.h"
#include "kit/interface/Button.h"
#include "kit/interface/Menu.h"
#include "kit/interface/MenuBar.h"
#include "kit/interface/MenuItem.h"
#include "kit/interface/MenuTracker.h"
#include "kit/interface/MenuWindow.h"
#include "kit/interface/StringView.h"
#include "kit/interface/TextView.h"
#include "kit/interface/Window.h"
#include "kit/storage/FileListView.h"

#include <cmath>
#include <functional>

namespace {

// The first view of the tree, depth first, for which `match` holds.
BView* FindInTree(BView* view, const std::function<bool(BView*)>& match)
{
    if (view == nullptr)
        return nullptr;
    if (match(view))
        return view;
    // The view itself was tested first, so an outer match wins over one nested inside it.
    for (int32 i = 0; i < view->CountChildren(); i++) {
        if (BView* found = FindInTree(view->ChildAt(i), match))
            return found;
    }
    return nullptr;
}

BView* FindInWindow(BWindow* window, const std::function<bool(BView*)>& match)
{
    // The caller must hold the window's lock, as MenuBarOf and ButtonPoint do, because the tree is
    // walked without taking it here.
    for (int32 i = 0; i < window->CountChildren(); i++) {
        if (BView* found = FindInTree(window->ChildAt(i), match))
            return found;
    }
    return nullptr;
}

BPoint Middle(BRect rect)
{
    // Rounds down to whole coordinates: left 10 and right 25 give 17, not 17.5.
    return BPoint(std::floor((rect.left + rect.right) / 2),
                  std::floor((rect.top + rect.bottom) / 2));
}

// Whether the window is on screen, asked with its lock held. The window may have deleted
// itself already (an alert does once answered), so it is locked through the registry, which
// takes the pointer only as a key; false when the lock is not had within a tenth of a second.
bool IsShowing(BWindow* window)
{
    if (LooperRegistry::Default().Lock(window, 100000) != B_OK)
        return false;
    bool showing = !window->IsHidden();
    window->Unlock();
    return showing;
}

} // namespace

BMenuBar* WidgetDriver::MenuBarOf(BWindow* window) const
{
    if (window == nullptr || !window->Lock())
        return nullptr;
    BView* bar = FindInWindow(window, [](BView* view) { return dynamic_cast<BMenuBar*>(view); });
    window->Unlock();
    // The cast needs no second test: bar is either null or a view that passed the dynamic_cast in
    // the search.
    return static_cast<BMenuBar*>(bar);
}

bool WidgetDriver::BarItemPoint(BWindow* window, const char* label, BPoint* where) const
{
    BMenuBar* bar = MenuBarOf(window);
    if (bar == nullptr || !window->Lock())
        return false;
    bool found = false;
    for (int32 i = 0; i < bar->CountItems(); i++) {
        BMenuItem* item = bar->ItemAt(i);
        // The first item with the label wins, and *where is written only on a match. An item's
        // frame is in the bar's coordinates, hence the conversion before the point is handed out.
        if (item->LabelCopy() == label) {
            *where = Middle(bar->ConvertToWindow(item->Frame()));
            found = true;
            break;
        }
    }
    window->Unlock();
    return found;
}

bool WidgetDriver::ClickAndIdle(BWindow* window, BPoint where)
{
    fDriver.Click(window, where);
    // Without this wait, a caller could look for a menu that the click has not opened yet.
    return fDriver.WaitUntilIdle();
}

bool WidgetDriver::OpenMenu(BWindow* window, const char* label)
{
    // A menu already open stays open: clicking its title would close it.
    BMenuBar* bar = MenuBarOf(window);
    if (bar != nullptr && bar->Tracker()->IsOpen()) {
        BMenuItem* open = bar->ItemAt(bar->Tracker()->OpenItem());
        if (open != nullptr && open->LabelCopy() == label)
            return true;
    }
    BPoint where;
    if (!BarItemPoint(window, label, &where))
        return false;
    // The click alone does not count as success: a menu window must exist at level 0 afterwards.
    return ClickAndIdle(window, where) && OpenMenuWindow(window, 0) != nullptr;
}

MenuWindow* WidgetDriver::OpenMenuWindow(BWindow* window, int32 level) const
{
    BMenuBar* bar = MenuBarOf(window);
    return bar != nullptr ? bar->Tracker()->WindowAt(level) : nullptr;
}

int32 WidgetDriver::CountOpenMenus(BWindow* window) const
{
    BMenuBar* bar = MenuBarOf(window);
    return bar != nullptr ? bar->Tracker()->CountLevels() : 0;
}

bool WidgetDriver::MenuItemPoint(MenuWindow* menuWindow, const char* label, BPoint* where) const
{
    if (menuWindow == nullptr || !menuWindow->Lock())
        return false;
    bool found = false;
    BMenu* menu = menuWindow->Menu();
    for (int32 i = 0; menu != nullptr && i < menu->CountItems() && !found; i++) {
        BMenuItem* item = menu->ItemAt(i);
        // With a frame from 400 to 419 and a scroll offset of 300, the middle is 409 and the point
        // lies at 109. The result may fall outside the window's visible part, which RevealMenuItem
        // deals with.
        if (item->LabelCopy() == label) {
            // In the window, where the scroll of a long menu has put it.
            *where = Middle(item->Frame()) - BPoint(0, menuWindow->ScrollOffset());
            found = true;
        }
    }
    menuWindow->Unlock();
    return found;
}

bool WidgetDriver::RevealMenuItem(MenuWindow* menuWindow, const char* label, BPoint* where)
{
    // A menu taller than the screen may have the item scrolled away: the wheel brings it
    // back, as a user would turn it, a notch at a time.
    constexpr int kMostNotches = 200;
    for (int notch = 0; notch <= kMostNotches; notch++) {
        // The point is looked up afresh on each pass, because every notch may move the item. A
        // null window or an unknown label fails in MenuItemPoint, before the lock is tried, so
        // nothing is left to unlock.
        if (!MenuItemPoint(menuWindow, label, where) || !menuWindow->Lock())
            return false;
        BRect bounds = menuWindow->Bounds();
        BMenu* menu = menuWindow->Menu();
        int32 index = -1;
        for (int32 i = 0; menu != nullptr && i < menu->CountItems(); i++) {
            if (menu->ItemAt(i)->LabelCopy() == label)
                index = i;
        }
        menuWindow->Unlock();
        // The window is asked which item lies at the point; only when it names the wanted one can
        // a click there reach it.
        if (menuWindow->ItemIndexAt(*where) == index)
            return true;
        const BPoint middle(std::floor(bounds.Width() / 2), std::floor(bounds.Height() / 2));
        // Turns towards the item: in a window 300 high the middle is 150, so an item at -30 gives
        // -1 and one at 420 gives 1.
        fDriver.ScrollWheel(menuWindow, middle, 0, where->y < middle.y ? -1 : 1);
        if (!fDriver.WaitUntilIdle())
            return false;
    }
    return false;
}

bool WidgetDriver::ChooseMenuItem(BWindow* window, const std::vector<std::string>& labels)
{
    // A bar title and at least one item are needed. The size is tested first, so labels[0] is not
    // read from an empty vector.
    if (labels.size() < 2 || !OpenMenu(window, labels[0].c_str()))
        return false;
    for (size_t i = 1; i < labels.size(); i++) {
        // labels[1] is looked for at level 0, labels[2] at level 1, and so on. If a submenu did
        // not open, the window is null and RevealMenuItem returns false.
        MenuWindow* menuWindow = OpenMenuWindow(window, static_cast<int32>(i - 1));
        BPoint where;
        if (!RevealMenuItem(menuWindow, labels[i].c_str(), &where))
            return false;
        if (i + 1 < labels.size()) {
            // Resting on an item opens its submenu.
            fDriver.MouseMoveTo(menuWindow, where);
            if (!fDriver.WaitUntilIdle())
                return false;
        } else if (!ClickAndIdle(menuWindow, where)) {
            return false;
        }
    }
    return true;
}

bool WidgetDriver::ButtonPoint(BWindow* window, const char* label, BPoint* where) const
{
    if (window == nullptr || label == nullptr || !window->Lock())
        return false;
    // A hidden button does not end the search, so a visible one with the same label further on is
    // still found.
    BView* found = FindInWindow(window, [label](BView* view) {
        BButton* button = dynamic_cast<BButton*>(view);
        return button != nullptr && std::string(button->Label()) == label && !button->IsHidden();
    });
    // Bounds are in the button's own coordinates, while the driver's clicks take the window's.
    if (found != nullptr)
        *where = Middle(found->ConvertToWindow(found->Bounds()));
    window->Unlock();
    return found != nullptr;
}

bool WidgetDriver::ClickButton(BWindow* window, const char* label)
{
    BPoint where;
    if (!ButtonPoint(window, label, &where))
        return false;
    // True means that the button was found and clicked. No wait for idle follows, so a caller that
    // depends on the effect waits for it, as AnswerAlert does through WaitUntilGone.
    fDriver.Click(window, where);
    return true;
}

bool WidgetDriver::AnswerAlert(const char* title, const char* buttonLabel, bigtime_t timeout)
{
    // The timeout applies separately to finding the alert, to its showing and to its going, so the
    // default of 5 seconds can add up to about 15.
    BWindow* alert = fDriver.FindWindow(title, timeout);
    if (alert == nullptr)
        return false;
    // The alert is found as soon as it exists; wait until it is on screen to be clicked.
    if (!fDriver.WaitFor([&] { return IsShowing(alert); }, timeout))
        return false;
    return ClickButton(alert, buttonLabel) && WaitUntilGone(title, timeout);
}

bool WidgetDriver::WaitUntilGone(const char* title, bigtime_t timeout)
{
    // The inner timeout of 0 makes each probe a single look, leaving the waiting to WaitFor.
    return fDriver.WaitFor([&] { return fDriver.FindWindow(title, 0) == nullptr; }, timeout);
}

std::string WidgetDriver::PanelPath(BWindow* panel) const
{
    std::string path;
    if (panel == nullptr || !panel->Lock())
        return path;
    // A missing view gives a null cast, so a panel without such a list yields an empty path, just
    // as a failed lock does.
    if (FileListView* list = dynamic_cast<FileListView*>(panel->FindView("files")))
        path = list->Listing().Path();
    panel->Unlock();
    return path;
}

std::vector<std::string> WidgetDriver::PanelEntries(BWindow* panel) const
{
    std::vector<std::string> names;
    if (panel == nullptr || !panel->Lock())
        return names;
    FileListView* list = dynamic_cast<FileListView*>(panel->FindView("files"));
    if (list != nullptr) {
        // The names are copied in the listing's order while the lock is held, so the result stays
        // valid when the list changes later.
        for (int32 i = 0; i < list->Listing().CountEntries(); i++)
            names.push_back(list->Listing().EntryAt(i).name);
    }
    panel->Unlock();
    return names;
}

bool WidgetDriver::ClickPanelEntry(BWindow* panel, const char* name, uint32 modifiers, int32 clicks)
{
    if (panel == nullptr || name == nullptr || !panel->Lock())
        return false;
    FileListView* list = dynamic_cast<FileListView*>(panel->FindView("files"));
    BPoint where;
    bool found = false;
    if (list != nullptr) {
        const DirectoryListing& listing = list->Listing();
        for (int32 i = 0; i < listing.CountEntries() && !found; i++) {
            if (listing.EntryAt(i).name != name)
                continue;
            // Scrolling comes before the conversion to window coordinates, because the converted
            // point depends on how far the list is scrolled.
            list->ScrollToIndex(i);
            BRect row = list->RowFrame(i);
            // A point on the name, clear of the icon and of the scroll bar.
            where = list->ConvertToWindow(BPoint(row.left + 40, Middle(row).y));
            found = true;
        }
    }
    panel->Unlock();
    if (!found)
        return false;
    // Modifiers are held around the clicks only and released before the wait, so that they do not
    // carry over into later input.
    if (modifiers != 0)
        fDriver.HoldModifiers(modifiers);
    // Several clicks go out with no idle wait between them, as a double click needs. A count of 0
    // clicks nothing, though the list has been scrolled by then.
    for (int32 i = 0; i < clicks; i++)
        fDriver.Click(panel, where);
    if (modifiers != 0)
        fDriver.HoldModifiers(0);
    return fDriver.WaitUntilIdle();
}

std::string WidgetDriver::TextOf(BWindow* window, const char* viewName) const
{
    std::string text;
    if (window == nullptr || !window->Lock())
        return text;
    BView* view = window->FindView(viewName);
    // The text is copied under the lock. An empty result can mean an empty text, a view of another
    // type or name, or a failed lock.
    if (BTextView* textView = dynamic_cast<BTextView*>(view))
        text = textView->Text();
    else if (BStringView* stringView = dynamic_cast<BStringView*>(view))
        text = stringView->Text();
    window->Unlock();
    return text;
}
