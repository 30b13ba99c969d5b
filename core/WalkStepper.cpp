/*
 * Moves a point along a line or round a circle in steps that can double or halve on the way.
 * Straight and Arc set up the state that the other methods share. fStep is added to the position
 * on a line but multiplied into the radius vector on an arc, and fStepLength is scaled with it
 * because the limits and Reached depend on that length.
 */
#include "core/WalkStepper.h"

#include "complex/MathConstants.h"

#include <cmath>

namespace {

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

} // namespace

WalkStepper WalkStepper::Straight(Complex from, Complex to)
{
    WalkStepper stepper;
    stepper.fZ = from;
    stepper.fStep = Towards(from, to, 0.01);
    stepper.fStepLength = ComplexModulus(&stepper.fStep);
    return stepper;
}

WalkStepper WalkStepper::Arc(Complex centre, Complex from, double stepLength)
{
    WalkStepper stepper;
    stepper.fStraight = false;
    stepper.fZ = from;
    stepper.fCentre = centre;
    ComplexSubtract(&from, &centre, &stepper.fRadiusVector);
    stepper.SetAngle(kPiOver200);
    stepper.fStepLength = stepLength;
    return stepper;
}

void WalkStepper::SetAngle(double delta)
{
    fDelta = delta;
    fStep = {std::cos(delta), std::sin(delta)};
}

void WalkStepper::Advance()
{
    if (fStraight) {
        ComplexAdd(&fZ, &fStep, &fZ);
    } else {
        ComplexMultiply(&fRadiusVector, &fStep, &fRadiusVector);
        ComplexAdd(&fCentre, &fRadiusVector, &fZ);
    }
}

void WalkStepper::Adapt(int advice)
{
    double factor;
    // The limits are tested before scaling, so a step can pass them once: 0.08 is below 0.1 and
    // doubles to 0.16, which then grows no further.
    if (advice == 1 && fStepLength < kLongest)
        factor = 2;
    else if (advice == -1 && fStepLength >= kShortest)
        factor = 0.5;
    else
        return;
    if (fStraight) {
        fStep = Scaled(fStep, factor);
        fFraction *= static_cast<float>(factor);
    } else {
        SetAngle(fDelta * factor);
    }
    fStepLength *= factor;
}

bool WalkStepper::Reached(Complex end) const
{
    Complex difference;
    Complex z = fZ;
    ComplexSubtract(&z, &end, &difference);
    return ComplexModulus(&difference) <= fStepLength;
}

void WalkStepper::Turn(Complex corner, Complex next)
{
    // On an arc this position holds only until the next Advance, which works fZ out again from the
    // centre and the radius vector.
    fZ = corner;
    if (fStraight) {
        // fFraction carries earlier adaptations over: doubled once it is 0.02, so a next segment 3
        // units long starts with steps of 0.06.
        fStep = Towards(corner, next, fFraction);
        fStepLength = ComplexModulus(&fStep);
    }
}
