// The keyboard and mouse side of BTextView: what clicks, drags and keys do to the text and
// the selection.
#include "kit/interface/TextView.h"

#include "kit/app/Message.h"
#include "kit/interface/Window.h"

#include <algorithm>

uint32 BTextView::CurrentModifiers() const
{
    BWindow* window = Window();
    BMessage* message = window != nullptr ? window->CurrentMessage() : nullptr;
    int32 value = 0;
    if (message != nullptr && message->FindInt32("modifiers", &value) == B_OK)
        return static_cast<uint32>(value);
    return modifiers();
}

void BTextView::MouseDown(BPoint where)
{
    if (!fSelectable && !fEditable)
        return;
    if (!IsFocus())
        MakeFocus(true);
    int32 clicks = 1;
    if (Window() != nullptr && Window()->CurrentMessage() != nullptr)
        Window()->CurrentMessage()->FindInt32("clicks", &clicks);
    int32 offset = OffsetAt(where);
    fTracking = true;
    fGoalX = -1;
    if (!fSelectable) {
        fTrackUnit = 0;
        fModel.MoveCaret(offset, false);
    } else if ((CurrentModifiers() & B_SHIFT_KEY) != 0) {
        // Shift-click moves the selection's far end and keeps the anchor.
        fTrackUnit = 0;
        fModel.MoveCaret(offset, true);
        fTrackStart = fTrackEnd = fModel.Anchor();
    } else if (clicks == 2) {
        fTrackUnit = 1;
        SelectWordAt(offset);
        fTrackStart = fModel.SelectionStart();
        fTrackEnd = fModel.SelectionEnd();
    } else if (clicks >= 3) {
        fTrackUnit = 2;
        SelectLineAt(offset);
        fTrackStart = fModel.SelectionStart();
        fTrackEnd = fModel.SelectionEnd();
    } else {
        fTrackUnit = 0;
        fModel.MoveCaret(offset, false);
        fTrackStart = fTrackEnd = offset;
    }
    SelectionChanged();
}

void BTextView::MouseMoved(BPoint where, uint32, const BMessage*)
{
    if (!fTracking)
        return;
    int32 offset = OffsetAt(where);
    if (!fSelectable) {
        fModel.MoveCaret(offset, false);
    } else if (fTrackUnit == 0) {
        fModel.Select(fTrackStart, fTrackStart);
        fModel.MoveCaret(offset, true);
    } else {
        // Dragging after a double or triple click grows the selection by whole words or
        // lines, always keeping the one first clicked.
        int32 start, end;
        if (fTrackUnit == 1) {
            fModel.WordRangeAt(offset, &start, &end);
        } else {
            start = LineStartOffset(offset);
            end = fLayout.LineEnd(fLayout.LineAt(offset));
        }
        if (start < fTrackStart) {
            fModel.Select(fTrackEnd, fTrackEnd);
            fModel.MoveCaret(start, true);
        } else {
            fModel.Select(fTrackStart, fTrackStart);
            fModel.MoveCaret(std::max(end, fTrackEnd), true);
        }
    }
    ScrollToSelection();
    SelectionChanged();
}

void BTextView::MouseUp(BPoint)
{
    fTracking = false;
}

void BTextView::SelectWordAt(int32 offset)
{
    int32 start, end;
    fModel.WordRangeAt(offset, &start, &end);
    fModel.Select(start, end);
}

void BTextView::SelectLineAt(int32 offset)
{
    int32 line = fLayout.LineAt(offset);
    int32 end = fLayout.LineEnd(line);
    // The line's newline belongs to the line it ends.
    if (end < fModel.Length() && fModel.Text()[static_cast<size_t>(end)] == '\n')
        end++;
    fModel.Select(fLayout.LineStart(line), end);
}

int32 BTextView::LineStartOffset(int32 offset) const
{
    return fLayout.LineStart(fLayout.LineAt(offset));
}

int32 BTextView::LineEndOffset(int32 offset) const
{
    int32 line = fLayout.LineAt(offset);
    int32 end = fLayout.LineEnd(line);
    // At a wrap, the end of the line is before the space the line broke at; the offset after
    // it is already the start of the next line.
    if (line < fLayout.CountLines() - 1 && end == fLayout.LineStart(line + 1) &&
        end > fLayout.LineStart(line) && fModel.Text()[static_cast<size_t>(end - 1)] == ' ')
        end--;
    return end;
}

