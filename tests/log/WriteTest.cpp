/*
 * Runs Write calls inside a live application and checks the messages that arrive there.
 * LogRecorder::Capture runs the given lambda on a writer thread and returns the recorded messages
 * after the loop has quit, so each test first writes and then inspects a finished list. With a
 * single writing thread, the index in that list is the position of the call. With several, only
 * the order within each thread is checked. The last two tests need no recorder: one writes with no
 * application object, the other checks the range of log codes.
 */
#include "LogRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace {

int32 CountFields(const BMessage& message)
{
    // Counts field names of whatever type, so an unexpected extra field shows up in the total.
    return message.CountNames(B_ANY_TYPE);
}

std::string Text(const BMessage& message)
{
    const char* text = nullptr;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and would not compile
    // here. A missing field fails the test and yields an empty string.
    EXPECT_EQ(message.FindString("T", &text), B_OK);
    return text != nullptr ? text : "";
}

} // namespace

TEST(Write, EachOverloadPostsItsOneMessage)
{
    const std::vector<BMessage> log = LogRecorder::Capture([] {
        Write("Vordane started");
        Write(5L);
        Write(static_cast<short>(-3));
        Write(", NP=", 2L);
        Write(BPoint(1.5f, -2));
        Write(0.25f);
        Write(0.1);
        Write(5000000000LL);
        Write(true);
        Write(false);
        Write(static_cast<int32>(-7));
    });
    // Fatal on a wrong count, since the checks below index up to log[10].
    ASSERT_EQ(log.size(), 11u);

    EXPECT_EQ(log[0].what, 100001u);
    EXPECT_EQ(Text(log[0]), "Vordane started");
    EXPECT_EQ(CountFields(log[0]), 1);

    // A short goes as the same message as a long.
    for (size_t i : {1u, 2u, 10u}) {
        EXPECT_EQ(log[i].what, 100002u) << i;
        type_code type = 0;
        ASSERT_EQ(log[i].GetInfo("N", &type), B_OK);
        EXPECT_EQ(type, B_INT32_TYPE) << i;
        EXPECT_EQ(CountFields(log[i]), 1);
    }
    int32 number = 0;
    EXPECT_EQ(log[1].FindInt32("N", &number), B_OK);
    EXPECT_EQ(number, 5);
    EXPECT_EQ(log[2].FindInt32("N", &number), B_OK);
    EXPECT_EQ(number, -3);
    EXPECT_EQ(log[10].FindInt32("N", &number), B_OK);
    EXPECT_EQ(number, -7);

    // The text and the number in one message, the text first.
    EXPECT_EQ(log[3].what, 100003u);
    EXPECT_EQ(Text(log[3]), ", NP=");
    EXPECT_EQ(log[3].FindInt32("N", &number), B_OK);
    EXPECT_EQ(number, 2);
    ASSERT_EQ(CountFields(log[3]), 2);
    char* name = nullptr;
    type_code type = 0;
    ASSERT_EQ(log[3].GetInfo(B_ANY_TYPE, 0, &name, &type), B_OK);
    EXPECT_STREQ(name, "T");
    ASSERT_EQ(log[3].GetInfo(B_ANY_TYPE, 1, &name, &type), B_OK);
    EXPECT_STREQ(name, "N");
    EXPECT_EQ(type, B_INT32_TYPE);

    EXPECT_EQ(log[4].what, 100004u);
    BPoint point;
    EXPECT_EQ(log[4].FindPoint("P", &point), B_OK);
    EXPECT_EQ(point, BPoint(1.5f, -2));

    EXPECT_EQ(log[5].what, 100005u);
    float single = 0;
    EXPECT_EQ(log[5].FindFloat("R", &single), B_OK);
    EXPECT_EQ(single, 0.25f);

    // The double arrives whole; only the log window rounds it to a float.
    EXPECT_EQ(log[6].what, 100006u);
    double value = 0;
    EXPECT_EQ(log[6].FindDouble("D", &value), B_OK);
    // Exact equality is deliberate: 0.1 sent through a float would come back as about
    // 0.10000000149.
    EXPECT_EQ(value, 0.1);

    // 100007, not 100003, is the 64-bit number; a value beyond 32 bits arrives whole.
    EXPECT_EQ(log[7].what, 100007u);
    int64 wide = 0;
    EXPECT_EQ(log[7].FindInt64("N", &wide), B_OK);
    EXPECT_EQ(wide, 5000000000LL);
    // The name exists but holds another type, so the lookup reports the type instead of a cut
    // value such as 705032704.
    EXPECT_EQ(log[7].FindInt32("N", &number), B_BAD_TYPE);

    EXPECT_EQ(log[8].what, 100008u);
    EXPECT_EQ(log[9].what, 100008u);
    bool flag = false;
    EXPECT_EQ(log[8].FindBool("B", &flag), B_OK);
    EXPECT_TRUE(flag);
    EXPECT_EQ(log[9].FindBool("B", &flag), B_OK);
    EXPECT_FALSE(flag);
}

