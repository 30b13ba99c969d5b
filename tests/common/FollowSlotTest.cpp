// The slot between a source and a window that follows it: a source faster than its follower
// overwrites what the follower has not taken, the follower hears of it once, and either side
// closing is told to the other without anything posted to a follower that has gone.

#include "common/FollowSlot.h"

#include "../kit/Latch.h"

#include "kit/app/Looper.h"
#include "kit/app/Message.h"

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <vector>

namespace {

constexpr uint32 kFlush = 1;

// A follower that records what it takes, and opens a latch on kFlush, which it receives only
// after every message posted before.
class Follower : public BLooper {
public:
    std::shared_ptr<FollowSlot> slot;
    int messages = 0;
    std::vector<float> taken;
    bool sourceClosed = false;
    // One latch a flush, kept until the looper has gone, since the looper's thread may still
    // be in Signal when the waiter goes on.
    std::list<Latch> flushes;

    void MessageReceived(BMessage* message) override
    {
        if (message->what == kFlush) {
            flushes.back().Signal();
            return;
        }
        if (message->what != kSourceChanged)
            return;
        messages++;
        SourceState state;
        switch (slot->Take(&state)) {
        case FollowSlot::Taken::kState:
            taken.push_back(state.domain.origin.x);
            break;
        case FollowSlot::Taken::kSourceClosed:
            sourceClosed = true;
            break;
        case FollowSlot::Taken::kNothing:
            break;
        }
    }
};

SourceState Domain(float x)
{
    SourceState state;
    state.domain = DomainShape::Start(PlanePoint(x, 0));
    return state;
}

// Waits until the follower has handled everything posted to it so far.
void Flush(Follower* follower)
{
    ASSERT_TRUE(follower->Lock());
    Latch& flushed = follower->flushes.emplace_back();
    follower->Unlock();
    follower->PostMessage(kFlush);
    ASSERT_TRUE(flushed.Wait());
}

} // namespace

TEST(FollowSlot, AFollowerBusyWhileItsSourceChangesTakesOnlyTheNewestState)
{
    auto* follower = new Follower;
    auto following = std::make_shared<std::atomic<bool>>(true);
    follower->slot = std::make_shared<FollowSlot>(follower, following);
    follower->Run();

    // The follower is busy (its lock is held here) while the source changes a hundred times.
    ASSERT_TRUE(follower->Lock());
    for (int i = 0; i < 100; i++)
        EXPECT_TRUE(follower->slot->Offer(Domain(static_cast<float>(i))));
    follower->Unlock();
    Flush(follower);
    EXPECT_EQ(follower->messages, 1);
    EXPECT_EQ(follower->taken, std::vector<float>({99}));

    // Once it has taken the slot, the next change is told again.
    EXPECT_TRUE(follower->slot->Offer(Domain(100)));
    Flush(follower);
    EXPECT_EQ(follower->messages, 2);
    EXPECT_EQ(follower->taken, std::vector<float>({99, 100}));

    EXPECT_TRUE(follower->slot->Following());
    following->store(false);
    EXPECT_FALSE(follower->slot->Following());

    follower->slot->SourceClosed();
    Flush(follower);
    EXPECT_TRUE(follower->sourceClosed);

    ASSERT_TRUE(follower->Lock());
    follower->Quit();
}

TEST(FollowSlot, OffersToAClosedOrVanishedFollowerFailAndPostNothing)
{
    auto* follower = new Follower;
    std::shared_ptr<FollowSlot> slot = std::make_shared<FollowSlot>(follower, nullptr);
    follower->slot = slot;
    follower->Run();
    EXPECT_FALSE(slot->Following());

    slot->FollowerClosed();
    EXPECT_FALSE(slot->Offer(Domain(1)));
    slot->SourceClosed();
    Flush(follower);
    EXPECT_EQ(follower->messages, 0);

    // A follower whose looper has quit is found out at the first offer.
    std::shared_ptr<FollowSlot> gone = std::make_shared<FollowSlot>(follower, nullptr);
    ASSERT_TRUE(follower->Lock());
    follower->Quit();
    EXPECT_FALSE(gone->Offer(Domain(2)));
    EXPECT_FALSE(gone->Offer(Domain(3)));
}
