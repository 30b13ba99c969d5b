// What vordane-render does to the files of the folder it runs in, whatever happens to the run:
// it writes its pictures and nothing else, opens no file but its own, leaves every file as it
// found it when it fails (a full disk, a standard output that cannot be written, a signal), and
// says why in one line.

#include "RenderProgram.h"

#include "kit/storage/PartFile.h"
#include "render/RenderOptions.h"
#include "render/RenderSession.h"

#include "../support/ChildProcess.h"
#include "../support/FileWatch.h"
#include "../support/ScratchDir.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// What a folder holds: each entry's kind and mode, and its contents (a link's target).
struct Entry {
    mode_t mode = 0;
    std::string contents;
    bool operator==(const Entry&) const = default;
};
using Listing = std::map<std::string, Entry>;

Listing ListFolder(const std::string& folder)
{
    Listing listing;
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
        const std::string path = item.path().string();
        struct stat info;
        if (lstat(path.c_str(), &info) != 0)
            continue;
        Entry entry;
        entry.mode = info.st_mode;
        if (S_ISLNK(info.st_mode))
            entry.contents = std::filesystem::read_symlink(path).string();
        else if (S_ISREG(info.st_mode))
            entry.contents = ReadWholeFile(path);
        listing[item.path().filename().string()] = entry;
    }
    return listing;
}

// The folder every case starts from: an earlier picture of a step, a file of the user's, files
// named like the arguments (one an empty output file), a link planted at an output name, and
// the file it points to.
void PutFixture(const std::string& folder)
{
    auto put = [&](const std::string& name, const std::string& contents, mode_t mode) {
        std::ofstream(folder + "/" + name, std::ios::binary) << contents;
        chmod((folder + "/" + name).c_str(), mode);
    };
    put("s-1.png", "an earlier picture", 0640);
    put("keep.png", "a picture the user keeps", 0600);
    put("victim.txt", "a file of the user's", 0666);
    for (const char* argument : {"sqrt", "-o", "log", "out.png"})
        put(argument, "", 0644);
    symlink("victim.txt", (folder + "/link.png").c_str());
}

bool IsPartName(const std::string& name)
{
    return name[0] == '.' && name.find(".part-") != std::string::npos;
}

bool HoldsPart(const std::string& folder)
{
    bool found = false;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir))
            found = found || IsPartName(entry->d_name);
        closedir(dir);
    }
    return found;
}

// A folder on a file system of its own, `bytes` large: tmpfs in a mount namespace of this
// process (through a user namespace when not root). Not available everywhere.
class SmallDisk {
public:
    SmallDisk(const std::string& folder, long bytes) : fFolder(folder)
    {
        static bool sUnshared = Unshare();
        const std::string size = "size=" + std::to_string(bytes / 1024) + "k,mode=0755";
        fMounted = sUnshared && mount("tmpfs", folder.c_str(), "tmpfs", 0, size.c_str()) == 0;
    }
    ~SmallDisk()
    {
        if (fMounted)
            umount2(fFolder.c_str(), MNT_DETACH);
    }
    bool Mounted() const { return fMounted; }

private:
    static bool Unshare()
    {
        const uid_t uid = geteuid();
        const gid_t gid = getegid();
        if (uid != 0) {
            if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
                return false;
            std::ofstream("/proc/self/setgroups") << "deny";
            std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
            std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
        } else if (unshare(CLONE_NEWNS) != 0) {
            return false;
        }
        return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    }

    std::string fFolder;
    bool fMounted = false;
};

// Where standard output goes: a pipe that is read, /dev/full, or a pipe whose reader has gone.
enum class Out { kPipe, kFull, kGone };

struct Case {
    const char* what;
    std::vector<std::string> arguments;
    Out out = Out::kPipe;
    // Sent once a picture is being written.
    int signal = 0;
    // The folder's disk fills up while the third picture is written.
    bool fillsAtStep3 = false;
    int status = 0;
    size_t messageLines = 0;
    // What the message says.
    const char* says = "";
    // The names that hold a new picture after a run that succeeded.
    std::set<std::string> written = {};
};

