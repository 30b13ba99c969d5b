#pragma once

#include "kit/app/Invoker.h"
#include "kit/interface/Rect.h"

#include <string>

class BMenu;

// One choice of a menu: a label, the message it sends, and optionally a shortcut character
// that chooses it with the shortcut key (Ctrl, Cmd on macOS) and the modifiers given. An item
// that controls a submenu is labelled with the submenu's name and opens it instead.
//
// Choosing the item sends a copy of its message, with "when", "source" (the item) and
// "index" (its place in its menu) added, to its target: by default the window of the menu bar
// the item belongs to. An item without a message only closes the menu.
class BMenuItem : public BInvoker {
public:
    // With a shortcut, modifiers of 0 mean the shortcut key alone; B_COMMAND_KEY is implied
    // in any case.
    BMenuItem(const char* label, BMessage* message, char shortcut = 0, uint32 modifiers = 0);
    // Takes ownership of the submenu.
    explicit BMenuItem(BMenu* submenu, BMessage* message = nullptr);
    ~BMenuItem() override;

    // The new label shows the next time the menu or the bar is drawn.
    virtual void SetLabel(const char* label);
    // Valid until the label changes.
    const char* Label() const;

    virtual void SetEnabled(bool enabled);
    bool IsEnabled() const;
    virtual void SetMarked(bool marked);
    bool IsMarked() const;

    virtual void SetShortcut(char shortcut, uint32 modifiers);
    char Shortcut(uint32* modifiers = nullptr) const;

    BMenu* Submenu() const { return fSubmenu; }
    // The menu holding the item, or nullptr.
    BMenu* Menu() const { return fMenu; }
    // Where the item lies in its menu's coordinates; for an item of an open menu, in the
    // coordinates of the window the menu is shown in.
    BRect Frame() const;

    status_t Invoke(BMessage* message = nullptr) override;
    status_t SetTarget(const BHandler* handler, const BLooper* looper = nullptr) override;
    status_t SetTarget(BMessenger messenger) override;

    // Kit-internal: the label and shortcut as they are now, read under the menu lock, for
    // the threads that draw menus.
    std::string LabelCopy() const;
    // The shortcut as text to show beside the label ("Ctrl+N"), or empty.
    std::string ShortcutText() const;

private:
    friend class BMenu;

    void LabelChanged();

    std::string fLabel;
    BMenu* fSubmenu;
    BMenu* fMenu;
    char fShortcut;
    uint32 fModifiers;
    bool fEnabled;
    bool fMarked;
    bool fTargetSet;
    BRect fFrame;
};
