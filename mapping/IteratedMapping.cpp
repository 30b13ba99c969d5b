#include "VordaneView.h"

#include "FormulaParser.h"
#include "FormulaWalk.h"
#include "IteratedWalk.h"
#include "MappingSetup.h"
#include "TransformCatalogue.h"
#include "VordaneWindow.h"
#include "Write.h"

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
    const std::string title = MappingSetup::Title(*entry, MappingDriver::kImage, iteration + 1);

    BRect frame = Window()->Frame();
    frame.OffsetBy(60, 20);
    VordaneWindow* window = new VordaneWindow(frame, walk.OutlineLimit(), walk.CornersPerPass(),
                                              plan.passes, title.c_str());
    VordaneView* image = window->view;
    image->SetDataWindow(dataWindow);
    image->FollowFrom(AddFollower(window));
    image->SetChoices(Choices());

    MappingPlan walked;
    const bool complete = walk.Fill(image, &walked);
    MappingSetup::LogPlan(walked, image->copies);
    if (!complete)
        MappingSetup::AlertSampleLimit();
    window->Show();
}

// The same by a formula, with every sheet the formula has.
void VordaneView::TransformByFormula(const char* text)
{
    const FormulaParser::Result parsed = FormulaParser::Parse(text);
    if (!parsed.ok) {
        Write(" bad formula ");
        return;
    }
    TransformEvaluator constants;
    MappingSetup::TakeConstants(dataWindow, 0, MappingDriver::kImage, &constants);
    const FormulaWalk walk(*this, parsed.formula, constants);
    if (walk.Refusal().refused) {
        MappingSetup::Alert(walk.Refusal().title, walk.Refusal().text);
        return;
    }
    const std::string title = parsed.formula.Title(iteration + 1);

    BRect frame = Window()->Frame();
    frame.OffsetBy(60, 20);
    VordaneWindow* window = new VordaneWindow(frame, walk.OutlineLimit(), walk.CornersPerPass(),
                                              walk.Plan().passes, title.c_str());
    VordaneView* image = window->view;
    image->SetDataWindow(dataWindow);
    image->FollowFrom(AddFollower(window));
    image->FollowByFormula(parsed.formula.Text());

    MappingPlan walked;
    const bool complete = walk.Fill(image, &walked);
    MappingSetup::LogPlan(walked, image->copies);
    MappingSetup::LogSheets(walk, image->copies);
    if (!complete)
        MappingSetup::AlertSampleLimit();
    window->Show();
}
