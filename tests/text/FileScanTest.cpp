/*
 * Checks FileScan on real files: which ones it accepts, how much it reads, what the header scan
 * finds and when the file is closed. Construction opens the file and reads its first piece,
 * leaving a state that says whether there is text to scan. Scan then looks for the header, reading
 * further only as needed, and lets go of the file. The later tests use files that are special,
 * huge, binary or changed between the two steps.
 */
#include "text/FileScan.h"
#include "../support/ChildProcess.h"
#include "../support/ScratchDir.h"
#include "BufferText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Must equal the limit in CharBuffer.cpp below which a file is read whole, because the sizes and
// read positions expected here are built on it.
constexpr off_t kFirstPiece = 32768;

// Padding in lines of 64 bytes.
std::string Padding(size_t length)
{
    return HeaderPadding(length, 64);
}

class FileScanTest : public testing::Test {
protected:
    entry_ref Put(const std::string& name, const std::string& text)
    {
        return entry_ref(fDir.Put(name, text));
    }

    // A file of size bytes whose first bytes are text and whose rest is a hole of zero bytes
    // that takes no room on the disk.
    entry_ref PutSparse(const std::string& name, const std::string& text, off_t size)
    {
        std::string path = fDir.Put(name, text);
        // Lengthening a file this way fills the added part with zero bytes.
        EXPECT_EQ(truncate(path.c_str(), size), 0);
        return entry_ref(path);
    }

    ScratchDir fDir;
};

TEST_F(FileScanTest, SmallFilesAreReadWholeWithAClosingZeroAndLargeOnesInPart)
{
    // A file below the limit gets one byte more for the closing zero, which the length includes.
    // Sizes 32767 and 32768 therefore both give a length of 32768, and only the zero flag tells
    // them apart.
    struct Case {
        size_t size;
        FileScan::State state;
        long length;
        bool terminated;
    } cases[] = {
        {0, FileScan::kEmpty, 0, false},          {1, FileScan::kReady, 2, true},
        {10, FileScan::kReady, 11, true},         {32767, FileScan::kReady, 32768, true},
        {32768, FileScan::kReady, 32768, false},  {32769, FileScan::kReady, 32768, false},
        {100000, FileScan::kReady, 32768, false},
    };
    for (const Case& c : cases) {
        FileScan scan(Put("sized", std::string(c.size, 'x')));
        EXPECT_EQ(scan.CurrentState(), c.state) << c.size;
        EXPECT_EQ(scan.TextLength(), c.length) << c.size;
        EXPECT_EQ(scan.ZeroTerminated(), c.terminated) << c.size;
        EXPECT_EQ(scan.File().InitCheck(), c.state == FileScan::kReady ? B_OK : B_NO_INIT)
            << c.size << ": the file stays open only while there is a text to scan";
    }
}

TEST_F(FileScanTest, TheScanFindsTheHeaderAndThenLetsGoOfTheFile)
{
    // The position shows whether a second read took place. The name at the end of the first piece
    // starts at 32761 and ends exactly at 32768, while 40000 bytes of padding put it beyond that
    // piece, so the scan has to read on to the end at 40009. A body line near the start ends the
    // scan within the first piece.
    struct Case {
        const char* name;
        std::string text;
        long status;
        off_t readTo;
    } cases[] = {
        {"ten bytes", "&NBody 1\nx", 0, 10},
        {"ten bytes without the name", "&Other 1\nx", 1, 10},
        {"a name after a zero byte", std::string("$a\n\0&NBody\n", 11), 1, 11},
        {"exactly the first piece, the name ending it", Padding(32768 - 7) + "&NBody\n", 0,
         kFirstPiece},
        {"the name past the first piece", Padding(40000) + "&NBody\nx\n", 0, 40009},
        {"a body early in a large file", "&NBody\nx\n" + std::string(60000, 'y'), 0, kFirstPiece},
    };
    for (const Case& c : cases) {
        FileScan scan(Put("scanned", c.text));
        ASSERT_EQ(scan.CurrentState(), FileScan::kReady) << c.name;
        scan.Scan();
        EXPECT_EQ(scan.CurrentState(), FileScan::kScanned) << c.name;
        EXPECT_EQ(scan.ScanStatus(), c.status) << c.name;
        EXPECT_EQ(scan.ReadTo(), c.readTo) << c.name << ": how far the scan read the file";
        EXPECT_EQ(scan.File().InitCheck(), B_NO_INIT) << c.name;
    }
}

TEST_F(FileScanTest, WhatCannotBeOpenedReadWriteAndReadIsPassedOver)
{
    // Nothing writes to this fifo, so waiting for data from it would hang the test instead of
    // failing it.
    std::string fifo = fDir.Path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    std::string directory = fDir.Path("folder");
    ASSERT_EQ(mkdir(directory.c_str(), 0755), 0);
    std::string gone = fDir.Put("gone", "&NBody\n");
    ASSERT_EQ(unlink(gone.c_str()), 0);

    for (const std::string& path : {fifo, directory, gone, std::string("/dev/zero"),
                                    std::string("/dev/null"), std::string()}) {
        // The braces matter: with parentheses the line would declare a function named scan that
        // takes an entry_ref.
        FileScan scan{entry_ref(path)};
        EXPECT_EQ(scan.CurrentState(), FileScan::kUnreadable) << path;
        // Scanning something that was never opened must do nothing and keep the state.
        scan.Scan();
        EXPECT_EQ(scan.CurrentState(), FileScan::kUnreadable) << path;
    }
}

