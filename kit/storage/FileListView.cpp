/*
 * Draws a DirectoryListing as rows beside its own scroll bar and turns mouse and keys into
 * selection changes. fListing holds the entries and selection, fScroll the units scrolled off the
 * top; scrolling goes through SetScroll, which keeps it in range. Input handlers change the
 * listing, invalidate the view and then tell the window through Notify; opening an entry or going
 * to the parent is only requested there. Once fListing holds new entries, ListingChanged has to
 * run, or scroll, drag and typing state would still refer to the old rows.
 */
#include "kit/storage/FileListView.h"

#include "kit/app/Message.h"
#include "kit/app/OS.h"
#include "kit/interface/Window.h"

#include <algorithm>
#include <cmath>

namespace {

const float kScrollBarWidth = 12;
const float kIconLeft = 6;
// The folder icon ends at 6 + 15 = 21, which leaves 7 units before the name.
const float kTextLeft = 28;
// Keeps the thumb large enough to grab however long the list is.
const float kMinimumThumb = 16;

const rgb_color kBackground = {255, 255, 255, 255};
const rgb_color kSelected = {70, 120, 210, 255};
const rgb_color kSelectedUnfocused = {200, 208, 222, 255};
const rgb_color kText = {0, 0, 0, 255};
const rgb_color kSelectedText = {255, 255, 255, 255};
const rgb_color kDimmedText = {150, 150, 150, 255};
const rgb_color kFolder = {226, 180, 60, 255};
const rgb_color kFolderEdge = {170, 128, 30, 255};
const rgb_color kPage = {250, 250, 250, 255};
const rgb_color kPageEdge = {120, 120, 120, 255};
const rgb_color kTrack = {232, 232, 232, 255};
const rgb_color kThumb = {170, 170, 170, 255};

} // namespace

// B_FRAME_EVENTS is what makes FrameResized arrive, and B_NAVIGABLE lets keyboard navigation reach
// the view.
FileListView::FileListView(BRect frame, const char* name)
    : BView(frame, name, B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_NAVIGABLE | B_FRAME_EVENTS),
      fScroll(0), fFilesEnabled(true), fDraggingThumb(false), fThumbGrab(0), fLastClicked(-1)
{
    SetViewColor(kBackground);
}

float FileListView::RowHeight() const
{
    font_height height;
    be_plain_font->GetHeight(&height);
    // Rounded up so that rows start on whole units: 9.3 + 2.4 + 6 = 17.7 gives 18.
    return std::ceil(height.ascent + height.descent + 6);
}

float FileListView::ContentHeight() const
{
    return RowHeight() * static_cast<float>(fListing.CountEntries());
}

float FileListView::MaxScroll() const
{
    // A rectangle includes both edges, so bounds from 0 to 199 show 200 units. Thirty rows of 18
    // make 540 and scroll up to 340; a list that fits gives 0.
    return std::max(0.0f, ContentHeight() - (Bounds().Height() + 1));
}

void FileListView::SetScroll(float y)
{
    y = std::clamp(std::floor(y), 0.0f, MaxScroll());
    if (y == fScroll)
        return;
    fScroll = y;
    Invalidate();
}

void FileListView::ListingChanged()
{
    // Set directly, since the redraw below happens whether or not the scroll moved.
    fScroll = 0;
    fDraggingThumb = false;
    fLastClicked = -1;
    fTyped.clear();
    if (fListing.Focus() >= 0)
        ScrollToIndex(fListing.Focus());
    Invalidate();
}

void FileListView::SetFilesEnabled(bool enabled)
{
    if (enabled == fFilesEnabled)
        return;
    fFilesEnabled = enabled;
    Invalidate();
}

BRect FileListView::RowFrame(int32 index) const
{
    float height = RowHeight();
    float top = static_cast<float>(index) * height - fScroll;
    // Rows stop one unit short of the scroll bar: with a right edge of 299 they end at 287 and the
    // bar covers 288 to 299.
    return BRect(0, top, Bounds().right - kScrollBarWidth, top + height - 1);
}