// Runs the program in `folder` as the case asks. A file-size limit stands in for the full disk
// when `fileLimit` is not 0.
ProgramResult RunCase(const Case& c, const std::string& folder, rlim_t fileLimit)
{
    ProgramResult result;
    int outPipe[2];
    if (pipe(outPipe) != 0)
        return result;
    // A pipe that holds little and is not read until the signal is sent keeps the program
    // waiting, with its pictures written, until then.
    if (c.signal != 0)
        fcntl(outPipe[0], F_SETPIPE_SZ, 4096);
    const std::string errors = folder + "/../errors.txt";
    std::string program = RenderProgramPath();
    std::vector<std::string> copies(c.arguments);
    std::vector<char*> argv = {program.data()};
    for (std::string& argument : copies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    if (c.out == Out::kGone)
        close(outPipe[0]);
    pid_t child = fork();
    if (child == 0) {
        int out = c.out == Out::kFull ? open("/dev/full", O_WRONLY) : outPipe[1];
        int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        if (c.out != Out::kGone)
            close(outPipe[0]);
        if (chdir(folder.c_str()) != 0)
            _exit(126);
        if (fileLimit != 0) {
            signal(SIGXFSZ, SIG_IGN);
            rlimit limit = {fileLimit, fileLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        // As from a shell: a test runner that ignores SIGPIPE must not pass that on.
        signal(SIGPIPE, SIG_DFL);
        // The picture for standard output waits beside the folder, where a file left behind
        // is seen.
        setenv("TMPDIR", (folder + "/..").c_str(), 1);
        setenv("LSAN_OPTIONS", "print_suppressions=0", 1);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(outPipe[1]);
    if (c.signal != 0) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!HoldsPart(folder) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        kill(child, c.signal);
    }
    if (c.out != Out::kGone) {
        char buffer[65536];
        for (ssize_t got; (got = read(outPipe[0], buffer, sizeof buffer)) > 0;)
            result.out.append(buffer, static_cast<size_t>(got));
        close(outPipe[0]);
    }
    int status = 0;
    waitpid(child, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.err = ReadWholeFile(errors);
    return result;
}

// The bytes of tmpfs a file of `bytes` takes: whole pages.
long Pages(long bytes)
{
    return (bytes + 4095) / 4096 * 4096;
}

const std::string kLongName = std::string(251, 'n') + ".png";

// A chain whose image has 8001 points, so that --points prints far more than a pipe holds.
const std::vector<std::string> kTall = {"--rect", "0,-100,1,100", "exp",      "sqrt", "--step",
                                        "all",    "--json",       "--points", "-o",   "s.png"};

} // namespace

TEST(RenderFilesTest, EachRunLeavesTheFolderAsItSaysAndOpensNothingButItsOutput)
{
    const std::vector<std::string> steps = {"log", "exp", "sqrt", "--step", "all", "-o", "s.png"};
    const Case cases[] = {
        {.what = "an empty file at the output name, files named like the arguments",
         .arguments = {"sqrt", "-o", "out.png"},
         .written = {"out.png"}},
        {.what = "a link at the output name is followed, the link kept",
         .arguments = {"sqrt", "-o", "link.png"},
         .written = {"victim.txt"}},
        {.what = "every step over an earlier picture",
         .arguments = steps,
         .written = {"s-1.png", "s-2.png", "s-3.png"}},
        {.what = "the disk fills up at the third step",
         .arguments = steps,
         .fillsAtStep3 = true,
         .status = 2,
         .messageLines = 1,
         .says = "cannot write 's-3.png': "},
        {.what = "standard output full, a new file",
         .arguments = {"sqrt", "--json", "-o", "new.png"},
         .out = Out::kFull,
         .status = 1,
         .messageLines = 1,
         .says = "the figures could not be written out"},
        {.what = "standard output full, a file there before",
         .arguments = {"sqrt", "--json", "-o", "keep.png"},
         .out = Out::kFull,
         .status = 1,
         .messageLines = 1,
         .says = "the figures could not be written out"},
        {.what = "standard output full, every step",
         .arguments = {"log", "sqrt", "--step", "all", "--json", "-o", "s.png"},
         .out = Out::kFull,
         .status = 1,
         .messageLines = 1,
         .says = "the figures could not be written out"},
        {.what = "SIGINT", .arguments = kTall, .signal = SIGINT, .status = 128 + SIGINT},
        {.what = "SIGTERM", .arguments = kTall, .signal = SIGTERM, .status = 128 + SIGTERM},
        {.what = "SIGHUP", .arguments = kTall, .signal = SIGHUP, .status = 128 + SIGHUP},
        {.what = "the reader of the figures gone",
         .arguments = kTall,
         .out = Out::kGone,
         .status = 1,
         .messageLines = 1,
         .says = "the figures could not be written out: the reader has closed the pipe"},
        {.what = "the reader of the picture gone",
         .arguments = {"--size", "2000x2000", "sqrt", "-o", "-"},
         .out = Out::kGone,
         .status = 1,
         .messageLines = 1,
         .says = "the picture could not be written to standard output: the reader has closed "
                 "the pipe"},
        {.what = "a number holding a newline",
         .arguments = {"-a", "1\n2", "sqrt", "-o", "new.png"},
         .status = 2,
         .messageLines = 1,
         .says = "malformed number '1\\n2' in constant a"},
        {.what = "a name holding escape codes",
         .arguments = {"sqrt", "-o", "missing/\x1b[2J\r\t.png"},
         .status = 2,
         .messageLines = 1,
         .says = "cannot write 'missing/\\x1b[2J\\r\\t.png': no such folder"},
        {.what = "a map name holding a C1 control",
         .arguments = {"\xc2\x9b"
                       "2J",
                       "-o", "new.png"},
         .status = 2,
         .messageLines = 1,
         .says = "unknown map '\\u009b2J'"},
        {.what = "a name of 255 bytes",
         .arguments = {"sqrt", "-o", kLongName},
         .written = {kLongName}},
        {.what = "every step of a name of 255 bytes",
         .arguments = {"sqrt", "log", "--step", "all", "-o", kLongName},
         .status = 2,
         .messageLines = 1,
         .says = "-1.png': the name is too long"},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir scratch;
        const std::string folder = scratch.Path("run");
        std::filesystem::create_directory(folder);

        std::unique_ptr<SmallDisk> disk;
        rlim_t fileLimit = 0;
        if (c.fillsAtStep3) {
            // The same run on a disk of room enough gives the pictures' sizes.
            ScratchDir measure;
            ASSERT_EQ(
                RunCase(Case{.what = c.what, .arguments = c.arguments}, measure.Path(""), 0).status,
                0);
            // The fixture's three files of some bytes take a page each.
            const long room = 3 * 4096 +
                              Pages(std::filesystem::file_size(measure.Path("s-1.png"))) +
                              Pages(std::filesystem::file_size(measure.Path("s-2.png"))) +
                              Pages(std::filesystem::file_size(measure.Path("s-3.png"))) / 2;
            disk = std::make_unique<SmallDisk>(folder, room);
            // Without a file system of its own, the third picture is the first too large for
            // a limit on a file's size.
            if (!disk->Mounted())
                fileLimit = std::filesystem::file_size(measure.Path("s-3.png")) / 2;
        }
        PutFixture(folder);
        const Listing before = ListFolder(folder);
        FileWatch watch(folder);

        ProgramResult result = RunCase(c, folder, fileLimit);
        EXPECT_EQ(result.status, c.status) << result.err;
        std::vector<std::string> lines = result.ErrorLines();
        ASSERT_EQ(lines.size(), c.messageLines) << result.err;
        // A limit on a file's size may stop an earlier step than the full disk does.
        const char* says = fileLimit != 0 ? "cannot write 's-" : c.says;
        for (const std::string& line : lines) {
            EXPECT_EQ(line.rfind("vordane-render: ", 0), 0u) << line;
            EXPECT_NE(line.find(says), std::string::npos) << line;
        }

        // The program opens its own temporary files and nothing else: no argument, no file of
        // the user's, not even the output (it is renamed into place).
        for (const std::string& name : watch.Opened())
            EXPECT_TRUE(IsPartName(name)) << "opened " << name;

        const Listing after = ListFolder(folder);
        std::set<std::string> expected;
        for (const auto& [name, entry] : before)
            expected.insert(name);
        expected.insert(c.written.begin(), c.written.end());
        std::set<std::string> names;
        for (const auto& [name, entry] : after)
            names.insert(name);
        EXPECT_EQ(names, expected);
        for (const auto& [name, entry] : before) {
            if (c.written.count(name) == 0 && after.count(name) == 1) {
                EXPECT_TRUE(after.at(name) == entry) << name << " changed";
            }
        }
        for (const std::string& name : c.written) {
            if (after.count(name) == 1) {
                EXPECT_TRUE(S_ISREG(after.at(name).mode)) << name;
                EXPECT_EQ(after.at(name).contents.substr(0, 4), "\x89PNG") << name;
            }
        }
        std::set<std::string> beside;
        for (const auto& item : std::filesystem::directory_iterator(scratch.Path("")))
            beside.insert(item.path().filename().string());
        EXPECT_EQ(beside, (std::set<std::string>{"errors.txt", "run"}));
    }
}

// Whatever is at the output's name, the run writes a regular file or the standard output it
// names, or refuses in one line before it writes anything; nothing but that file is made,
// removed or replaced, and a link stays the link it was.
TEST(RenderFilesTest, EachKindOfTargetIsWrittenOrRefusedBeforeAnythingIsMade)
{
    const std::string device = "it is a device, a pipe or a socket, not a file";
    const struct {
        const char* what;
        std::vector<std::string> arguments;
        int status;
        // The message's end, after "vordane-render: cannot write '...': "; none when empty.
        std::string says;
        // The names that hold a new picture afterwards.
        std::set<std::string> written = {};
        // How standard output begins: the picture when it goes there.
        std::string out = "";
        bool unprivileged = false;
    } cases[] = {
        {"a new name", {"sqrt", "-o", "new.png"}, 0, "", {"new.png"}},
        {"a regular file", {"sqrt", "-o", "keep.png"}, 0, "", {"keep.png"}},
        {"a pipe", {"sqrt", "-o", "fifo.png"}, 2, "'fifo.png': " + device},
        {"a socket", {"sqrt", "-o", "socket.png"}, 2, "'socket.png': " + device},
        {"a link to a file", {"sqrt", "-o", "link.png"}, 0, "", {"victim.txt"}},
        {"a link that leads to no file",
         {"sqrt", "-o", "dangling.png"},
         2,
         "'dangling.png': the link leads to no file"},
        {"a link to a pipe", {"sqrt", "-o", "fifo-link.png"}, 2, "'fifo-link.png': " + device},
        {"a device", {"sqrt", "--format", "png", "-o", "/dev/null"}, 2, "'/dev/null': " + device},
        {"a device, as a user who cannot write beside it",
         {"sqrt", "--format", "png", "-o", "/dev/null"},
         2,
         "'/dev/null': " + device,
         {},
         "",
         true},
        {"a folder", {"sqrt", "-o", "folder.png"}, 2, "'folder.png': it is a folder"},
        {"a pipe at one step of several, found before any is written",
         {"log", "sqrt", "--step", "all", "-o", "p.png"},
         2,
         "'p-2.png': " + device},
        {"/dev/stdout", {"sqrt", "-o", "/dev/stdout"}, 0, "", {}, "\x89PNG"},
        {"/dev/fd/1", {"sqrt", "-o", "/dev/fd/1"}, 0, "", {}, "\x89PNG"},
        {"/proc/self/fd/1", {"sqrt", "-o", "/proc/self/fd/1"}, 0, "", {}, "\x89PNG"},
        {"every step as a document to /dev/stdout",
         {"log", "sqrt", "--step", "all", "--format", "pdf", "-o", "/dev/stdout"},
         0,
         "",
         {},
         "%PDF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.unprivileged && !CanRunUnprivileged())
            continue;
        ScratchDir scratch;
        const std::string folder = scratch.Path("run");
        std::filesystem::create_directory(folder);
        PutFixture(folder);
        ASSERT_EQ(mkfifo((folder + "/fifo.png").c_str(), 0600), 0);
        ASSERT_EQ(mkfifo((folder + "/p-2.png").c_str(), 0600), 0);
        symlink("fifo.png", (folder + "/fifo-link.png").c_str());
        symlink("nowhere.png", (folder + "/dangling.png").c_str());
        std::filesystem::create_directory(folder + "/folder.png");
        const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        // Bound from within the folder: its whole path may not fit.
        std::strcpy(address.sun_path, "socket.png");
        const int bound = InChild(
            [&] {
                return chdir(folder.c_str()) == 0 &&
                       bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            },
            false);
        close(socket);
        ASSERT_EQ(bound, 0);
        const Listing before = ListFolder(folder);

        ProgramResult result = RunRender(c.arguments, folder, c.unprivileged);
        EXPECT_EQ(result.status, c.status) << result.err;
        if (c.says.empty()) {
            EXPECT_EQ(result.err, "");
        } else {
            EXPECT_EQ(result.err, "vordane-render: cannot write " + c.says + "\n");
        }
        EXPECT_EQ(result.out.substr(0, 4), c.out);

        const Listing after = ListFolder(folder);
        std::set<std::string> names;
        for (const auto& [name, entry] : after)
            names.insert(name);
        std::set<std::string> expected;
        for (const auto& [name, entry] : before)
            expected.insert(name);
        expected.insert(c.written.begin(), c.written.end());
        EXPECT_EQ(names, expected);
        for (const auto& [name, entry] : before) {
            if (c.written.count(name) == 0 && after.count(name) == 1) {
                EXPECT_TRUE(after.at(name) == entry) << name << " changed";
            }
        }
        for (const std::string& name : c.written) {
            ASSERT_EQ(after.count(name), 1u) << name;
            EXPECT_TRUE(S_ISREG(after.at(name).mode)) << name;
            EXPECT_EQ(after.at(name).contents.substr(0, 4), "\x89PNG") << name;
        }
        struct stat null;
        ASSERT_EQ(lstat("/dev/null", &null), 0);
        EXPECT_TRUE(S_ISCHR(null.st_mode));
    }
}

// A signal that comes the moment a run's last picture is in place, or out on standard output,
// does not turn the finished run into a failed one: the status is the run's own.
TEST(RenderFilesTest, ASignalOnceThePicturesAreOutLeavesTheRunItsStatus)
{
    const std::vector<std::string> toFiles = {"log", "sqrt", "--step", "all", "-o", "s.png"};
    const std::vector<std::string> toOut = {"sqrt", "-o", "-"};
    for (const std::vector<std::string>& arguments : {toFiles, toOut}) {
        for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
            SCOPED_TRACE(arguments.back() + " " + strsignal(signal));
            ScratchDir scratch;
            const std::string out = scratch.Path("out.png");
            const int status = InChild(
                [&] {
                    const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                    if (fd < 0 || dup2(fd, STDOUT_FILENO) < 0 || chdir(scratch.Path("").c_str()))
                        return false;
                    setenv("TMPDIR", scratch.Path("").c_str(), 1);
                    PartFile::RemoveOnSignals();
                    RenderOptions options;
                    std::string error;
                    if (RenderOptions::Parse(arguments, &options, &error) != RenderOptions::kRun)
                        return false;
                    RenderSession session(options);
                    if (session.Run() != RenderSession::kDone)
                        return false;
                    const RenderSession::Outcome outcome = session.Commit();
                    raise(signal);
                    return outcome == RenderSession::kDone;
                },
                false);
            EXPECT_EQ(status, 0);
            std::set<std::string> names;
            for (const auto& item : std::filesystem::directory_iterator(scratch.Path("")))
                names.insert(item.path().filename().string());
            if (arguments == toOut) {
                EXPECT_EQ(names, std::set<std::string>{"out.png"});
                EXPECT_EQ(ReadWholeFile(out).substr(0, 4), "\x89PNG");
            } else {
                EXPECT_EQ(names, (std::set<std::string>{"out.png", "s-1.png", "s-2.png"}));
                EXPECT_EQ(ReadWholeFile(scratch.Path("s-2.png")).substr(0, 4), "\x89PNG");
            }
        }
    }
}

// The same as the kernel's tracer sees it, in every folder: the program opens nothing relative
// to where it runs but its temporary files, and nothing anywhere for writing but those.
TEST(RenderFilesTest, TheTracerSeesNoFileOpenedButTheOutputsOwn)
{
    ScratchDir scratch;
    const std::string folder = scratch.Path("run");
    std::filesystem::create_directory(folder);
    PutFixture(folder);
    const std::string trace = scratch.Path("trace.txt");
    const std::string command =
        "cd '" + folder + "' && strace -f -qq -e trace=open,openat,creat -o '" + trace + "' '" +
        RenderProgramPath() + "' log sqrt -o out.png >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    const std::string opens = ReadWholeFile(trace);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || opens.find("open") == std::string::npos)
        GTEST_SKIP() << "strace is not installed or may not trace here";

    std::istringstream lines(opens);
    int parts = 0;
    for (std::string line; std::getline(lines, line);) {
        std::smatch open;
        if (!std::regex_search(line, open,
                               std::regex("open(at)?\\((AT_FDCWD, )?\"([^\"]*)\", ([A-Z_|]+)")))
            continue;
        const std::string path = open[3];
        const std::string flags = open[4];
        const bool writes = std::regex_search(flags, std::regex("O_WRONLY|O_RDWR|O_CREAT|O_TRUNC"));
        const bool relative = path.empty() || path[0] != '/';
        // ThreadSanitizer's runtime keeps a scratch file of its own in /tmp.
        if (path.find("/tsan.rodata.") != std::string::npos)
            continue;
        if (relative || writes) {
            EXPECT_TRUE(relative && IsPartName(path)) << line;
            parts++;
        }
    }
    // The folder was tested for writing with one, and the picture written in another.
    EXPECT_EQ(parts, 2) << opens;
}
