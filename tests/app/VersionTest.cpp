// Both programs answer --version and --help at once and end, before any display or window:
// the flag is never taken for a file to open, and no start-up picture is saved.

#include "VordaneVersion.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Answer {
    int status = -1;
    std::string out;
};

// Runs `program` with `argument` in the empty folder `folder`, with no display to be found.
Answer RunProgram(const std::string& folder, const std::string& program,
                  const std::string& argument)
{
    std::string command = "cd " + folder + " && env -u DISPLAY -u WAYLAND_DISPLAY timeout 60 " +
                          VORDANE_BINARY_DIR + "/" + program + " " + argument + " 2>&1";
    Answer answer;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return answer;
    std::array<char, 512> chunk;
    while (fgets(chunk.data(), int(chunk.size()), pipe))
        answer.out += chunk.data();
    int status = pclose(pipe);
    answer.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    return answer;
}

} // namespace

TEST(ProgramVersion, BothProgramsPrintTheProjectVersionAndStartNothing)
{
    char folder[] = "/tmp/vordane-version-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const struct {
        const char* program;
        const char* argument;
        std::string starts;
    } cases[] = {
        {"vordane", "--version", VordaneVersionText("vordane")},
        {"vordane", "notes.txt --version", VordaneVersionText("vordane")},
        {"vordane", "--help", "Usage: vordane [FILE ...]\n"},
        {"vordane", "-h", "Usage: vordane [FILE ...]\n"},
        {"vordane-render", "--version", VordaneVersionText("vordane-render")},
        {"vordane-render", "sqrt --version", VordaneVersionText("vordane-render")},
    };
    for (const auto& c : cases) {
        std::string shown = std::string(c.program) + " " + c.argument;
        Answer answer = RunProgram(folder, c.program, c.argument);
        EXPECT_EQ(answer.status, 0) << shown << ": " << answer.out;
        EXPECT_EQ(answer.out.rfind(c.starts, 0), 0u) << shown << ": " << answer.out;
        if (std::string(c.argument).find("--version") != std::string::npos) {
            EXPECT_EQ(answer.out, c.starts) << shown;
        }
    }
    EXPECT_EQ(std::string(kVordaneVersion).find('@'), std::string::npos);
    EXPECT_NE(access((std::string(folder) + "/vordane-start-up.png").c_str(), F_OK), 0)
        << "the headless program was started";
    rmdir(folder);
}
