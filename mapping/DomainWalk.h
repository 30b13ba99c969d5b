#pragma once

#include "Complex.h"
#include "DomainRegion.h"
#include "MappingPlan.h"
#include "Point.h"
#include "Rect.h"

class TransformEvaluator;
class VordaneView;

// The domain of the domain window as the mapping reads it: where 0 lies, the domain in view
// pixels, the scale and the shape.
struct DomainShape {
    BPoint origin;
    BRect domainRect;
    double pixelsPerUnit;
    bool isRectangle;
};

// Maps the boundary of the domain through one transform code into a new image record: the
// rectangle's four sides or the circle's four quarter arcs, counter-clockwise in the complex
// plane, in steps that double while the image advances by less than 0.8 % of its modulus and
// halve while it advances by more than 5 %. The region's branch points and poles are looked
// up when the walk is made, so that the plan (how many passes the record needs room for) is
// known before the image window is.
class DomainWalk {
public:
    // The most points an image of the domain holds.
    static constexpr long kSampleLimit = 8001;

    DomainWalk(const DomainShape& shape, long code, const TransformEvaluator& constants);

    const MappingPlan& Plan() const { return fPlan; }

    // Fills a freshly made record (8000 samples and 4 corners per pass, Plan().passes passes)
    // whose iteration, code, copies and constants window the caller has set. Returns false
    // when the walk stopped at the sample limit; the record then holds the image as far as
    // it was traced.
    bool Fill(VordaneView* record) const;

private:
    static DomainRegion MakeRegion(const DomainShape& shape, BRect units, Complex centre,
                                   double radius);

    DomainShape fShape;
    long fCode;
    const TransformEvaluator& fConstants;
    BRect fUnits;     // the domain in units, top being the larger imaginary part
    Complex fCentre;  // circle only
    double fRadius;   // circle only
    Complex fCorners[4];
    DomainRegion fRegion;
    MappingPlan fPlan;
};
