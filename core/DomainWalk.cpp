#include "DomainWalk.h"

#include "FormulaSheet.h"
#include "ImageRecord.h"
#include "MappingWalk.h"
#include "MathConstants.h"
#include "TransformCatalogue.h"

#include <cmath>

namespace {

double Distance(Complex a, Complex b)
{
    Complex difference;
    ComplexSubtract(&a, &b, &difference);
    return ComplexModulus(&difference);
}

Complex Scaled(Complex a, double factor)
{
    Complex out;
    ComplexScale(&a, &out, factor);
    return out;
}

Complex Towards(Complex from, Complex to, double fraction)
{
    Complex difference;
    ComplexSubtract(&to, &from, &difference);
    return Scaled(difference, fraction);
}

DomainRegion RegionOf(const DomainShape& shape, BRect units, Complex centre, double radius)
{
    return shape.isRectangle ? DomainRegion::Rectangle(units)
                             : DomainRegion::Circle(units, centre, radius);
}

} // namespace

DomainWalk::DomainWalk(const DomainShape& shape, long code, const TransformEvaluator& constants)
    : fShape(shape), fCode(code), fConstants(constants),
      fRefusal(fConstants.PrepareTransform(code, MappingDriver::kDomain)),
      fUnits(shape.Units()), fCentre{0, 0}, fRadius(0), fRegion(DomainRegion::Rectangle(fUnits))
{
    if (!shape.isRectangle) {
        fCentre = shape.Centre();
        fRadius = shape.Radius();
    }
    shape.SpecialPoints(fCorners);
    const TransformEntry* entry = TransformCatalogue::Find(code);
    if (entry != nullptr && entry->startsAtSecondCorner) {
        const Complex first = fCorners[0];
        for (int i = 0; i < 3; i++)
            fCorners[i] = fCorners[i + 1];
        fCorners[3] = first;
    }
    fRegion = RegionOf(shape, fUnits, fCentre, fRadius);
    fPlan = MappingPlan::For(code, fConstants, fRegion, 0);
}

DomainWalk::DomainWalk(const DomainShape& shape, FormulaSheet* sheet,
                       const TransformEvaluator& constants)
    : DomainWalk(shape, 0L, constants)
{
    fSheet = sheet;
    fPlan.passes = sheet->passLimit;
}

bool DomainWalk::Fill(ImageRecord* record) const
{
    record->iteration = 1;
    record->transformCode = static_cast<int32>(fCode);
    record->copies = fPlan.copies;

    const bool rectangle = fShape.isRectangle;
    const Complex z0 = fCorners[0];
    Complex z = z0;
    Complex centre = fCentre;
    Complex radiusVector;
    ComplexSubtract(&z, &centre, &radiusVector);

    // Rectangle: the increment per sample, as a fraction of the current side. Circle: the
    // rotation per sample by the angle delta.
    Complex step = Towards(z, fCorners[1], 0.01);
    float fraction = 1.0f / 100;
    double delta = kPiOver200;
    double stepLength = ComplexModulus(&step);
    if (!rectangle) {
        step = {std::cos(delta), std::sin(delta)};
        stepLength = 0.01 * std::fabs(static_cast<double>(fUnits.right) - fUnits.left);
    }

    MappingWalk walk(fConstants, fCode, fPlan, record, kSampleLimit);
    walk.FollowFormula(fSheet);
    walk.Start(z0);

    bool complete = true;
    int32 switchCount = fPlan.switchCount;
    for (int32 pass = 0; pass < fPlan.passes && complete; pass++) {
        int next = 1;
        for (int segment = 0; segment < 4 && complete; segment++) {
            do {
                if (rectangle) {
                    ComplexAdd(&z, &step, &z);
                } else {
                    ComplexMultiply(&radiusVector, &step, &radiusVector);
                    ComplexAdd(&centre, &radiusVector, &z);
                }
                const int advice = walk.Map(z);
                if (advice == 1 && stepLength < 0.1) {
                    if (rectangle) {
                        step = Scaled(step, 2);
                        fraction *= 2;
                    } else {
                        delta *= 2;
                        step = {std::cos(delta), std::sin(delta)};
                    }
                    stepLength *= 2;
                } else if (advice == -1 && stepLength >= 1e-08) {
                    if (rectangle) {
                        step = Scaled(step, 0.5);
                        fraction *= 0.5f;
                    } else {
                        delta *= 0.5;
                        step = {std::cos(delta), std::sin(delta)};
                    }
                    stepLength *= 0.5;
                }
                if (!walk.Store()) {
                    complete = false;
                    break;
                }
            } while (!(Distance(z, fCorners[next]) <= stepLength));
            if (!complete)
                break;

            walk.MarkCorner();
            z = fCorners[next];
            next = (next + 1) % 4;
            if (rectangle) {
                step = Towards(z, fCorners[next], fraction);
                stepLength = ComplexModulus(&step);
            }
        }
        if (complete && switchCount > 1) {
            if (!walk.StoreSwitchPoint(z0))
                complete = false;
            switchCount--;
        }
        if (complete && walk.EndPass())
            break;
    }

    record->cornerCount = walk.CornerIndex();
    walk.Finish(fPlan.poleFlag);
    return complete;
}
