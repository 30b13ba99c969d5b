/*
 * Joins a text store and a line layout into an editable view: fModel holds the bytes and the
 * selection, fLayout the lines and their positions. An insertion or deletion goes through the
 * InsertText or DeleteText hook into the model, then TextChanged hands the text to the layout,
 * corrects the scrolling and redraws. Until TextChanged has run, the layout still describes the
 * old text, so every change of the model's text must be followed by it. The layout measures from
 * the top left corner of fTextRect, which the methods here add or subtract to convert to and from
 * view coordinates.
 */
#include "kit/interface/TextView.h"

#include "kit/app/Message.h"
#include "kit/interface/Window.h"
#include "kit/support/Clipboard.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Used by Draw while the view is the focus of the active window.
const rgb_color kSelectionColor = {180, 200, 240, 255};
// The selection of a view that does not have the keys, so the user sees where typing goes.
const rgb_color kInactiveSelectionColor = {212, 212, 212, 255};
const char* const kTextType = "text/plain";

// Any flag other than right or centre falls back to left.
TextLayout::Alignment LayoutAlignment(alignment flag)
{
    switch (flag) {
    case B_ALIGN_RIGHT:
        return TextLayout::kAlignRight;
    case B_ALIGN_CENTER:
        return TextLayout::kAlignCenter;
    default:
        return TextLayout::kAlignLeft;
    }
}

} // namespace

// The two added flags ask for FrameResized, which rewraps the text, and Pulse, which blinks the
// caret, whatever flags the caller passes.
BTextView::BTextView(BRect frame, const char* name, BRect textRect, uint32 resizingMode,
                     uint32 flags)
    : BView(frame, name, resizingMode, flags | B_FRAME_EVENTS | B_PULSE_NEEDED)
{
    Init(textRect, nullptr, nullptr);
}

BTextView::BTextView(BRect frame, const char* name, BRect textRect, const BFont* initialFont,
                     const rgb_color* initialColor, uint32 resizingMode, uint32 flags)
    : BView(frame, name, resizingMode, flags | B_FRAME_EVENTS | B_PULSE_NEEDED)
{
    Init(textRect, initialFont, initialColor);
}

BTextView::~BTextView() = default;

// Both constructors end here. UpdateLayoutWidth comes last because it reads fTextRect and
// fWordWrap.
void BTextView::Init(BRect textRect, const BFont* font, const rgb_color* color)
{
    fTextRect = textRect;
    // A view 200 wide whose text rectangle ends at 195 keeps an inset of 5, so widening it to 300
    // moves that side to 295 in FrameResized.
    fRightInset = Bounds().Width() - textRect.right;
    fAlignment = B_ALIGN_LEFT;
    fWordWrap = true;
    fEditable = true;
    fSelectable = true;
    if (font != nullptr)
        fTextFont = *font;
    else
        GetFont(&fTextFont);
    fTextColor = color != nullptr ? *color : make_color(0, 0, 0);
    fCaretOn = true;
    fGoalX = -1;
    fTracking = false;
    fTrackUnit = 0;
    fTrackStart = fTrackEnd = 0;
    fLayout.SetFont(fTextFont);
    UpdateLayoutWidth();
}

// Text.

void BTextView::SetText(const char* text, const text_run_array* runs)
{
    // A null text counts as length 0, so it empties the view.
    SetText(text, text != nullptr ? static_cast<int32>(strlen(text)) : 0, runs);
}

void BTextView::SetText(const char* text, int32 length, const text_run_array* runs)
{
    // Old text leaves and new text enters through the hooks, so a subclass sees a replacement as a
    // deletion followed by an insertion at 0. Either call is skipped when it would have nothing to
    // do.
    if (fModel.Length() > 0)
        DeleteText(0, fModel.Length());
    if (text != nullptr && length > 0)
        InsertText(text, length, 0, runs);
    // Sets the model directly, so an overridden Select is not called. TextChanged follows because
    // it reads the caret.
    fModel.Select(fModel.Length(), fModel.Length());
    TextChanged();
}

void BTextView::Insert(const char* text, const text_run_array* runs)
{
    Insert(text, text != nullptr ? static_cast<int32>(strlen(text)) : 0, runs);
}

