#pragma once

#include <string>

// What a path typed into a file panel's path field names, and how Tab completes it, as a
// shell does. A typed path is absolute, relative to the folder the panel shows, or starts
// with "~" for the user's home folder.
class TypedPath {
public:
    // The absolute, normal path that `typed` names, seen from `folder`; no trailing
    // separator but at the root.
    static std::string Resolve(const std::string& typed, const std::string& folder);

    // `typed` completed: its last part grows to the longest beginning that every entry of its
    // folder starting with that part shares, and a single match that is a folder gets a
    // trailing "/". Hidden entries match only when they are shown or the part starts with a
    // dot. What the user typed before the last part is kept as typed; without a match,
    // `typed` comes back unchanged.
    static std::string Complete(const std::string& typed, const std::string& folder,
                                bool showHidden);
};
