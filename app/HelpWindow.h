#pragma once

#include "common/ReturningWindow.h"

#include <string>

class BTextView;

// A window of text to read and copy, made the first time it is asked for and kept, hidden
// when closed, from then on: "Keys and Mouse", the list of every key and mouse action of the
// plane windows read from their bindings and the menus' Ctrl shortcuts from the command table,
// and "About Vordane", the version and the licence. Escape and Ctrl+W close one, as its close
// box does.
class HelpWindow : public ReturningWindow {
public:
    static constexpr const char* kKeysTitle = "Keys and Mouse";
    static constexpr const char* kAboutTitle = "About Vordane";

    HelpWindow(BRect frame, const char* title, const std::string& text);

    void DispatchMessage(BMessage* message, BHandler* handler) override;

    // The two windows, placed beside the domain window and kept on a screen of that frame; the
    // list of keys is as tall as its text, as far as the screen allows.
    static HelpWindow* MakeKeysWindow(BRect screen);
    static HelpWindow* MakeAboutWindow(BRect screen);

    BTextView* view;

private:
    void FitText(BRect screen);
};
