// be_clipboard, bound to the desktop's clipboard text (in memory on the headless display).

#include "WindowTestSupport.h"

#include "kit/support/Clipboard.h"

#include <cstring>
#include <string>
#include <thread>

using namespace window_test;

namespace {

class ClipboardTest : public WindowTest {
protected:
    void Write(const char* type, const std::string& data)
    {
        be_clipboard->Data()->AddData(type, B_MIME_TYPE, data.data(),
                                      static_cast<ssize_t>(data.size()));
    }

    // The entry of that type, read under the lock; "<none>" when there is none.
    std::string Read(const char* type)
    {
        EXPECT_TRUE(be_clipboard->Lock());
        const void* data = nullptr;
        ssize_t length = 0;
        std::string text = "<none>";
        if (be_clipboard->Data()->FindData(type, B_MIME_TYPE, &data, &length) == B_OK)
            text.assign(static_cast<const char*>(data), static_cast<size_t>(length));
        be_clipboard->Unlock();
        return text;
    }
};

} // namespace

TEST_F(ClipboardTest, TextRoundTripsThroughTheDesktop)
{
    ASSERT_NE(be_clipboard, nullptr);
    EXPECT_STREQ(be_clipboard->Name(), "system");
    ASSERT_TRUE(be_clipboard->Lock());
    uint32 before = be_clipboard->LocalCount();
    EXPECT_EQ(be_clipboard->Clear(), B_OK);
    Write("text/plain", "1.5 2.5");
    EXPECT_EQ(be_clipboard->Commit(), B_OK);
    EXPECT_EQ(be_clipboard->LocalCount(), before + 1);
    be_clipboard->Unlock();
    EXPECT_EQ(fDriver.ClipboardText(), "1.5 2.5");
    EXPECT_EQ(Read("text/plain"), "1.5 2.5");

    // Text another program copies is what the next Lock finds.
    fDriver.SetClipboardText("copied elsewhere");
    EXPECT_EQ(Read("text/plain"), "copied elsewhere");

    // A writer that counts the terminating zero hands the desktop the text without it.
    ASSERT_TRUE(be_clipboard->Lock());
    be_clipboard->Clear();
    be_clipboard->Data()->AddData("text/plain", B_MIME_TYPE, "zero", 5);
    be_clipboard->Commit();
    be_clipboard->Unlock();
    EXPECT_EQ(fDriver.ClipboardText(), "zero");
}

TEST_F(ClipboardTest, OnlyTheLockHolderSeesAndChangesTheData)
{
    EXPECT_EQ(be_clipboard->Data(), nullptr);
    EXPECT_EQ(be_clipboard->Clear(), B_ERROR);
    EXPECT_EQ(be_clipboard->Commit(), B_ERROR);
    EXPECT_EQ(be_clipboard->Revert(), B_ERROR);
    EXPECT_FALSE(be_clipboard->IsLocked());

    ASSERT_TRUE(be_clipboard->Lock());
    EXPECT_TRUE(be_clipboard->IsLocked());
    BMessage* seenElsewhere = reinterpret_cast<BMessage*>(1);
    bool lockedElsewhere = true;
    std::thread other([&] {
        seenElsewhere = be_clipboard->Data();
        lockedElsewhere = be_clipboard->IsLocked();
    });
    other.join();
    EXPECT_EQ(seenElsewhere, nullptr);
    EXPECT_FALSE(lockedElsewhere);
    // The lock is recursive.
    ASSERT_TRUE(be_clipboard->Lock());
    be_clipboard->Unlock();
    EXPECT_NE(be_clipboard->Data(), nullptr);
    be_clipboard->Unlock();
    EXPECT_EQ(be_clipboard->Data(), nullptr);
}

TEST_F(ClipboardTest, OtherFormatsLastUntilTheDesktopsTextChanges)
{
    ASSERT_TRUE(be_clipboard->Lock());
    be_clipboard->Clear();
    Write("text/plain", "z^2");
    Write("application/x-vnd.vordane-domain", "rect");
    be_clipboard->Commit();
    // Changes not committed are thrown away by Revert.
    Write("application/x-uncommitted", "no");
    EXPECT_EQ(be_clipboard->Revert(), B_OK);
    be_clipboard->Unlock();
    EXPECT_EQ(Read("application/x-vnd.vordane-domain"), "rect");
    EXPECT_EQ(Read("application/x-uncommitted"), "<none>");

    fDriver.SetClipboardText("new text");
    EXPECT_EQ(Read("text/plain"), "new text");
    EXPECT_EQ(Read("application/x-vnd.vordane-domain"), "<none>");

    // Committing no text at all empties the desktop's clipboard.
    ASSERT_TRUE(be_clipboard->Lock());
    be_clipboard->Clear();
    Write("application/x-vnd.vordane-domain", "circle");
    be_clipboard->Commit();
    be_clipboard->Unlock();
    EXPECT_EQ(fDriver.ClipboardText(), "");
    EXPECT_EQ(Read("application/x-vnd.vordane-domain"), "circle");
    EXPECT_EQ(Read("text/plain"), "<none>");
}
