#pragma once

// Runs the built vordane-render as a user runs it from a shell, and reads what it wrote.

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct ProgramResult {
    // The exit status, or 128 + the signal that ended the program.
    int status = -1;
    std::string out;
    std::string err;

    // The lines of standard error.
    std::vector<std::string> ErrorLines() const
    {
        std::vector<std::string> lines;
        size_t start = 0;
        while (start < err.size()) {
            size_t end = err.find('\n', start);
            if (end == std::string::npos)
                end = err.size();
            lines.push_back(err.substr(start, end - start));
            start = end + 1;
        }
        return lines;
    }
};

inline std::string RenderProgramPath()
{
    return std::string(VORDANE_BINARY_DIR) + "/vordane-render";
}

// Runs the program with `arguments` in the folder `folder` (the test's own when empty). With
// `unprivileged`, a program started as root runs as the user "nobody", for whom a folder of
// root's is not writable; the run ends with status 125 when that cannot be done.
inline ProgramResult RunRender(const std::vector<std::string>& arguments,
                               const std::string& folder = "", bool unprivileged = false)
{
    ProgramResult result;
    int outPipe[2];
    int errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0)
        return result;
    std::string program = RenderProgramPath();
    std::vector<char*> argv;
    argv.push_back(program.data());
    std::vector<std::string> copies(arguments);
    for (std::string& argument : copies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    pid_t child = fork();
    if (child == 0) {
        dup2(outPipe[1], STDOUT_FILENO);
        dup2(errPipe[1], STDERR_FILENO);
        close(outPipe[0]);
        close(errPipe[0]);
        close(outPipe[1]);
        close(errPipe[1]);
        if (!folder.empty() && chdir(folder.c_str()) != 0)
            _exit(126);
        if (unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(125);
        // In a sanitizer build the leak checker lists the suppressions it used on standard
        // error at exit; that list is not the program's to say.
        const char* leakOptions = getenv("LSAN_OPTIONS");
        std::string options = leakOptions != nullptr ? std::string(leakOptions) + ":" : "";
        setenv("LSAN_OPTIONS", (options + "print_suppressions=0").c_str(), 1);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(outPipe[1]);
    close(errPipe[1]);
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int open = 2;
    while (open > 0) {
        if (poll(fds, 2, -1) < 0)
            break;
        for (int i = 0; i < 2; i++) {
            if (fds[i].fd < 0 || (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0)
                continue;
            char buffer[65536];
            ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, static_cast<size_t>(got));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                open--;
            }
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

inline std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The width and height a PNG file's header gives, or 0 and 0 when it is no PNG.
inline void PngSize(const std::string& png, uint32_t* width, uint32_t* height)
{
    *width = 0;
    *height = 0;
    if (png.size() < 24 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
        png.compare(12, 4, "IHDR") != 0)
        return;
    auto word = [&](size_t at) {
        return (uint32_t(uint8_t(png[at])) << 24) | (uint32_t(uint8_t(png[at + 1])) << 16) |
               (uint32_t(uint8_t(png[at + 2])) << 8) | uint32_t(uint8_t(png[at + 3]));
    };
    *width = word(16);
    *height = word(20);
}
