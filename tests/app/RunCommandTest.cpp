// The program as the run command starts it on a machine with no display: it says so, starts
// on the headless display, saves a picture of the start-up screen, names it, and ends well.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Png {
    uint32_t width = 0;
    uint32_t height = 0;
};

uint32_t BigEndian(const unsigned char* bytes)
{
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 |
           uint32_t(bytes[3]);
}

// The size from a PNG file's header; zero when the file is not a PNG.
Png ReadPngSize(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::vector<unsigned char> head(24);
    if (!file.read(reinterpret_cast<char*>(head.data()), std::streamsize(head.size())))
        return {};
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(std::begin(signature), std::end(signature), head.begin()) ||
        std::string(head.begin() + 12, head.begin() + 16) != "IHDR")
        return {};
    return {BigEndian(&head[16]), BigEndian(&head[20])};
}

} // namespace

TEST(RunCommand, WithoutADisplayItSavesTheStartUpScreenAndEndsWell)
{
    char folder[] = "/tmp/vordane-run-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    std::string command = std::string("cd ") + folder +
                          " && env -u DISPLAY -u WAYLAND_DISPLAY " VORDANE_BINARY_DIR
                          "/vordane 2>/dev/null";
    FILE* program = popen(command.c_str(), "r");
    ASSERT_NE(program, nullptr);
    std::vector<std::string> lines;
    std::array<char, 512> line;
    while (fgets(line.data(), int(line.size()), program))
        lines.emplace_back(line.data());
    int status = pclose(program);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("No display"), std::string::npos) << lines[0];
    std::string path = std::string(folder) + "/vordane-start-up.png";
    EXPECT_NE(lines[1].find(path), std::string::npos) << lines[1];

    Png png = ReadPngSize(path);
    EXPECT_EQ(png.width, 1280u);
    EXPECT_EQ(png.height, 1024u);
    std::remove(path.c_str());
    rmdir(folder);
}

// A file named on the command line would be read at start-up, and an empty one raises an
// alert; without a display no one can answer it, so the headless run must not wait for it.
TEST(RunCommand, WithoutADisplayFilesOnTheCommandLineCannotHoldItUp)
{
    char folder[] = "/tmp/vordane-run-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    std::string empty = std::string(folder) + "/empty.txt";
    std::ofstream(empty).close();
    std::string command = std::string("cd ") + folder +
                          " && env -u DISPLAY -u WAYLAND_DISPLAY timeout 60 " VORDANE_BINARY_DIR
                          "/vordane " +
                          empty + " 2>/dev/null";
    FILE* program = popen(command.c_str(), "r");
    ASSERT_NE(program, nullptr);
    std::string output;
    std::array<char, 512> line;
    while (fgets(line.data(), int(line.size()), program))
        output += line.data();
    int status = pclose(program);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    EXPECT_NE(output.find("not opened"), std::string::npos) << output;

    std::string path = std::string(folder) + "/vordane-start-up.png";
    EXPECT_EQ(ReadPngSize(path).width, 1280u);
    std::remove(path.c_str());
    std::remove(empty.c_str());
    rmdir(folder);
}
