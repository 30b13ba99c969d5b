/*
 * Turns the text of a path field into an absolute path, and extends it the way Tab does in a
 * shell. Complete splits the text at its last slash, sends the front through Resolve to learn
 * which folder to read, and puts that same front back before the completed name. Resolve works on
 * the text alone, so a path that does not exist still resolves.
 */
#include "kit/storage/TypedPath.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    return home != nullptr && *home != '\0' ? home : "/";
}

} // namespace

std::string TypedPath::Resolve(const std::string& typed, const std::string& folder)
{
    std::string path = typed;
    // "~name" is not expanded; it stays an ordinary relative name.
    if (path == "~" || path.rfind("~/", 0) == 0)
        path = HomeFolder() + path.substr(1);
    fs::path resolved = fs::path(path).is_absolute() ? fs::path(path) : fs::path(folder) / path;
    std::string normal = resolved.lexically_normal().string();
    // lexically_normal keeps a final slash, as in "/a/b/". The size test leaves the root's own
    // slash alone.
    while (normal.size() > 1 && normal.back() == '/')
        normal.pop_back();
    return normal;
}

std::string TypedPath::Complete(const std::string& typed, const std::string& folder,
                                bool showHidden)
{
    // "~" alone is the home folder, which a shell completes to "~/".
    if (typed == "~")
        return "~/";
    const size_t slash = typed.rfind('/');
    const std::string head = slash == std::string::npos ? "" : typed.substr(0, slash + 1);
    const std::string part = slash == std::string::npos ? typed : typed.substr(slash + 1);
    const std::string searched = Resolve(head.empty() ? "." : head, folder);
    const bool hiddenToo = showHidden || (!part.empty() && part[0] == '.');

    std::optional<std::string> common;
    bool onlyFolder = false;
    int matches = 0;
    std::error_code error;
    for (fs::directory_iterator it(searched, fs::directory_options::skip_permission_denied, error);
         !error && it != fs::directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(part, 0) != 0 || (name[0] == '.' && !hiddenToo))
            continue;
        matches++;
        // The first match is taken whole and later ones only shorten it: "notes" and then "notice"
        // leave "not".
        if (!common) {
            common = name;
        } else {
            size_t shared = 0;
            while (shared < common->size() && shared < name.size() &&
                   (*common)[shared] == name[shared])
                shared++;
            common->resize(shared);
        }
        std::error_code typeError;
        // Evaluated again for each match, so a second one clears what a lone folder had set.
        onlyFolder = matches == 1 && it->is_directory(typeError);
    }
    if (!common)
        return typed;
    return head + *common + (onlyFolder ? "/" : "");
}
