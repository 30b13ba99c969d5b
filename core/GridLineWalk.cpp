#include "core/GridLineWalk.h"

#include "core/WalkStepper.h"

#include <algorithm>
#include <cmath>

namespace {

// The farthest an image may move in one step at the floor of the step and still count as
// continuous: a line that leaps farther there has met a pole or a branch point.
constexpr double kLeap = 1e-3;

double Distance(Complex a, Complex b)
{
    return std::hypot(a.real - b.real, a.imag - b.imag);
}

PlanePoint Unit(Complex w)
{
    return PlanePoint(static_cast<float>(w.real), static_cast<float>(w.imag));
}

// The pieces of one line's image as they are walked.
class Pieces {
public:
    explicit Pieces(GridLine* line) : fLine(line) {}
    ~Pieces() { End(); }

    // Adds the image w, after ending the piece before it when `breaks`. A point that is not
    // finite as a float ends the piece and is not kept.
    void Add(Complex w, bool breaks)
    {
        const PlanePoint p = Unit(w);
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            End();
            return;
        }
        if (breaks)
            End();
        if (fStored >= GridLineWalk::kMostPoints)
            return;
        fPiece.push_back(p);
        fStored++;
    }

    bool Full() const { return fStored >= GridLineWalk::kMostPoints; }

    void End()
    {
        if (fPiece.size() >= 2)
            fLine->pieces.push_back(std::move(fPiece));
        fPiece.clear();
    }

private:
    GridLine* fLine;
    std::vector<PlanePoint> fPiece;
    size_t fStored = 0;
};

// One sample of a domain line: a step that moved the image too far is taken again with half
// the step while the step can be halved.
// `before` is room for the state the step starts from.
void StepLine(MappingWalk* walk, WalkStepper* stepper, Pieces* pieces, int32* maps,
              MappingWalk::Sheet* before)
{
    for (;;) {
        walk->SaveSheet(before);
        const WalkStepper from = *stepper;
        stepper->Advance();
        const int advice = walk->Map(stepper->Z());
        ++*maps;
        if (advice == -1 && stepper->CanHalve()) {
            walk->Resume(*before);
            *stepper = from;
            stepper->Adapt(-1);
            continue;
        }
        const bool cut = walk->TakeCut() != 0;
        const bool leapt = advice == -1 && Distance(before->w, walk->Image()) > kLeap;
        pieces->Add(walk->Image(), cut || leapt);
        stepper->Adapt(advice);
        return;
    }
}

void WalkLine(MappingWalk* walk, const DomainLine& line, Complex z0, GridLine* out)
{
    // The path from the outline's first point to the line's start runs straight across the
    // domain, which is convex, so the line starts on the sheet the outline does there.
    int32 maps = 0;
    WalkStepper path = WalkStepper::Straight(z0, line.from);
    while (!path.Reached(line.from) && maps < GridLineWalk::kMostMaps) {
        path.Advance();
        path.Adapt(walk->Map(path.Z()));
        walk->TakeCut();
        out->connector.push_back(Unit(walk->Image()));
        maps++;
    }

    Pieces pieces(out);
    walk->Map(line.from);
    walk->TakeCut();
    out->connector.push_back(Unit(walk->Image()));
    pieces.Add(walk->Image(), false);

    // A circle is walked in four quarters, from its bottom point counter-clockwise, as the
    // boundary of a circular domain is.
    Complex ends[4];
    int32 segments = 1;
    WalkStepper stepper = WalkStepper::Straight(line.from, line.to);
    if (line.circle) {
        const Complex c = line.centre;
        const double r = line.radius;
        ends[0] = {c.real + r, c.imag};
        ends[1] = {c.real, c.imag + r};
        ends[2] = {c.real - r, c.imag};
        ends[3] = line.from;
        segments = 4;
        stepper = WalkStepper::Arc(c, line.from, 0.02 * r);
    } else {
        ends[0] = line.to;
    }
    MappingWalk::Sheet saved;
    for (int32 s = 0; s < segments; s++) {
        while (!stepper.Reached(ends[s]) && maps < GridLineWalk::kMostMaps && !pieces.Full())
            StepLine(walk, &stepper, &pieces, &maps, &saved);
        stepper.Turn(ends[s], ends[(s + 1) % segments]);
    }
    // The line ends exactly at its end, as a last sample.
    const Complex before = walk->Image();
    const int advice = walk->Map(ends[segments - 1]);
    const bool cut = walk->TakeCut() != 0;
    pieces.Add(walk->Image(), cut || (advice == -1 && Distance(before, walk->Image()) > kLeap));
}

