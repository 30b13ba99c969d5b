// The log window: the text each log message appends, forwarded by the application, and that
// closing the window only hides it.

#include "../support/VordaneSession.h"

#include "kit/app/Application.h"
#include "kit/app/Message.h"

#include <functional>
#include <string>

namespace {

// Each case pairs a function that builds a log message with the exact text it must add to the log.
// The tests start a session, post messages to the application, wait for idle and compare the whole
// log text, so a stray space or line break fails too. Most expectations spell out the start
// notice, and so rely on each session beginning with a fresh log.
struct LogCase {
    const char* what;
    std::function<BMessage()> message;
    const char* appended;
};

BMessage Make(uint32 code, const std::function<void(BMessage&)>& fill)
{
    BMessage message(code);
    fill(message);
    return message;
}

// Codes 100001 to 100008 are covered. Point coordinates are right-aligned in seven characters with
// two decimals. A double passes through float: 16777217 is 2^24 + 1, which float can't hold, so it
// shows as 16777216.
const LogCase kCases[] = {
    {"a text, unchanged",
     [] { return Make(100001, [](BMessage& m) { m.AddString("T", ", NP="); }); }, ", NP="},
    {"an int32 and a space", [] { return Make(100002, [](BMessage& m) { m.AddInt32("N", 5); }); },
     "5 "},
    {"a negative int32", [] { return Make(100002, [](BMessage& m) { m.AddInt32("N", -3); }); },
     "-3 "},
    {"a text and its number, nothing between or after",
     [] {
         return Make(100003, [](BMessage& m) {
             m.AddString("T", "n=");
             m.AddInt32("N", 5);
         });
     },
     "n=5"},
    {"a point", [] { return Make(100004, [](BMessage& m) { m.AddPoint("P", BPoint(1.5f, -2)); }); },
     "   1.50  -2.00 "},
    {"a float", [] { return Make(100005, [](BMessage& m) { m.AddFloat("R", 0.25f); }); },
     "0.250000 "},
    {"a double shown at single precision",
     [] { return Make(100006, [](BMessage& m) { m.AddDouble("D", 0.1); }); }, "0.100000 "},
    {"a double beyond float digits",
     [] { return Make(100006, [](BMessage& m) { m.AddDouble("D", 16777217.0); }); },
     "16777216.000000 "},
    {"an int64 beyond 32 bits",
     [] { return Make(100007, [](BMessage& m) { m.AddInt64("N", 5000000000LL); }); },
     "5000000000 "},
    {"true", [] { return Make(100008, [](BMessage& m) { m.AddBool("B", true); }); }, " T "},
    {"false", [] { return Make(100008, [](BMessage& m) { m.AddBool("B", false); }); }, " F "},
};

} // namespace

TEST(DebugWindow, RightAfterStartUpTheLogHoldsOnlyTheStartNotice)
{
    VordaneSession::Run([](VordaneSession& s) { EXPECT_EQ(s.LogText(), "Vordane started"); });
}

TEST(DebugWindow, EachLogMessageAppendsItsFormattedValueOnTheSameLine)
{
    VordaneSession::Run([](VordaneSession& s) {
        // The expected text grows with each case, so a wrong case makes the later comparisons fail
        // as well; the first trace reported names the culprit.
        std::string expected = s.LogText();
        for (const LogCase& c : kCases) {
            SCOPED_TRACE(c.what);
            BMessage message = c.message();
            ASSERT_EQ(be_app->PostMessage(&message), B_OK);
            s.Idle();
            expected += c.appended;
            EXPECT_EQ(s.LogText(), expected);
        }
    });
}

TEST(DebugWindow, MessagesOfOtherCodesAppendNothing)
{
    VordaneSession::Run([](VordaneSession& s) {
        // 100000 and 100009 lie just outside the range of log codes. The text field is there so
        // that a code wrongly accepted as text would show up as "stray".
        for (uint32 code : {100000u, 100009u, 42u}) {
            BMessage message(code);
            message.AddString("T", "stray");
            // Dropped by the application, and ignored by the log window if it gets one.
            be_app->PostMessage(&message);
            s.logWindow->PostMessage(&message);
        }
        s.Idle();
        EXPECT_EQ(s.LogText(), "Vordane started");
    });
}

TEST(DebugWindow, ALongTextIsAppendedWhole)
{
    VordaneSession::Run([](VordaneSession& s) {
        // With 1003 characters before the number, a cut anywhere would lose "end" or the 7.
        std::string text(1000, 'x');
        text += "end";
        BMessage message(100003);
        message.AddString("T", text.c_str());
        message.AddInt32("N", 7);
        be_app->PostMessage(&message);
        s.Idle();
        EXPECT_EQ(s.LogText(), "Vordane started" + text + "7");
    });
}

TEST(DebugWindow, ClosingHidesTheWindowAndLaterMessagesStillAppend)
{
    VordaneSession::Run([](VordaneSession& s) {
        s.driver.Close(s.logWindow);
        s.Idle();
        // Finding the same pointer shows that the window outlived the close. This must come before
        // Lock, which would otherwise touch a deleted window.
        ASSERT_EQ(s.driver.FindWindow(VordaneSession::kLogTitle, 0), s.logWindow);
        ASSERT_TRUE(s.logWindow->Lock());
        EXPECT_TRUE(s.logWindow->IsHidden());
        // The log window needs its lock to handle the next message, so it is released before that
        // is posted. The check above doesn't return on failure, so this line is still reached.
        s.logWindow->Unlock();

        BMessage message(100001);
        message.AddString("T", ", later");
        be_app->PostMessage(&message);
        s.Idle();
        EXPECT_EQ(s.LogText(), "Vordane started, later");
    });
}
