/*
 * Runs the file panel's window: it lays out the controls, keeps the folder shown and sends the
 * user's choice to the target. Buttons, list and box report by message to MessageReceived, while
 * DispatchMessage takes Escape, the close box and the path field's Enter and Tab before anything
 * else sees them. Changes of folder all end in LoadDirectory, which brings the list, path field,
 * buttons and name field into step. Choices leave through SendRefs or Save. The settings and the
 * current path are shared with other threads under fSettingsLock; the views and the listing are
 * worked on in the window's thread once it runs.
 */
#include "kit/storage/FilePanelWindow.h"

#include "kit/app/Application.h"
#include "kit/app/Message.h"
#include "kit/interface/Button.h"
#include "kit/interface/Screen.h"
#include "kit/interface/StringView.h"
#include "kit/interface/TextView.h"
#include "kit/storage/FileListView.h"
#include "kit/storage/FilePanelBackground.h"
#include "kit/storage/FilePanelCheckBox.h"
#include "kit/storage/RefFilter.h"
#include "kit/storage/TypedPath.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sys/stat.h>

namespace {

const float kWidth = 540;
const float kHeight = 420;
const float kMargin = 10;
const float kButtonHeight = 26;
const float kButtonWidth = 84;
// Room above the panel's content for the title bar the desktop adds.
const float kTitleRoom = 24;
const char* const kHiddenLabel = "Show Hidden Files";
// The height of a save panel's note line, under the list.
const float kNoteHeight = 18;

// Centred on the screen; on a screen too small for it (a large display scale), as large as the
// screen less a margin and the title bar's room, so that it opens whole.
BRect CenteredFrame()
{
    BRect screen = BScreen().Frame();
    // Width() is one less than the number of pixels, so a screen 480 wide gives 479 - 20 = 459.
    const float width = std::min(kWidth, std::floor(screen.Width()) - 2 * kMargin);
    const float height = std::min(kHeight, std::floor(screen.Height()) - kTitleRoom - kMargin);
    float left = std::floor(screen.left + (screen.Width() - width) / 2);
    // The top never goes above the title bar's room. On a screen 400 high, the window is 365 high
    // and centring alone would give 17, so 24 is used.
    float top =
        std::max(screen.top + kTitleRoom, std::floor(screen.top + (screen.Height() - height) / 2));
    return BRect(left, top, left + width - 1, top + height - 1);
}

} // namespace