int32 BTextView::VerticalTarget(int32 lines) const
{
    int32 line = fLayout.LineAt(fModel.Caret()) + lines;
    if (line < 0)
        return 0;
    if (line >= fLayout.CountLines())
        return fModel.Length();
    float x = fGoalX >= 0 ? fGoalX : fLayout.CaretX(fModel.Caret());
    float y = fLayout.LineTop(line) + fLayout.LineHeight(line) / 2;
    return fLayout.OffsetAt(BPoint(x, y));
}

void BTextView::MoveCaretBy(int32 target, bool extend)
{
    if (!fSelectable)
        extend = false;
    fModel.MoveCaret(target, extend);
    ScrollToSelection();
    SelectionChanged();
}

void BTextView::KeyDown(const char* bytes, int32 numBytes)
{
    if (bytes == nullptr || numBytes <= 0)
        return;
    uint32 mods = CurrentModifiers();
    bool shift = (mods & B_SHIFT_KEY) != 0;
    bool command = (mods & B_COMMAND_KEY) != 0;
    int32 caret = fModel.Caret();
    bool collapse = !shift && fModel.HasSelection();

    if (numBytes == 1) {
        switch (bytes[0]) {
        case B_LEFT_ARROW: {
            int32 target = collapse  ? fModel.SelectionStart()
                           : command ? fModel.PreviousWordStart(caret)
                                     : fModel.PreviousCharacter(caret);
            MoveCaretBy(target, shift);
            fGoalX = -1;
            return;
        }
        case B_RIGHT_ARROW: {
            int32 target = collapse  ? fModel.SelectionEnd()
                           : command ? fModel.NextWordEnd(caret)
                                     : fModel.NextCharacter(caret);
            MoveCaretBy(target, shift);
            fGoalX = -1;
            return;
        }
        case B_UP_ARROW:
        case B_DOWN_ARROW:
        case B_PAGE_UP:
        case B_PAGE_DOWN: {
            float goal = fGoalX >= 0 ? fGoalX : fLayout.CaretX(caret);
            int32 lines = 1;
            if (bytes[0] == B_PAGE_UP || bytes[0] == B_PAGE_DOWN) {
                float lineHeight = std::max(1.0f, fLayout.LineHeight(fLayout.LineAt(caret)));
                lines = std::max(1, static_cast<int32>(Bounds().Height() / lineHeight) - 1);
            }
            if (bytes[0] == B_UP_ARROW || bytes[0] == B_PAGE_UP)
                lines = -lines;
            fGoalX = goal;
            int32 target = VerticalTarget(lines);
            MoveCaretBy(target, shift);
            // Moving up and down keeps the column the run of presses started in.
            fGoalX = goal;
            return;
        }
        case B_HOME:
            MoveCaretBy(command ? 0 : LineStartOffset(caret), shift);
            fGoalX = -1;
            return;
        case B_END:
            MoveCaretBy(command ? fModel.Length() : LineEndOffset(caret), shift);
            fGoalX = -1;
            return;
        case B_BACKSPACE:
            if (!fEditable)
                return;
            if (fModel.HasSelection())
                ReplaceSelectionWith("", 0);
            else if (caret > 0)
                Delete(command ? fModel.PreviousWordStart(caret) : fModel.PreviousCharacter(caret),
                       caret);
            ScrollToSelection();
            return;
        case B_DELETE:
            if (!fEditable)
                return;
            if (fModel.HasSelection())
                ReplaceSelectionWith("", 0);
            else if (caret < fModel.Length())
                Delete(caret, command ? fModel.NextWordEnd(caret) : fModel.NextCharacter(caret));
            ScrollToSelection();
            return;
        case B_ENTER:
            if (fEditable && !command)
                ReplaceSelectionWith(bytes, 1);
            return;
        case B_TAB:
            // Tab types a tab where text can be typed; elsewhere it moves the focus on.
            if (fEditable && !command)
                ReplaceSelectionWith(bytes, 1);
            else
                BView::KeyDown(bytes, numBytes);
            return;
        default:
            break;
        }
        // Other keys that type no character (Escape, Insert, the function keys) are left to
        // the view's parents.
        if (static_cast<unsigned char>(bytes[0]) < 0x20) {
            BView::KeyDown(bytes, numBytes);
            return;
        }
    }
    // A character typed with the shortcut key held is a shortcut that nothing took, not text.
    if (command || !fEditable) {
        BView::KeyDown(bytes, numBytes);
        return;
    }
    ReplaceSelectionWith(bytes, numBytes);
}