void BTextView::Insert(const char* text, int32 length, const text_run_array* runs)
{
    // A selection is not replaced: the text goes in before it, and the model moves both ends
    // along. With an empty selection the caret therefore ends up after the new text.
    Insert(fModel.SelectionStart(), text, length, runs);
}

void BTextView::Insert(int32 offset, const char* text, int32 length, const text_run_array* runs)
{
    if (text == nullptr || length <= 0)
        return;
    // Stops at a zero byte within the given length, so "abc" passed with length 10 inserts 3 bytes
    // and the rest is not read.
    length = static_cast<int32>(strnlen(text, static_cast<size_t>(length)));
    InsertText(text, length, std::clamp(offset, 0, fModel.Length()), runs);
    TextChanged();
}

void BTextView::Delete()
{
    Delete(fModel.SelectionStart(), fModel.SelectionEnd());
}

// Out of range offsets are pulled into the text, so Delete(3, 100) on 5 bytes removes bytes 3 and
// 4. An empty or reversed range does nothing, not even a redraw.
void BTextView::Delete(int32 startOffset, int32 endOffset)
{
    startOffset = std::clamp(startOffset, 0, fModel.Length());
    endOffset = std::clamp(endOffset, 0, fModel.Length());
    if (endOffset <= startOffset)
        return;
    DeleteText(startOffset, endOffset);
    TextChanged();
}

// Changes the model only. Callers run TextChanged afterwards, so an override can watch, alter or
// refuse the text without touching the layout.
void BTextView::InsertText(const char* text, int32 length, int32 offset, const text_run_array*)
{
    fModel.Insert(offset, text, length);
}

void BTextView::DeleteText(int32 fromOffset, int32 toOffset)
{
    fModel.Delete(fromOffset, toOffset);
}

const char* BTextView::Text() const
{
    return fModel.Text().c_str();
}

int32 BTextView::TextLength() const
{
    return fModel.Length();
}

// The buffer needs room for `length` bytes plus the closing zero. The range is cut to the text:
// offset 8 and length 5 on 10 bytes copy 2 bytes and the zero. A negative length gives an empty
// string.
void BTextView::GetText(int32 offset, int32 length, char* buffer) const
{
    if (buffer == nullptr)
        return;
    offset = std::clamp(offset, 0, fModel.Length());
    length = std::clamp(length, 0, fModel.Length() - offset);
    memcpy(buffer, fModel.Text().data() + offset, static_cast<size_t>(length));
    buffer[length] = '\0';
}

uint8 BTextView::ByteAt(int32 offset) const
{
    // An offset outside the text, including the one just past its end, reads as 0.
    if (offset < 0 || offset >= fModel.Length())
        return 0;
    return static_cast<uint8>(fModel.Text()[static_cast<size_t>(offset)]);
}

void BTextView::SetMaxBytes(int32 max)
{
    // A lower limit can shorten the text inside the model, without a call to DeleteText. Comparing
    // the lengths tells whether the layout has to be redone.
    int32 before = fModel.Length();
    fModel.SetMaxBytes(max);
    if (fModel.Length() != before)
        TextChanged();
}

int32 BTextView::MaxBytes() const
{
    return fModel.MaxBytes();
}

// Selection.

void BTextView::Select(int32 startOffset, int32 endOffset)
{
    fModel.Select(startOffset, endOffset);
    // Forgets the column kept for Up and Down, so the next such key starts from the new caret.
    fGoalX = -1;
    SelectionChanged();
}

void BTextView::SelectAll()
{
    Select(0, fModel.Length());
}

void BTextView::GetSelection(int32* startOffset, int32* endOffset) const
{
    if (startOffset != nullptr)
        *startOffset = fModel.SelectionStart();
    if (endOffset != nullptr)
        *endOffset = fModel.SelectionEnd();
}

// Clipboard.

void BTextView::Cut(BClipboard* clipboard)
{
    // Copies before deleting, since the selection is gone afterwards. In a view that is not
    // editable, Cut still copies.
    Copy(clipboard);
    if (fEditable && fModel.HasSelection())
        ReplaceSelectionWith("", 0);
}

