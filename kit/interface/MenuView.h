#pragma once

#include "kit/interface/View.h"

#include <atomic>

class BMenu;
class MenuWindow;

// The content of a menu's window: draws the menu's items and follows the mouse over them.
//
// A menu taller than its window (one that does not fit the screen) scrolls: arrows at the top
// and the bottom scroll it while the pointer rests on them, the wheel scrolls it, and the item
// the keys highlight is scrolled into view. The items then move under the window, so every
// point is looked up with the scroll added; ItemIndexAt does that for other threads.
class MenuView : public BView {
public:
    // The height of the arrows of a scrolling menu, in units.
    static constexpr float kArrowHeight = 14;

    explicit MenuView(BRect frame);

    // The menu to draw and follow, or nullptr, with the height its items need; the highlight
    // and the scroll start afresh.
    void SetMenu(BMenu* menu, float contentHeight = 0);
    // The items' height changed (a label did): the scroll stays within the new range.
    void SetContentHeight(float contentHeight);
    void SetHighlighted(int32 index);
    int32 Highlighted() const { return fHighlighted; }

    // Any thread: how far the items are scrolled up, and the item under a point of the
    // window (-1 over the border or an arrow).
    float ScrollOffset() const { return fShownOffset.load(); }
    int32 ItemIndexAt(BPoint windowPoint) const;

    void Draw(BRect updateRect) override;
    void MouseDown(BPoint where) override;
    void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
    void MouseUp(BPoint where) override;
    void MessageReceived(BMessage* message) override;
    void FrameResized(float width, float height) override;
    void Pulse() override;

private:
    MenuWindow* OwnWindow() const;
    bool Scrolls() const;
    // Scrolls to `offset`, kept within the range; false when nothing moved.
    bool ScrollItemsTo(float offset);
    // -1 over the top arrow, 1 over the bottom one, 0 elsewhere.
    int ArrowAt(BPoint where) const;
    void SetAutoScroll(int direction);
    void DrawArrow(BRect zone, bool up, bool enabled);

    BMenu* fMenu;
    int32 fHighlighted;
    bool fPressed;
    float fContentHeight;
    // Which way the pointer resting on an arrow scrolls the items, or 0.
    int fAutoScroll;
    std::atomic<float> fShownOffset{0};
    std::atomic<float> fShownHeight{0};
    std::atomic<bool> fShownScrolls{false};
};
