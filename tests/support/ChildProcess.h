#pragma once

#include <dirent.h>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

// The exit code of a child that ran as root and could not become another user.
constexpr int kCannotDropPrivileges = 77;

// Runs check in a child process and returns its exit code (128 plus the signal for a child a
// signal ended). With unprivileged, a child that runs as root first becomes the user "nobody",
// because root may open any file whatever its mode bits say. An alarm turns a child that hangs
// into a failure instead of a stuck test.
inline int InChild(const std::function<bool()>& check, bool unprivileged)
{
    pid_t child = fork();
    if (child == 0) {
        alarm(60);
        if (unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(kCannotDropPrivileges);
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

// Whether a child of this process can run as "nobody", as InChild's unprivileged children do:
// always when this process is not root.
inline bool CanRunUnprivileged()
{
    return geteuid() != 0 || InChild([] { return true; }, true) == 0;
}

// How many file descriptors this process holds open.
inline int OpenDescriptors()
{
    int count = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (readdir(dir) != nullptr)
            ++count;
        closedir(dir);
    }
    return count;
}
