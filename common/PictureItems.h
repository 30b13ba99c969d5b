#pragma once

// How a plane view dresses its picture, as its "Misc" items "Axes" (the axes with tick
// numbers, a note of the grid's spacing and the window's title) and "Print Palette" (the
// colours for paper) choose it. Both are checked items, off at start (their rows are in
// WindowCommands); an image window mapped from a window takes the choices in force there, with
// the rest of its PlaneChoices.
class PictureItems {
public:
    struct Choices {
        bool axes = false;
        bool printPalette = false;
    };
};
