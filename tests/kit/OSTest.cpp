/*
 * Checks sleeping, thread ids and the numeric values of four-character and message codes. The
 * tests share no state, so they can run in any order.
 */
#include "kit/app/OS.h"
#include "kit/app/AppDefs.h"
#include "kit/app/TypeConstants.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

TEST(OS, SnoozeBlocksAtLeastTheGivenTime)
{
    for (bigtime_t wait : {bigtime_t(1), bigtime_t(2000), bigtime_t(30000)}) {
        const bigtime_t start = system_time();
        EXPECT_EQ(snooze(wait), B_OK);
        // There is no upper bound, since a busy machine may wake the thread late.
        EXPECT_GE(system_time() - start, wait) << wait;
    }
    EXPECT_EQ(snooze(0), B_OK);
    EXPECT_EQ(snooze(-5), B_OK);
}

TEST(OS, ThreadIdsAreStableWithinAThreadAndDifferBetweenThreads)
{
    const thread_id mine = find_thread(nullptr);
    EXPECT_GT(mine, 0);
    EXPECT_EQ(find_thread(nullptr), mine);
    // Starting from this thread's own id makes the inequality below fail if the lambda stores
    // nothing. The join ends the write before the value is read.
    thread_id other = mine;
    std::thread([&] { other = find_thread(nullptr); }).join();
    EXPECT_GT(other, 0);
    EXPECT_NE(other, mine);
    EXPECT_EQ(find_thread("app"), B_NAME_NOT_FOUND);
}

TEST(OS, FourCharCodesPutTheFirstCharacterHighest)
{
    // 'A' is 0x41 and lands in the top byte, 'D' is 0x44 and lands in the lowest, whatever the
    // machine's byte order.
    EXPECT_EQ(FourCharCode("ABCD"), 0x41424344u);
    EXPECT_EQ(B_STRING_TYPE, 0x43535452u);
}

TEST(OS, MessageCodesAreDistinct)
{
    // A repeated code would make two cases of one switch collide.
    const uint32 codes[] = {
        B_ABOUT_REQUESTED,
        B_APP_ACTIVATED,
        B_ARGV_RECEIVED,
        B_QUIT_REQUESTED,
        B_READY_TO_RUN,
        B_REFS_RECEIVED,
        B_PULSE,
        B_KEY_DOWN,
        B_KEY_UP,
        B_UNMAPPED_KEY_DOWN,
        B_UNMAPPED_KEY_UP,
        B_MODIFIERS_CHANGED,
        B_MOUSE_DOWN,
        B_MOUSE_MOVED,
        B_MOUSE_UP,
        B_MOUSE_WHEEL_CHANGED,
        B_WINDOW_ACTIVATED,
        B_WINDOW_MOVED,
        B_WINDOW_RESIZED,
        B_ZOOM,
        B_MINIMIZE,
        B_SCREEN_CHANGED,
        B_VIEW_MOVED,
        B_VIEW_RESIZED,
        B_SIMPLE_DATA,
        B_MIME_DATA,
        B_SAVE_REQUESTED,
        B_CANCEL,
        B_CUT,
        B_COPY,
        B_PASTE,
        B_SELECT_ALL,
        B_UNDO,
        B_REDO,
        B_NO_REPLY,
        B_REPLY,
        B_MESSAGE_NOT_UNDERSTOOD,
    };
    // The set drops repeats, so one code listed twice leaves it one element smaller than the
    // array.
    std::set<uint32> seen(std::begin(codes), std::end(codes));
    EXPECT_EQ(seen.size(), std::size(codes));
}
