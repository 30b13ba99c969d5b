/*
 * Checks the writing side of CharBuffer, first in memory and then with a file attached. In memory
 * the storage grows to take whatever is written; with a file it keeps its size once it can hold a
 * character and its zero byte, and is flushed when full. The fixture supplies an empty file for
 * each test. A test that attaches a file must detach it before the buffer is destroyed, since the
 * destructor aborts otherwise.
 */
#include "../support/ScratchDir.h"
#include "BufferText.h"
#include "LogRecorder.h"
#include "text/CharBuffer.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Neighbouring letters differ, so a piece that is lost, repeated or out of order changes the text.
std::string Letters(size_t length)
{
    std::string text;
    for (size_t i = 0; i < length; ++i)
        text += char('a' + i % 26);
    return text;
}

// The buffer's text, taken over with GetContents.
std::string Contents(CharBuffer& buffer)
{
    // GetContents hands over the old storage, to be freed with delete[], and gives the buffer new
    // storage. It returns null if that new storage cannot be had.
    std::unique_ptr<char[]> contents(buffer.GetContents());
    return contents ? std::string(contents.get()) : std::string();
}

TEST(CharBufferWrite, StorageGrowsByTheRule)
{
    // Doubling while the size is at most 2047, then 2048 bytes at a time.
    struct Case {
        // Room for the closing zero byte is counted too, so 10 letters in 10 bytes need 11 and the
        // storage doubles to 20. For 3000 letters it doubles from 10 up to 2560, the first size
        // past 2047, which is still short of 3001, and one step of 2048 gives 4608.
        long initial;
        size_t written;
        long grown;
    } cases[] = {
        {10, 5, 10},        {10, 9, 10},        {10, 10, 20},       {10, 3000, 4608},
        {0, 1, 2048},       {2048, 2047, 2048}, {2048, 2048, 4096}, {3000, 3000, 5048},
        {1500, 2000, 3000}, {1, 1, 2},
    };
    for (const Case& c : cases) {
        CharBuffer buffer(c.initial);
        std::string text = Letters(c.written);
        buffer.WriteToBuffer(text.c_str());
        EXPECT_EQ(buffer.Size(), c.grown) << c.initial << " + " << c.written;
        EXPECT_EQ(buffer.Length(), long(c.written));
        EXPECT_EQ(buffer.Status(), 0);
        EXPECT_EQ(Contents(buffer), text);
        EXPECT_EQ(buffer.Size(), 2048) << "GetContents starts over on new storage";
        EXPECT_EQ(buffer.Length(), 0);
    }
}

TEST(CharBufferWrite, TextsTabsAndNewlines)
{
    CharBuffer buffer(2);
    buffer.WriteToBuffer("a");
    buffer.WriteTab();
    // The tab needs three bytes, for 'a', itself and the zero, so 2 doubles to 4. The newline
    // after it then fits exactly.
    EXPECT_EQ(buffer.Size(), 4) << "a single character grows the storage once";
    buffer.WriteNewLine();
    buffer.WriteToBuffer("xyz\0ignored", 3);
    buffer.WriteToBuffer("");
    buffer.WriteToBuffer(nullptr);
    EXPECT_EQ(buffer.Length(), 6);
    EXPECT_EQ(Contents(buffer), "a\t\nxyz");

    std::unique_ptr<CharBuffer> empty(new CharBuffer(NewText("", true)));
    EXPECT_EQ(empty->Size(), 0);
    empty->WriteNewLine();
    EXPECT_EQ(empty->Size(), 2048) << "growing from no storage starts at 2048 bytes";
    EXPECT_EQ(Contents(*empty), "\n");
}

TEST(CharBufferWrite, ResetAndMarkEnd)
{
    CharBuffer buffer;
    buffer.WriteToBuffer("abcdef");
    EXPECT_EQ(buffer.ResetBuffer(), 0);
    EXPECT_EQ(buffer.Length(), 0);
    // Resetting moves only the positions back and leaves the old letters in place. The zero byte
    // written after "xy" is what hides the rest of "abcdef".
    buffer.WriteToBuffer("xy");
    EXPECT_EQ(Contents(buffer), "xy");

    // InitBuffer allocates nothing and takes the given size as that of the existing storage. 2048
    // is right here because GetContents has just made new storage of that size.
    buffer.InitBuffer(2048, nullptr);
    buffer.WriteToBuffer("q");
    buffer.MarkEnd();
    EXPECT_EQ(Contents(buffer), "q");
    buffer.WriteToFile();
    EXPECT_EQ(buffer.Status(), 0) << "without a file there is nothing to write";
}

class CharBufferFileWrite : public testing::Test {
protected:
    void SetUp() override
    {
        fFile.SetTo(fDir.Path("out").c_str(), B_READ_WRITE | B_CREATE_FILE | B_ERASE_FILE);
        ASSERT_EQ(fFile.InitCheck(), B_OK);
    }

    off_t FileSize()
    {
        // A failed GetSize leaves -1, which no real file size can match.
        off_t size = -1;
        fFile.GetSize(&size);
        return size;
    }

    // Members are destroyed in reverse order, so the file is closed before its directory object
    // goes.
    ScratchDir fDir;
    BFile fFile;
};

