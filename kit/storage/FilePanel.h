#pragma once

#include "kit/app/Messenger.h"
#include "kit/storage/Entry.h"
#include "kit/support/SupportDefs.h"

class BMessage;
class BRefFilter;
class BWindow;
class FilePanelWindow;

enum file_panel_mode { B_OPEN_PANEL, B_SAVE_PANEL };
enum file_panel_button { B_CANCEL_BUTTON, B_DEFAULT_BUTTON };

// What kinds of entries a panel lets the user choose.
enum node_flavor {
    B_FILE_NODE = 0x01,
    B_SYMLINK_NODE = 0x02,
    B_DIRECTORY_NODE = 0x04,
    B_ANY_NODE = 0x07,
};

// A file browser in a window of its own, for choosing files to open or a place to save.
//
// The window shows a button to the parent folder, a path field, a "Show Hidden Files" box and
// the folder's entries, folders first; a double click enters a folder (or opens a file),
// Ctrl-click and Shift-click select several entries, typing a name's beginning selects it,
// Enter opens and Backspace goes up. The path field shows the folder and takes a typed path:
// Tab completes it as a shell does, Enter goes into a folder or opens a file (a save panel
// saves under the typed name). Hidden entries (names starting with a dot) are shown only while
// the box is ticked. Open sends a copy of
// the panel's message (B_REFS_RECEIVED when it has none) with one entry_ref per chosen entry
// under "refs" to the target (be_app when none was given); Cancel, Escape and the close box
// hide the panel and send nothing. A save panel has a name field and sends a copy of the
// message (B_SAVE_REQUESTED when none) with "directory" (a ref) and "name" (a string). A name
// typed with a folder in it (absolute, from "~/" or from the folder shown) is saved in that
// folder, which the panel goes to; a folder that is not there is said on the panel's note
// line under the list, and nothing is sent.
//
// The panel persists when hidden: Show again finds it at the same size, place and folder,
// with the folder read afresh. Its methods may be called from any thread.
class BFilePanel {
public:
    // nodeFlavors of 0 means B_FILE_NODE. The target and message are copied; a null start
    // directory means the user's home folder.
    BFilePanel(file_panel_mode mode = B_OPEN_PANEL, BMessenger* target = nullptr,
               const entry_ref* directory = nullptr, uint32 nodeFlavors = 0,
               bool allowMultipleSelection = true, BMessage* message = nullptr,
               BRefFilter* filter = nullptr, bool modal = false, bool hideWhenDone = true);
    virtual ~BFilePanel();

    BFilePanel(const BFilePanel&) = delete;
    BFilePanel& operator=(const BFilePanel&) = delete;

    void Show();
    void Hide();
    bool IsShowing() const;

    BWindow* Window() const;
    BMessenger Messenger() const;
    file_panel_mode PanelMode() const { return fMode; }

    void SetTarget(BMessenger target);
    // Keeps a copy; the caller keeps its message.
    void SetMessage(BMessage* message);
    // The panel does not own the filter.
    void SetRefFilter(BRefFilter* filter);
    BRefFilter* RefFilter() const;

    void SetPanelDirectory(const entry_ref* directory);
    void SetPanelDirectory(const char* directory);
    void GetPanelDirectory(entry_ref* directory) const;
    // Reads the current folder again.
    void Refresh();

    void SetHideWhenDone(bool hideWhenDone);
    bool HidesWhenDone() const;
    void SetButtonLabel(file_panel_button button, const char* label);
    // The name a save panel proposes. The name field takes the keyboard focus with the name
    // selected up to its ending, so that what the user types replaces the name and keeps it.
    void SetSaveText(const char* text);
    // Puts the text on a save panel's note line (an empty text clears it): the target's word
    // on why a name it was sent cannot be taken. Saving clears it.
    void SetNoteText(const char* text);

private:
    // The window may go before the panel (the application closes every window as it
    // quits), so the panel reaches it through a messenger and touches it only while the
    // messenger finds it alive.
    bool WindowAlive() const { return fWindowMessenger.IsValid(); }

    file_panel_mode fMode;
    FilePanelWindow* fWindow;
    BMessenger fWindowMessenger;
    bool fShownOnce;
};
