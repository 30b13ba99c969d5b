#pragma once

#include "complex/Complex.h"
#include "complex/PlainTypes.h"
#include "core/Formula.h"
#include "core/MappingPlan.h"
#include "core/TransformEvaluator.h"
#include "core/UnitScale.h"

#include <vector>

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
// fit stores none of them and reports that the walk must stop. Within the limit the record
// grows as the walk needs. The excursion points are listed in the record, so that mapping the
// image again can tell them from samples.
class MappingWalk {
public:
    // `limit` is the most points the record may hold, at most ImageRecord::kMaxOutlinePoints;
    // past the record's capacity the record grows.
    MappingWalk(const TransformEvaluator& constants, const TransformEntry* entry,
                const MappingPlan& plan, ImageRecord* record, long limit);
    // A walk that fills no record: it follows the branch state along a path whose images its
    // caller keeps, as the walks of the grid lines do.
    MappingWalk(const TransformEvaluator& constants, const TransformEntry* entry,
                const MappingPlan& plan);
    ~MappingWalk();

    // Makes this a walk of a formula instead of a catalogue map (made with no entry): the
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

    // Maps an excursion point of a source image, which stands for the far end of an image
    // that runs off to infinity. Where this map keeps it far out (a translation, a rotation,
    // a power), its image is stored as an excursion of the new image too; where the map
    // brings it in (exp, 1/z and a Moebius map send that infinity to a finite point) it is
    // left out, since the new image closes without it. The branch state is not moved. False
    // when there is no room for it.
    bool CarryExcursion(Complex z);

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

    // Whether the branch is back where the walk started it: at the end of a pass, the image
    // has then closed on the sheet it began on.
    bool OnFirstSheet() const;

    // Asked after the first of several passes. A root whose walk is back on its first branch
    // has closed, so the plan ends at one pass with every root drawn as a copy; true when it
    // did and the walk is to stop.
    bool ClosedAfterFirstPass(MappingPlan* plan) const;

    // Hands the outline over to the record and sets its count and `imageOutside`.
    void Finish(bool imageOutside);

    // Takes the period off the image just mapped and off the branch where it crossed a cut that
    // the record's outline leaves by an excursion, as Store does, but stores nothing: +1 or -1
    // for the crossing, at which a path kept beside the outline breaks; 0 otherwise.
    int TakeCut();

    // The branch state where the walk stands, with the image last mapped, so that another walk
    // can go on from here on the same sheet: a formula's walk keeps its nodes' branches too.
    struct Sheet {
        Complex w;
        Complex cutTrack;
        Complex innerTrack;
        Complex branch;
        Complex innerBranch;
        FormulaBranches formula;
    };
    Sheet CurrentSheet() const
    {
        return {fW, fCutTrack, fInnerTrack, fBranch, fInnerBranch, fFormulaBranches};
    }
    // The same into a sheet kept for it, whose lists keep their room: a walk that saves its
    // state at every step allocates nothing after the first.
    void SaveSheet(Sheet* sheet) const;
    // Goes on from `sheet`. A walk that only resumes and maps (the grid lines') leaves the
    // formula sheet it follows as it found it: only Start and EndPass tell the sheet anything.
    void Resume(const Sheet& sheet);

    long SampleIndex() const { return fSampleIndex; }
    int32 CornerIndex() const { return fCornerIndex; }
    const Complex& Image() const { return fW; }

private:
    // A crossing of the cut that the evaluator reported for the image just mapped.
    struct Crossing {
        bool counts;    // the map's entry draws excursions for it
        bool excursion; // the region holds the branch point it runs out to
        bool up;
        double step; // the period to add to the image and the branch
    };
    Crossing CrossingOf() const;
    void TakePeriod(const Crossing& crossing);

    void Append(double x, double y, bool isSample);
    bool Room(long points);

    // The walk's own copy: the evaluator keeps nothing between calls, and the copy keeps the
    // constants fixed for the whole walk.
    TransformEvaluator fConstants;
    // The map's entry (null for a formula's walk), and what the walk goes by: the entry, or
    // an empty one with no excursions and no switch point.
    const TransformEntry* fMap;
    const TransformEntry* fEntry;
    const MappingPlan fPlan;
    ImageRecord* fRecord;
    std::vector<PlanePoint> fPixels; // the outline in the record's pixels, handed over at the end
    const long fLimit;
    const UnitScale fScale;

    Complex fW;
    Complex fCutTrack;
    Complex fInnerTrack;
    Complex fBranch;
    Complex fInnerBranch;
    Complex fFirstBranch;

    FormulaSheet* fSheet = nullptr;
    FormulaBranches fFormulaBranches;

    long fSampleIndex;
    int32 fCornerIndex;
    PlanePoint fLast;
};
