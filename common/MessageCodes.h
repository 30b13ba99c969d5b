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
    kFollowDomainCommand = 270,
    // Not menu items: what a source window tells a window mapped from it (FollowSlot), and
    // what the constants window tells its watcher once constants are entered.
    kSourceChanged = 271,
    kConstantsEntered = 272,

    // The coordinate lines: shown or hidden in either kind of window, and their number in the
    // domain window.
    kGridLinesCommand = 273,
    kMoreLinesCommand = 274,
    kFewerLinesCommand = 275,

    // How both kinds of window dress their pictures (PictureItems).
    kAxesCommand = 290,
    kPrintPaletteCommand = 291,
};