TEST_F(FileScanTest, AFileThatMayOnlyBeReadIsPassedOver)
{
    entry_ref readOnly = Put("read-only", "&NBody\n");
    ASSERT_EQ(chmod(readOnly.Path().c_str(), 0444), 0);
    // The control: the child must be able to open this one, or the refusal of the other would
    // prove nothing about its permissions. It is open to everyone because the child may run as
    // another user.
    entry_ref writable = Put("writable", "&NBody\n");
    ASSERT_EQ(chmod(writable.Path().c_str(), 0666), 0);
    // Root may write to a file whatever its permission bits say, so the check has to run in a
    // child without those rights.
    int code = InChild(
        [&] {
            FileScan refused(readOnly);
            FileScan taken(writable);
            return refused.CurrentState() == FileScan::kUnreadable &&
                   taken.CurrentState() == FileScan::kReady;
        },
        true);
    if (code == kCannotDropPrivileges)
        GTEST_SKIP() << "running as root and unable to become another user";
    EXPECT_EQ(code, 0);
    EXPECT_EQ(fDir.Get("read-only"), "&NBody\n") << "opening changes nothing in the file";
}

TEST_F(FileScanTest, HugeAndStrangeFilesCostNoMoreThanTheirFirstPiece)
{
    // A fixed seed gives the same bytes on every run, so the expected status holds.
    std::mt19937 random(7);
    std::string binary(50000, '\0');
    for (char& c : binary)
        c = char(random() % 256);
    // The name stands in the first line and is found. The zero byte in the text after it then ends
    // the scan, which must not undo the finding.
    std::string headerBinary = "&NBody\n";
    for (int i = 0; i < 2000; ++i)
        headerBinary += '&' + std::string(1, char(1 + random() % 255)) + '\0' + "\n";

    // A long '&' line has to be held whole to be returned. Once it fills the storage from the
    // start there is no room to read more, so the scan gives up with status 1. A long '$' line is
    // only skipped: each refill keeps just the character under the cursor, so the scan passes
    // 100000 characters and still finds the name.
    struct Case {
        const char* name;
        entry_ref ref;
        long status;
        off_t readToAtMost;
    } cases[] = {
        {"eight gibibytes, a header then a hole",
         PutSparse("huge", "&NBody\n$x\n&y\n", off_t(8) << 30), 0, kFirstPiece},
        {"eight gibibytes of hole", PutSparse("hole", "", off_t(8) << 30), 1, kFirstPiece},
        {"a header line longer than the buffer",
         Put("long-line", '&' + std::string(100000, 'x') + "\n&NBody\n"), 1, 2 * kFirstPiece},
        {"a dollar line longer than the buffer",
         Put("long-dollar", '$' + std::string(100000, 'x') + "\n&NBody\n"), 0, 100010},
        {"random bytes", Put("binary", binary), 1, kFirstPiece},
        {"header lines holding zero bytes", Put("zeros", headerBinary), 0, kFirstPiece},
    };
    for (const Case& c : cases) {
        FileScan scan(c.ref);
        ASSERT_EQ(scan.CurrentState(), FileScan::kReady) << c.name;
        EXPECT_LE(scan.TextLength(), kFirstPiece) << c.name;
        scan.Scan();
        EXPECT_EQ(scan.ScanStatus(), c.status) << c.name;
        EXPECT_LE(scan.ReadTo(), c.readToAtMost) << c.name;
    }
}

TEST_F(FileScanTest, AFileChangedBetweenReadingAndScanningDoesNotUpsetTheScan)
{
    // The name lies beyond the first piece, so the scan has to go back to the file after it was
    // changed.
    entry_ref ref = Put("changing", Padding(40000) + "&NBody\n");

    FileScan removed(ref);
    ASSERT_EQ(removed.CurrentState(), FileScan::kReady);
    ASSERT_EQ(unlink(ref.Path().c_str()), 0);
    removed.Scan();
    EXPECT_EQ(removed.ScanStatus(), 0) << "the open file outlives its name";

    ref = Put("changing", Padding(40000) + "&NBody\n");
    FileScan cut(ref);
    ASSERT_EQ(cut.CurrentState(), FileScan::kReady);
    // The next read starts at 32768, far beyond the new end at 100, and returns no bytes. The name
    // is never seen, and the position read to stays where it was.
    ASSERT_EQ(truncate(ref.Path().c_str(), 100), 0);
    cut.Scan();
    EXPECT_EQ(cut.CurrentState(), FileScan::kScanned);
    EXPECT_EQ(cut.ScanStatus(), 1) << "reading on finds the file cut short and the text ends";
    EXPECT_EQ(cut.ReadTo(), kFirstPiece);
}

TEST_F(FileScanTest, NoDescriptorIsKeptOnceAFileIsDoneWith)
{
    entry_ref ref = Put("large", Padding(40000));
    // Counted relative to this, because the test process already has descriptors of its own.
    int before = OpenDescriptors();
    {
        FileScan unscanned(ref);
        ASSERT_EQ(unscanned.CurrentState(), FileScan::kReady);
        EXPECT_EQ(OpenDescriptors(), before + 1);
    }
    EXPECT_EQ(OpenDescriptors(), before) << "a scan given up before it ran";
    {
        // The object is still alive when the descriptors are counted, so it must be Scan that
        // closed the file and not the destructor, unlike in the block above.
        FileScan scanned(ref);
        scanned.Scan();
        EXPECT_EQ(OpenDescriptors(), before) << "a scan that ran";
    }
    FileScan empty(Put("empty", ""));
    EXPECT_EQ(OpenDescriptors(), before) << "an empty file";
}

} // namespace