void BTextView::Copy(BClipboard* clipboard)
{
    // Lock is tried last, so each early return leaves the clipboard unlocked.
    if (clipboard == nullptr || !fModel.HasSelection() || !clipboard->Lock())
        return;
    std::string selected = fModel.SelectedText();
    clipboard->Clear();
    clipboard->Data()->AddData(kTextType, B_MIME_TYPE, selected.data(),
                               static_cast<ssize_t>(selected.size()));
    clipboard->Commit();
    clipboard->Unlock();
}

void BTextView::Paste(BClipboard* clipboard)
{
    // AcceptsPaste is virtual, so a subclass can refuse a paste before the clipboard is locked.
    if (!AcceptsPaste(clipboard) || !clipboard->Lock())
        return;
    std::string text;
    const void* data = nullptr;
    ssize_t length = 0;
    BMessage* clip = clipboard->Data();
    // The data found still belongs to the clipboard's message, so it is copied into `text` before
    // the unlock.
    if (clip != nullptr && clip->FindData(kTextType, B_MIME_TYPE, &data, &length) == B_OK &&
        length > 0)
        text.assign(static_cast<const char*>(data), static_cast<size_t>(length));
    clipboard->Unlock();
    // Zero bytes would cut the text short for every reader of Text().
    text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
    // With nothing usable on the clipboard the selection stays as it is, rather than being
    // replaced by nothing.
    if (!text.empty())
        ReplaceSelectionWith(text.data(), static_cast<int32>(text.size()));
}

void BTextView::Clear()
{
    if (fEditable && fModel.HasSelection())
        ReplaceSelectionWith("", 0);
}

bool BTextView::AcceptsPaste(BClipboard* clipboard)
{
    return fEditable && clipboard != nullptr;
}

// Appearance and layout.

void BTextView::SetTextRect(BRect rect)
{
    fTextRect = rect;
    // Measured again so that later resizing keeps the new gap on the right, not the old one.
    fRightInset = Bounds().Width() - rect.right;
    UpdateLayoutWidth();
    TextChanged();
}

void BTextView::SetAlignment(alignment flag)
{
    if (flag == fAlignment)
        return;
    fAlignment = flag;
    fLayout.SetAlignment(LayoutAlignment(flag));
    Invalidate();
}

void BTextView::SetWordWrap(bool wrap)
{
    if (wrap == fWordWrap)
        return;
    fWordWrap = wrap;
    UpdateLayoutWidth();
    TextChanged();
}

void BTextView::UpdateLayoutWidth()
{
    // A width of 0 tells the layout not to wrap. The minimum of 1 keeps a very narrow or inverted
    // text rectangle from being taken for that.
    fLayout.SetWrapWidth(fWordWrap ? std::max(1.0f, fTextRect.Width()) : 0);
}

void BTextView::SetFontAndColor(const BFont* font, uint32 mask, const rgb_color* color)
{
    if (font != nullptr)
        fTextFont.SetAttributesFrom(*font, mask);
    if (color != nullptr)
        fTextColor = *color;
    fLayout.SetFont(fTextFont);
    TextChanged();
}

void BTextView::SetFontAndColor(int32, int32, const BFont* font, uint32 mask,
                                const rgb_color* color)
{
    // One font and colour serve the whole text of a view that is not stylable.
    SetFontAndColor(font, mask, color);
}

void BTextView::GetFontAndColor(BFont* font, rgb_color* color) const
{
    if (font != nullptr)
        *font = fTextFont;
    if (color != nullptr)
        *color = fTextColor;
}

void BTextView::MakeEditable(bool editable)
{
    if (editable == fEditable)
        return;
    fEditable = editable;
    Invalidate();
}

void BTextView::MakeSelectable(bool selectable)
{
    if (selectable == fSelectable)
        return;
    fSelectable = selectable;
    // Collapses the selection onto the caret, so no highlight is left behind.
    if (!fSelectable)
        fModel.MoveCaret(fModel.Caret(), false);
    Invalidate();
}

// Lines and positions.

BPoint BTextView::LayoutPoint(BPoint viewPoint) const
{
    // With the text rectangle's corner at (10, 5), the view point (30, 25) becomes (20, 20) in the
    // layout.
    return BPoint(viewPoint.x - fTextRect.left, viewPoint.y - fTextRect.top);
}

int32 BTextView::CountLines() const
{
    return fLayout.CountLines();
}

int32 BTextView::CurrentLine() const
{
    return fLayout.LineAt(fModel.Caret());
}

