// Files that appear whole or not at all: what a folder holds before, during and after a file
// is written under its temporary name, when a group of files is committed and one of them
// cannot be, and when a signal ends the process.

#include "../support/ChildProcess.h"
#include "../support/ScratchDir.h"

#include "kit/storage/PartFile.h"
#include "kit/support/Errors.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>

namespace {

// Hidden names are listed too, so a temporary left behind shows up, and a link counts under its
// own name. The set makes the folder's unspecified listing order irrelevant.
std::set<std::string> NamesIn(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// The first step that fails ends the sequence and gives the result, so nothing is committed after
// a failed write.
status_t WriteWhole(PartFile& file, const std::string& path, const std::string& contents)
{
    status_t status = file.SetTo(path.c_str());
    if (status == B_OK)
        status = file.Write(contents.data(), contents.size());
    return status == B_OK ? file.Commit() : status;
}

} // namespace

TEST(PartFile, TakesItsNameOnlyWhenCommittedAndWritesNothingButARegularFile)
{
    const std::string longest(255, 'n');
    const struct {
        const char* what;
        std::string name;
        status_t status;
        // The name that holds the new file after a commit; the name given when empty. A link
        // followed leads on to it and stays a link.
        std::string written = "";
        PartFile::LinkRule links = PartFile::kFollowLink;
    } cases[] = {
        {"a new name", "new.txt", B_OK},
        {"over a file", "old.txt", B_OK},
        {"a link to a file, followed", "link.txt", B_OK, "target.txt"},
        {"a link to a file, replaced", "link.txt", B_OK, "", PartFile::kReplaceLink},
        {"a link that leads to no file, replaced", "dangling.txt", B_OK, "",
         PartFile::kReplaceLink},
        {"a link to a pipe, replaced", "fifo-link.txt", B_OK, "", PartFile::kReplaceLink},
        {"a pipe, when links are replaced", "fifo", B_BAD_TYPE, "", PartFile::kReplaceLink},
        {"a link to a link to a file in another folder", "far.txt", B_OK, "other/far-target.txt"},
        {"a link that leads to no file", "dangling.txt", B_FILE_NOT_FOUND},
        {"a link to a pipe", "fifo-link.txt", B_BAD_TYPE},
        {"a link to a folder", "folder-link.txt", B_IS_A_DIRECTORY},
        {"a pipe", "fifo", B_BAD_TYPE},
        {"a socket", "socket", B_BAD_TYPE},
        {"a device", "/dev/null", B_BAD_TYPE},
        {"a name as long as a folder allows", longest, B_OK},
        {"a name longer than that", longest + "n", B_NAME_TOO_LONG},
        {"a long name of two-byte letters",
         [] {
             std::string name;
             for (int i = 0; i < 125; i++)
                 name += "\xc3\xa9";
             return name + ".txt";
         }(),
         B_OK},
        {"a folder's path", "folder/", B_IS_A_DIRECTORY},
        {"over a folder", "folder", B_IS_A_DIRECTORY},
        {"in no folder", "missing/new.txt", B_ENTRY_NOT_FOUND},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        dir.Put("old.txt", "old");
        dir.Put("target.txt", "target");
        std::filesystem::create_directory(dir.Path("folder"));
        std::filesystem::create_directory(dir.Path("other"));
        dir.Put("other/far-target.txt", "far");
        symlink("target.txt", dir.Path("link.txt").c_str());
        symlink("far-target.txt", dir.Path("other/far-link.txt").c_str());
        symlink("other/far-link.txt", dir.Path("far.txt").c_str());
        symlink("nowhere.txt", dir.Path("dangling.txt").c_str());
        symlink("fifo", dir.Path("fifo-link.txt").c_str());
        symlink("folder", dir.Path("folder-link.txt").c_str());
        ASSERT_EQ(mkfifo(dir.Path("fifo").c_str(), 0600), 0);
        const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        const std::string socketPath = dir.Path("socket");
        ASSERT_LT(socketPath.size(), sizeof address.sun_path);
        std::strcpy(address.sun_path, socketPath.c_str());
        ASSERT_EQ(bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        close(socket);
        const std::set<std::string> before = NamesIn(dir.Path(""));
        const std::set<std::string> otherBefore = NamesIn(dir.Path("other"));

        const std::string path = c.name[0] == '/' ? c.name : dir.Path(c.name);
        const std::string written = c.written.empty() ? c.name : c.written;
        const std::string folder =
            std::filesystem::path(dir.Path(written)).parent_path().filename() == "other"
                ? dir.Path("other")
                : dir.Path("");
        status_t status;
        {
            PartFile file;
            status = file.SetTo(path.c_str(), c.links);
            if (status == B_OK) {
                // Until its commit the file is only its hidden temporary, of a name the folder
                // holds, beside the file it is to replace, and the name is untouched.
                EXPECT_EQ(file.Write("new", 3), B_OK);
                const std::filesystem::path temporary(file.TemporaryPath());
                const std::string name = temporary.filename().string();
                EXPECT_EQ(std::filesystem::canonical(temporary.parent_path()),
                          std::filesystem::canonical(folder));
                EXPECT_EQ(name[0], '.');
                EXPECT_LE(name.size(), 255u);
                // A name cut short is cut between letters.
                const size_t cut = name.find(".part-");
                ASSERT_NE(cut, std::string::npos);
                EXPECT_NE(static_cast<unsigned char>(name[cut - 1]), 0xc3);
                std::set<std::string> during = folder == dir.Path("") ? before : otherBefore;
                during.insert(name);
                EXPECT_EQ(NamesIn(folder), during);
                EXPECT_EQ(dir.Get("old.txt"), "old");
                status = file.Commit();
            }
        }
        EXPECT_EQ(status, c.status);
        // Nothing but the name written is made, removed or replaced: a link followed stays
        // the link it was, and a pipe, a socket or a device stays what it is.
        std::set<std::string> after = before;
        if (c.status == B_OK && c.written.empty())
            after.insert(c.name);
        EXPECT_EQ(NamesIn(dir.Path("")), after);
        EXPECT_EQ(NamesIn(dir.Path("other")), otherBefore);
        for (const char* link : {"link.txt", "far.txt", "dangling.txt", "fifo-link.txt"}) {
            if (c.status != B_OK || c.name != link || c.links == PartFile::kFollowLink) {
                EXPECT_TRUE(std::filesystem::is_symlink(dir.Path(link))) << link;
            }
        }
        EXPECT_TRUE(std::filesystem::is_fifo(dir.Path("fifo")));
        EXPECT_TRUE(std::filesystem::is_socket(dir.Path("socket")));
        EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
        if (c.status == B_OK) {
            EXPECT_EQ(dir.Get(written), "new");
            EXPECT_TRUE(std::filesystem::is_regular_file(
                std::filesystem::symlink_status(dir.Path(written))));
        }
        if (written != "target.txt") {
            EXPECT_EQ(dir.Get("target.txt"), "target");
        }
        if (written != "other/far-target.txt") {
            EXPECT_EQ(dir.Get("other/far-target.txt"), "far");
        }
        if (c.name != "old.txt") {
            EXPECT_EQ(dir.Get("old.txt"), "old");
        }
    }
}

// What took a name between SetTo and the commit is never replaced, unless it is a file.
TEST(PartFile, ANameTakenMeanwhileByAnythingButAFileIsLeftAsItIs)
{
    ScratchDir dir;
    dir.Put("old.txt", "old");
    PartFile first;
    PartFile second;
    ASSERT_EQ(first.SetTo(dir.Path("old.txt").c_str()), B_OK);
    ASSERT_EQ(second.SetTo(dir.Path("pipe.txt").c_str()), B_OK);
    first.Write("new", 3);
    second.Write("new", 3);
    ASSERT_EQ(mkfifo(dir.Path("pipe.txt").c_str(), 0600), 0);
    size_t failed = 99;
    EXPECT_EQ(PartFile::CommitAll({&first, &second}, &failed), B_BAD_TYPE);
    EXPECT_EQ(failed, 1u);
    EXPECT_TRUE(std::filesystem::is_fifo(dir.Path("pipe.txt")));
    EXPECT_EQ(dir.Get("old.txt"), "old");
}

TEST(PartFile, AFileLetGoUncommittedLeavesNothing)
{
    ScratchDir dir;
    dir.Put("old.txt", "old");
    {
        PartFile file;
        ASSERT_EQ(file.SetTo(dir.Path("old.txt").c_str()), B_OK);
        ASSERT_EQ(file.Write("new", 3), B_OK);
        // Closing is not committing: the temporary of a closed file must still go when the object
        // does.
        ASSERT_EQ(file.Close(), B_OK);
    }
    EXPECT_EQ(NamesIn(dir.Path("")), std::set<std::string>{"old.txt"});
    EXPECT_EQ(dir.Get("old.txt"), "old");
}

TEST(PartFile, AGroupIsCommittedWhollyOrNotAtAll)
{
    ScratchDir dir;
    dir.Put("a.txt", "old a");
    symlink("a.txt", dir.Path("b.txt").c_str());
    PartFile a, b, c, d;
    ASSERT_EQ(a.SetTo(dir.Path("a.txt").c_str()), B_OK);
    ASSERT_EQ(b.SetTo(dir.Path("b.txt").c_str()), B_OK);
    ASSERT_EQ(c.SetTo(dir.Path("c.txt").c_str()), B_OK);
    ASSERT_EQ(d.SetTo(dir.Path("d.txt").c_str()), B_OK);
    for (PartFile* file : {&a, &b, &c, &d})
        ASSERT_EQ(file->Write("new", 3), B_OK);
    // The last name is taken by a folder after its file was begun: the three before it have
    // taken their names by the time this is found, and must give them back.
    std::filesystem::create_directory(dir.Path("d.txt"));
    // 99 is no index of the four files, so the later check for 3, the zero-based place of d, shows
    // that CommitAll really set it.
    size_t failed = 99;
    EXPECT_EQ(PartFile::CommitAll({&a, &b, &c, &d}, &failed), B_IS_A_DIRECTORY);
    EXPECT_EQ(failed, 3u);
    EXPECT_EQ(dir.Get("a.txt"), "old a");
    // The link itself must be back, still pointing to a.txt; reading through it could not tell a
    // restored link from a copy of the old contents.
    EXPECT_EQ(std::filesystem::read_symlink(dir.Path("b.txt")), "a.txt");
    EXPECT_FALSE(std::filesystem::exists(dir.Path("c.txt")));

    // Once the way is clear the same files all take their names.
    std::filesystem::remove(dir.Path("d.txt"));
    // The failed attempt must have kept all four temporaries with their contents, since nothing is
    // written again here. The final listing also shows that no temporary or saved original
    // remains.
    EXPECT_EQ(PartFile::CommitAll({&a, &b, &c, &d}), B_OK);
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"})
        EXPECT_EQ(dir.Get(name), "new") << name;
    EXPECT_EQ(NamesIn(dir.Path("")), (std::set<std::string>{"a.txt", "b.txt", "c.txt", "d.txt"}));
}

TEST(PartFile, AUniqueFileHasANameNoOneChoseAndIsPrivate)
{
    ScratchDir dir;
    PartFile first, second;
    ASSERT_EQ(first.SetToUnique(dir.Path("").c_str(), "picture-", ".png"), B_OK);
    ASSERT_EQ(second.SetToUnique(dir.Path("").c_str(), "picture-", ".png"), B_OK);
    EXPECT_NE(first.Path(), second.Path());
    const std::string name = std::filesystem::path(first.Path()).filename().string();
    // Six characters stand between the prefix and suffix, 8 + 6 + 4 = 18 in all.
    EXPECT_EQ(name.size(), std::string("picture-XXXXXX.png").size());
    EXPECT_EQ(name.rfind("picture-", 0), 0u);
    struct stat info;
    // The unique name is already on disk before the commit, and its mode is checked before any
    // contents are written: read and write for the owner, nothing for others.
    ASSERT_EQ(lstat(first.Path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(first.Write("picture", 7), B_OK);
    ASSERT_EQ(first.Commit(), B_OK);
    std::string droppedPath;
    {
        PartFile dropped;
        ASSERT_EQ(dropped.SetToUnique(dir.Path("").c_str(), "dropped-", ".png"), B_OK);
        // The path is kept outside the block because the object that knows it is gone when the
        // check is made.
        droppedPath = dropped.Path();
    }
    EXPECT_FALSE(std::filesystem::exists(droppedPath));
    EXPECT_EQ(dir.Get(name), "picture");
}

TEST(PartFile, TheSignalsThatEndAProgramRemoveItsTemporaryFiles)
{
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        SCOPED_TRACE(strsignal(signal));
        ScratchDir dir;
        dir.Put("old.txt", "old");
        // The signal is raised in a child so that the test process outlives it and can look at
        // what remains.
        const int status = InChild(
            [&] {
                PartFile::RemoveOnSignals();
                PartFile one, two, done;
                // This one is committed before the signal, so it must survive, while the two still
                // open must vanish: one that would replace old.txt and one with a unique name.
                WriteWhole(done, dir.Path("done.txt"), "done");
                one.SetTo(dir.Path("old.txt").c_str());
                two.SetToUnique(dir.Path("").c_str(), "unique-", ".txt");
                one.Write("new", 3);
                raise(signal);
                return true;
            },
            false);
        // A process ended by a signal is reported as 128 plus its number, for example 130 for
        // SIGINT, which is 2.
        EXPECT_EQ(status, 128 + signal);
        EXPECT_EQ(NamesIn(dir.Path("")), (std::set<std::string>{"done.txt", "old.txt"}));
        EXPECT_EQ(dir.Get("old.txt"), "old");
    }

    // A signal the process ignored before stays ignored, and its files stay its own to end.
    ScratchDir dir;
    const int status = InChild(
        [&] {
            // The order matters: the signal has to be ignored before RemoveOnSignals runs, for
            // that is the state it must leave alone.
            signal(SIGHUP, SIG_IGN);
            PartFile::RemoveOnSignals();
            PartFile file;
            file.SetTo(dir.Path("kept.txt").c_str());
            file.Write("kept", 4);
            // Raising an ignored signal succeeds and returns, so the child carries on; the commit
            // then works only if the temporary was not removed.
            return raise(SIGHUP) == 0 && file.Commit() == B_OK;
        },
        false);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(NamesIn(dir.Path("")), std::set<std::string>{"kept.txt"});
}

// A program that holds the signals before its commit, as one whose commit is its last act
// does, is not ended by a signal that comes once its files are in place: that signal is
// never taken.
TEST(PartFile, ASignalAfterTheHeldCommitLeavesTheProgramItsStatus)
{
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        SCOPED_TRACE(strsignal(signal));
        ScratchDir dir;
        dir.Put("old.txt", "old");
        const int status = InChild(
            [&] {
                PartFile::RemoveOnSignals();
                PartFile file;
                file.SetTo(dir.Path("old.txt").c_str());
                file.Write("new", 3);
                PartFile::HoldSignals();
                const bool committed = file.Commit() == B_OK;
                raise(signal);
                return committed;
            },
            false);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(NamesIn(dir.Path("")), std::set<std::string>{"old.txt"});
        EXPECT_EQ(dir.Get("old.txt"), "new");
    }
}
