#pragma once

#include <cerrno>
#include <climits>
#include <map>
#include <stdexcept>
#include <string>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

// What the program did to the files of one directory, as the kernel reports it: which files
// were opened, read and closed, whoever in the process did it. It watches without touching
// the program, so a test sees exactly the file handling a user's files meet.
class FileWatch {
public:
    struct Use {
        int opened = 0;
        bool read = false;
        int closed = 0;
    };

    explicit FileWatch(const std::string& directory)
    {
        fFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fFd < 0 ||
            inotify_add_watch(fFd, directory.c_str(),
                              IN_OPEN | IN_ACCESS | IN_CLOSE_WRITE | IN_CLOSE_NOWRITE) < 0)
            throw std::runtime_error("cannot watch " + directory);
    }
    ~FileWatch()
    {
        if (fFd >= 0)
            close(fFd);
    }
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

    // Everything done to the file so far. Identical events that follow each other unread
    // are reported once, so `read` tells only whether the file was read at all.
    Use Of(const std::string& name)
    {
        Collect();
        return fUses[name];
    }

    // The names of every file opened so far.
    std::vector<std::string> Opened()
    {
        Collect();
        std::vector<std::string> names;
        for (const auto& [name, use] : fUses) {
            if (use.opened > 0)
                names.push_back(name);
        }
        return names;
    }

    // True when every opening of the file has been followed by its closing.
    bool LetGo(const std::string& name)
    {
        Use use = Of(name);
        return use.opened == use.closed;
    }

private:
    void Collect()
    {
        alignas(inotify_event) char buffer[64 * (sizeof(inotify_event) + NAME_MAX + 1)];
        for (;;) {
            ssize_t got = read(fFd, buffer, sizeof buffer);
            if (got <= 0)
                return;
            for (char* p = buffer; p < buffer + got;) {
                auto* event = reinterpret_cast<inotify_event*>(p);
                if (event->len > 0) {
                    Use& use = fUses[event->name];
                    if (event->mask & IN_OPEN)
                        ++use.opened;
                    if (event->mask & IN_ACCESS)
                        use.read = true;
                    if (event->mask & (IN_CLOSE_WRITE | IN_CLOSE_NOWRITE))
                        ++use.closed;
                }
                p += sizeof(inotify_event) + event->len;
            }
        }
    }

    int fFd = -1;
    std::map<std::string, Use> fUses;
};