FilePanelWindow::FilePanelWindow(file_panel_mode mode, const std::string& startPath,
                                 uint32 nodeFlavors, bool multipleSelection, bool modal)
    : BWindow(CenteredFrame(), mode == B_SAVE_PANEL ? "Save" : "Open", B_TITLED_WINDOW_LOOK,
              modal ? B_MODAL_APP_WINDOW_FEEL : B_NORMAL_WINDOW_FEEL,
              static_cast<uint32>(B_NOT_ZOOMABLE)),
      fMode(mode), fFlavors(nodeFlavors == 0 ? static_cast<uint32>(B_FILE_NODE) : nodeFlavors),
      fFilter(nullptr), fHideWhenDone(true), fPathField(nullptr), fHiddenBox(nullptr),
      fList(nullptr), fParentButton(nullptr), fCancelButton(nullptr), fDefaultButton(nullptr),
      fNameField(nullptr), fNote(nullptr), fShowing(false)
{
    BRect bounds = Bounds();
    FilePanelBackground* background = new FilePanelBackground(bounds);
    AddChild(background);

    fParentButton = new BButton(
        BRect(kMargin, kMargin, kMargin + kButtonWidth - 1, kMargin + kButtonHeight - 1), "parent",
        "Parent", new BMessage(kParentMessage));
    background->AddChild(fParentButton);
    const float boxWidth = FilePanelCheckBox::PreferredWidth(kHiddenLabel);
    // The box is set against the right margin at its label's full width; the path field gets what
    // is left between it and the Parent button.
    const float boxLeft = bounds.right - kMargin - boxWidth + 1;
    fHiddenBox = new FilePanelCheckBox(
        BRect(boxLeft, kMargin, bounds.right - kMargin, kMargin + kButtonHeight - 1), "hidden",
        kHiddenLabel, new BMessage(kHiddenMessage), B_FOLLOW_RIGHT | B_FOLLOW_TOP);
    fHiddenBox->SetViewColor(FilePanelBackground::kColor);
    background->AddChild(fHiddenBox);
    BRect pathFrame(kMargin * 2 + kButtonWidth, kMargin + 2, boxLeft - kMargin - 1,
                    kMargin + kButtonHeight - 3);
    fPathField =
        new BTextView(pathFrame, "path", BRect(3, 3, pathFrame.Width() - 3, pathFrame.Height() - 3),
                      B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);
    fPathField->SetWordWrap(false);
    background->AddChild(fPathField);

    // At full size the bottom is 419, so the row of buttons covers 384 to 409 and an open panel's
    // list ends at 372, leaving a pixel for the edge drawn around it. A save panel's list ends at
    // 352, with the note line at 355 to 372.
    float bottomRow = bounds.bottom - kMargin - kButtonHeight + 1;
    // A save panel says under its list why a name was not taken.
    const float noteRoom = mode == B_SAVE_PANEL ? kNoteHeight + 2 : 0;
    BRect listFrame(kMargin + 1, kMargin * 2 + kButtonHeight + 1, bounds.right - kMargin - 1,
                    bottomRow - kMargin - 2 - noteRoom);
    fList = new FileListView(listFrame, "files");
    // A save panel takes one name, so it selects a single entry whatever the caller allowed.
    fList->Listing().SetMultipleSelection(multipleSelection && mode == B_OPEN_PANEL);
    background->AddChild(fList);
    background->SetListFrame(listFrame);

    float right = bounds.right - kMargin;
    fDefaultButton = new BButton(
        BRect(right - kButtonWidth + 1, bottomRow, right, bottomRow + kButtonHeight - 1), "open",
        mode == B_SAVE_PANEL ? "Save" : "Open", new BMessage(kOpenMessage),
        B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
    background->AddChild(fDefaultButton);
    // The right edge moves one button and one margin to the left for each control: at full size,
    // 446 to 529 for the default button, 352 to 435 for Cancel, and up to 341 for the name field.
    right -= kButtonWidth + kMargin;
    fCancelButton = new BButton(
        BRect(right - kButtonWidth + 1, bottomRow, right, bottomRow + kButtonHeight - 1), "cancel",
        "Cancel", new BMessage(kCancelMessage), B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
    background->AddChild(fCancelButton);
    fDefaultButton->MakeDefault(true);

    if (mode == B_SAVE_PANEL) {
        right -= kButtonWidth + kMargin;
        BRect nameFrame(kMargin, bottomRow + 2, right, bottomRow + kButtonHeight - 3);
        fNameField = new BTextView(nameFrame, "name",
                                   BRect(3, 3, nameFrame.Width() - 3, nameFrame.Height() - 3),
                                   B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM, B_WILL_DRAW);
        fNameField->SetWordWrap(false);
        background->AddChild(fNameField);
        BRect noteFrame(kMargin, listFrame.bottom + 3, bounds.right - kMargin,
                        listFrame.bottom + 2 + kNoteHeight);
        fNote = new BStringView(noteFrame, "note", "", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM);
        fNote->SetViewColor(FilePanelBackground::kColor);
        fNote->SetLowColor(FilePanelBackground::kColor);
        background->AddChild(fNote);
    }

    // A save panel's name field takes the focus as each folder is loaded.
    if (fNameField == nullptr)
        fList->MakeFocus(true);
    // Loading comes last because it updates the list, path field, Parent button, default button
    // and name field, which must all exist by now.
    LoadDirectory(startPath);
}

FilePanelWindow::~FilePanelWindow() = default;

void FilePanelWindow::SetTarget(BMessenger target)
{
    std::lock_guard<std::mutex> lock(fSettingsLock);
    fTarget = target;
}

BMessenger FilePanelWindow::Target() const
{
    std::lock_guard<std::mutex> lock(fSettingsLock);
    return fTarget;
}

void FilePanelWindow::SetPanelMessage(const BMessage* message)
{
    std::lock_guard<std::mutex> lock(fSettingsLock);
    // The window owns this copy. Without one, SendRefs and Save start from an empty message with
    // their default code.
    fMessage.reset(message != nullptr ? new BMessage(*message) : nullptr);
}

void FilePanelWindow::SetRefFilter(BRefFilter* filter)
{
    {
        // The block ends the lock before the refresh is posted, so the mutex is not held while the
        // window's queue is used.
        std::lock_guard<std::mutex> lock(fSettingsLock);
        fFilter = filter;
    }
    // The filter is applied as entries are loaded, so the folder has to be read again for it to
    // show.
    PostMessage(kRefreshMessage);
}

BRefFilter* FilePanelWindow::RefFilter() const
{
    std::lock_guard<std::mutex> lock(fSettingsLock);
    return fFilter;
}

void FilePanelWindow::SetHideWhenDone(bool hideWhenDone)
{
    std::lock_guard<std::mutex> lock(fSettingsLock);
    fHideWhenDone = hideWhenDone;
}

bool FilePanelWindow::HidesWhenDone() const
{
    std::lock_guard<std::mutex> lock(fSettingsLock);
    return fHideWhenDone;
}

std::string FilePanelWindow::CurrentPath() const
{
    // fPath is a copy kept for callers in other threads, which must not read the listing while the
    // window's thread changes it.
    std::lock_guard<std::mutex> lock(fSettingsLock);
    return fPath;
}

void FilePanelWindow::Show()
{
    fShowing = true;
    // The panel opens where it was last; one that would reach off the screen (the screen got
    // smaller, or it was dragged half off) opens centred instead, title bar and all in sight.
    BRect screen = BScreen().Frame();
    BRect frame = Frame();
    if (frame.left < screen.left || frame.right > screen.right ||
        frame.top < screen.top + kTitleRoom || frame.bottom > screen.bottom) {
        BRect centred = CenteredFrame();
        // Moves the window without resizing it, so a size the user chose is kept.
        MoveTo(centred.left, std::max(centred.top, screen.top + kTitleRoom));
    }
    BWindow::Show();
}

void FilePanelWindow::Hide()
{
    fShowing = false;
    // Shown again, the path field shows the folder, not what was typed and left there.
    fShownFolder.clear();
    BWindow::Hide();
}

void FilePanelWindow::HidePanel()
{
    // A repeated request, such as Cancel after Escape, does nothing on a window already hidden.
    if (!IsHidden())
        Hide();
}

bool FilePanelWindow::Accepts(bool isDirectory, bool isSymlink) const
{
    // The folder test comes first, so a link that the listing counts as a directory needs
    // B_DIRECTORY_NODE. Other links pass with either flavor: B_FILE_NODE alone takes files and
    // links, B_SYMLINK_NODE alone just the links.
    if (isDirectory)
        return (fFlavors & B_DIRECTORY_NODE) != 0;
    return (fFlavors & B_FILE_NODE) != 0 || (isSymlink && (fFlavors & B_SYMLINK_NODE) != 0);
}

// Shows a folder, with the entry named selectName selected if it is there. The order matters: the
// filter is set before the load it applies to, the entry is selected before ListingChanged shows
// the result, and the path field and buttons are updated from the finished listing.
void FilePanelWindow::LoadDirectory(const std::string& path, const std::string& selectName)
{
    BRefFilter* filter = RefFilter();
    DirectoryListing& listing = fList->Listing();
    if (filter != nullptr) {
        // The listing keeps this function, and with it the bare pointer, so the filter has to
        // outlive its use here or be replaced through SetRefFilter.
        listing.SetFilter(
            [filter](const std::string& entryPath, const DirectoryListing::Entry& entry) {
                entry_ref ref(entryPath);
                struct stat info = {};
                // stat follows links, so the filter sees the file a link leads to. For a dangling
                // link it fails and info stays zeroed.
                stat(entryPath.c_str(), &info);
                const char* type = entry.isDirectory ? "application/x-vnd.Be-directory"
                                                     : "application/octet-stream";
                return filter->Filter(&ref, nullptr, &info, type);
            });
    } else {
        // Drops the function left from an earlier load, which would go on using a filter that has
        // been taken away.
        listing.SetFilter(nullptr);
    }
    listing.Load(path);
    if (!selectName.empty()) {
        for (int32 i = 0; i < listing.CountEntries(); i++) {
            if (listing.EntryAt(i).name == selectName)
                listing.SelectOnly(i);
        }
    }
    {
        // Taken from the listing rather than from the argument, so that CurrentPath tells the
        // folder the list really holds.
        std::lock_guard<std::mutex> lock(fSettingsLock);
        fPath = listing.Path();
    }
    // In a save panel files stay enabled, since clicking one proposes its name.
    fList->SetFilesEnabled((fFlavors & B_FILE_NODE) != 0 || fMode == B_SAVE_PANEL);
    fList->ListingChanged();
    ShowFolderPath();
    SelectionChanged();
    // Whichever folder a save panel comes to, what it asks for next is the name.
    if (fNameField != nullptr)
        FocusName();
}

void FilePanelWindow::ShowFolderPath()
{
    const std::string folder = fList->Listing().Path();
    // A folder that is its own parent has nothing above it; MessageReceived makes the same test
    // before going up.
    fParentButton->SetEnabled(fList->Listing().ParentPath() != folder);
    // A reload of the same folder, for a refresh or the hidden box, must not wipe out a path being
    // typed. Another folder, or a field without focus, gets the new text.
    if (folder == fShownFolder && fPathField->IsFocus())
        return;
    fShownFolder = folder;
    // Ending in a separator, the path is ready for a name to be typed or completed after it.
    const std::string text = folder == "/" ? folder : folder + "/";
    SetPathText(text);
}

void FilePanelWindow::SetPathText(const std::string& text)
{
    fPathField->SetText(text.c_str());
    const int32 end = fPathField->TextLength();
    // An empty selection at the end puts the caret there, ready for more typing.
    fPathField->Select(end, end);
}

// Takes the path field's text as a command. A folder is entered; otherwise a save panel saves
// under the name and an open panel sends the file, if it exists and is of an accepted kind.
void FilePanelWindow::EnterTypedPath()
{
    const std::string typed = fPathField->Text();
    if (typed.empty())
        return;
    const std::string path = TypedPath::Resolve(typed, fList->Listing().Path());
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // The status follows links, so a link to a folder is entered too. If it could not be read, the
    // answer is false and the path is treated as a name in its parent folder.
    if (std::filesystem::is_directory(status)) {
        LoadDirectory(path);
        return;
    }
    const std::filesystem::path named(path);
    const std::string folder = named.parent_path().string();
    const std::string name = named.filename().string();
    if (fMode == B_SAVE_PANEL) {
        // A name in an existing folder is saved there, as if typed into the name field.
        if (!std::filesystem::is_directory(folder, error)) {
            SetNote(MissingFolderNote(folder));
            return;
        }
        // The folder is loaded before Save runs, because Save sends the listing's folder as the
        // directory. For "/tmp/a/b.txt" that is "/tmp/a", with "b.txt" put in the name field.
        LoadDirectory(folder);
        fNameField->SetText(name.c_str());
        Save();
        return;
    }
    if (!std::filesystem::exists(status))
        return;
    // The status above describes what a link leads to, so whether the path itself is a link has to
    // be asked separately.
    const bool isSymlink = std::filesystem::is_symlink(path, error);
    if (!Accepts(false, isSymlink))
        return;
    // The panel shows where the file is, with the file selected, as it sends it.
    LoadDirectory(folder, name);
    SendRefs({path});
}

void FilePanelWindow::CompleteTypedPath()
{
    const std::string typed = fPathField->Text();
    const std::string completed =
        TypedPath::Complete(typed, fList->Listing().Path(), fList->Listing().ShowsHidden());
    // With nothing to add the field is left alone, and the caret stays where the user had it.
    if (completed == typed)
        return;
    SetPathText(completed);
}

void FilePanelWindow::Reload()
{
    // Names are kept rather than indexes, because entries may have come, gone or moved once the
    // folder is read again. A single selected entry is selected again; a larger selection is
    // dropped.
    std::vector<std::string> selected;
    for (int32 index : fList->Listing().Selection())
        selected.push_back(fList->Listing().EntryAt(index).name);
    LoadDirectory(fList->Listing().Path(), selected.size() == 1 ? selected[0] : "");
}

void FilePanelWindow::SelectionChanged()
{
    const DirectoryListing& listing = fList->Listing();
    std::vector<int32> selection = listing.Selection();
    // Clicking a file proposes its name for saving. Selecting a folder, or nothing, leaves the
    // typed name alone, and the Save button stays as it is.
    if (fMode == B_SAVE_PANEL) {
        if (selection.size() == 1 && !listing.EntryAt(selection[0]).isDirectory)
            fNameField->SetText(listing.EntryAt(selection[0]).name.c_str());
        return;
    }
    // Open works on anything chosen: files to send, or a single folder to enter.
    fDefaultButton->SetEnabled(!selection.empty());
}

void FilePanelWindow::FocusName()
{
    fNameField->MakeFocus(true);
    // What comes before the ending is selected, so that typing replaces the name and keeps
    // the kind of file; a name that starts with its only dot is selected whole.
    std::string name = fNameField->Text();
    // For "photo.tar.gz" the last dot is at 9, so "photo.tar" is selected and ".gz" kept.
    // ".profile" has its dot at 0 and "notes" has none, so both are selected whole.
    size_t dot = name.rfind('.');
    fNameField->Select(
        0, static_cast<int32>(dot == std::string::npos || dot == 0 ? name.size() : dot));
}

// Acts on the selected entries. fromDoubleClick is true for the list's own request, made by a
// double click or Enter there, and false for the default button.
void FilePanelWindow::OpenSelection(bool fromDoubleClick)
{
    // A single selected folder is entered by either route. Otherwise just the button saves; a
    // double click on a file does no more than its selection did, which was to fill in the name.
    if (fMode == B_SAVE_PANEL) {
        std::vector<int32> selection = fList->Listing().Selection();
        if (selection.size() == 1 && fList->Listing().EntryAt(selection[0]).isDirectory)
            LoadDirectory(fList->Listing().PathOf(selection[0]));
        else if (!fromDoubleClick)
            Save();
        return;
    }

    const DirectoryListing& listing = fList->Listing();
    std::vector<int32> selection = listing.Selection();
    if (selection.empty())
        return;
    // The list's request enters a folder even if the panel accepts folders, so the user can still
    // browse; such a folder is chosen with the button.
    if (fromDoubleClick && selection.size() == 1 && listing.EntryAt(selection[0]).isDirectory) {
        LoadDirectory(listing.PathOf(selection[0]));
        return;
    }
    std::vector<std::string> chosen;
    int32 folder = -1;
    int32 folders = 0;
    for (int32 index : selection) {
        const DirectoryListing::Entry& entry = listing.EntryAt(index);
        // Entries of an unwanted kind are left out rather than blocking the rest: two files and a
        // folder in a panel for files send the two files.
        if (Accepts(entry.isDirectory, entry.isSymlink)) {
            chosen.push_back(listing.PathOf(index));
        } else if (entry.isDirectory) {
            folders++;
            folder = index;
        }
    }
    if (chosen.empty()) {
        // Open on a folder that is not itself wanted means going into it.
        if (folders == 1 && selection.size() == 1)
            LoadDirectory(listing.PathOf(folder));
        // With nothing acceptable and no single folder to enter, such as two folders in a panel
        // for files, the panel stays open and sends nothing.
        return;
    }

    SendRefs(chosen);
}

void FilePanelWindow::SendRefs(const std::vector<std::string>& paths)
{
    BMessage message(B_REFS_RECEIVED);
    BMessenger target;
    {
        // Message and target are copied together under the lock, so a change from another thread
        // cannot fall between them, and the sending is done without the lock.
        std::lock_guard<std::mutex> lock(fSettingsLock);
        // The caller's message replaces the default whole, its code included; the refs are added
        // to the copy, so the original can be used again.
        if (fMessage != nullptr)
            message = *fMessage;
        target = fTarget;
    }
    for (const std::string& path : paths) {
        entry_ref ref(path);
        message.AddRef("refs", &ref);
    }
    if (!target.IsValid())
        target = BMessenger(be_app);
    target.SendMessage(&message);
    // HidesWhenDone takes fSettingsLock itself, and std::mutex cannot be locked twice by one
    // thread, so the block above has to be closed by now.
    if (HidesWhenDone())
        HidePanel();
}

std::string FilePanelWindow::MissingFolderNote(const std::string& folder)
{
    return "There is no folder \xE2\x80\x9C" + folder + "\xE2\x80\x9D.";
}

void FilePanelWindow::SetNote(const std::string& text)
{
    // An open panel has no note line, and the text is dropped there.
    if (fNote != nullptr)
        fNote->SetText(text.c_str());
}

// Sends the typed name and the folder shown to the target. An empty name does nothing; a name with
// a path in it first moves the panel, so that what is sent matches what is on screen.
void FilePanelWindow::Save()
{
    std::string name = fNameField != nullptr ? fNameField->Text() : "";
    if (name.empty())
        return;
    // A name with a folder in it (absolute, from "~" or from the folder shown) is saved in
    // that folder, which must be there; the panel goes to it, the name alone left in the field.
    if (name.find('/') != std::string::npos || name.rfind("~", 0) == 0) {
        // rfind from position 0 can match just at the start, so "a~" remains a plain name while
        // "~/a.txt" is resolved here.
        const std::filesystem::path path(TypedPath::Resolve(name, fList->Listing().Path()));
        std::error_code error;
        // The path of an existing folder is a request to go there, not a name to save under, so
        // the field is emptied and nothing is sent.
        if (std::filesystem::is_directory(path, error)) {
            LoadDirectory(path.string());
            fNameField->SetText("");
            SetNote("");
            return;
        }
        const std::string folder = path.parent_path().string();
        if (!std::filesystem::is_directory(folder, error)) {
            SetNote(MissingFolderNote(folder));
            return;
        }
        // From here the name is the last part alone. With "/home/u" shown, "sub/a.txt" loads
        // "/home/u/sub" and leaves "a.txt", and the message below takes its directory from the
        // newly loaded listing.
        name = path.filename().string();
        LoadDirectory(folder);
        fNameField->SetText(name.c_str());
        FocusName();
    }
    // Clears an earlier complaint before sending; if the target refuses this name too, its word
    // arrives later as a kNoteMessage.
    SetNote("");
    BMessage message(B_SAVE_REQUESTED);
    BMessenger target;
    {
        std::lock_guard<std::mutex> lock(fSettingsLock);
        if (fMessage != nullptr)
            message = *fMessage;
        target = fTarget;
    }
    entry_ref directory(fList->Listing().Path());
    message.AddRef("directory", &directory);
    message.AddString("name", name.c_str());
    if (!target.IsValid())
        target = BMessenger(be_app);
    target.SendMessage(&message);
    if (HidesWhenDone())
        HidePanel();
}

void FilePanelWindow::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case kParentMessage:
    case FileListView::kParentRequested: {
        const DirectoryListing& listing = fList->Listing();
        // Copied before loading, which changes the listing. Going up from "/home/u/docs" shows
        // "/home/u" with "docs" selected, so the user sees where they came from.
        std::string from = std::filesystem::path(listing.Path()).filename().string();
        if (listing.ParentPath() != listing.Path())
            LoadDirectory(listing.ParentPath(), from);
        break;
    }
    case kOpenMessage:
        OpenSelection(false);
        break;
    case FileListView::kOpenRequested:
        OpenSelection(true);
        break;
    case FileListView::kPathTyped: {
        const char* text = nullptr;
        if (message->FindString("text", &text) == B_OK) {
            // The character typed to the list replaces the folder shown, and with focus and caret
            // after it the following keys continue the path.
            fPathField->MakeFocus(true);
            SetPathText(text);
        }
        break;
    }
    case FileListView::kSelectionChanged:
        SelectionChanged();
        break;
    case kCancelMessage:
        HidePanel();
        break;
    case kShowMessage:
        // Show is for a hidden window; one already open is just brought to the front by Activate.
        if (IsHidden())
            Show();
        Activate();
        break;
    case kHideMessage:
        HidePanel();
        break;
    case kRefreshMessage:
        Reload();
        break;
    case kHiddenMessage:
        // The box set its value before it sent this message, so Value() is the new state. The
        // listing needs a reload to take it up.
        fList->Listing().SetShowHidden(fHiddenBox->Value() == B_CONTROL_ON);
        Reload();
        break;
    case kDirectoryMessage: {
        const char* path = nullptr;
        if (message->FindString("path", &path) == B_OK)
            LoadDirectory(path);
        break;
    }
    case kButtonLabelMessage: {
        int32 which = 0;
        const char* label = nullptr;
        // Both fields must be there, or the labels stay as they are. Any number other than
        // B_CANCEL_BUTTON means the default button.
        if (message->FindInt32("which", &which) == B_OK &&
            message->FindString("label", &label) == B_OK)
            (which == B_CANCEL_BUTTON ? fCancelButton : fDefaultButton)->SetLabel(label);
        break;
    }
    case kNoteMessage: {
        const char* text = nullptr;
        if (message->FindString("text", &text) == B_OK)
            SetNote(text);
        break;
    }
    case kSaveTextMessage: {
        const char* text = nullptr;
        // An open panel has no name field and ignores the proposed name.
        if (fNameField != nullptr && message->FindString("text", &text) == B_OK) {
            fNameField->SetText(text);
            FocusName();
        }
        break;
    }
    default:
        BWindow::MessageReceived(message);
        break;
    }
}

