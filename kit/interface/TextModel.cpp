/*
 * Holds editable UTF-8 text with a byte limit and a selection between an anchor and a caret. Edits
 * go through Insert and Delete, which snap offsets to character starts with Boundary and shift the
 * anchor and caret to follow the text; the selection and key operations are built on them. Word
 * movement steps by whole characters and tests the first byte of each. Offsets and lengths are in
 * bytes throughout.
 */
#include "kit/interface/TextModel.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

bool IsContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

TextModel::TextModel() : fMaxBytes(INT32_MAX), fAnchor(0), fCaret(0) {}

void TextModel::SetMaxBytes(int32 maxBytes)
{
    // A lower limit cuts text already held, at a character start: a limit of 2 on "aé" (3 bytes)
    // keeps only the "a". The anchor and caret are pulled back to the new end.
    fMaxBytes = maxBytes < 0 ? 0 : maxBytes;
    if (Length() > fMaxBytes) {
        int32 keep = Boundary(fMaxBytes);
        fText.resize(static_cast<size_t>(keep));
        fAnchor = std::min(fAnchor, keep);
        fCaret = std::min(fCaret, keep);
    }
}

int32 TextModel::SetText(const char* text, int32 length)
{
    fText.clear();
    fAnchor = fCaret = 0;
    int32 kept = Insert(0, text, length);
    fAnchor = fCaret = Length();
    return kept;
}

// Returns how many leading bytes of the text fit under the limit without splitting a character.
// With room for 2 bytes, "aé" gives 1, since byte 2 is a continuation byte. Reading text[cut]
// stays inside the input because length is greater than room here.
int32 TextModel::FittingLength(const char* text, int32 length) const
{
    if (text == nullptr || length <= 0)
        return 0;
    int32 room = fMaxBytes - Length();
    if (room <= 0)
        return 0;
    if (length <= room)
        return length;
    // Cut before the character that would cross the limit.
    int32 cut = room;
    while (cut > 0 && IsContinuationByte(text[cut]))
        cut--;
    return cut;
}

// A negative length means zero-terminated text. The result may be less than the length asked for,
// so callers must use it to find the end of what went in.
int32 TextModel::Insert(int32 offset, const char* text, int32 length)
{
    if (text != nullptr && length < 0)
        length = static_cast<int32>(strlen(text));
    int32 count = FittingLength(text, length);
    if (count == 0)
        return 0;
    offset = Boundary(offset);
    fText.insert(static_cast<size_t>(offset), text, static_cast<size_t>(count));
    // A position exactly at the insertion point moves too, so a caret at 3 ends at 5 after two
    // bytes are inserted there.
    if (fAnchor >= offset)
        fAnchor += count;
    if (fCaret >= offset)
        fCaret += count;
    return count;
}

void TextModel::Delete(int32 start, int32 end)
{
    start = Boundary(start);
    // An end inside a character takes the whole character, so no stray bytes remain.
    int32 snapped = Boundary(end);
    // For "aé", an end of 2 snaps back to 1, which is less than 2, so it moves on to 3 and the
    // whole é goes.
    end = snapped < std::min(end, Length()) ? NextCharacter(snapped) : snapped;
    if (end <= start)
        return;
    fText.erase(static_cast<size_t>(start), static_cast<size_t>(end - start));
    int32 count = end - start;
    // After deleting [2, 5), position 7 becomes 4, 3 falls back to 2, and 1 stays.
    auto adjust = [&](int32 position) {
        if (position >= end)
            return position - count;
        if (position > start)
            return start;
        return position;
    };
    fAnchor = adjust(fAnchor);
    fCaret = adjust(fCaret);
}

void TextModel::Select(int32 start, int32 end)
{
    start = Boundary(start);
    end = Boundary(end);
    // A reversed pair is swapped, so the caret is always left at the higher offset.
    if (end < start)
        std::swap(start, end);
    fAnchor = start;
    fCaret = end;
}

std::string TextModel::SelectedText() const
{
    return fText.substr(static_cast<size_t>(SelectionStart()),
                        static_cast<size_t>(SelectionEnd() - SelectionStart()));
}

void TextModel::MoveCaret(int32 offset, bool extend)
{
    fCaret = Boundary(offset);
    if (!extend)
        fAnchor = fCaret;
}

