// "Follow Domain": the domain offers itself to the image windows mapped from it, which map
// their steps again in their own threads. The domain window never waits for them.

#include "domain/MathView.h"

#include "common/MessageCodes.h"

#include "kit/app/Messenger.h"
#include "kit/interface/Window.h"

bool MathView::IsFollowing() const
{
    return fFollowing->load();
}

void MathView::SetFollowing(bool following)
{
    fFollowing->store(following);
    // The constants window tells this window of new constants only while it follows.
    fConstants.Watch(following ? BMessenger(Window()) : BMessenger());
    // The images may show an older domain, or older constants, than the one now in view.
    if (following)
        OfferDomain(true);
}

void MathView::OfferDomain(bool always)
{
    if (!IsFollowing())
        return;
    const DomainShape shape = Shape();
    if (!always && shape == fOffered)
        return;
    fOffered = shape;
    fFollowers.Offer(SourceState{shape, nullptr});
}

std::shared_ptr<FollowSlot> MathView::AddFollower(BWindow* follower)
{
    return fFollowers.Add(follower, fFollowing);
}