int32 FileListView::IndexAt(BPoint where) const
{
    if (where.x > Bounds().right - kScrollBarWidth || where.y < 0)
        return -1;
    // Undoes RowFrame: with rows of 18 and a scroll of 36, y = 10 gives 46 / 18, row 2. The empty
    // space below the last row gives -1.
    int32 index = static_cast<int32>(std::floor((where.y + fScroll) / RowHeight()));
    return index < fListing.CountEntries() ? index : -1;
}

void FileListView::ScrollToIndex(int32 index)
{
    if (index < 0 || index >= fListing.CountEntries())
        return;
    float height = RowHeight();
    float top = static_cast<float>(index) * height;
    float visible = Bounds().Height() + 1;
    // Scrolls the least that shows the row: one above goes to the top edge, one below to the
    // bottom edge. Row 20 of height 18 ends at 378, so 200 visible units need a scroll of 178.
    if (top < fScroll)
        SetScroll(top);
    else if (top + height > fScroll + visible)
        SetScroll(top + height - visible);
}

BRect FileListView::ScrollBarFrame() const
{
    BRect bounds = Bounds();
    return BRect(bounds.right - kScrollBarWidth + 1, bounds.top, bounds.right, bounds.bottom);
}

BRect FileListView::ThumbFrame() const
{
    BRect track = ScrollBarFrame();
    float visible = Bounds().Height() + 1;
    // At least the visible height, so the thumb never outgrows the track by this ratio and nothing
    // is divided by an empty list's 0.
    float content = std::max(ContentHeight(), visible);
    float length = std::max(kMinimumThumb, std::floor(track.Height() * visible / content));
    float room = track.Height() - length;
    float maxScroll = MaxScroll();
    // The thumb's share of its free room equals the scroll's share of its maximum. With a track of
    // 199, 200 visible and 540 of content, the length is 73 and the room 126; a scroll of 170 out
    // of 340 puts the thumb 63 down.
    float top = track.top + (maxScroll > 0 ? std::floor(room * fScroll / maxScroll) : 0);
    return BRect(track.left + 2, top, track.right - 2, top + length);
}

void FileListView::Draw(BRect updateRect)
{
    rgb_color savedHigh = HighColor();
    float height = RowHeight();
    // Only rows touching the update area are drawn. In an empty listing `last` is -1 and the loop
    // does not run.
    int32 first = std::max(0, static_cast<int32>(std::floor((updateRect.top + fScroll) / height)));
    int32 last = std::min(fListing.CountEntries() - 1,
                          static_cast<int32>(std::floor((updateRect.bottom + fScroll) / height)));
    for (int32 index = first; index <= last; index++)
        DrawRow(index, RowFrame(index));

    SetHighColor(kTrack);
    FillRect(ScrollBarFrame());
    if (MaxScroll() > 0) {
        SetHighColor(kThumb);
        FillRect(ThumbFrame());
    }
    SetHighColor(savedHigh);
}

void FileListView::DrawRow(int32 index, BRect frame)
{
    const DirectoryListing::Entry& entry = fListing.EntryAt(index);
    bool selected = fListing.IsSelected(index);
    // The strong highlight and white text show only where keys would land; otherwise a selected
    // row gets the pale fill and keeps its ordinary or dimmed text.
    bool active = IsFocus() && Window() != nullptr && Window()->IsActive();
    if (selected) {
        SetHighColor(active ? kSelected : kSelectedUnfocused);
        FillRect(frame);
    }

    float middle = std::floor((frame.top + frame.bottom) / 2);
    if (entry.isDirectory) {
        BRect tab(frame.left + kIconLeft, middle - 6, frame.left + kIconLeft + 6, middle - 4);
        BRect body(frame.left + kIconLeft, middle - 4, frame.left + kIconLeft + 15, middle + 6);
        SetHighColor(kFolder);
        FillRect(tab);
        FillRect(body);
        SetHighColor(kFolderEdge);
        StrokeRect(body);
    } else {
        BRect page(frame.left + kIconLeft + 2, middle - 7, frame.left + kIconLeft + 12, middle + 6);
        SetHighColor(kPage);
        FillRect(page);
        SetHighColor(kPageEdge);
        StrokeRect(page);
    }

    bool dimmed = !entry.isDirectory && !fFilesEnabled;
    SetHighColor(selected && active ? kSelectedText : dimmed ? kDimmedText : kText);
    font_height fontHeight;
    GetFontHeight(&fontHeight);
    // Centers ascent plus descent in the row, then rounds: in a row of 18 with ascent 9 and
    // descent 3, the baseline lies 3 + 9 = 12 below the top.
    float baseline =
        std::floor(frame.top + (frame.Height() + 1 - fontHeight.ascent - fontHeight.descent) / 2 +
                   fontHeight.ascent + 0.5f);
    std::string name = entry.name;
    // A link says so, as file browsers do.
    if (entry.isSymlink)
        name += " \xE2\x86\x92";
    DrawString(name.c_str(), BPoint(frame.left + kTextLeft, baseline));
}

