#pragma once

#include "common/FollowSlot.h"

#include <atomic>
#include <memory>
#include <vector>

class BHandler;

// The image windows mapped from one source window (the domain window or an image window),
// each through its FollowSlot, in the order they were made. The list is used only in the
// source window's thread: a mapping adds the new window there, and the source offers its
// changes from there.
class FollowerList {
public:
    FollowerList() = default;
    // A source that goes tells its followers so.
    ~FollowerList();

    FollowerList(const FollowerList&) = delete;
    FollowerList& operator=(const FollowerList&) = delete;

    // The slot of a new follower window, made before that window is shown, carrying the
    // "Follow Domain" switch.
    std::shared_ptr<FollowSlot> Add(BHandler* follower,
                                    std::shared_ptr<const std::atomic<bool>> following);

    bool IsEmpty() const { return fSlots.empty(); }

    // Offers the state to every follower; followers that have closed are dropped.
    void Offer(const SourceState& state);

    // Tells every follower that this source is gone or will not change again, and lets them
    // go: from now on they are snapshots.
    void CloseAll();

private:
    std::vector<std::shared_ptr<FollowSlot>> fSlots;
};
