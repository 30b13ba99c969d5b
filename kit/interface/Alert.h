#pragma once

#include "kit/interface/Window.h"

#include <memory>
#include <string>
#include <vector>

class AlertView;
class BButton;
class BInvoker;
struct AlertResult;

enum alert_type {
    B_EMPTY_ALERT = 0,
    B_INFO_ALERT,
    B_IDEA_ALERT,
    B_WARNING_ALERT,
    B_STOP_ALERT,
};

enum button_width {
    B_WIDTH_AS_USUAL,
    B_WIDTH_FIXED,
    B_WIDTH_FROM_WIDEST,
    B_WIDTH_FROM_LABEL,
};

enum button_spacing {
    B_EVEN_SPACING,
    B_OFFSET_SPACING,
};

// A small modal window with an icon, a message and one to three buttons, numbered 0, 1, 2
// from left to right. The rightmost button is the default: Enter chooses it. The title is
// shown as the window's title. Create alerts with new; an alert deletes itself once a
// button has been chosen.
//
// Go() shows the alert centred on the screen and waits for the choice. A window that calls it
// from its own thread keeps drawing itself meanwhile, and the application's thread keeps the
// desktop's events flowing, so the alert can be answered from any thread.
class BAlert : public BWindow {
public:
    BAlert(const char* title, const char* text, const char* button0, const char* button1 = nullptr,
           const char* button2 = nullptr, button_width width = B_WIDTH_AS_USUAL,
           alert_type type = B_INFO_ALERT);
    BAlert(const char* title, const char* text, const char* button0, const char* button1,
           const char* button2, button_width width, button_spacing spacing,
           alert_type type = B_INFO_ALERT);
    ~BAlert() override;

    // Shows the alert and returns the index of the chosen button, or -1 when the alert was
    // closed without a choice (the application quitting, say).
    int32 Go();
    // Shows the alert and returns at once. The choice is sent as a copy of the invoker's
    // message with the button's index in "which"; the alert takes ownership of the invoker,
    // which may be null.
    status_t Go(BInvoker* invoker);

    // A key that, pressed alone, chooses the button at `index` (B_ESCAPE for a Cancel
    // button, say).
    void SetShortcut(int32 index, char key);
    char Shortcut(int32 index) const;
    BButton* ButtonAt(int32 index) const;
    const char* Text() const { return fText.c_str(); }
    alert_type Type() const { return fType; }

    void MessageReceived(BMessage* message) override;
    bool QuitRequested() override;

    // Kit-internal: the choice, from a button or a key.
    void Choose(int32 index);

private:
    void Init(const char* text, const char* button0, const char* button1, const char* button2,
              button_width width, alert_type type);
    void Finish(int32 index);

    std::string fText;
    alert_type fType;
    AlertView* fView;
    std::vector<BButton*> fButtons;
    std::vector<char> fShortcuts;
    BInvoker* fInvoker;
    std::shared_ptr<AlertResult> fResult;
    bool fFinished;
};
