#pragma once

#include "kit/interface/Alignment.h"
#include "kit/interface/TextLayout.h"
#include "kit/interface/TextModel.h"
#include "kit/interface/View.h"

class BClipboard;

// A run of text in one font and colour, and a list of them, for the calls that take runs.
struct text_run {
    int32 offset;
    BFont font;
    rgb_color color;
};

struct text_run_array {
    int32 count;
    text_run runs[1];
};

// Text the user reads, selects and edits: a caret, selection by mouse and by Shift with the
// arrow keys, typing, Backspace, Delete, Home, End, Page Up and Down, and cut, copy, paste
// and select all (the window turns Ctrl+X, C, V and A into B_CUT, B_COPY, B_PASTE and
// B_SELECT_ALL for the focus view) through be_clipboard.
//
// The text lies in the text rectangle, in view coordinates: its left and right sides set
// where lines start and, with word wrap, where they break; its bottom is ignored, the text
// being as long as it is. The view scrolls itself to keep the caret in sight. Without word
// wrap a line never breaks: while the view is being edited (the focus of the active window)
// it scrolls sideways to keep the caret in sight, and otherwise it shows the start of its
// text.
//
// Offsets count bytes of UTF-8, and a range [start, end) excludes its end. The whole text has
// one font and one colour (the view is not stylable), so runs passed in are accepted and
// their fonts and colours not used. Edits all pass through the InsertText and DeleteText
// hooks, which a subclass may override to watch or refuse them.
//
// KeyDown does all key handling from its arguments and the message being handled, so a
// subclass that filters keys and calls BTextView::KeyDown for some of them gets exactly the
// usual behaviour for those keys.
class BTextView : public BView {
public:
    BTextView(BRect frame, const char* name, BRect textRect, uint32 resizingMode, uint32 flags);
    BTextView(BRect frame, const char* name, BRect textRect, const BFont* initialFont,
              const rgb_color* initialColor, uint32 resizingMode, uint32 flags);
    ~BTextView() override;

    // Text.
    void SetText(const char* text, const text_run_array* runs = nullptr);
    void SetText(const char* text, int32 length, const text_run_array* runs = nullptr);
    // Inserts at the selection (replacing nothing), or at a byte offset.
    void Insert(const char* text, const text_run_array* runs = nullptr);
    void Insert(const char* text, int32 length, const text_run_array* runs = nullptr);
    void Insert(int32 offset, const char* text, int32 length, const text_run_array* runs = nullptr);
    // Deletes the selection, or a range.
    void Delete();
    void Delete(int32 startOffset, int32 endOffset);
    // The text, valid until the next change; always terminated by a zero byte.
    const char* Text() const;
    int32 TextLength() const;
    void GetText(int32 offset, int32 length, char* buffer) const;
    uint8 ByteAt(int32 offset) const;

    // Limits the text's length in bytes; text beyond it is not taken.
    void SetMaxBytes(int32 max);
    int32 MaxBytes() const;

    // Selection.
    virtual void Select(int32 startOffset, int32 endOffset);
    void SelectAll();
    void GetSelection(int32* startOffset, int32* endOffset) const;

    // Clipboard; the window's Ctrl+X, C and V arrive here through MessageReceived.
    virtual void Cut(BClipboard* clipboard);
    virtual void Copy(BClipboard* clipboard);
    virtual void Paste(BClipboard* clipboard);
    // Deletes the selection, as Cut does without the clipboard.
    void Clear();
    virtual bool AcceptsPaste(BClipboard* clipboard);

    // Appearance and layout.
    void SetTextRect(BRect rect);
    BRect TextRect() const { return fTextRect; }
    void SetAlignment(alignment flag);
    alignment Alignment() const { return fAlignment; }
    void SetWordWrap(bool wrap);
    bool DoesWordWrap() const { return fWordWrap; }
    // The font attributes named by `mask`, and the colour when one is given, for all text.
    void SetFontAndColor(const BFont* font, uint32 mask = B_FONT_ALL,
                         const rgb_color* color = nullptr);
    void SetFontAndColor(int32 startOffset, int32 endOffset, const BFont* font,
                         uint32 mask = B_FONT_ALL, const rgb_color* color = nullptr);
    void GetFontAndColor(BFont* font, rgb_color* color) const;

