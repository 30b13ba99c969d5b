#pragma once

#include "kit/app/TypeConstants.h"
#include "kit/interface/Window.h"
#include "kit/storage/FilePanel.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class BButton;
class BStringView;
class BTextView;
class FileListView;
class FilePanelCheckBox;

// The window of a BFilePanel. What the user does happens here, in the window's thread; the
// panel's settings (target, message, filter, hiding) are kept under a lock of their own, so
// that the panel can change them from any thread without locking the window.
//
// Its top row holds the Parent button, the path field and the "Show Hidden Files" box. The
// path field shows the folder's path, ending in "/", and takes a typed one: Enter goes into
// a folder, or opens a file (a save panel saves under the typed name in the typed folder, and
// says under its list when that folder is not there), and
// Tab completes the path as a shell does (see TypedPath). A "/" or "~" typed to the list starts
// a new path in the field.
class FilePanelWindow : public BWindow {
public:
    enum : uint32 {
        kParentMessage = FourCharCode("fpPa"),
        kOpenMessage = FourCharCode("fpOp"),
        kCancelMessage = FourCharCode("fpCa"),
        kShowMessage = FourCharCode("fpSh"),
        kHideMessage = FourCharCode("fpHi"),
        kDirectoryMessage = FourCharCode("fpDi"),
        kRefreshMessage = FourCharCode("fpRe"),
        kButtonLabelMessage = FourCharCode("fpBl"),
        kSaveTextMessage = FourCharCode("fpSt"),
        kHiddenMessage = FourCharCode("fpHd"),
        kNoteMessage = FourCharCode("fpNo"),
    };

    FilePanelWindow(file_panel_mode mode, const std::string& startPath, uint32 nodeFlavors,
                    bool multipleSelection, bool modal);
    ~FilePanelWindow() override;

    // Any thread.
    void SetTarget(BMessenger target);
    BMessenger Target() const;
    void SetPanelMessage(const BMessage* message);
    void SetRefFilter(BRefFilter* filter);
    BRefFilter* RefFilter() const;
    void SetHideWhenDone(bool hideWhenDone);
    bool HidesWhenDone() const;
    std::string CurrentPath() const;
    bool IsShowingPanel() const { return fShowing; }

    // For the headless driver's helpers; call with the window locked.
    FileListView* List() const { return fList; }

    void Show() override;
    void Hide() override;
    void MessageReceived(BMessage* message) override;
    void DispatchMessage(BMessage* message, BHandler* handler) override;

private:
    void LoadDirectory(const std::string& path, const std::string& selectName = std::string());
    // Open (or Save) as the button does; from a double click, a folder is always entered.
    void OpenSelection(bool fromDoubleClick);
    void Save();
    void SelectionChanged();
    // Gives a save panel's name field the focus, with the name selected up to its ending.
    void FocusName();
    // Shows the folder in the path field, unless the user is typing there in the same folder.
    void ShowFolderPath();
    // Puts the text in the path field with the caret after it.
    void SetPathText(const std::string& text);
    // Enter and Tab in the path field.
    void EnterTypedPath();
    void CompleteTypedPath();
    // Sends the chosen paths as refs to the target, and hides the panel when it hides when
    // done.
    void SendRefs(const std::vector<std::string>& paths);
    // Reads the folder again, keeping a single selected entry selected.
    void Reload();
    void HidePanel();
    // A save panel's line under the list, which says why a name was not taken.
    void SetNote(const std::string& text);
    static std::string MissingFolderNote(const std::string& folder);
    bool Accepts(bool isDirectory, bool isSymlink) const;

    file_panel_mode fMode;
    uint32 fFlavors;

    mutable std::mutex fSettingsLock;
    BMessenger fTarget;
    std::unique_ptr<BMessage> fMessage;
    BRefFilter* fFilter;
    bool fHideWhenDone;
    std::string fPath;

    BTextView* fPathField;
    // The folder the path field shows.
    std::string fShownFolder;
    FilePanelCheckBox* fHiddenBox;
    FileListView* fList;
    BButton* fParentButton;
    BButton* fCancelButton;
    BButton* fDefaultButton;
    BTextView* fNameField;
    BStringView* fNote;
    std::atomic<bool> fShowing;
};
