#pragma once

#include <string>

// Names a file system entry by its location. On this platform the location is an absolute path;
// device and directory are kept for the API's shape and are not interpreted.
struct entry_ref {
    entry_ref() = default;
    explicit entry_ref(const char* path);
    explicit entry_ref(const std::string& path);

    // The absolute path of the entry, or empty when the ref names nothing.
    const std::string& Path() const { return fPath; }
    // The last component of the path.
    std::string Name() const;
    void SetTo(const std::string& path);

    bool operator==(const entry_ref& other) const { return fPath == other.fPath; }
    bool operator!=(const entry_ref& other) const { return fPath != other.fPath; }

private:
    std::string fPath;
};
