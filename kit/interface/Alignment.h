#pragma once

// How text lines up within the width it is given: string views, text views, menus.
enum alignment {
    B_ALIGN_LEFT,
    B_ALIGN_RIGHT,
    B_ALIGN_CENTER,
};
