/*
 * Follows a path through a map and builds the outline of its image. After Start, Map takes each
 * point and Store adds its image, turning a reported cut crossing into excursion points and a
 * period shift first. EndPass and ClosedAfterFirstPass tell between passes whether to stop, and
 * Finish hands over the pixels. The image, tracks and branches are one running state, so points
 * must come in path order.
 */
#include "core/MappingWalk.h"

#include "core/FormulaSheet.h"
#include "core/ImageRecord.h"

#include <cmath>
#include <utility>

namespace {

// How far out a mapped excursion point must stay to remain one: half the distance excursions
// run out to, outside any view at the usual scales.
constexpr double kStillFar = 500;

// What a walk without an entry walks by: no excursions, no switch point.
constexpr TransformEntry kNoEntry = {};

// The empty entry is static, so fEntry is never null and is read without a test, while fMap stays
// null for a formula.
const TransformEntry* WalkedBy(const TransformEntry* entry)
{
    return entry != nullptr ? entry : &kNoEntry;
}

} // namespace

MappingWalk::MappingWalk(const TransformEvaluator& constants, const TransformEntry* entry,
                         const MappingPlan& plan, ImageRecord* record, long limit)
    : fConstants(constants), fMap(entry), fEntry(WalkedBy(entry)), fPlan(plan), fRecord(record),
      fLimit(limit), fScale(record->origin, record->pixelsPerUnit), fW{0, 0}, fCutTrack{0, 0},
      fInnerTrack{0, 0}, fBranch{1, 0}, fInnerBranch{1, 0}, fFirstBranch{1, 0}, fSampleIndex(-1),
      fCornerIndex(0)
{
}

// With a limit of 0, Room refuses before it reaches the null fRecord, so Store adds nothing.
// Start, MarkCorner and Finish use the record and must not be called on such a walk.
MappingWalk::MappingWalk(const TransformEvaluator& constants, const TransformEntry* entry,
                         const MappingPlan& plan)
    : fConstants(constants), fMap(entry), fEntry(WalkedBy(entry)), fPlan(plan), fRecord(nullptr),
      fLimit(0), fScale(PlanePoint(0, 0), 1), fW{0, 0}, fCutTrack{0, 0},
      fInnerTrack{0, 0}, fBranch{1, 0}, fInnerBranch{1, 0}, fFirstBranch{1, 0}, fSampleIndex(-1),
      fCornerIndex(0)
{
}

MappingWalk::~MappingWalk() = default;

// Meant to run once per walk: fSampleIndex is not set back, and the first point is appended
// without asking Room.
void MappingWalk::Start(Complex z0)
{
    if (fSheet != nullptr) {
        fSheet->formula->Seed(fConstants, z0, fSheet->start, &fFormulaBranches);
        fSheet->reached.assign(1, fFormulaBranches.branch);
        fSheet->passes = 0;
        fSheet->closed = true;
    }
    fConstants.SeedBranchState(fMap, &z0, &fCutTrack, &fInnerTrack, &fBranch, &fInnerBranch);
    // Taken before Map can move the branch; OnFirstSheet compares with this value.
    fFirstBranch = fBranch;
    fRecord->excursions.clear();
    fW = {0, 0};
    Map(z0);
    Append(fW.real, fW.imag, true);
    fCornerIndex = 0;
    fRecord->cornerPoints[0] = fLast;
    fRecord->cornerSamples[0] = 0;
}

int MappingWalk::Map(Complex z)
{
    if (fSheet != nullptr)
        return fSheet->formula->Map(fConstants, z, &fW, &fFormulaBranches);
    return fConstants.TransformZ(&z, &fW, &fCutTrack, &fInnerTrack, &fBranch, &fInnerBranch, fMap);
}

MappingWalk::Crossing MappingWalk::CrossingOf() const
{
    // The evaluator reports a crossing of the cut in the real part of innerTrack for the
    // maps whose excursions the walk draws: +1 upwards, -1 downwards.
    const CutExcursion& cut = fEntry->excursion;
    const double report = fInnerTrack.real;
    Crossing crossing = {false, false, report == 1, 0};
    // The inner track can also hold a radicand, as InnerSum leaves it, whose real part may happen
    // to be exactly 1, so the value alone does not prove a report.
    crossing.counts =
        (report == 1 || report == -1) && cut.used && !(cut.onlyWithoutPole && fPlan.poleFlag);
    if (crossing.counts) {
        // Inside bits 1 against upBits 2 give 0: the crossing counts, but no excursion is drawn
        // and the image keeps its period.
        crossing.excursion = (fPlan.insideBits & (crossing.up ? cut.upBits : cut.downBits)) != 0;
        crossing.step = (crossing.up ? -1 : 1) * cut.period;
    }
    return crossing;
}

