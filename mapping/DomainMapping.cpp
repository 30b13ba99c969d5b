#include "MathView.h"

#include "DataWindow.h"
#include "DomainWalk.h"
#include "MappingSetup.h"
#include "TransformCatalogue.h"
#include "VordaneView.h"
#include "VordaneWindow.h"
#include "Write.h"

// Maps the domain's boundary into a new image window beside the domain window, of the same
// size. Runs in the domain window's thread and returns once the new window is shown.
void MathView::Transform(long code)
{
    const TransformEntry* entry = TransformCatalogue::Find(code);
    if (entry == nullptr || entry->domainTitle == nullptr) {
        Write(" bad code ");
        return;
    }
    TransformEvaluator constants;
    if (!MappingSetup::TakeConstants(dataWindow, code, MappingDriver::kDomain, &constants))
        return;

    const DomainWalk walk(Shape(), code, constants);
    const MappingPlan& plan = walk.Plan();

    BRect frame = Window()->Frame();
    frame.OffsetBy(frame.right - frame.left + 40, 0);
    VordaneWindow* window =
        new VordaneWindow(frame, DomainWalk::kSampleLimit - 1, DomainWalk::kCornersPerPass,
                          plan.passes, entry->domainTitle);
    VordaneView* image = window->view;
    image->SetDataWindow(dataWindow);
    image->FollowFrom(AddFollower(window));
    image->pictureChoices = pictureChoices;

    const bool complete = walk.Fill(image, GridLinesShown());
    MappingSetup::LogPlan(plan, image->copies);
    if (!complete)
        MappingSetup::AlertSampleLimit();
    Write(" N=", static_cast<long>(image->outlineCount - 1));
    window->Show();
}
