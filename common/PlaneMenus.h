#pragma once

#include "kit/support/SupportDefs.h"

class BMenu;

// The geometry both plane windows share: a menu bar 20 pixels high over one plane view, which
// starts 450 pixels square, with 0 at its centre.
constexpr float kMenuBarHeight = 20;
constexpr float kPlaneViewSide = 450;

// The last item of both Transform menus, which maps by a typed formula (WindowCommands).
constexpr const char* kFormulaLabel = "Formula\u2026";

// One item of the "Translate Domain" menu: the message code it sends and the step it moves
// the plane's contents by, in units, along the real axis or (as a pixel offset, whose y axis
// points down, so the items that move up pass negative values) the imaginary one.
struct TranslateItem {
    const char* label;
    uint32 code;
    bool imaginary;
    double step;
};

// The menu items that come from tables of their own, for the places WindowCommands leaves them:
// the catalogue's maps in the Transform menu, labelled for the domain (z) or for an image (w),
// and the "Translate Domain" submenu with the table both windows dispatch on.
class PlaneMenus {
public:
    // Appends an item for every map of the catalogue, in its menu order.
    static void AddMaps(BMenu* menu, bool ofDomain);
    static BMenu* BuildTranslateMenu();

    // The item whose message code this is; nullptr for any other code.
    static const TranslateItem* FindTranslate(uint32 code);

    // Moves `view` (the domain view or an image view) by the item of `code`; false when the
    // code is no "Translate Domain" item.
    template <typename PlaneView> static bool Translate(uint32 code, PlaneView* view)
    {
        const TranslateItem* item = FindTranslate(code);
        if (item == nullptr)
            return false;
        if (item->imaginary)
            view->Translate_i(item->step);
        else
            view->Translate(item->step);
        return true;
    }
};