// Posts to the window rather than calling it, so the reaction comes from its message loop. Outside
// a window nothing is sent.
void FileListView::Notify(uint32 what)
{
    BWindow* window = Window();
    if (window != nullptr) {
        BMessage message(what);
        window->PostMessage(&message, window);
    }
}

void FileListView::MouseDown(BPoint where)
{
    if (!IsFocus())
        MakeFocus(true);
    BMessage* current = Window() != nullptr ? Window()->CurrentMessage() : nullptr;
    // Without a current message the press counts as a single click with no modifiers.
    int32 clicks = 1;
    int32 mods = 0;
    if (current != nullptr) {
        current->FindInt32("clicks", &clicks);
        current->FindInt32("modifiers", &mods);
    }

    if (ScrollBarFrame().Contains(where)) {
        BRect thumb = ThumbFrame();
        if (thumb.Contains(where)) {
            fDraggingThumb = true;
            fThumbGrab = where.y - thumb.top;
        } else {
            // A click in the track moves by a page towards it.
            float page = Bounds().Height() + 1 - RowHeight();
            // A page is the visible height less one row, so a row of context stays in view;
            // SetScroll stops it at either end.
            SetScroll(where.y < thumb.top ? fScroll - page : fScroll + page);
        }
        return;
    }

    fTyped.clear();
    int32 index = IndexAt(where);
    bool toggle = (mods & B_COMMAND_KEY) != 0;
    bool range = (mods & B_SHIFT_KEY) != 0;
    // The clicks of a double click must both fall on one entry: a quick click on what a
    // double click just brought up is a first click of its own.
    bool doubleClick = clicks == 2 && index >= 0 && index == fLastClicked;
    fLastClicked = index;
    if (doubleClick && !toggle && !range) {
        fListing.SelectOnly(index);
        Invalidate();
        // The selection change goes first, so the window hears of the new selection before the
        // request to open it.
        Notify(kSelectionChanged);
        Notify(kOpenRequested);
        return;
    }
    fListing.Click(index, toggle, range);
    Invalidate();
    Notify(kSelectionChanged);
}

void FileListView::MouseMoved(BPoint where, uint32, const BMessage*)
{
    if (!fDraggingThumb)
        return;
    BRect track = ScrollBarFrame();
    BRect thumb = ThumbFrame();
    float room = track.Height() - thumb.Height();
    // A thumb that fills the track has nowhere to go, and the division below needs room above
    // zero.
    if (room <= 0)
        return;
    float top = std::clamp(where.y - fThumbGrab, track.top, track.top + room);
    // The reverse of ThumbFrame: 63 down a room of 126 is half of the maximum scroll.
    SetScroll((top - track.top) / room * MaxScroll());
}

void FileListView::MouseUp(BPoint)
{
    fDraggingThumb = false;
}

// Keys typed in quick succession build one prefix: "r" then "e" looks for "re", while after a
// longer pause "e" starts afresh. The pause runs from the latest key, and a prefix without a match
// leaves the selection as it was.
void FileListView::TypeAhead(const char* bytes, int32 numBytes)
{
    const bigtime_t now = system_time();
    if (now - fLastTyped > kTypeAheadPause)
        fTyped.clear();
    fLastTyped = now;
    fTyped.append(bytes, static_cast<size_t>(numBytes));
    const int32 index = fListing.FirstStartingWith(fTyped);
    if (index < 0)
        return;
    fListing.SelectOnly(index);
    ScrollToIndex(index);
    Invalidate();
    Notify(kSelectionChanged);
}

