#include "MathView.h"

#include "DataWindow.h"
#include "DomainWalk.h"
#include "FormulaParser.h"
#include "FormulaWalk.h"
#include "MappingSetup.h"
#include "TransformCatalogue.h"
#include "VordaneView.h"
#include "VordaneWindow.h"
#include "Write.h"

// Maps the domain's boundary into a new image window of the domain window's size: the first
// beside the domain window, each further one a step from the newest still open, so that they
// cascade instead of piling up at one place. Runs in the domain window's thread and returns once
// the new window is shown.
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

    BRect beside = Window()->Frame();
    beside.OffsetBy(beside.right - beside.left + 40, 0);
    VordaneWindow* window =
        new VordaneWindow(fImageCascade.NextFrame(beside), DomainWalk::kSampleLimit - 1,
                          DomainWalk::kCornersPerPass, plan.passes, entry->domainTitle);
    window->cascadePlace = fImageCascade.Join(window);
    VordaneView* image = window->view;
    image->SetDataWindow(dataWindow);
    image->FollowFrom(AddFollower(window));
    image->SetChoices(Choices());

    MappingPlan walked;
    const bool complete = walk.Fill(image, &walked, GridLinesShown());
    MappingSetup::LogPlan(walked, image->copies);
    if (!complete)
        MappingSetup::AlertSampleLimit();
    Write(" N=", static_cast<long>(image->outlineCount - 1));
    window->Show();
}

// The same by a formula: every sheet the formula has is walked, and the title shows the
// formula.
void MathView::TransformByFormula(const char* text)
{
    const FormulaParser::Result parsed = FormulaParser::Parse(text);
    if (!parsed.ok) {
        Write(" bad formula ");
        return;
    }
    TransformEvaluator constants;
    MappingSetup::TakeConstants(dataWindow, 0, MappingDriver::kDomain, &constants);
    const FormulaWalk walk(Shape(), parsed.formula, constants);
    if (walk.Refusal().refused) {
        MappingSetup::Alert(walk.Refusal().title, walk.Refusal().text);
        return;
    }
    const std::string title = parsed.formula.Title(1);

    BRect frame = Window()->Frame();
    frame.OffsetBy(frame.right - frame.left + 40, 0);
    VordaneWindow* window = new VordaneWindow(frame, walk.OutlineLimit(), walk.CornersPerPass(),
                                              walk.Plan().passes, title.c_str());
    VordaneView* image = window->view;
    image->SetDataWindow(dataWindow);
    image->FollowFrom(AddFollower(window));
    image->FollowByFormula(parsed.formula.Text());

    MappingPlan walked;
    const bool complete = walk.Fill(image, &walked, GridLinesShown());
    MappingSetup::LogPlan(walked, image->copies);
    MappingSetup::LogSheets(walk, image->copies);
    if (!complete)
        MappingSetup::AlertSampleLimit();
    Write(" N=", static_cast<long>(image->outlineCount - 1));
    window->Show();
}
