#pragma once

#include "Window.h"

class VordaneView;

// An image window: a menu bar with the "Transform" and "Misc" menus above one image view.
// A mapping driver makes it hidden, fills the view's record and shows it; from then on it
// lives until the user closes it and depends on no other window. Its Transform menu maps the
// image once more into a further window.
class VordaneWindow : public BWindow {
public:
    VordaneWindow(BRect frame, long outlineLimit, long cornersPerPass, long passes,
                  const char* title);

    void MessageReceived(BMessage* message) override;
    bool QuitRequested() override;
    void WindowActivated(bool active) override;
    // Marks the "Grid Lines" item by the lines the filled image carries, and "Axes" and "Print
    // Palette" by the choices it took, then shows.
    void Show() override;

    VordaneView* view;
};