    void MakeEditable(bool editable = true);
    bool IsEditable() const { return fEditable; }
    void MakeSelectable(bool selectable = true);
    bool IsSelectable() const { return fSelectable; }

    // Lines and positions, in view coordinates.
    int32 CountLines() const;
    int32 CurrentLine() const;
    int32 LineAt(int32 offset) const;
    int32 OffsetAt(BPoint point) const;
    // The point at the left top of the character at `offset`, and the height of its line.
    BPoint PointAt(int32 offset, float* height = nullptr) const;
    float LineHeight(int32 lineNumber = 0) const;
    // The base line of a line in view coordinates: the y a DrawString pen would take to draw
    // beside it on the same line.
    float LineBaseline(int32 lineNumber = 0) const;
    float TextHeight(int32 startLine, int32 endLine) const;

    void ScrollToOffset(int32 offset);
    void ScrollToSelection();

    // Hooks.
    void AttachedToWindow() override;
    void DetachedFromWindow() override;
    void Draw(BRect updateRect) override;
    void MouseDown(BPoint where) override;
    void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
    void MouseUp(BPoint where) override;
    void KeyDown(const char* bytes, int32 numBytes) override;
    void Pulse() override;
    void FrameResized(float newWidth, float newHeight) override;
    void MakeFocus(bool focus = true) override;
    void WindowActivated(bool active) override;
    void MessageReceived(BMessage* message) override;

protected:
    // Every change of the text comes through these two. `offset` and the range are byte
    // offsets; InsertText may be handed more than MaxBytes allows, and takes what fits.
    virtual void InsertText(const char* text, int32 length, int32 offset,
                            const text_run_array* runs);
    virtual void DeleteText(int32 fromOffset, int32 toOffset);

private:
    void Init(BRect textRect, const BFont* font, const rgb_color* color);
    // After the text, the font or the width changed: lay out again and redraw.
    void TextChanged();
    void SelectionChanged();
    void UpdateLayoutWidth();
    // Replaces the selection with text as typing and pasting do: one edit, the caret after it.
    void ReplaceSelectionWith(const char* text, int32 length);
    void MoveCaretBy(int32 target, bool extend);
    int32 VerticalTarget(int32 lines) const;
    int32 LineStartOffset(int32 offset) const;
    int32 LineEndOffset(int32 offset) const;
    void SelectWordAt(int32 offset);
    void SelectLineAt(int32 offset);
    uint32 CurrentModifiers() const;
    bool CaretShown() const;
    BRect CaretRect() const;
    void RestartCaretBlink();
    bool IsBeingEdited() const;
    // Scrolls sideways to the caret while the view is edited, back to the start when not.
    void FollowEditing();
    // A sideways scroll near `x` that starts the view at a glyph's left edge, so that the first
    // glyph in sight is whole: the edge at or before x, or the one after it where the caret
    // at `offset` would otherwise leave the view.
    float WholeGlyphScroll(float x, int32 offset) const;
    BPoint LayoutPoint(BPoint viewPoint) const;

    TextModel fModel;
    TextLayout fLayout;
    BRect fTextRect;
    // How far the text rectangle's right side lies inside the view's; kept as the view is
    // resized, so text fitted to the view rewraps with it.
    float fRightInset;
    alignment fAlignment;
    bool fWordWrap;
    bool fEditable;
    bool fSelectable;
    BFont fTextFont;
    rgb_color fTextColor;

    bool fCaretOn;
    // The x a run of Up and Down presses keeps to, in layout coordinates; negative when none.
    float fGoalX;
    bool fTracking;
    // What a drag extends by: characters, words (after a double click) or lines.
    int32 fTrackUnit;
    int32 fTrackStart;
    int32 fTrackEnd;
};