// The branch shifts with the image; otherwise the next Map would bring the period back.
void MappingWalk::TakePeriod(const Crossing& crossing)
{
    if (fEntry->excursion.periodAlongReal) {
        fW.real += crossing.step;
        fBranch.real += crossing.step;
    } else {
        fW.imag += crossing.step;
        fBranch.imag += crossing.step;
    }
}

bool MappingWalk::Store()
{
    const Crossing crossing = CrossingOf();
    if (!crossing.counts) {
        if (!Room(1))
            return false;
        Append(fW.real, fW.imag, true);
        return true;
    }

    // Room is asked for all the points at once, before any state changes, so a refusal leaves the
    // report and the image as Map left them.
    if (!Room(crossing.excursion ? 3 : 1))
        return false;
    // Report writes only on a crossing, so a value left here would count again at the next sample.
    fInnerTrack.real = 0;

    if (crossing.excursion) {
        // The excursion starts beside the last sample as stored, in floats, runs far out and
        // comes back one period along; the period then comes off the image and the branch.
        const CutExcursion& cut = fEntry->excursion;
        // With a period of 6.28 along the imaginary axis, an upward crossing after the sample
        // (0.5, 3.1) adds (far, 3.1) and (far, -3.18), then the new image lowered by 6.28.
        const double x = fLast.x;
        const double y = fLast.y;
        const double far = crossing.up ? cut.farUp : cut.farDown;
        if (cut.periodAlongReal) {
            Append(x, far, false);
            Append(x + crossing.step, far, false);
        } else {
            Append(far, y, false);
            Append(far, y + crossing.step, false);
        }
        TakePeriod(crossing);
    }
    Append(fW.real, fW.imag, true);
    return true;
}

// Called after Map in place of Store, since whichever runs first clears the report.
int MappingWalk::TakeCut()
{
    const Crossing crossing = CrossingOf();
    if (!crossing.counts)
        return 0;
    fInnerTrack.real = 0;
    if (!crossing.excursion)
        return 0;
    TakePeriod(crossing);
    return crossing.up ? 1 : -1;
}

// fFirstBranch and the sample index are not part of a sheet, so OnFirstSheet still compares with
// this walk's own start.
void MappingWalk::Resume(const Sheet& sheet)
{
    fW = sheet.w;
    fCutTrack = sheet.cutTrack;
    fInnerTrack = sheet.innerTrack;
    fBranch = sheet.branch;
    fInnerBranch = sheet.innerBranch;
    fFormulaBranches = sheet.formula;
}

void MappingWalk::SaveSheet(Sheet* sheet) const
{
    sheet->w = fW;
    sheet->cutTrack = fCutTrack;
    sheet->innerTrack = fInnerTrack;
    sheet->branch = fBranch;
    sheet->innerBranch = fInnerBranch;
    sheet->formula.track.assign(fFormulaBranches.track.begin(), fFormulaBranches.track.end());
    sheet->formula.branch.assign(fFormulaBranches.branch.begin(), fFormulaBranches.branch.end());
}

bool MappingWalk::CarryExcursion(Complex z)
{
    // Mapping on copies keeps the tracks at the last real sample; a far point in between could
    // pass for a crossing of the cut.
    Complex w = fW;
    Complex cutTrack = fCutTrack;
    Complex innerTrack = fInnerTrack;
    Complex branch = fBranch;
    Complex innerBranch = fInnerBranch;
    if (fSheet != nullptr) {
        FormulaBranches branches = fFormulaBranches;
        fSheet->formula->Map(fConstants, z, &w, &branches);
    } else {
        fConstants.TransformZ(&z, &w, &cutTrack, &innerTrack, &branch, &innerBranch, fMap);
    }
    const double far = std::hypot(w.real, w.imag);
    // A modulus of 499 is left out and 500 is kept; an infinite or NaN image is left out too. The
    // answer is still true, because only a lack of room stops the walk.
    if (!std::isfinite(far) || far < kStillFar)
        return true;
    if (!Room(1))
        return false;
    Append(w.real, w.imag, false);
    return true;
}

