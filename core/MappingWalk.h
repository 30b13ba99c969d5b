#pragma once

#include "Complex.h"
#include "Formula.h"
#include "MappingPlan.h"
#include "Point.h"
#include "TransformEvaluator.h"
#include "UnitScale.h"

class BPolygon;
class ImageRecord;
struct FormulaSheet;
struct TransformEntry;

// The part of a mapping that both drivers share: the branch state handed to the evaluator
// for the whole walk, and the filling of the new image record. Samples are stored in the
// record as polygon vertices in the new view's pixels and as points in units; where a
// map's image would leave its sheet, the walk stores the excursion of the map's entry: far
// out towards the image of the branch point and one period along, and undoes the period, so
// that the stored outline stays on one sheet and closes.
//
// The record never takes more points than the walk's limit: a step whose points do not all
// fit stores none of them and reports that the walk must stop.
class MappingWalk {
public:
    // `limit` is the most points the record may hold; it must not exceed the record's
    // capacity.
    MappingWalk(const TransformEvaluator& constants, long code, const MappingPlan& plan,
                ImageRecord* record, long limit);
    ~MappingWalk();

    // Makes this a walk of a formula instead of a catalogue map (made with code 0): the
    // formula's nodes keep the branch state, starting on the sheet's branches, and the sheet
    // hears where each pass ends. A null sheet changes nothing. Called before Start.
    void FollowFormula(FormulaSheet* sheet) { fSheet = sheet; }

    MappingWalk(const MappingWalk&) = delete;
    MappingWalk& operator=(const MappingWalk&) = delete;

    // Seeds the branch state at z0, maps z0 and stores its image as the first sample and the
    // first corner image.
    void Start(Complex z0);

    // Maps the next point of the walk; returns the evaluator's step advice.
    int Map(Complex z);

    // Stores the image just mapped, after the excursion its crossing of a cut needs; false
    // when the limit leaves no room for them, and then nothing is stored.
    bool Store();

    // Appends the image of z0 on the other sheet of the inner square root, for the maps whose
    // entries have a switch point, on which the next pass then walks; false when there is no
    // room.
    bool StoreSwitchPoint(Complex z0);

    // Ends a pass. A catalogue map walks the passes its plan asks for, so this answers false;
    // a formula's walk stops (true) once its branches are back where they started, or when a
    // node with infinitely many branches has left its own, since no further pass brings it
    // back.
    bool EndPass();

    // Makes the last sample stored the next corner image.
    void MarkCorner();

    // Puts the inner square root on its other sheet for the next pass.
    void TurnInnerBranch() { fInnerBranch.real = -1; }

    // Hands the outline over to the record and sets its count and `imageOutside`.
    void Finish(bool imageOutside);

    long SampleIndex() const { return fSampleIndex; }
    int32 CornerIndex() const { return fCornerIndex; }
    const Complex& Image() const { return fW; }

private:
    void Append(double x, double y, bool isSample);
    bool Room(long points) const { return fSampleIndex + points < fLimit; }

    // The walk's own copy: the evaluator keeps nothing between calls, and the copy keeps the
    // constants fixed for the whole walk.
    TransformEvaluator fConstants;
    const long fCode;
    const TransformEntry* fEntry;
    const MappingPlan fPlan;
    ImageRecord* fRecord;
    BPolygon* fPolygon;
    const long fLimit;
    const UnitScale fScale;

    Complex fW;
    Complex fCutTrack;
    Complex fInnerTrack;
    Complex fBranch;
    Complex fInnerBranch;

    FormulaSheet* fSheet = nullptr;
    FormulaBranches fFormulaBranches;

    long fSampleIndex;
    int32 fCornerIndex;
    BPoint fLast;
};