TEST_F(CharBufferFileWrite, LongTextsGoOutInFullPieces)
{
    std::vector<std::string> logged = Logged([&] {
        CharBuffer buffer(16);
        buffer.itsFile = &fFile;
        buffer.WriteToBuffer("abc");
        EXPECT_EQ(FileSize(), 0);

        // The storage is topped up to its 16 bytes and written whole; the rest starts it over.
        std::string twenty = Letters(20);
        // With 3 characters held, 13 of the 20 fill the storage, 16 bytes go out and 7 stay. The
        // next 100 make 107, which is six more full pieces and 11 left over.
        buffer.WriteToBuffer(twenty.c_str());
        EXPECT_EQ(fDir.Get("out"), "abc" + twenty.substr(0, 13));
        EXPECT_EQ(buffer.Length(), 7);

        std::string hundred = Letters(100);
        buffer.WriteToBuffer(hundred.data(), 100);
        EXPECT_EQ(FileSize(), 16 * 7);
        EXPECT_EQ(buffer.Length(), 107 % 16);

        buffer.WriteToFile();
        EXPECT_EQ(buffer.Length(), 0);
        EXPECT_EQ(buffer.Status(), 0);
        EXPECT_EQ(fDir.Get("out"), "abc" + twenty + hundred);
        buffer.itsFile = nullptr;
    });
    EXPECT_EQ(logged, std::vector<std::string>{});
}

TEST_F(CharBufferFileWrite, SingleCharactersFlushWhatIsHeld)
{
    CharBuffer buffer(4);
    buffer.itsFile = &fFile;
    buffer.WriteToBuffer("abc");
    // Unlike a text, a single character does not top up the storage. Three characters, the newline
    // and the zero need five bytes, so the three held are flushed and the newline starts the
    // storage over.
    buffer.WriteNewLine();
    EXPECT_EQ(fDir.Get("out"), "abc");
    EXPECT_EQ(buffer.Length(), 1);
    buffer.WriteTab();
    buffer.WriteTab();
    buffer.WriteToFile();
    EXPECT_EQ(fDir.Get("out"), "abc\n\t\t");

    EXPECT_EQ(buffer.ResetBuffer(), B_OK);
    EXPECT_EQ(FileSize(), 0) << "resetting empties the file too";
    EXPECT_EQ(fFile.Position(), 0);
    buffer.WriteToBuffer("new");
    buffer.WriteToFile();
    EXPECT_EQ(fDir.Get("out"), "new");
    buffer.itsFile = nullptr;
}

TEST_F(CharBufferFileWrite, StorageTooSmallForACharacterGrowsFirst)
{
    for (long size : {0L, 1L}) {
        // Both passes share one file, so it must be emptied and its position moved back, or the
        // second pass would write behind the first.
        ASSERT_EQ(fFile.SetSize(0), B_OK);
        ASSERT_EQ(fFile.Seek(0, SEEK_SET), 0);
        CharBuffer buffer(size);
        buffer.itsFile = &fFile;
        buffer.WriteToBuffer("hello");
        buffer.WriteNewLine();
        buffer.WriteToFile();
        EXPECT_EQ(fDir.Get("out"), "hello\n") << size;
        buffer.itsFile = nullptr;
    }
}

TEST_F(CharBufferFileWrite, AFileThatCannotGrowIsReported)
{
    BFile readOnly(fDir.Path("out").c_str(), B_READ_ONLY);
    CharBuffer buffer(8);
    buffer.itsFile = &readOnly;
    buffer.WriteToBuffer("abcd");
    // Four letters are copied in behind "abcd" before the flush fails. The end position has not
    // moved, so a zero byte written there cuts them off again.
    std::vector<std::string> logged = Logged([&] { buffer.WriteToBuffer("efghijkl"); });
    EXPECT_EQ(buffer.Status(), 3);
    EXPECT_EQ(logged, std::vector<std::string>{"Unable to allocate enough space for file"});
    EXPECT_EQ(buffer.Length(), 4) << "the buffer keeps what it held";
    buffer.itsFile = nullptr;
    EXPECT_EQ(Contents(buffer), "abcd");

    buffer.itsFile = &readOnly;
    buffer.WriteToBuffer("xyz");
    buffer.WriteToFile();
    // GetContents has cleared the status in between, so this 3 comes from WriteToFile.
    EXPECT_EQ(buffer.Status(), 3);
    EXPECT_EQ(FileSize(), 0);
    buffer.itsFile = nullptr;
}

TEST_F(CharBufferFileWrite, AFailedWriteIsReported)
{
    // The file may grow to its new size, but the write lies beyond the process's file size
    // limit. The limit is set in a child process, to leave this one alone.
    pid_t child = fork();
    if (child == 0) {
        // Left at its default, the signal would kill the child at the write; ignored, it lets the
        // write fail with an error that the buffer can report.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit = {1 << 20, 1 << 20};
        setrlimit(RLIMIT_FSIZE, &limit);
        fFile.Seek(2 << 20, SEEK_SET);
        CharBuffer buffer(8);
        buffer.itsFile = &fFile;
        std::vector<std::string> logged = Logged([&] { buffer.WriteToBuffer("abcdefghijkl"); });
        bool reported =
            buffer.Status() == 3 && logged == std::vector<std::string>{"Unable to write file"};
        buffer.itsFile = nullptr;
        // Leaves without running destructors or the fixture's teardown, which belong to the parent
        // process.
        _exit(reported ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
