#pragma once

#include "complex/Complex.h"

// The adaptive step of a walk along a path: straight segments, each walked in steps that are a
// fraction of the segment, or arcs of a circle, walked by turning the radius vector through an
// angle. The step doubles while the image advances too little (the evaluator's advice +1) and
// the step is below 0.1 units, and halves while the image advances too much (advice -1) and the
// step is at least 1e-08 units; the new step applies from the next sample on. The boundary of
// the domain and the coordinate lines inside it are walked by the same rule, so that their
// images are traced alike.
class WalkStepper {
public:
    // Straight segments: the walk stands at `from` and steps a hundredth of the way to `to`.
    static WalkStepper Straight(Complex from, Complex to);
    // Arcs about `centre`: the walk stands at `from` and turns by pi/200 a step. `stepLength`
    // is the length the step counts as, for the rule and for reaching a segment's end.
    static WalkStepper Arc(Complex centre, Complex from, double stepLength);

    // Takes one step along the current segment.
    void Advance();
    // Doubles or halves the step by the evaluator's advice.
    void Adapt(int advice);
    // Whether a wild step could still be halved: false once the step is at its floor.
    bool CanHalve() const { return fStepLength >= kShortest; }

    // Whether the walk stands within one step of `end`, where the segment ends.
    bool Reached(Complex end) const;
    // Ends the segment at `corner` and aims the next one at `next`, keeping the step's share
    // of a straight segment; an arc keeps its radius vector and angle.
    void Turn(Complex corner, Complex next);

    Complex Z() const { return fZ; }

    static constexpr double kLongest = 0.1;
    static constexpr double kShortest = 1e-08;

private:
    WalkStepper() = default;
    void SetAngle(double delta);

    bool fStraight = true;
    Complex fZ = {0, 0};
    // Straight: the increment per sample. Arc: the rotation per sample by the angle fDelta.
    Complex fStep = {0, 0};
    float fFraction = 1.0f / 100;
    double fDelta = 0;
    double fStepLength = 0;
    Complex fCentre = {0, 0};
    Complex fRadiusVector = {0, 0};
};
