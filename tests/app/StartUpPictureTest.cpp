// The picture that the program saves of its start-up screen when there is no display: it
// goes to the current folder, or to a name of its own in the temporary folder when the current
// one cannot be written, and a link planted at the name, by the user or by another, never
// leads it to another file.

#include "../support/ScratchDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

namespace {

struct StartUpRun {
    int status = -1;
    std::string out;
};

// Runs the program without a display in `folder` with TMPDIR at `temporary`; as root with
// `unprivileged`, as the user "nobody" (status 125 when that cannot be done).
StartUpRun RunVordane(const std::string& folder, const std::string& temporary, bool unprivileged)
{
    StartUpRun run;
    int out[2];
    if (pipe(out) != 0)
        return run;
    pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDERR_FILENO);
        if (chdir(folder.c_str()) != 0)
            _exit(126);
        if (unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(125);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        setenv("TMPDIR", temporary.c_str(), 1);
        // A start-up that hangs fails the test instead of holding it up; the alarm outlives exec.
        alarm(120);
        execl(VORDANE_BINARY_DIR "/vordane", "vordane", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    char buffer[4096];
    for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;)
        run.out.append(buffer, static_cast<size_t>(got));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::set<std::string> NamesIn(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

bool IsStartUpPng(const std::string& path)
{
    std::string png = ReadAll(path);
    if (png.size() < 24 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0)
        return false;
    auto word = [&](size_t at) {
        return (uint32_t(uint8_t(png[at])) << 24) | (uint32_t(uint8_t(png[at + 1])) << 16) |
               (uint32_t(uint8_t(png[at + 2])) << 8) | uint32_t(uint8_t(png[at + 3]));
    };
    return word(16) == 1280 && word(20) == 1024;
}

} // namespace

TEST(StartUpPicture, APlantedLinkNeverLeadsThePictureToAnotherFile)
{
    const struct {
        const char* what;
        // Whether the current folder can be written by the program.
        bool writableFolder;
    } cases[] = {
        {"a link in the current folder", true},
        {"a link in the temporary folder", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir scratch;
        const std::string current = scratch.Path("current");
        const std::string temporary = scratch.Path("temporary");
        const std::string victim = scratch.Put("victim.txt", "a file of the user's");
        std::filesystem::create_directory(current);
        std::filesystem::create_directory(temporary);
        // The temporary folder is everyone's, as /tmp is; the victim anyone may write, so
        // only the program's care keeps it whole.
        chmod(temporary.c_str(), 01777);
        chmod(victim.c_str(), 0666);
        const std::string planted =
            (c.writableFolder ? current : temporary) + "/vordane-start-up.png";
        ASSERT_EQ(symlink(victim.c_str(), planted.c_str()), 0);
        // Root may write any folder: the program then runs as another user, for whom the
        // current folder is root's and closed; anyone else closes the folder to themselves.
        const bool unprivileged = !c.writableFolder && geteuid() == 0;
        if (!c.writableFolder && !unprivileged)
            chmod(current.c_str(), 0555);

        StartUpRun run = RunVordane(current, temporary, unprivileged);
        if (run.status == 125)
            GTEST_SKIP() << "running as root and unable to become another user";
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_EQ(ReadAll(victim), "a file of the user's");

        std::smatch named;
        ASSERT_TRUE(
            std::regex_search(run.out, named, std::regex("The start-up screen is in (\\S+)\n")))
            << run.out;
        const std::string picture = named[1];
        EXPECT_TRUE(IsStartUpPng(picture)) << picture;
        struct stat info;
        ASSERT_EQ(lstat(picture.c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        if (c.writableFolder) {
            // The link is replaced by the picture, and nothing else is left.
            EXPECT_EQ(picture, planted);
            EXPECT_EQ(NamesIn(current), std::set<std::string>{"vordane-start-up.png"});
            EXPECT_TRUE(NamesIn(temporary).empty());
        } else {
            // A name no one could have known, the planted link left as it was, and a picture
            // for its owner's eyes only.
            EXPECT_TRUE(
                std::regex_match(picture, std::regex(temporary + "/vordane-start-up-\\w{6}\\.png")))
                << picture;
            EXPECT_EQ(NamesIn(temporary),
                      (std::set<std::string>{"vordane-start-up.png",
                                             std::filesystem::path(picture).filename().string()}));
            EXPECT_EQ(std::filesystem::read_symlink(planted).string(), victim);
            EXPECT_EQ(info.st_mode & 0777, 0600u);
            EXPECT_TRUE(NamesIn(current).empty());
        }
    }
}