// Sees each message before the focused view or the default button does; returning early keeps it
// from them.
void FilePanelWindow::DispatchMessage(BMessage* message, BHandler* handler)
{
    // The close box and Escape hide the panel; it lives on until the BFilePanel goes.
    if (message->what == B_QUIT_REQUESTED && handler == this) {
        // Not passing the request on is what keeps BWindow from quitting over it.
        HidePanel();
        return;
    }
    if (message->what == B_KEY_DOWN) {
        const char* bytes = nullptr;
        int32 mods = 0;
        message->FindInt32("modifiers", &mods);
        // Just keys of a single byte matter here; a character of several UTF-8 bytes goes on to
        // the view as usual.
        if (message->FindString("bytes", &bytes) == B_OK && bytes != nullptr && bytes[0] != '\0' &&
            bytes[1] == '\0') {
            // Tested before the modifiers and the focus, so Escape hides the panel from any field
            // and with any modifier held.
            if (bytes[0] == B_ESCAPE) {
                HidePanel();
                return;
            }
            // In the path field Enter takes the typed path, rather than pressing the default
            // button, and Tab completes it; Shift-Tab still moves the focus back.
            const bool plain = (mods & (B_COMMAND_KEY | B_SHIFT_KEY | B_OPTION_KEY)) == 0;
            if (plain && CurrentFocus() == fPathField && bytes[0] == B_ENTER) {
                EnterTypedPath();
                return;
            }
            if (plain && CurrentFocus() == fPathField && bytes[0] == B_TAB) {
                CompleteTypedPath();
                return;
            }
        }
    }
    // Other keys, Enter and Tab outside the path field among them, take their normal way.
    BWindow::DispatchMessage(message, handler);
}
