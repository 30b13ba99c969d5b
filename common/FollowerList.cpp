/*
 * Keeps the slots through which one source reaches its followers, dropping a slot once an offer to
 * it fails. Each slot is shared with the caller of Add, so it can outlive its removal here.
 */
#include "common/FollowerList.h"

#include <utility>

FollowerList::~FollowerList()
{
    CloseAll();
}

std::shared_ptr<FollowSlot> FollowerList::Add(BHandler* follower,
                                              std::shared_ptr<const std::atomic<bool>> following)
{
    auto slot = std::make_shared<FollowSlot>(follower, std::move(following));
    fSlots.push_back(slot);
    return slot;
}

void FollowerList::Offer(const SourceState& state)
{
    std::erase_if(fSlots,
                  [&](const std::shared_ptr<FollowSlot>& slot) { return !slot->Offer(state); });
}

void FollowerList::CloseAll()
{
    for (const std::shared_ptr<FollowSlot>& slot : fSlots)
        slot->SourceClosed();
    fSlots.clear();
}
