#include "common/FollowSlot.h"

#include "kit/app/Handler.h"

#include <utility>

FollowSlot::FollowSlot(BHandler* follower, std::shared_ptr<const std::atomic<bool>> following)
    : fFollower(follower), fFollowing(std::move(following))
{
}

bool FollowSlot::MarkPosted()
{
    const bool post = !fPosted;
    fPosted = true;
    return post;
}

bool FollowSlot::Post()
{
    // The message goes out with the mutex released, so that a follower taking its slot never
    // waits for a queue. A follower that has gone cannot be posted to; it is marked closed.
    if (fFollower.SendMessage(kSourceChanged) == B_OK)
        return true;
    std::lock_guard<std::mutex> lock(fMutex);
    fFollowerClosed = true;
    fPending.reset();
    return false;
}

bool FollowSlot::Offer(SourceState state)
{
    bool post;
    {
        std::lock_guard<std::mutex> lock(fMutex);
        if (fFollowerClosed)
            return false;
        fPending = std::move(state);
        post = MarkPosted();
    }
    return !post || Post();
}

void FollowSlot::SourceClosed()
{
    bool post;
    {
        std::lock_guard<std::mutex> lock(fMutex);
        if (fFollowerClosed)
            return;
        fSourceClosed = true;
        fPending.reset();
        post = MarkPosted();
    }
    if (post)
        Post();
}

FollowSlot::Taken FollowSlot::Take(SourceState* state)
{
    std::lock_guard<std::mutex> lock(fMutex);
    fPosted = false;
    if (fSourceClosed)
        return Taken::kSourceClosed;
    if (!fPending)
        return Taken::kNothing;
    *state = std::move(*fPending);
    fPending.reset();
    return Taken::kState;
}

void FollowSlot::FollowerClosed()
{
    std::lock_guard<std::mutex> lock(fMutex);
    fFollowerClosed = true;
    fPending.reset();
}

bool FollowSlot::Following() const
{
    return fFollowing != nullptr && fFollowing->load();
}
