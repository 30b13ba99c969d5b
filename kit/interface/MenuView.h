#pragma once

#include "View.h"

class BMenu;
class MenuWindow;

// The content of a menu's window: draws the menu's items and follows the mouse over them.
class MenuView : public BView {
public:
    explicit MenuView(BRect frame);

    // The menu to draw and follow, or nullptr; the highlight starts afresh.
    void SetMenu(BMenu* menu);
    void SetHighlighted(int32 index);
    int32 Highlighted() const { return fHighlighted; }

    void Draw(BRect updateRect) override;
    void MouseDown(BPoint where) override;
    void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
    void MouseUp(BPoint where) override;

private:
    MenuWindow* OwnWindow() const;

    BMenu* fMenu;
    int32 fHighlighted;
    bool fPressed;
};