int32 BTextView::LineAt(int32 offset) const
{
    return fLayout.LineAt(offset);
}

int32 BTextView::OffsetAt(BPoint point) const
{
    return fLayout.OffsetAt(LayoutPoint(point));
}

BPoint BTextView::PointAt(int32 offset, float* height) const
{
    // CaretX gives both the x within the layout and, through `line`, the line that the height and
    // top are then taken from.
    int32 line = 0;
    float x = fLayout.CaretX(offset, &line);
    if (height != nullptr)
        *height = fLayout.LineHeight(line);
    return BPoint(fTextRect.left + x, fTextRect.top + fLayout.LineTop(line));
}

float BTextView::LineHeight(int32 lineNumber) const
{
    return fLayout.LineHeight(lineNumber);
}

float BTextView::LineBaseline(int32 lineNumber) const
{
    return fTextRect.top + fLayout.LineBaseline(lineNumber);
}

float BTextView::TextHeight(int32 startLine, int32 endLine) const
{
    int32 last = fLayout.CountLines() - 1;
    startLine = std::clamp(startLine, 0, last);
    endLine = std::clamp(endLine, startLine, last);
    return fLayout.LineTop(endLine) + fLayout.LineHeight(endLine) - fLayout.LineTop(startLine);
}

void BTextView::ScrollToOffset(int32 offset)
{
    float height = 0;
    BPoint point = PointAt(offset, &height);
    BRect bounds = Bounds();
    float x = bounds.left;
    float y = bounds.top;
    // On the first line the inset above the text rectangle comes into sight too.
    if (point.y < bounds.top)
        y = fLayout.LineAt(offset) == 0 ? 0 : point.y;
    else if (point.y + height - 1 > bounds.bottom)
        y = point.y + height - 1 - bounds.Height();
    // Sideways (text without word wrap) jump by a quarter of the width, so that typing at the
    // right edge does not scroll on every key.
    float step = std::floor(bounds.Width() / 4);
    // With a width of 200 the step is 50. A caret at 210 in an unscrolled view gives 210 + 1 - 200
    // + 50 = 61, which leaves about a quarter of the view free to its right.
    if (point.x < bounds.left)
        x = std::max(0.0f, point.x - step);
    else if (point.x + 1 > bounds.right)
        x = point.x + 1 - bounds.Width() + step;
    x = std::max(0.0f, std::floor(x));
    y = std::max(0.0f, std::floor(y));
    // Position 0 already shows the start of the text, and an unchanged x must not drift, so
    // neither is moved to a glyph edge.
    if (x != bounds.left && x > 0)
        x = WholeGlyphScroll(x, offset);
    if (x != bounds.left || y != bounds.top)
        ScrollTo(x, y);
}

float BTextView::WholeGlyphScroll(float x, int32 offset) const
{
    // Walks the offsets of the caret's line and keeps the nearest edge on each side of x. With
    // edges at 0, 7, 15 and 22 and x at 12, `before` is 7 and `after` is 15; `after` stays -1 when
    // no edge lies beyond x.
    const int32 line = fLayout.LineAt(offset);
    float before = 0;
    float after = -1;
    for (int32 at = fLayout.LineStart(line); at <= fLayout.LineEnd(line); at++) {
        // A glyph edge between two whole units is in sight from the unit it begins in.
        const float edge = std::floor(fTextRect.left + fLayout.CaretX(at));
        if (edge <= x)
            before = std::max(before, edge);
        else if (after < 0 || edge < after)
            after = edge;
    }
    const float caret = PointAt(offset).x;
    // Starting at the earlier edge shows less on the right, so the later one is taken when the
    // caret would fall outside.
    if (caret + 1 > before + Bounds().Width() && after >= 0)
        return after;
    return before;
}

void BTextView::ScrollToSelection()
{
    ScrollToOffset(fModel.Caret());
}

// Changes.

