#pragma once

#include "kit/support/SupportDefs.h"

#include <functional>
#include <string>
#include <vector>

// The folder a file panel shows and what the user has selected in it, without any window:
// the entries of one folder sorted folders first, then by name regardless of case, and the
// selection that clicks with and without Ctrl and Shift make, as in any desktop file browser.
class DirectoryListing {
public:
    struct Entry {
        std::string name;
        bool isDirectory;
        bool isSymlink;
    };

    // Decides, given an entry's absolute path, whether the listing shows it.
    typedef std::function<bool(const std::string& path, const Entry& entry)> Filter;

    DirectoryListing();

    // Applies from the next Load on.
    void SetFilter(Filter filter) { fFilter = std::move(filter); }
    // Whether hidden entries (names starting with a dot) are listed; applies from the next
    // Load on. Off at first, as in desktop file browsers.
    void SetShowHidden(bool show) { fShowHidden = show; }
    bool ShowsHidden() const { return fShowHidden; }

    // Reads the folder at `path`, leaving hidden entries out unless they are shown. On failure
    // the listing is empty and the error is returned; the path is kept so that the user sees
    // where they are.
    status_t Load(const std::string& path);
    // Reads the same folder again, keeping the selected names that still exist.
    status_t Reload();

    const std::string& Path() const { return fPath; }
    // The folder above the current one, or the current one at the root.
    std::string ParentPath() const;
    // The absolute path of an entry of the listing.
    std::string PathOf(int32 index) const;

    int32 CountEntries() const { return static_cast<int32>(fEntries.size()); }
    const Entry& EntryAt(int32 index) const { return fEntries[static_cast<size_t>(index)]; }

    // With multiple selection off, Ctrl and Shift clicks act as plain clicks.
    void SetMultipleSelection(bool multiple);
    bool MultipleSelection() const { return fMultiple; }

    // A click on an entry, with the modifiers held. A plain click selects only that entry,
    // Ctrl toggles it, Shift selects the range from the last plain or Ctrl click to it (added
    // to the rest with Ctrl held). A click on no entry (index out of range) clears the
    // selection unless a modifier is held.
    void Click(int32 index, bool toggle, bool range);
    void SelectOnly(int32 index);
    // Selects every entry when multiple selection is on.
    void SelectAll();
    void ClearSelection();
    bool IsSelected(int32 index) const;
    int32 CountSelected() const;
    // The first entry whose name starts with `prefix`, regardless of case, or -1.
    int32 FirstStartingWith(const std::string& prefix) const;
    // Indices of the selected entries in listing order.
    std::vector<int32> Selection() const;
    // The entry that the keyboard moves from: the last one clicked, or -1.
    int32 Focus() const { return fFocus; }

private:
    std::string fPath;
    Filter fFilter;
    std::vector<Entry> fEntries;
    std::vector<bool> fSelected;
    int32 fAnchor;
    int32 fFocus;
    bool fMultiple;
    bool fShowHidden = false;
};
