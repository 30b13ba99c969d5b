/*
 * Exercises BFile on real files in a scratch directory: opening, access checks, positioned and
 * sequential transfers, resizing, copying and closing. Most tests seed a file through fDir, drive
 * one or more BFile objects by path, and check returned statuses, with fDir.Get showing what ended
 * up on disk. Descriptor counts taken before and after show whether a file is really closed. Opens
 * that could block, or that need a user bound by permission bits, run through InChild, where a
 * lambda that returns true is expected to give exit code 0.
 */
#include "kit/storage/File.h"

#include "../support/ChildProcess.h"
#include "../support/ScratchDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <unistd.h>

namespace {

// Makes a single Read call and trims the buffer to the count returned. End of file and an error
// status both come back as an empty string, so a test that must tell them apart has to call Read
// itself.
std::string ReadAll(BFile& file, size_t size)
{
    std::string text(size, '\0');
    ssize_t got = file.Read(text.data(), size);
    text.resize(got > 0 ? size_t(got) : 0);
    return text;
}

class FileTest : public testing::Test {
protected:
    ScratchDir fDir;
};

TEST_F(FileTest, OpenModesAndTheirFailures)
{
    std::string existing = fDir.Put("existing", "data");
    std::string missing = fDir.Path("missing");
    struct Case {
        const char* name;
        // Points at the strings declared above, which therefore have to outlive the table.
        const std::string* path;
        uint32 mode;
        status_t expected;
    } cases[] = {
        {"read existing", &existing, B_READ_ONLY, B_OK},
        {"read missing", &missing, B_READ_ONLY, B_ENTRY_NOT_FOUND},
        {"write missing", &missing, B_WRITE_ONLY, B_ENTRY_NOT_FOUND},
        {"create existing", &existing, B_READ_WRITE | B_CREATE_FILE, B_OK},
        {"fail if exists", &existing, B_WRITE_ONLY | B_CREATE_FILE | B_FAIL_IF_EXISTS,
         B_FILE_EXISTS},
        {"fail if exists alone", &existing, B_READ_WRITE | B_FAIL_IF_EXISTS, B_FILE_EXISTS},
        {"no such access mode", &existing, 3, B_BAD_VALUE},
        {"unknown flag", &existing, B_READ_ONLY | 0x8000, B_BAD_VALUE},
    };
    // No case here may create the missing file, since the exclusive create after the loop needs
    // its name to be free.
    for (const Case& c : cases) {
        BFile file(c.path->c_str(), c.mode);
        EXPECT_EQ(file.InitCheck(), c.expected) << c.name;
    }
    // B_CREATE_FILE on an existing file, without B_ERASE_FILE, keeps its contents.
    EXPECT_EQ(fDir.Get("existing"), "data");

    BFile created(missing.c_str(), B_WRITE_ONLY | B_CREATE_FILE | B_FAIL_IF_EXISTS);
    EXPECT_EQ(created.InitCheck(), B_OK);
    EXPECT_TRUE(std::filesystem::exists(missing));

    BFile file;
    EXPECT_EQ(file.InitCheck(), B_NO_INIT);
    // The cast picks an overload: a bare nullptr would fit both the path and the entry_ref version
    // and not compile.
    EXPECT_EQ(file.SetTo(static_cast<const char*>(nullptr), B_READ_ONLY), B_BAD_VALUE);
    EXPECT_EQ(file.SetTo("", B_READ_ONLY), B_BAD_VALUE);
    EXPECT_EQ(file.SetTo(static_cast<const entry_ref*>(nullptr), B_READ_ONLY), B_BAD_VALUE);
    entry_ref empty;
    EXPECT_EQ(file.SetTo(&empty, B_READ_ONLY), B_BAD_VALUE);
    entry_ref ref(existing);
    // The same object has just failed four times, so a failed SetTo must leave it fit for another
    // try.
    EXPECT_EQ(file.SetTo(&ref, B_READ_ONLY), B_OK);
    EXPECT_EQ(ReadAll(file, 10), "data");
}

TEST_F(FileTest, AccessFollowsTheMode)
{
    std::string path = fDir.Put("file", "abc");
    struct Case {
        uint32 mode;
        bool readable;
        bool writable;
    } cases[] = {
        {B_READ_ONLY, true, false},
        {B_WRITE_ONLY, false, true},
        {B_READ_WRITE, true, true},
    };
    for (const Case& c : cases) {
        BFile file(path.c_str(), c.mode);
        ASSERT_EQ(file.InitCheck(), B_OK);
        EXPECT_EQ(file.IsReadable(), c.readable) << c.mode;
        EXPECT_EQ(file.IsWritable(), c.writable) << c.mode;
        char byte;
        // A permitted call returns the byte count, 1, and a refused one returns the status in its
        // place.
        EXPECT_EQ(file.Read(&byte, 1), c.readable ? 1 : B_PERMISSION_DENIED) << c.mode;
        EXPECT_EQ(file.ReadAt(0, &byte, 1), c.readable ? 1 : B_PERMISSION_DENIED) << c.mode;
        EXPECT_EQ(file.WriteAt(0, "x", 1), c.writable ? 1 : B_PERMISSION_DENIED) << c.mode;
        // Three is the length the file already has, so the bytes stay in place for the next mode
        // to read.
        EXPECT_EQ(file.SetSize(3), c.writable ? B_OK : B_PERMISSION_DENIED) << c.mode;
    }
    BFile closed;
    EXPECT_FALSE(closed.IsReadable());
    EXPECT_FALSE(closed.IsWritable());
}

TEST_F(FileTest, ReadWriteSeekAndPosition)
{
    BFile file(fDir.Path("file").c_str(), B_READ_WRITE | B_CREATE_FILE);
    ASSERT_EQ(file.InitCheck(), B_OK);
    EXPECT_EQ(file.Write("hello world", 11), 11);
    EXPECT_EQ(file.Position(), 11);
    EXPECT_EQ(file.Seek(0, SEEK_SET), 0);
    EXPECT_EQ(ReadAll(file, 5), "hello");
    EXPECT_EQ(file.Position(), 5);

    // Six zeroed bytes: ReadAt fills five, and the last remains the terminator that EXPECT_STREQ
    // needs.
    char word[6] = {};
    EXPECT_EQ(file.ReadAt(6, word, 5), 5);
    EXPECT_STREQ(word, "world");
    EXPECT_EQ(file.WriteAt(0, "J", 1), 1);
    EXPECT_EQ(file.Position(), 5) << "the positioned calls leave the position alone";

    EXPECT_EQ(file.Seek(1, SEEK_CUR), 6);
    // Both seeks arrive at 6 by different routes: 5 + 1 from the current position, then 11 - 5
    // from the end.
    EXPECT_EQ(file.Seek(-5, SEEK_END), 6);
    EXPECT_EQ(ReadAll(file, 100), "world") << "a read at the end comes up short";
    EXPECT_EQ(ReadAll(file, 100), "");
    EXPECT_EQ(file.Seek(-1, SEEK_SET), B_BAD_VALUE);
    // 7 is none of the SEEK_ constants, so the origin is refused even though the offset is
    // harmless.
    EXPECT_EQ(file.Seek(0, 7), B_BAD_VALUE);
    EXPECT_EQ(file.Read(nullptr, 4), B_BAD_VALUE);
    EXPECT_EQ(file.ReadAt(-1, word, 1), B_BAD_VALUE);
    EXPECT_EQ(fDir.Get("file"), "Jello world");
}

TEST_F(FileTest, SizeEraseAndOpenAtEnd)
{
    std::string path = fDir.Put("file", "0123456789");
    {
        BFile file(path.c_str(), B_READ_WRITE);
        // Starts at a value no file size can have, so a GetSize that reported success without
        // storing anything would be noticed.
        off_t size = -1;
        EXPECT_EQ(file.GetSize(&size), B_OK);
        EXPECT_EQ(size, 10);
        EXPECT_EQ(file.SetSize(12), B_OK);
        EXPECT_EQ(file.GetSize(&size), B_OK);
        EXPECT_EQ(size, 12);
        EXPECT_EQ(file.SetSize(4), B_OK);
        EXPECT_EQ(file.SetSize(-1), B_BAD_VALUE);
        EXPECT_EQ(file.GetSize(nullptr), B_BAD_VALUE);
    }
    // The BFile went out of scope before this look at the disk. The length went from 10 to 12 to
    // 4, and the refused SetSize(-1) left it at 4.
    EXPECT_EQ(fDir.Get("file"), "0123");

    {
        // The position starts at the end, but writes at an offset still land there: the file
        // is not in append mode.
        BFile file(path.c_str(), B_WRITE_ONLY | B_OPEN_AT_END);
        EXPECT_EQ(file.Position(), 4);
        // Appending at position 4 gives "012345"; the positioned write then replaces only the
        // first byte, giving "X12345".
        EXPECT_EQ(file.Write("45", 2), 2);
        EXPECT_EQ(file.WriteAt(0, "X", 1), 1);
    }
    EXPECT_EQ(fDir.Get("file"), "X12345");

    BFile erased(path.c_str(), B_READ_WRITE | B_ERASE_FILE);
    off_t size = -1;
    EXPECT_EQ(erased.GetSize(&size), B_OK);
    EXPECT_EQ(size, 0);
}

TEST_F(FileTest, UnsetClosesTheFile)
{
    std::string path = fDir.Put("file", "abc");
    // Counted after the file is put in place and before it is opened, so the difference is down to
    // the BFile alone.
    int before = OpenDescriptors();
    BFile file(path.c_str(), B_READ_WRITE);
    ASSERT_EQ(file.InitCheck(), B_OK);
    EXPECT_EQ(OpenDescriptors(), before + 1);
    file.Unset();
    EXPECT_EQ(OpenDescriptors(), before);
    EXPECT_EQ(file.InitCheck(), B_NO_INIT);

    char byte;
    off_t size;
    // With nothing open, each call reports B_NO_INIT, not the permission or argument errors that
    // an open file gives.
    EXPECT_EQ(file.Read(&byte, 1), B_NO_INIT);
    EXPECT_EQ(file.Write("x", 1), B_NO_INIT);
    EXPECT_EQ(file.GetSize(&size), B_NO_INIT);
    EXPECT_EQ(file.SetSize(0), B_NO_INIT);
    EXPECT_EQ(file.Seek(0, SEEK_SET), B_NO_INIT);
    EXPECT_EQ(file.Position(), B_NO_INIT);
    EXPECT_FALSE(file.IsReadable());

    // A second Unset must close nothing: descriptor numbers are reused, so closing a stale one
    // could hit an unrelated file.
    file.Unset();
    EXPECT_EQ(OpenDescriptors(), before);
    EXPECT_EQ(file.SetTo(path.c_str(), B_READ_ONLY), B_OK);
    EXPECT_EQ(ReadAll(file, 3), "abc");
}

TEST_F(FileTest, CopiesShareTheOpenFile)
{
    std::string path = fDir.Put("file", "abcdef");
    BFile original(path.c_str(), B_READ_ONLY);
    EXPECT_EQ(ReadAll(original, 2), "ab");

    BFile copy;
    copy = original;
    ASSERT_EQ(copy.InitCheck(), B_OK);
    EXPECT_FALSE(copy.IsWritable());
    // Both objects share one file position, as descriptors made by dup do. The original read two
    // bytes, so the copy starts at 2 and leaves both at 4.
    EXPECT_EQ(ReadAll(copy, 2), "cd") << "the copy goes on where the original stands";
    EXPECT_EQ(original.Position(), 4);

    original.Unset();
    EXPECT_EQ(ReadAll(copy, 2), "ef") << "closing one leaves the other open";

    BFile constructed(copy);
    // Rewinding through the constructed copy also rewinds the one it was made from, which then
    // reads from the first byte.
    EXPECT_EQ(constructed.Seek(0, SEEK_SET), 0);
    EXPECT_EQ(ReadAll(copy, 6), "abcdef");

    BFile& same = copy;
    // Self-assignment must not close the descriptor before taking it over; the seek below shows
    // that the file is still usable.
    copy = same;
    EXPECT_EQ(copy.InitCheck(), B_OK);
    EXPECT_EQ(copy.Seek(1, SEEK_SET), 1);

    int before = OpenDescriptors();
    // The original was unset above, so this assigns a closed file. The count drops by one although
    // the constructed copy is still open, so each copy has a descriptor of its own.
    copy = original;
    EXPECT_EQ(copy.InitCheck(), B_NO_INIT);
    EXPECT_EQ(OpenDescriptors(), before - 1) << "assignment closes what the target held";

    BFile failed(fDir.Path("missing").c_str(), B_READ_ONLY);
    copy = failed;
    // Assignment carries over the status of a failed open too, not just a general B_NO_INIT.
    EXPECT_EQ(copy.InitCheck(), B_ENTRY_NOT_FOUND);
}

TEST_F(FileTest, RefusesDirectoriesFifosAndDevices)
{
    std::string fifo = fDir.Path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
    uint32 modes[] = {B_READ_ONLY, B_WRITE_ONLY, B_READ_WRITE, B_READ_WRITE | B_CREATE_FILE,
                      B_READ_ONLY | B_ERASE_FILE};
    for (uint32 mode : modes) {
        // The empty name stands for the scratch directory itself. Asking to create or erase must
        // not change the status from B_IS_A_DIRECTORY.
        BFile directory(fDir.Path("").c_str(), mode);
        EXPECT_EQ(directory.InitCheck(), B_IS_A_DIRECTORY) << mode;

        // Opened in this process, a FIFO that blocked would stop the whole test program.
        int code = InChild(
            [&] {
                BFile file(fifo.c_str(), mode);
                return file.InitCheck() == B_BAD_TYPE && !file.IsReadable();
            },
            false);
        EXPECT_EQ(code, 0) << "FIFO, mode " << mode;

        // The mask drops the create and erase flags, so the device is opened with the bare access
        // mode.
        BFile device("/dev/null", mode & B_ACCESS_MODE_MASK);
        EXPECT_EQ(device.InitCheck(), B_BAD_TYPE) << mode;
    }
}

TEST_F(FileTest, ReadWriteOnAFileThatMayNotBeWrittenIsDenied)
{
    std::string path = fDir.Put("read-only", "text");
    // Removes write permission for everyone. Root is not bound by these bits, which is why the
    // opens below run in a child that is asked to drop privileges.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    int code = InChild(
        [&] {
            BFile both(path.c_str(), B_READ_WRITE);
            BFile writing(path.c_str(), B_WRITE_ONLY);
            BFile reading(path.c_str(), B_READ_ONLY);
            // A read-write open must fail outright and not fall back to reading only, while a
            // plain read still succeeds.
            return both.InitCheck() == B_PERMISSION_DENIED &&
                   writing.InitCheck() == B_PERMISSION_DENIED && reading.InitCheck() == B_OK;
        },
        true);
    // Has to come before the comparison with 0, or a machine that cannot switch users would report
    // a failure instead of a skip.
    if (code == kCannotDropPrivileges)
        GTEST_SKIP() << "running as root and unable to become another user";
    EXPECT_EQ(code, 0);
    EXPECT_EQ(fDir.Get("read-only"), "text");
}

} // namespace
