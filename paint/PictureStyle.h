#pragma once

#include <string>

// The colours a picture is drawn in: those of the screen, or those of a page printed in
// grey or seen by a reader who cannot tell red from green (see PlanePalette).
enum class PaletteKind {
    kScreen,
    kPrint,
};

// How a picture of the plane is dressed: the one value the windows, the saved pictures and
// vordane-render hand to the painter, so that each draws the same figure from the same
// choices. The default is the plain picture the desktop program has always shown.
struct PictureStyle {
    // The real and imaginary axes with tick marks and numbers at the grid's spacing, and a
    // note of that spacing.
    bool axes = false;
    // Drawn above the picture when not empty.
    std::string title;
    // How many pixels (or points) of the written picture a pixel of the view becomes. The
    // painter draws in view pixels; the picture writer applies the scale, so lines, dots and
    // text grow with the picture.
    double scale = 1;
    PaletteKind palette = PaletteKind::kScreen;

    // Whether the figure holds any text, which only then is laid out.
    bool HasText() const { return axes || !title.empty(); }

    // The style of a window's picture: with axes, the window's title is the figure's.
    static PictureStyle OfWindow(bool axes, bool printPalette, const char* windowTitle)
    {
        PictureStyle style;
        style.axes = axes;
        style.palette = printPalette ? PaletteKind::kPrint : PaletteKind::kScreen;
        if (axes && windowTitle != nullptr)
            style.title = windowTitle;
        return style;
    }
};
