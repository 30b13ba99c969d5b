#pragma once

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// A fresh directory under the system's temporary directory, removed with everything in it when
// the object goes. It is open to every user, so that a test may look at it from another uid.
class ScratchDir {
public:
    ScratchDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vordane-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a scratch directory");
        fPath = pattern;
        chmod(fPath.c_str(), 0755);
    }
    ~ScratchDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(fPath, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::string Path(const std::string& name) const { return (fPath / name).string(); }

    // Creates or replaces the file name with contents and returns its path.
    std::string Put(const std::string& name, const std::string& contents) const
    {
        std::string path = Path(name);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
        return path;
    }

    // The whole contents of the file name.
    std::string Get(const std::string& name) const
    {
        std::ifstream in(Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path fPath;
};