// Whether one step of an image mapped point by point leaps: farther than both its ends lie
// from 0, as a step through infinity does.
bool Leaps(Complex from, Complex to)
{
    const double moved = Distance(from, to);
    return moved > kLeap &&
           moved > std::max(std::hypot(from.real, from.imag), std::hypot(to.real, to.imag));
}

void MapLine(MappingWalk* walk, const GridLine& source, GridLine* out)
{
    for (const PlanePoint& p : source.connector) {
        walk->Map({p.x, p.y});
        walk->TakeCut();
        out->connector.push_back(Unit(walk->Image()));
    }
    Pieces pieces(out);
    for (const std::vector<PlanePoint>& piece : source.pieces) {
        bool first = true;
        for (const PlanePoint& p : piece) {
            const Complex before = walk->Image();
            walk->Map({p.x, p.y});
            const bool cut = walk->TakeCut() != 0;
            pieces.Add(walk->Image(), first || cut || Leaps(before, walk->Image()));
            first = false;
        }
    }
}

} // namespace

GridLineWalk::GridLineWalk(const TransformEvaluator& constants, const TransformEntry* entry,
                           const MappingPlan& plan, const std::vector<int32>& anchors,
                           FormulaSheet* formula)
    : fConstants(constants), fEntry(entry), fPlan(plan), fFormula(formula)
{
    for (int32 anchor : anchors) {
        if (anchor < 0)
            continue;
        if (static_cast<size_t>(anchor) >= fSlotOf.size())
            fSlotOf.resize(static_cast<size_t>(anchor) + 1, -1);
        if (fSlotOf[static_cast<size_t>(anchor)] < 0) {
            fSlotOf[static_cast<size_t>(anchor)] = static_cast<int32>(fStarts.size());
            fStarts.emplace_back();
        }
    }
}

std::vector<int32> GridLineWalk::AnchorsOf(const GridLines& lines)
{
    std::vector<int32> anchors;
    for (const GridLine& line : lines.lines)
        anchors.push_back(line.anchor);
    return anchors;
}

void GridLineWalk::Reach(int32 index, const MappingWalk& walk)
{
    if (index < 0 || static_cast<size_t>(index) >= fSlotOf.size())
        return;
    const int32 slot = fSlotOf[static_cast<size_t>(index)];
    if (slot >= 0)
        fStarts[static_cast<size_t>(slot)].push_back(
            {walk.CurrentSheet(), static_cast<int32>(walk.SampleIndex())});
}

const std::vector<GridLineWalk::Start>* GridLineWalk::StartsAt(int32 anchor) const
{
    if (anchor < 0 || static_cast<size_t>(anchor) >= fSlotOf.size())
        return nullptr;
    const int32 slot = fSlotOf[static_cast<size_t>(anchor)];
    return slot >= 0 ? &fStarts[static_cast<size_t>(slot)] : nullptr;
}

void GridLineWalk::WalkDomain(const std::vector<DomainLine>& lines, Complex z0,
                              GridLines* out) const
{
    const std::vector<Start>* starts = StartsAt(0);
    if (starts == nullptr || lines.empty())
        return;
    MappingWalk walk(fConstants, fEntry, fPlan);
    walk.FollowFormula(fFormula);
    for (const Start& start : *starts) {
        for (const DomainLine& line : lines) {
            GridLine image;
            image.family = line.family;
            image.anchor = start.sample;
            walk.Resume(start.sheet);
            WalkLine(&walk, line, z0, &image);
            out->lines.push_back(std::move(image));
        }
    }
}

void GridLineWalk::MapLines(const GridLines& source, GridLines* out) const
{
    out->shown = source.shown;
    MappingWalk walk(fConstants, fEntry, fPlan);
    walk.FollowFormula(fFormula);
    for (const GridLine& line : source.lines) {
        const std::vector<Start>* starts = StartsAt(line.anchor);
        if (starts == nullptr)
            continue;
        for (const Start& start : *starts) {
            GridLine image;
            image.family = line.family;
            image.anchor = start.sample;
            walk.Resume(start.sheet);
            MapLine(&walk, line, &image);
            out->lines.push_back(std::move(image));
        }
    }
}