void BTextView::TextChanged()
{
    // Asked before the layout gets the new text, because the answer decides below whether the view
    // follows the caret.
    BRect bounds = Bounds();
    float caretHeight = 0;
    BPoint caret = PointAt(fModel.Caret(), &caretHeight);
    bool caretWasVisible = bounds.Contains(caret);

    fLayout.SetText(fModel.Text().c_str(), fModel.Length());
    fGoalX = -1;

    // Text that got shorter must not leave the view scrolled past its end.
    float textBottom = fTextRect.top + fLayout.Height();
    // Text ending at 300 in a view 100 high allows a top of at most 200. A view scrolled less than
    // that is left alone here.
    float maxY = std::max(0.0f, std::ceil(textBottom - bounds.Height()));
    if (bounds.top > maxY)
        ScrollTo(bounds.left, maxY);
    // Appending to a view whose caret is in sight (a log, say) keeps the caret in sight.
    if (caretWasVisible || !Window())
        ScrollToSelection();
    // Comes after the scroll to the caret, so a view that is not being edited returns to the start
    // of its lines.
    if (!fWordWrap)
        FollowEditing();
    RestartCaretBlink();
    Invalidate();
}

// Depends on focus and window activity alone, not on fEditable, so a focused read-only view also
// follows its caret.
bool BTextView::IsBeingEdited() const
{
    BWindow* window = Window();
    return window != nullptr && window->IsActive() && IsFocus();
}

void BTextView::FollowEditing()
{
    if (fWordWrap)
        return;
    if (IsBeingEdited()) {
        ScrollToSelection();
        return;
    }
    // Only the sideways position is reset; the vertical one is kept.
    BRect bounds = Bounds();
    if (bounds.left != 0)
        ScrollTo(0, bounds.top);
}

void BTextView::SelectionChanged()
{
    RestartCaretBlink();
    Invalidate();
}

// The shared path of Cut, Paste and Clear. The text is laid out once, after both the deletion and
// the insertion.
void BTextView::ReplaceSelectionWith(const char* text, int32 length)
{
    int32 start = fModel.SelectionStart();
    int32 end = fModel.SelectionEnd();
    if (start == end && length == 0)
        return;
    if (start != end)
        DeleteText(start, end);
    // The caret is placed by what really went in, since a hook may refuse text and the byte limit
    // may trim it. If 10 bytes are offered at 4 and 3 fit, the caret lands at 7.
    int32 before = fModel.Length();
    if (length > 0)
        InsertText(text, length, start, nullptr);
    int32 caret = start + (fModel.Length() - before);
    fModel.Select(caret, caret);
    TextChanged();
    ScrollToSelection();
}

// Drawing.

bool BTextView::CaretShown() const
{
    BWindow* window = Window();
    return fEditable && window != nullptr && window->IsActive() && IsFocus() &&
           !fModel.HasSelection();
}

BRect BTextView::CaretRect() const
{
    float height = 0;
    BPoint point = PointAt(fModel.Caret(), &height);
    float x = std::floor(point.x);
    // The caret stays inside the text rectangle at the end of a full line.
    x = std::min(x, std::floor(fTextRect.right));
    // A rectangle includes its last row, hence the - 1: height 12 at y 5 covers 5 to 16. Equal
    // left and right sides make the caret one unit wide.
    return BRect(x, point.y, x, point.y + std::max(1.0f, height) - 1);
}

void BTextView::RestartCaretBlink()
{
    // Shows the caret at once after an edit or move, until the next Pulse turns it off.
    fCaretOn = true;
}

