/*
 * Reads one folder into a sorted list and keeps a selection over it by index. Load fills fEntries
 * and gives fSelected one flag per entry; the click and selection methods then change those flags
 * together with fAnchor, where a range starts, and fFocus, where the keyboard moves from. Indices
 * hold only until the next load, so Reload carries the selection across by name. PathOf does not
 * check its index.
 */
#include "kit/storage/DirectoryListing.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Compares without case, then by length, then by raw bytes, so different names never tie: "File"
// and "file" agree until the last step, where 'F' (70) sorts before 'f' (102).
bool NameLess(const std::string& a, const std::string& b)
{
    size_t count = std::min(a.size(), b.size());
    for (size_t i = 0; i < count; i++) {
        int ca = std::tolower(static_cast<unsigned char>(a[i]));
        int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    // Names that differ only in case keep a fixed order.
    return a < b;
}

} // namespace

DirectoryListing::DirectoryListing() : fAnchor(-1), fFocus(-1), fMultiple(true) {}

status_t DirectoryListing::Load(const std::string& path)
{
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    // Reload passes fPath itself as `path`, so fPath must not change before this right-hand side
    // has been worked out.
    fPath = (error ? fs::path(path) : absolute).lexically_normal().string();
    // A trailing separator (from "dir/") would make the parent of "dir/" be "dir".
    while (fPath.size() > 1 && fPath.back() == '/')
        fPath.pop_back();

    // Emptied before the folder is opened, so a failed open leaves no old entries, flags or
    // indices behind.
    fEntries.clear();
    fSelected.clear();
    fAnchor = fFocus = -1;

    fs::directory_iterator it(fPath, fs::directory_options::skip_permission_denied, error);
    if (error)
        return StatusFromErrno(error.value());
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error)
            break;
        std::string name = it->path().filename().string();
        if (name.empty() || (name[0] == '.' && !fShowHidden))
            continue;
        std::error_code statError;
        // is_symlink looks at the link itself while is_directory follows it, so a link whose
        // target is gone counts as a non-folder.
        bool isSymlink = it->is_symlink(statError);
        // A link to a folder is entered like the folder it names.
        bool isDirectory = it->is_directory(statError);
        Entry entry{name, isDirectory, isSymlink};
        if (fFilter && !fFilter(it->path().string(), entry))
            continue;
        fEntries.push_back(entry);
    }
    std::sort(fEntries.begin(), fEntries.end(), [](const Entry& a, const Entry& b) {
        if (a.isDirectory != b.isDirectory)
            return a.isDirectory;
        return NameLess(a.name, b.name);
    });
    fSelected.assign(fEntries.size(), false);
    return B_OK;
}

status_t DirectoryListing::Reload()
{
    // Names are saved first because Load empties the list and may give a surviving name a new
    // index.
    std::set<std::string> selectedNames;
    for (int32 index : Selection())
        selectedNames.insert(fEntries[static_cast<size_t>(index)].name);
    std::string focusName = fFocus >= 0 ? fEntries[static_cast<size_t>(fFocus)].name : "";
    status_t status = Load(fPath);
    for (size_t i = 0; i < fEntries.size(); i++) {
        fSelected[i] = selectedNames.count(fEntries[i].name) > 0;
        // The old anchor is not kept: a range made after a reload starts at the focused entry.
        if (!focusName.empty() && fEntries[i].name == focusName)
            fFocus = fAnchor = static_cast<int32>(i);
    }
    return status;
}

std::string DirectoryListing::ParentPath() const
{
    // The root is its own parent; a path without a folder part has an empty parent, and fPath
    // stands in for it.
    fs::path parent = fs::path(fPath).parent_path();
    return parent.empty() ? fPath : parent.string();
}

std::string DirectoryListing::PathOf(int32 index) const
{
    return (fs::path(fPath) / fEntries[static_cast<size_t>(index)].name).string();
}

void DirectoryListing::SetMultipleSelection(bool multiple)
{
    fMultiple = multiple;
    // If a reload lost the focused entry, fFocus is -1 and this clears the whole selection.
    if (!fMultiple && CountSelected() > 1)
        SelectOnly(fFocus);
}

void DirectoryListing::Click(int32 index, bool toggle, bool range)
{
    bool valid = index >= 0 && index < CountEntries();
    if (!fMultiple)
        toggle = range = false;
    if (!valid) {
        if (!toggle && !range)
            ClearSelection();
        return;
    }
    // The anchor stays put so that successive ranges pivot on it: with anchor 2, a Shift click on
    // 5 selects 2 to 5, and another on 0 selects 0 to 2. Without an anchor the click falls through
    // to a toggle or a plain selection.
    if (range && fAnchor >= 0) {
        if (!toggle)
            fSelected.assign(fEntries.size(), false);
        int32 from = std::min(fAnchor, index);
        int32 to = std::max(fAnchor, index);
        for (int32 i = from; i <= to; i++)
            fSelected[static_cast<size_t>(i)] = true;
        fFocus = index;
        return;
    }
    if (toggle) {
        fSelected[static_cast<size_t>(index)] = !fSelected[static_cast<size_t>(index)];
        fAnchor = fFocus = index;
        return;
    }
    SelectOnly(index);
}

void DirectoryListing::SelectOnly(int32 index)
{
    fSelected.assign(fEntries.size(), false);
    if (index < 0 || index >= CountEntries()) {
        fAnchor = fFocus = -1;
        return;
    }
    fSelected[static_cast<size_t>(index)] = true;
    fAnchor = fFocus = index;
}

void DirectoryListing::SelectAll()
{
    if (!fMultiple || fEntries.empty())
        return;
    fSelected.assign(fEntries.size(), true);
    // A later range needs a starting point; one that already exists is kept.
    if (fAnchor < 0)
        fAnchor = fFocus = 0;
}

void DirectoryListing::ClearSelection()
{
    fSelected.assign(fEntries.size(), false);
    fAnchor = fFocus = -1;
}

bool DirectoryListing::IsSelected(int32 index) const
{
    return index >= 0 && index < CountEntries() && fSelected[static_cast<size_t>(index)];
}

int32 DirectoryListing::CountSelected() const
{
    return static_cast<int32>(std::count(fSelected.begin(), fSelected.end(), true));
}

// An empty prefix fits any name and so finds the first entry.
int32 DirectoryListing::FirstStartingWith(const std::string& prefix) const
{
    auto starts = [&](const std::string& name) {
        if (name.size() < prefix.size())
            return false;
        for (size_t i = 0; i < prefix.size(); i++) {
            if (std::tolower(static_cast<unsigned char>(name[i])) !=
                std::tolower(static_cast<unsigned char>(prefix[i])))
                return false;
        }
        return true;
    };
    for (size_t i = 0; i < fEntries.size(); i++) {
        if (starts(fEntries[i].name))
            return static_cast<int32>(i);
    }
    return -1;
}

std::vector<int32> DirectoryListing::Selection() const
{
    std::vector<int32> indices;
    for (size_t i = 0; i < fSelected.size(); i++) {
        if (fSelected[i])
            indices.push_back(static_cast<int32>(i));
    }
    return indices;
}
