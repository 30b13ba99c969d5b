#pragma once

#include "kit/support/SupportDefs.h"

// The message codes of the windows' commands and of what the windows tell one another, all
// allocated here, in numeric order. A menu command's label, shortcut, state and handler are its
// row in WindowCommands. The transform codes are the catalogue's (TransformEntry.h, 301 and
// up) and the log's are Write.h's (100001 and up); nothing here may take one of them.
enum : uint32 {
    kNewCommand = 101,
    kOpenCommand = 102,
    // Not a menu item: scans the clipboard's text in the domain window.
    kPasteCommand = 106,
    kQuitCommand = 145,

    kShapeCommand = 251,
    // The "Translate Domain" items (PlaneMenus).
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
    // How both kinds of window dress their pictures (PictureItems).
    kAxesCommand = 281,
    kPrintPaletteCommand = 282,

    // The desktop items at the end of both "Misc" menus, which the application answers: the
    // constants and log windows shown again, the list of keys and mouse actions (also F1), and
    // the version and licence.
    kShowDataCommand = 290,
    kShowDebugCommand = 291,
    kKeysHelpCommand = 292,
    kAboutCommand = 293,
    // Not a menu item: what asks a hidden window to come back (ReturningWindow).
    kShowAgain = 294,
};
