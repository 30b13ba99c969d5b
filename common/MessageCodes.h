#pragma once

#include "SupportDefs.h"

// The message codes of the menu items. The "Translate Domain" items and the zoom label are
// shared by the domain window and the image windows, so both dispatch on these names; the
// transform codes are the catalogue's (TransformEntry.h).
enum : uint32 {
    kNewCommand = 101,
    kOpenCommand = 102,
    kPasteCommand = 106,
    kQuitCommand = 145,

    kShapeCommand = 251,
    kTranslateRealHalfPi = 252,
    kTranslateRealTwoPi = 253,
    kTranslateRealMinusHalfPi = 254,
    kTranslateRealMinusTwoPi = 255,
    kTranslateImagHalfPi = 256,
    kTranslateImagTwoPi = 257,
    kTranslateImagMinusHalfPi = 258,
    kTranslateImagMinusTwoPi = 259,
    kZoomLabelCommand = 260,
    // "Formula..." opens the formula dialog; the dialog answers with the formula typed.
    kFormulaCommand = 261,
    kFormulaChosen = 262,
};
