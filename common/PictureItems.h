#pragma once

#include "SupportDefs.h"

class BMenu;

// The "Misc" items of both plane windows that dress their pictures: "Axes" (the axes with
// tick numbers, a note of the grid's spacing and the window's title) and "Print Palette" (the
// colours for paper). Both are checked items, off at start; an image window mapped from a
// window takes the choices in force there, as it takes its coordinate lines.
class PictureItems {
public:
    struct Choices {
        bool axes = false;
        bool printPalette = false;
    };

    // Appends the two items to `misc`.
    static void Add(BMenu* misc);
    // Flips the choice that `command` names; false for any other command.
    static bool Take(uint32 command, Choices* choices);
    // Checks the items of `misc` as the choices stand.
    static void Mark(BMenu* misc, const Choices& choices);
};
