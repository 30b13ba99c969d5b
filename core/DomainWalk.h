#pragma once

#include "complex/Complex.h"
#include "complex/PlainTypes.h"
#include "core/DomainRegion.h"
#include "core/DomainShape.h"
#include "core/MappingPlan.h"
#include "core/TransformEvaluator.h"

class ImageRecord;
struct FormulaSheet;

// Maps the boundary of the domain through one catalogue map into a new image record: the
// rectangle's four sides or the circle's four quarter arcs, counter-clockwise in the complex
// plane, in steps that double while the image advances by less than 0.8 % of its modulus and
// halve while it advances by more than 5 %. The region's branch points and poles are looked
// up when the walk is made, so that the plan (how many passes the record needs room for) is
// known before the record is made.
//
// The walk keeps its own copy of the constants, checked and prepared for the code: a walk
// whose Refusal() is refused must not be filled.
class DomainWalk {
public:
    // The most points an image of the domain holds.
    static constexpr long kSampleLimit = 8001;
    // The corner images a record has room for per pass.
    static constexpr long kCornersPerPass = 4;

    DomainWalk(const DomainShape& shape, const TransformEntry& entry,
               const TransformEvaluator& constants);
    // A walk of the formula of `sheet` from its starting branches, with room for the sheet's
    // pass limit; the walk tells the sheet what it reached.
    DomainWalk(const DomainShape& shape, FormulaSheet* sheet, const TransformEvaluator& constants);

    const TransformRefusal& Refusal() const { return fRefusal; }
    const MappingPlan& Plan() const { return fPlan; }

    // Fills a freshly made record (kSampleLimit - 1 samples and kCornersPerPass corners per
    // pass, Plan().passes passes) and sets its iteration, map and copies. `walked`, if given,
    // receives the plan as the walk carried it out, which asks for no more room than Plan():
    // a root that closed after its first pass walked one pass and draws its other roots as
    // copies; a logarithm whose walk did not pass around 0 draws no excursion. With `lines`
    // above 0 the record also gets the images of the domain's coordinate lines, `lines` of
    // each family (see DomainLines). Returns false when the walk stopped at the sample limit;
    // the record then holds the image as far as it was traced.
    bool Fill(ImageRecord* record, MappingPlan* walked = nullptr, int32 lines = 0) const;

private:
    DomainWalk(const DomainShape& shape, const TransformEntry* entry,
               const TransformEvaluator& constants);

    // One walk of the boundary by `plan`, revised as Fill says; `closed` receives whether
    // the walk ended on the branch it started on.
    bool Walk(ImageRecord* record, MappingPlan* plan, int32 lines, bool* closed) const;

    DomainShape fShape;
    // The map's entry; null for a formula's walk.
    const TransformEntry* fEntry;
    TransformEvaluator fConstants;
    TransformRefusal fRefusal;
    PlaneRect fUnits; // the domain in units, top being the larger imaginary part
    Complex fCentre;  // circle only
    double fRadius;   // circle only
    Complex fCorners[4];
    DomainRegion fRegion;
    MappingPlan fPlan;
    FormulaSheet* fSheet = nullptr;
};