void FileListView::KeyDown(const char* bytes, int32 numBytes)
{
    int32 mods = 0;
    if (Window() != nullptr && Window()->CurrentMessage() != nullptr)
        Window()->CurrentMessage()->FindInt32("modifiers", &mods);
    // A character, not a key that moves or acts; but a space that follows nothing typed is
    // left to the window, and a character with the shortcut key is a shortcut.
    const bool continuing = !fTyped.empty() && system_time() - fLastTyped <= kTypeAheadPause;
    // More than one byte means a character outside ASCII, since the named keys below arrive as
    // single bytes.
    const bool character = numBytes > 1 || static_cast<unsigned char>(bytes[0]) > B_SPACE ||
                           (bytes[0] == B_SPACE && continuing);
    // At the start of typing these begin a path and go to the window as text; in the middle of a
    // name they are ordinary characters for TypeAhead.
    if (numBytes == 1 && (bytes[0] == '/' || bytes[0] == '~') && !continuing &&
        (mods & B_COMMAND_KEY) == 0 && Window() != nullptr) {
        fTyped.clear();
        BMessage message(kPathTyped);
        message.AddString("text", bytes);
        Window()->PostMessage(&message, Window());
        return;
    }
    // B_DELETE lies above the space in ASCII and would otherwise pass for a character.
    if (character && (mods & B_COMMAND_KEY) == 0 && bytes[0] != B_DELETE) {
        TypeAhead(bytes, numBytes);
        return;
    }
    fTyped.clear();
    if (numBytes != 1) {
        BView::KeyDown(bytes, numBytes);
        return;
    }
    bool range = (mods & B_SHIFT_KEY) != 0;
    int32 count = fListing.CountEntries();
    int32 focus = fListing.Focus();
    // One row less than fits, but at least one: 200 units of 18 hold 11 whole rows, so a page
    // moves 10.
    int32 page = std::max(1, static_cast<int32>((Bounds().Height() + 1) / RowHeight()) - 1);
    int32 target = -1;
    switch (bytes[0]) {
    case B_DOWN_ARROW:
        target = focus < 0 ? 0 : std::min(count - 1, focus + 1);
        break;
    case B_UP_ARROW:
        target = focus < 0 ? count - 1 : std::max(0, focus - 1);
        break;
    case B_PAGE_DOWN:
        target = std::min(count - 1, std::max(focus, 0) + page);
        break;
    case B_PAGE_UP:
        target = std::max(0, focus - page);
        break;
    case B_HOME:
        target = 0;
        break;
    case B_END:
        target = count - 1;
        break;
    case B_ENTER:
        Notify(kOpenRequested);
        return;
    case B_BACKSPACE:
        Notify(kParentRequested);
        return;
    default:
        BView::KeyDown(bytes, numBytes);
        return;
    }
    // In an empty listing some keys give target 0 and others -1, so both tests are needed.
    if (target < 0 || count == 0)
        return;
    // Shift with the arrows grows the selection from the entry last clicked; without it the
    // keys move a single selection.
    if (range && fListing.MultipleSelection())
        fListing.Click(target, false, true);
    else
        fListing.SelectOnly(target);
    // The listing has already moved its focus to the target, but only this brings the row into
    // view.
    ScrollToIndex(target);
    Invalidate();
    Notify(kSelectionChanged);
}

void FileListView::MessageReceived(BMessage* message)
{
    if (message->what == B_SELECT_ALL && fListing.MultipleSelection()) {
        fListing.SelectAll();
        Invalidate();
        Notify(kSelectionChanged);
        return;
    }
    if (message->what == B_MOUSE_WHEEL_CHANGED) {
        float delta = 0;
        // Three rows for each unit of the wheel's delta.
        if (message->FindFloat("be:wheel_delta_y", &delta) == B_OK)
            SetScroll(fScroll + delta * RowHeight() * 3);
        return;
    }
    BView::MessageReceived(message);
}

void FileListView::MakeFocus(bool focus)
{
    BView::MakeFocus(focus);
    // The highlight color depends on focus, so selected rows have to be redrawn.
    Invalidate();
}

void FileListView::FrameResized(float, float)
{
    // Brings the scroll back in range, as a taller view lowers its maximum: with 540 of content,
    // growing from 200 to 400 visible units cuts 340 to 140. The redraw that follows is still
    // needed when the scroll stays the same, because row widths and the bar depend on the bounds.
    SetScroll(fScroll);
    Invalidate();
}