bool MappingWalk::StoreSwitchPoint(Complex z0)
{
    if (fEntry->switchPoint == nullptr)
        return true;
    // Asked before switchPoint, which is handed the branch state to change.
    if (!Room(1))
        return false;
    fEntry->switchPoint(z0, &fW, &fCutTrack, &fInnerTrack, &fBranch, &fInnerBranch);
    Append(fW.real, fW.imag, true);
    return true;
}

bool MappingWalk::OnFirstSheet() const
{
    // The branches of a root lie at least sqrt 3 apart, those of a logarithm a period (pi or
    // 2 pi) apart, so half a unit tells them apart whatever rounding the walk gathered.
    Complex difference;
    Complex branch = fBranch;
    Complex first = fFirstBranch;
    ComplexSubtract(&branch, &first, &difference);
    return ComplexModulus(&difference) < 0.5;
}

// A square root planned with two passes that closes after one becomes one pass and two copies. A
// formula's walk has the empty entry with 0 roots, so it answers false.
bool MappingWalk::ClosedAfterFirstPass(MappingPlan* plan) const
{
    if (fEntry->roots == 0 || plan->passes < 2 || !OnFirstSheet())
        return false;
    plan->passes = 1;
    plan->copies = fEntry->roots;
    return true;
}

bool MappingWalk::Room(long points)
{
    // fSampleIndex is the last index used: at 9, ten points are stored, and three more need room
    // for 13. The limit is tested first, so the record never grows past it.
    const long needed = fSampleIndex + 1 + points;
    return needed <= fLimit && fRecord->GrowOutline(needed);
}

bool MappingWalk::EndPass()
{
    if (fSheet == nullptr)
        return false;
    fSheet->passes++;
    const Formula& formula = *fSheet->formula;
    const std::vector<int32>& now = fFormulaBranches.branch;
    const std::vector<int32>& front = fSheet->reached.front();
    // The start's branches are already in `reached`, so a closing pass adds nothing. A square root
    // around 0 adds its other branch after pass one and closes after pass two, with two sheets
    // listed.
    if (fSheet->sameSheet ? fSheet->sameSheet(now, front) : formula.SameSheet(now, front))
        return true;
    for (int32 n = 0; n < formula.NodeCount(); n++) {
        if (formula.Order(n) == 0 && now[n] != front[n]) {
            fSheet->closed = false;
            fSheet->drifted = true;
            return true;
        }
    }
    // `front` refers into this list and must not be read after the push, which may move its
    // elements.
    fSheet->reached.push_back(now);
    if (fSheet->passes >= fSheet->passLimit) {
        fSheet->closed = false;
        return true;
    }
    return false;
}

// Call it right after the corner's sample is stored: fLast is the last sample, but fSampleIndex
// also counts excursion points. Corners beyond the record's capacity are dropped.
void MappingWalk::MarkCorner()
{
    if (fCornerIndex + 1 >= fRecord->CornerCapacity())
        return;
    fCornerIndex++;
    fRecord->cornerPoints[fCornerIndex] = fLast;
    fRecord->cornerSamples[fCornerIndex] = static_cast<int32>(fSampleIndex);
}

// The pixels are moved out, so nothing may be appended afterwards.
void MappingWalk::Finish(bool imageOutside)
{
    fRecord->outline = std::move(fPixels);
    fPixels = {};
    fRecord->outlineCount = static_cast<int32>(fSampleIndex + 1);
    fRecord->imageOutside = imageOutside;
}

void MappingWalk::Append(double x, double y, bool isSample)
{
    // An excursion point is a point of the stored outline first; its pixel is that of the
    // stored floats, where a sample's pixel is that of its exact image.
    if (!isSample) {
        x = static_cast<float>(x);
        y = static_cast<float>(y);
    }
    const PlanePoint pixel = fScale.ToPixel(x, y);
    fPixels.push_back(pixel);
    const PlanePoint unit(static_cast<float>(x), static_cast<float>(y));
    fRecord->outlinePoints[++fSampleIndex] = unit;
    // fLast skips excursion points, so the next excursion starts beside a true sample.
    if (isSample)
        fLast = unit;
    else
        fRecord->excursions.push_back(static_cast<int32>(fSampleIndex));
}
