#include "../support/VordaneSession.h"

#include "common/MessageCodes.h"
#include "kit/app/Message.h"
#include "kit/support/Clipboard.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// What the clipboard holds as "text/plain", read as the application reads it; "(none)" when
// it holds no text.
std::string ClipboardEntry(const char* type)
{
    std::string entry = "(none)";
    if (!be_clipboard->Lock())
        return "(no lock)";
    const void* data = nullptr;
    ssize_t length = 0;
    if (be_clipboard->Data()->FindData(type, B_MIME_TYPE, &data, &length) == B_OK)
        entry.assign(static_cast<const char*>(data), size_t(length));
    be_clipboard->Unlock();
    return entry;
}

// Sends the domain window message 106, which no menu item sends, and waits until the window
// is done with it. A domain step afterwards shows that the window still answers.
void Paste(VordaneSession& s)
{
    float left = s.DomainModel().domainRect.left;
    s.app->mathWindow->PostMessage(kPasteCommand);
    s.app->mathWindow->PostMessage(kTranslateRealHalfPi);
    s.Idle();
    EXPECT_GT(s.DomainModel().domainRect.left, left) << "the domain window answers after pasting";
    s.app->mathWindow->PostMessage(kTranslateRealMinusHalfPi);
    s.Idle();
}

TEST(PasteCommand, ScansTheClipboardTextAndLeavesItAsItWas)
{
    std::string headerLines;
    while (headerLines.size() < (size_t(2) << 20))
        headerLines += "$ comment\n&NBody 3\n";
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"a header", "$ a comment\n&NBody 3\nx\n"},
        {"a header without its newline", "&NBody"},
        {"plain words", "nothing to see"},
        {"two megabytes of header lines", headerLines},
        {"a line of a megabyte", "&" + std::string(size_t(1) << 20, 'l')},
        {"zero bytes among the lines", std::string("&NBody\n\0&x\n$\0\n", 15)},
        {"one character", "&"},
    };
    VordaneSession::Run([&](VordaneSession& s) {
        for (const Case& c : cases) {
            // Someone copies the text on the desktop; the domain window's reading of the
            // clipboard is the first to take it in, which the clipboard counts.
            s.driver.SetClipboardText(c.text);
            uint32 changes = be_clipboard->SystemCount();
            Paste(s);
            EXPECT_EQ(be_clipboard->SystemCount(), changes + 1)
                << c.name << ": the paste read the clipboard";
            EXPECT_EQ(ClipboardEntry("text/plain"), c.text)
                << c.name << ": the text stays the clipboard's, unchanged";
            EXPECT_EQ(s.driver.ClipboardText(), c.text) << c.name;
        }
    });
}

TEST(PasteCommand, DoesNothingWithoutTextOnTheClipboard)
{
    const std::string image("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    VordaneSession::Run([&](VordaneSession& s) {
        s.driver.SetClipboardText("");
        Paste(s);
        EXPECT_EQ(ClipboardEntry("text/plain"), "(none)");

        ASSERT_TRUE(be_clipboard->Lock());
        be_clipboard->Clear();
        be_clipboard->Data()->AddData("image/png", B_MIME_TYPE, image.data(),
                                      ssize_t(image.size()));
        be_clipboard->Commit();
        be_clipboard->Unlock();

        Paste(s);
        EXPECT_EQ(ClipboardEntry("image/png"), image) << "other data stays on the clipboard";
        EXPECT_EQ(ClipboardEntry("text/plain"), "(none)");
    });
}

} // namespace