TEST(Write, LongsBeyondThirtyTwoBitsAreNotCut)
{
    // Above 2147483647, so 32 bits would turn it into -1294967296. The test needs a 64-bit long.
    const long big = 3000000000L;
    const std::vector<BMessage> log = LogRecorder::Capture([big] {
        Write(big);
        Write(-big);
        Write(" N=", big);
        Write(2147483647L);
        Write(" N=", -2147483648L);
    });
    ASSERT_EQ(log.size(), 5u);
    int64 wide = 0;
    EXPECT_EQ(log[0].what, 100007u);
    EXPECT_EQ(log[0].FindInt64("N", &wide), B_OK);
    EXPECT_EQ(wide, big);
    EXPECT_EQ(log[1].what, 100007u);
    EXPECT_EQ(log[1].FindInt64("N", &wide), B_OK);
    EXPECT_EQ(wide, -big);
    // The pair becomes the text it would have shown.
    EXPECT_EQ(log[2].what, 100001u);
    EXPECT_EQ(Text(log[2]), " N=3000000000");
    // The ends of the 32-bit range still travel as the 32-bit messages.
    int32 number = 0;
    EXPECT_EQ(log[3].what, 100002u);
    EXPECT_EQ(log[3].FindInt32("N", &number), B_OK);
    EXPECT_EQ(number, 2147483647);
    EXPECT_EQ(log[4].what, 100003u);
    EXPECT_EQ(log[4].FindInt32("N", &number), B_OK);
    // Written as a subtraction because 2147483648 does not fit an int.
    EXPECT_EQ(number, -2147483647 - 1);
}

TEST(Write, ThreadsKeepTheirOwnOrder)
{
    constexpr int kThreads = 4;
    constexpr int kPieces = 200;
    const std::vector<BMessage> log = LogRecorder::Capture([] {
        std::vector<std::thread> writers;
        for (int t = 0; t < kThreads; t++) {
            writers.emplace_back([t] {
                const std::string tag = "thread " + std::to_string(t);
                for (int i = 0; i < kPieces; i++)
                    Write(tag.c_str(), static_cast<long>(i));
            });
        }
        // The joins must finish before the lambda returns, since Capture's quit request is posted
        // right after it.
        for (std::thread& writer : writers)
            writer.join();
    });
    ASSERT_EQ(log.size(), static_cast<size_t>(kThreads * kPieces));
    // next[t] is the number expected next from thread t, however the threads interleave.
    int next[kThreads] = {};
    for (const BMessage& message : log) {
        ASSERT_EQ(message.what, 100003u);
        const std::string tag = Text(message);
        ASSERT_EQ(tag.rfind("thread ", 0), 0u) << tag;
        // Skips the seven characters of the prefix: "thread 2" gives 2.
        const int t = std::stoi(tag.substr(7));
        ASSERT_GE(t, 0);
        ASSERT_LT(t, kThreads);
        int32 number = -1;
        ASSERT_EQ(message.FindInt32("N", &number), B_OK);
        EXPECT_EQ(number, next[t]) << tag;
        // Resumes from the number received, so one gap is reported once: if 7 follows 5, only that
        // message fails and 8 is expected next.
        next[t] = number + 1;
    }
    for (int t = 0; t < kThreads; t++)
        EXPECT_EQ(next[t], kPieces) << t;
}

TEST(Write, WithoutAnApplicationNothingHappens)
{
    ASSERT_EQ(be_app, nullptr);
    Write("nobody listens");
    Write(1L);
    Write(" x=", 2L);
    Write(BPoint(0, 0));
}

TEST(Write, LogCodesAreTheEightOfTheProtocol)
{
    for (uint32 code = 100001; code <= 100008; code++)
        EXPECT_TRUE(IsLogMessage(code)) << code;
    // Includes the neighbours just outside both ends, 100000 and 100009.
    for (uint32 code : {0u, 100000u, 100009u, 301u, 252u})
        EXPECT_FALSE(IsLogMessage(code)) << code;
}
