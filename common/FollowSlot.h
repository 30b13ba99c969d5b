#pragma once

#include "common/MessageCodes.h"
#include "core/DomainShape.h"
#include "core/ImageRecord.h"
#include "kit/app/Messenger.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

class BHandler;

// What a source offers the windows mapped from it: the domain, to an image of the domain, or
// a copy of an image, to an image of that image. A copy, because the source goes on moving
// and zooming its own record in its own thread while the follower maps this one in another.
struct SourceState {
    DomainShape domain = {};
    std::shared_ptr<const ImageRecord> image;
};

// The link between one source window and one window mapped from it: a latest-value slot that
// the source fills from its thread and the follower empties from its own. A source that
// changes faster than its follower maps overwrites what the follower has not taken yet, and
// the follower is posted at most one kSourceChanged, which carries nothing, until it takes the
// slot, so stale work is dropped rather than queued and no queue grows while the user drags.
// Neither side ever waits for the other's window lock; the slot's own mutex is held only to move a
// value in or out.
class FollowSlot {
public:
    // What Take found.
    enum class Taken {
        kNothing,
        kState,
        kSourceClosed,
    };

    // `following` is the domain window's "Follow Domain" switch, shared by every slot below
    // it, so that a follower knows whether its own changes are to be passed on.
    FollowSlot(BHandler* follower, std::shared_ptr<const std::atomic<bool>> following);

    // The source's side. Offer keeps the state as the newest and tells the follower unless it
    // has been told already; false once the follower has closed. SourceClosed tells the
    // follower that nothing more will come.
    bool Offer(SourceState state);
    void SourceClosed();

    // The follower's side. Take moves the newest state out (or reports the source closed);
    // FollowerClosed makes later offers fail without posting anything.
    Taken Take(SourceState* state);
    void FollowerClosed();

    // Whether "Follow Domain" is on.
    bool Following() const;
    std::shared_ptr<const std::atomic<bool>> Switch() const { return fFollowing; }

private:
    // Notes that the follower is told; true when it was not told yet, and the caller then
    // posts once the mutex is released. Called with the mutex held.
    bool MarkPosted();
    // False when the follower has gone.
    bool Post();

    const BMessenger fFollower;
    const std::shared_ptr<const std::atomic<bool>> fFollowing;
    std::mutex fMutex;
    std::optional<SourceState> fPending;
    bool fPosted = false;
    bool fSourceClosed = false;
    bool fFollowerClosed = false;
};
