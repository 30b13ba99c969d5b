#pragma once

#include "kit/support/SupportDefs.h"

#include <string>

// The text of a BTextView and its selection, with no layout, drawing or input: what the view
// edits and what its tests can check without a window.
//
// Offsets count bytes of UTF-8, and every offset the model keeps lies on a character boundary,
// so no edit can split a character. The selection is the range between an anchor and a caret;
// the caret is the end that keyboard selection moves. When both are equal the selection is
// empty and the caret is where typing goes.
class TextModel {
public:
    TextModel();

    const std::string& Text() const { return fText; }
    int32 Length() const { return static_cast<int32>(fText.size()); }

    // The byte limit applies to every way text enters the model; text beyond it is dropped at
    // a character boundary.
    void SetMaxBytes(int32 maxBytes);
    int32 MaxBytes() const { return fMaxBytes; }

    // Replaces everything and puts the caret at the end. Returns the bytes kept.
    int32 SetText(const char* text, int32 length);
    // Inserts at `offset` (moved back to a character boundary) and returns the bytes inserted.
    // Selection ends at or after the offset move with the text they stand in.
    int32 Insert(int32 offset, const char* text, int32 length);
    // Removes [start, end); the selection ends inside the range collapse onto `start`.
    void Delete(int32 start, int32 end);

    void Select(int32 start, int32 end);
    void SelectAll() { Select(0, Length()); }
    int32 SelectionStart() const { return fAnchor < fCaret ? fAnchor : fCaret; }
    int32 SelectionEnd() const { return fAnchor < fCaret ? fCaret : fAnchor; }
    bool HasSelection() const { return fAnchor != fCaret; }
    int32 Anchor() const { return fAnchor; }
    int32 Caret() const { return fCaret; }
    std::string SelectedText() const;

    // Moves the caret to `offset`; with `extend` the anchor stays, so the selection grows or
    // shrinks as with Shift held, otherwise the selection collapses onto the caret.
    void MoveCaret(int32 offset, bool extend);

    // What a user's keys do at the selection. Each returns whether the text changed.
    bool ReplaceSelection(const char* text, int32 length);
    bool DeleteBackward();
    bool DeleteForward();

    // Character and word boundaries around an offset, for the arrow keys and double clicks.
    int32 NextCharacter(int32 offset) const;
    int32 PreviousCharacter(int32 offset) const;
    int32 NextWordEnd(int32 offset) const;
    int32 PreviousWordStart(int32 offset) const;
    // The word around `offset` (a double click's selection): the run of letters and digits
    // that holds it, or the single other character there.
    void WordRangeAt(int32 offset, int32* start, int32* end) const;
    // Snaps an offset into the text and back to the start of the character it falls in.
    int32 Boundary(int32 offset) const;

private:
    int32 FittingLength(const char* text, int32 length) const;
    bool IsWordByte(int32 offset) const;

    std::string fText;
    int32 fMaxBytes;
    int32 fAnchor;
    int32 fCaret;
};