void BTextView::Draw(BRect updateRect)
{
    // The view's own font and high colour are put back at the end, as drawing the text replaces
    // both.
    BFont viewFont;
    GetFont(&viewFont);
    SetFont(&fTextFont);
    rgb_color savedHigh = HighColor();

    int32 selStart = fModel.SelectionStart();
    int32 selEnd = fModel.SelectionEnd();
    bool showSelection = selStart != selEnd;
    bool active = Window() != nullptr && Window()->IsActive() && IsFocus();
    const char* text = fModel.Text().c_str();
    int32 lineCount = fLayout.CountLines();
    // Only lines that the update rectangle touches are drawn.
    int32 first = fLayout.LineAtY(updateRect.top - fTextRect.top);
    int32 last = fLayout.LineAtY(updateRect.bottom - fTextRect.top);
    for (int32 line = first; line <= last && line < lineCount; line++) {
        float top = fTextRect.top + fLayout.LineTop(line);
        float height = fLayout.LineHeight(line);
        int32 lineStart = fLayout.LineStart(line);
        int32 lineEnd = fLayout.LineEnd(line);
        // A selection that starts at lineEnd still counts, as it may hold just the line break,
        // while one that ends at lineStart does not. With a newline at 5, selecting 5 to 6 marks
        // the first line and leaves the next one, starting at 6, unmarked.
        if (showSelection && selStart <= lineEnd && selEnd > lineStart) {
            int32 from = std::max(selStart, lineStart);
            int32 to = std::min(selEnd, lineEnd);
            float left = fTextRect.left + fLayout.CaretX(from);
            float right = fTextRect.left + fLayout.CaretX(to);
            // A selection that goes on past the end of the line (its newline, or the next
            // lines) is shown to the right edge, as the line break is part of it.
            if (selEnd > lineEnd && line < lineCount - 1)
                right = std::max(right, fTextRect.right + 1);
            if (right > left) {
                SetHighColor(active ? kSelectionColor : kInactiveSelectionColor);
                FillRect(BRect(std::floor(left), top, std::ceil(right) - 1, top + height - 1));
            }
        }
        // Drawn after the highlight so the glyphs lie on top of it.
        if (lineEnd > lineStart) {
            SetHighColor(fTextColor);
            float x = fTextRect.left + fLayout.CaretX(lineStart);
            DrawString(text + lineStart, lineEnd - lineStart,
                       BPoint(x, fTextRect.top + fLayout.LineBaseline(line)));
        }
    }
    if (CaretShown() && fCaretOn) {
        SetHighColor(fTextColor);
        FillRect(CaretRect());
    }
    SetHighColor(savedHigh);
    SetFont(&viewFont);
}

void BTextView::Pulse()
{
    // Without a visible caret there is nothing to blink; otherwise only the caret's own rectangle
    // is redrawn.
    if (!CaretShown())
        return;
    fCaretOn = !fCaretOn;
    Invalidate(CaretRect());
}

// Window events.

void BTextView::AttachedToWindow()
{
    BView::AttachedToWindow();
    fRightInset = Bounds().Width() - fTextRect.right;
}

void BTextView::DetachedFromWindow()
{
    // A drag does not outlast the window it began in.
    fTracking = false;
    BView::DetachedFromWindow();
}

void BTextView::FrameResized(float newWidth, float)
{
    float right = newWidth - fRightInset;
    // A change of height alone leaves `right` equal and needs no new layout. A view too narrow to
    // leave any text width keeps the last usable rectangle.
    if (right != fTextRect.right && right > fTextRect.left) {
        fTextRect.right = right;
        UpdateLayoutWidth();
        TextChanged();
    }
}

void BTextView::MakeFocus(bool focus)
{
    // The base class goes first, so that FollowEditing sees the new focus through IsFocus.
    BView::MakeFocus(focus);
    FollowEditing();
    RestartCaretBlink();
    Invalidate();
}

void BTextView::WindowActivated(bool active)
{
    BView::WindowActivated(active);
    // Losing activation ends a drag, so it does not resume when the window becomes active again.
    if (!active)
        fTracking = false;
    FollowEditing();
    RestartCaretBlink();
    Invalidate();
}

void BTextView::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case B_CUT:
        // The commands go through the virtual Cut, Copy and Paste, so a subclass's overrides apply
        // to the keyboard too.
        Cut(be_clipboard);
        break;
    case B_COPY:
        Copy(be_clipboard);
        break;
    case B_PASTE:
        Paste(be_clipboard);
        break;
    case B_SELECT_ALL:
        if (fSelectable)
            SelectAll();
        break;
    case B_MOUSE_WHEEL_CHANGED: {
        float delta = 0;
        if (message->FindFloat("be:wheel_delta_y", &delta) != B_OK || delta == 0)
            break;
        // Three lines a step, as desktops scroll text; never past either end.
        BRect bounds = Bounds();
        float step = 3 * std::max(1.0f, fLayout.LineHeight(0));
        float maxY = std::max(0.0f, std::ceil(fTextRect.top + fLayout.Height() - bounds.Height()));
        float y = std::clamp(std::floor(bounds.top + delta * step), 0.0f, maxY);
        if (y != bounds.top)
            ScrollTo(bounds.left, y);
        break;
    }
    default:
        BView::MessageReceived(message);
        break;
    }
}
