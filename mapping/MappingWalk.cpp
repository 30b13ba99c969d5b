#include "MappingWalk.h"

#include "PlaneMapping.h"
#include "Polygon.h"
#include "VordaneView.h"

namespace {

constexpr double kPi = 3.1415926535;
constexpr double kHalfPi = 1.5707963267;
constexpr double kTwoPi = 6.283185307;

// How far out an excursion runs: far outside any view, towards the image of a branch point.
constexpr double kFar = 1000;

} // namespace

MappingWalk::MappingWalk(const TransformEvaluator& constants, long code, const MappingPlan& plan,
                         VordaneView* record, long limit)
    : fConstants(constants),
      fCode(code),
      fPlan(plan),
      fRecord(record),
      fPolygon(new BPolygon()),
      fLimit(limit),
      fOrigin(record->origin),
      fPixelsPerUnit(record->pixelsPerUnit),
      fW{0, 0},
      fCutTrack{0, 0},
      fInnerTrack{0, 0},
      fBranch{1, 0},
      fInnerBranch{1, 0},
      fSampleIndex(-1),
      fCornerIndex(0)
{
}

MappingWalk::~MappingWalk()
{
    delete fPolygon;
}

void MappingWalk::Start(Complex z0)
{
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
    return fConstants.TransformZ(&z, &fW, &fCutTrack, &fInnerTrack, &fBranch, &fInnerBranch,
                                 fCode);
}

bool MappingWalk::Store()
{
    // The evaluator reports a crossing of the cut in the real part of innerTrack for the
    // three codes whose offsets the walk undoes: +1 upwards, -1 downwards.
    const double report = fInnerTrack.real;
    const bool crossed = (report == 1 || report == -1) &&
                         (fCode == 308 || ((fCode == 325 || fCode == 328) && !fPlan.poleFlag));
    if (!crossed) {
        if (!Room(1))
            return false;
        Append(fW.real, fW.imag, true);
        return true;
    }

    const bool up = report == 1;
    bool excursion = false;
    switch (fCode) {
    case 308:
        excursion = fPlan.insideBits != 0;
        break;
    case 325:
        excursion = (fPlan.insideBits & (up ? 1u : 2u)) != 0;
        break;
    case 328:
        excursion = (fPlan.insideBits & (up ? 2u : 1u)) != 0;
        break;
    }
    if (!Room(excursion ? 3 : 1))
        return false;
    fInnerTrack.real = 0;

    if (excursion) {
        // The excursion starts beside the last sample as stored, in floats.
        const double x = fLast.x;
        const double y = fLast.y;
        const double sign = up ? -1 : 1;
        switch (fCode) {
        case 308:
            // The logarithm sends 0 to real part -infinity.
            Append(-kFar, y, false);
            Append(-kFar, y + sign * kTwoPi, false);
            fW.imag += sign * kTwoPi;
            fBranch.imag += sign * kTwoPi;
            break;
        case 325:
            // The arc tangent sends i up and -i down the imaginary axis.
            Append(x, -sign * kFar, false);
            Append(x + sign * kPi, -sign * kFar, false);
            fW.real += sign * kPi;
            fBranch.real += sign * kPi;
            break;
        case 328:
            // The area hyperbolic tangent sends -1 (an upward crossing) to real part
            // -infinity and 1 to +infinity.
            Append(sign * kFar, y, false);
            Append(sign * kFar, y + sign * kPi, false);
            fW.imag += sign * kPi;
            fBranch.imag += sign * kPi;
            break;
        }
    }
    Append(fW.real, fW.imag, true);
    return true;
}

bool MappingWalk::StoreSwitchPoint(Complex z0)
{
    const bool switches =
        fCode == 323 || fCode == 324 || fCode == 326 || fCode == 327 || fCode == 329;
    if (!switches)
        return true;
    if (!Room(1))
        return false;
    Complex z = z0;
    Complex t;
    fInnerBranch.real = -1;
    if (fCode == 323)
        fInnerBranch.imag = 0;
    switch (fCode) {
    case 323:
    case 324:
        ComplexMultiply(&z, &z, &fInnerTrack);
        fInnerTrack.real -= 1;
        ComplexSqrt(&fInnerTrack, &t);
        ComplexSubtract(&z, &t, &fCutTrack);
        ComplexLog(&fCutTrack, &t);
        fW = {(fCode == 323 ? kHalfPi : 0) + t.imag, -t.real};
        ComplexAdd(&fW, &fBranch, &fW);
        break;
    case 326:
    case 327:
        ComplexMultiply(&z, &z, &fInnerTrack);
        fInnerTrack.real += fCode == 326 ? 1 : -1;
        ComplexSqrt(&fInnerTrack, &t);
        ComplexSubtract(&z, &t, &fCutTrack);
        ComplexLog(&fCutTrack, &fW);
        ComplexAdd(&fW, &fBranch, &fW);
        break;
    case 329:
        ComplexMultiply(&z, &z, &fCutTrack);
        fCutTrack.real -= 1;
        ComplexSqrt(&fCutTrack, &t);
        ComplexMultiply(&t, &fInnerBranch, &t);
        ComplexAdd(&z, &t, &fW);
        break;
    }
    Append(fW.real, fW.imag, true);
    return true;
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
    const BPoint pixel = UnitToPixel(fOrigin, fPixelsPerUnit, x, y);
    fPolygon->AddPoints(&pixel, 1);
    const BPoint unit(static_cast<float>(x), static_cast<float>(y));
    fRecord->outlinePoints[++fSampleIndex] = unit;
    if (isSample)
        fLast = unit;
}
