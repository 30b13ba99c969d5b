/*
 * Gives the toolkit's messages their `what` codes, each made from four characters. Dispatchers
 * such as BApplication::DispatchMessage switch on these numbers, so a new code must differ from
 * the existing ones.
 */
#pragma once

#include "kit/app/TypeConstants.h"

// Message codes the toolkit sends and understands.
enum : uint32 {
    // Application and looper life cycle.
    B_ABOUT_REQUESTED = FourCharCode("_ABR"),
    B_APP_ACTIVATED = FourCharCode("_AAC"),
    // At launch it carries "argc", one "argv" string per argument with the program's name first,
    // and "cwd" when the working directory can be read.
    B_ARGV_RECEIVED = FourCharCode("_ARG"),
    B_QUIT_REQUESTED = FourCharCode("_QRQ"),
    // Queued last of the launch messages, after any arguments and refs.
    B_READY_TO_RUN = FourCharCode("_RTR"),
    // At launch its "refs" hold one entry for each non-empty argument after the program's name.
    B_REFS_RECEIVED = FourCharCode("RREF"),
    B_PULSE = FourCharCode("_PUL"),

    // Input.
    B_KEY_DOWN = FourCharCode("_KYD"),
    B_KEY_UP = FourCharCode("_KYU"),
    B_UNMAPPED_KEY_DOWN = FourCharCode("_UKD"),
    B_UNMAPPED_KEY_UP = FourCharCode("_UKU"),
    B_MODIFIERS_CHANGED = FourCharCode("_MCH"),
    B_MOUSE_DOWN = FourCharCode("_MDN"),
    B_MOUSE_MOVED = FourCharCode("_MMV"),
    B_MOUSE_UP = FourCharCode("_MUP"),
    B_MOUSE_WHEEL_CHANGED = FourCharCode("_MWC"),

    // Windows and views.
    B_WINDOW_ACTIVATED = FourCharCode("_ACT"),
    B_WINDOW_MOVED = FourCharCode("_WMV"),
    B_WINDOW_RESIZED = FourCharCode("_WRS"),
    B_ZOOM = FourCharCode("_WZM"),
    B_MINIMIZE = FourCharCode("_WMN"),
    B_SCREEN_CHANGED = FourCharCode("_SCH"),
    B_VIEW_MOVED = FourCharCode("_VMV"),
    B_VIEW_RESIZED = FourCharCode("_VRS"),

    // Data exchange and editing commands.
    B_SIMPLE_DATA = FourCharCode("DATA"),
    B_MIME_DATA = FourCharCode("MIME"),
    // An image window answers this by having its picture saver write the view.
    B_SAVE_REQUESTED = FourCharCode("SAVE"),
    B_CANCEL = FourCharCode("_CNC"),
    B_CUT = FourCharCode("CCUT"),
    B_COPY = FourCharCode("COPY"),
    B_PASTE = FourCharCode("PSTE"),
    B_SELECT_ALL = FourCharCode("SALL"),
    B_UNDO = FourCharCode("UNDO"),
    B_REDO = FourCharCode("REDO"),

    // Replies.
    B_NO_REPLY = FourCharCode("NONE"),
    B_REPLY = FourCharCode("RPLY"),
    B_MESSAGE_NOT_UNDERSTOOD = FourCharCode("_MNU"),
};
