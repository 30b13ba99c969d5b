#include "VordaneView.h"

#include "IteratedWalk.h"
#include "MappingSetup.h"
#include "TransformCatalogue.h"
#include "VordaneWindow.h"
#include "Write.h"

#include <cstdio>

// Maps this image once more into a further image window, 60 pixels right of and 20 below
// this one. Runs in this window's thread and returns once the new window is shown.
void VordaneView::Transform(long code)
{
    const TransformEntry* entry = TransformCatalogue::Find(code);
    if (entry == nullptr || entry->imageTitle == nullptr) {
        Write(" bad code ");
        return;
    }
    TransformEvaluator constants;
    if (!MappingSetup::TakeConstants(dataWindow, code, MappingDriver::kImage, &constants))
        return;

    const IteratedWalk walk(*this, code, constants);
    const MappingPlan& plan = walk.Plan();
    const int32 step = iteration + 1;
    char title[128];
    std::snprintf(title, sizeof(title), "%ld%s", static_cast<long>(step), entry->imageTitle);

    BRect frame = Window()->Frame();
    frame.OffsetBy(60, 20);
    VordaneWindow* window =
        new VordaneWindow(frame, outlineCount, cornerCount, plan.passes, title);
    VordaneView* image = window->view;
    image->iteration = step;
    image->transformCode = static_cast<int32>(code);
    image->SetDataWindow(dataWindow);
    image->copies = walk.Copies();

    const bool complete = walk.Fill(image);
    MappingSetup::LogPlan(plan, image->copies);
    if (!complete)
        MappingSetup::AlertSampleLimit();
    window->Show();
}
