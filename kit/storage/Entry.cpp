/*
 * Turns a path into an absolute one with "." and ".." folded by text alone, so links stay
 * unresolved; an empty path clears the ref.
 */
#include "kit/storage/Entry.h"

#include <filesystem>
#include <system_error>

entry_ref::entry_ref(const char* path)
{
    if (path != nullptr)
        SetTo(path);
}

entry_ref::entry_ref(const std::string& path)
{
    SetTo(path);
}

void entry_ref::SetTo(const std::string& path)
{
    if (path.empty()) {
        fPath.clear();
        return;
    }
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    fPath = error ? path : absolute.lexically_normal().string();
}

std::string entry_ref::Name() const
{
    return std::filesystem::path(fPath).filename().string();
}
