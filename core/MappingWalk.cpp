#include "MappingWalk.h"

#include "FormulaSheet.h"
#include "ImageRecord.h"
#include "Polygon.h"
#include "TransformCatalogue.h"

namespace {

// What a code without an entry walks by: no excursions, no switch point.
constexpr TransformEntry kNoEntry = {};

const TransformEntry* EntryOf(long code)
{
    const TransformEntry* entry = TransformCatalogue::Find(code);
    return entry != nullptr ? entry : &kNoEntry;
}

} // namespace

MappingWalk::MappingWalk(const TransformEvaluator& constants, long code, const MappingPlan& plan,
                         ImageRecord* record, long limit)
    : fConstants(constants), fCode(code), fEntry(EntryOf(code)), fPlan(plan), fRecord(record),
      fPolygon(new BPolygon()), fLimit(limit),
      fScale(record->origin, record->pixelsPerUnit), fW{0, 0}, fCutTrack{0, 0},
      fInnerTrack{0, 0}, fBranch{1, 0}, fInnerBranch{1, 0}, fSampleIndex(-1), fCornerIndex(0)
{
}

MappingWalk::~MappingWalk()
{
    delete fPolygon;
}

void MappingWalk::Start(Complex z0)
{
    if (fSheet != nullptr) {
        fSheet->formula->Seed(fConstants, z0, fSheet->start, &fFormulaBranches);
        fSheet->reached.assign(1, fFormulaBranches.branch);
        fSheet->passes = 0;
        fSheet->closed = true;
    }
    fConstants.SeedBranchState(fCode, &z0, &fCutTrack, &fInnerTrack, &fBranch, &fInnerBranch);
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
    return fConstants.TransformZ(&z, &fW, &fCutTrack, &fInnerTrack, &fBranch, &fInnerBranch, fCode);
}

bool MappingWalk::Store()
{
    // The evaluator reports a crossing of the cut in the real part of innerTrack for the
    // maps whose excursions the walk draws: +1 upwards, -1 downwards.
    const CutExcursion& cut = fEntry->excursion;
    const double report = fInnerTrack.real;
    const bool crossed =
        (report == 1 || report == -1) && cut.used && !(cut.onlyWithoutPole && fPlan.poleFlag);
    if (!crossed) {
        if (!Room(1))
            return false;
        Append(fW.real, fW.imag, true);
        return true;
    }

    const bool up = report == 1;
    const bool excursion = (fPlan.insideBits & (up ? cut.upBits : cut.downBits)) != 0;
    if (!Room(excursion ? 3 : 1))
        return false;
    fInnerTrack.real = 0;

    if (excursion) {
        // The excursion starts beside the last sample as stored, in floats, runs far out and
        // comes back one period along; the period then comes off the image and the branch.
        const double x = fLast.x;
        const double y = fLast.y;
        const double far = up ? cut.farUp : cut.farDown;
        const double step = (up ? -1 : 1) * cut.period;
        if (cut.periodAlongReal) {
            Append(x, far, false);
            Append(x + step, far, false);
            fW.real += step;
            fBranch.real += step;
        } else {
            Append(far, y, false);
            Append(far, y + step, false);
            fW.imag += step;
            fBranch.imag += step;
        }
    }
    Append(fW.real, fW.imag, true);
    return true;
}

bool MappingWalk::StoreSwitchPoint(Complex z0)
{
    if (fEntry->switchPoint == nullptr)
        return true;
    if (!Room(1))
        return false;
    fEntry->switchPoint(z0, &fW, &fCutTrack, &fInnerTrack, &fBranch, &fInnerBranch);
    Append(fW.real, fW.imag, true);
    return true;
}

bool MappingWalk::EndPass()
{
    if (fSheet == nullptr)
        return false;
    fSheet->passes++;
    const Formula& formula = *fSheet->formula;
    const std::vector<int32>& now = fFormulaBranches.branch;
    if (formula.SameSheet(now, fSheet->reached.front()))
        return true;
    for (int32 n = 0; n < formula.NodeCount(); n++) {
        if (formula.Order(n) == 0 && now[n] != fSheet->reached.front()[n]) {
            fSheet->closed = false;
            fSheet->drifted = true;
            return true;
        }
    }
    fSheet->reached.push_back(now);
    if (fSheet->passes >= fSheet->passLimit) {
        fSheet->closed = false;
        return true;
    }
    return false;
}

void MappingWalk::MarkCorner()
{
    if (fCornerIndex + 1 >= fRecord->CornerCapacity())
        return;
    fCornerIndex++;
    fRecord->cornerPoints[fCornerIndex] = fLast;
    fRecord->cornerSamples[fCornerIndex] = static_cast<int32>(fSampleIndex);
}

void MappingWalk::Finish(bool imageOutside)
{
    fRecord->outline = fPolygon;
    fPolygon = nullptr;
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
    const BPoint pixel = fScale.ToPixel(x, y);
    fPolygon->AddPoints(&pixel, 1);
    const BPoint unit(static_cast<float>(x), static_cast<float>(y));
    fRecord->outlinePoints[++fSampleIndex] = unit;
    if (isSample)
        fLast = unit;
}