bool TextModel::ReplaceSelection(const char* text, int32 length)
{
    // The start is saved first because Delete moves the anchor and caret. Deleting before
    // inserting also frees the selection's bytes for the new text under the limit.
    int32 start = SelectionStart();
    bool changed = HasSelection();
    if (changed)
        Delete(start, SelectionEnd());
    int32 inserted = Insert(start, text, length);
    fAnchor = fCaret = start + inserted;
    return changed || inserted > 0;
}

bool TextModel::DeleteBackward()
{
    if (HasSelection()) {
        Delete(SelectionStart(), SelectionEnd());
        return true;
    }
    if (fCaret == 0)
        return false;
    Delete(PreviousCharacter(fCaret), fCaret);
    return true;
}

bool TextModel::DeleteForward()
{
    if (HasSelection()) {
        Delete(SelectionStart(), SelectionEnd());
        return true;
    }
    if (fCaret >= Length())
        return false;
    Delete(fCaret, NextCharacter(fCaret));
    return true;
}

// Clamps to the text, then steps back over continuation bytes; the end of the text counts as a
// boundary.
int32 TextModel::Boundary(int32 offset) const
{
    if (offset <= 0)
        return 0;
    if (offset >= Length())
        return Length();
    while (offset > 0 && IsContinuationByte(fText[static_cast<size_t>(offset)]))
        offset--;
    return offset;
}

int32 TextModel::NextCharacter(int32 offset) const
{
    offset = Boundary(offset);
    if (offset >= Length())
        return Length();
    offset++;
    while (offset < Length() && IsContinuationByte(fText[static_cast<size_t>(offset)]))
        offset++;
    return offset;
}

int32 TextModel::PreviousCharacter(int32 offset) const
{
    // One byte back lands inside or at the start of the character before, and Boundary finds its
    // first byte: in "aé", 3 goes to 2 and then to 1.
    return offset <= 0 ? 0 : Boundary(std::min(offset, Length()) - 1);
}

// Reads the byte without a range check, so callers first make sure that offset lies within the
// text.
bool TextModel::IsWordByte(int32 offset) const
{
    unsigned char c = static_cast<unsigned char>(fText[static_cast<size_t>(offset)]);
    // Bytes of non-ASCII characters count as letters, so words in any script hold together.
    return c >= 0x80 || c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
           (c >= 'A' && c <= 'Z');
}

// Skips separators, then the word: in "foo, bar", 3 goes to 5 and ends at 8.
int32 TextModel::NextWordEnd(int32 offset) const
{
    offset = Boundary(offset);
    while (offset < Length() && !IsWordByte(offset))
        offset = NextCharacter(offset);
    while (offset < Length() && IsWordByte(offset))
        offset = NextCharacter(offset);
    return offset;
}

// The mirror of NextWordEnd, testing the character before the offset: in "foo, bar", both 3 and 5
// give 0, and 8 gives 5.
int32 TextModel::PreviousWordStart(int32 offset) const
{
    offset = Boundary(offset);
    while (offset > 0 && !IsWordByte(PreviousCharacter(offset)))
        offset = PreviousCharacter(offset);
    while (offset > 0 && IsWordByte(PreviousCharacter(offset)))
        offset = PreviousCharacter(offset);
    return offset;
}

// In "foo, bar", offset 3 selects "foo" as 0 to 3, while offset 4 has no word beside it on the
// left and selects just the space, 4 to 5.
void TextModel::WordRangeAt(int32 offset, int32* start, int32* end) const
{
    offset = Boundary(offset);
    // A click past the last character of a word still means that word.
    if ((offset >= Length() || !IsWordByte(offset)) && offset > 0 &&
        IsWordByte(PreviousCharacter(offset)))
        offset = PreviousCharacter(offset);
    // Reached when the text is empty or ends in a separator; the range is then empty.
    if (offset >= Length()) {
        *start = *end = Length();
        return;
    }
    if (!IsWordByte(offset)) {
        *start = offset;
        *end = NextCharacter(offset);
        return;
    }
    // The offset is on a word character here, so the two walks outward give a range of at least
    // that character.
    int32 from = offset;
    while (from > 0 && IsWordByte(PreviousCharacter(from)))
        from = PreviousCharacter(from);
    int32 to = offset;
    while (to < Length() && IsWordByte(to))
        to = NextCharacter(to);
    *start = from;
    *end = to;
}
