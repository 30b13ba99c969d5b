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

    // "Save Picture…" in either kind of window (PictureSaver).
    kSavePictureCommand = 280,
    // The desktop items at the end of both "Misc" menus, which the application answers: the
    // constants and log windows shown again, the list of keys and mouse actions (also F1), and
    // the version and licence.
    kShowDataCommand = 290,
    kShowDebugCommand = 291,
    kKeysHelpCommand = 292,
    kAboutCommand = 293,
    // Not a menu item: what asks a hidden window to come back (ReturningWindow).
    kShowAgain = 294,
    // How both kinds of window dress their pictures (PictureItems).
    kAxesCommand = 281,
    kPrintPaletteCommand = 282,
};
