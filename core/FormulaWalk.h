#pragma once

#include "core/DomainShape.h"
#include "core/Formula.h"
#include "core/MappingPlan.h"
#include "core/TransformEntry.h"
#include "core/TransformEvaluator.h"

#include <memory>
#include <vector>

class ImageRecord;

// Maps the domain or an image by a formula with every sheet it has. The principal walk starts
// with every node on its principal branch and walks the boundary again while it has not come
// back to its sheet, as a root around its branch point does; every other combination of
// starting branches whose sheet no earlier walk reached is a sheet of its own, walked by the
// same DomainWalk or IteratedWalk and kept in the record's `sheets`, up to kSheetLimit sheets
// in all. A sheet is told by its values, not by its branch numbers: two combinations whose
// values agree all along the boundary (the two roots of sqrt(z)^2, every logarithm of
// exp(log(z))) are one sheet. Which combinations come first: the principal, then those
// nearest it (a logarithm's shifts by 2pi i, -2pi i, 4pi i, ...).
class FormulaWalk {
public:
    // The most sheets an image of a formula draws, the principal one included, and the most
    // passes one walk takes before its branches must have come back.
    static constexpr int32 kSheetLimit = 12;

    FormulaWalk(const DomainShape& domain, std::shared_ptr<const Formula> formula,
                const TransformEvaluator& constants);
    FormulaWalk(const ImageRecord& source, std::shared_ptr<const Formula> formula,
                const TransformEvaluator& constants);

    // Refused when the formula is defined nowhere on the domain or the image.
    const TransformRefusal& Refusal() const { return fRefusal; }
    // The passes the record needs room for, before the walk.
    const MappingPlan& Plan() const { return fPlan; }
    long OutlineLimit() const { return fOutlineLimit; }
    long CornersPerPass() const { return fCornersPerPass; }

    // Whether the formula may have more sheets than the `drawn` ones: the limit was drawn, and
    // its branches combine in more ways than that.
    bool Capped(int32 drawn) const
    {
        return drawn >= kSheetLimit && (fCombinations == 0 || fCombinations > kSheetLimit);
    }

    // Whether the walks started on these two lists of branches are one sheet: their values
    // agree, within rounding of their size, at every sample of one walk around the boundary
    // (the principal walk's first pass around the domain, the source image's outline).
    bool SameValues(const std::vector<int32>& first, const std::vector<int32>& second) const;

    // Fills a freshly made record (OutlineLimit() samples and CornersPerPass() corners per pass,
    // Plan().passes passes) with the principal sheet and gives it its further sheets; `walked`
    // gets the passes the principal walk took and the sheets drawn as its copies. False when a
    // walk ran out of room. Every sheet carries its own images of the coordinate lines: of the
    // domain's, `lines` of each family, or of the source image's.
    bool Fill(ImageRecord* record, MappingPlan* walked, int32 lines = 0) const;

private:
    void Prepare();
    // The samples of the principal walk's first pass around the domain, for SameValues.
    void TraceDomainPath();
    bool SameSheet(const std::vector<int32>& first, const std::vector<int32>& second) const;
    // Whether the region mapped holds a pole of the formula, judged against the largest
    // modulus of its image's boundary.
    bool HoldsPole(double boundaryModulus) const;
    bool FillOne(ImageRecord* record, struct FormulaSheet* sheet, int32 lines) const;
    static void CloseFarOut(ImageRecord* record);
    // The starting branches in the order they are tried.
    std::vector<std::vector<int32>> Candidates() const;

    // The walk keeps its own domain and formula, as the catalogue's walks keep theirs; the
    // source image must outlive it.
    DomainShape fDomainShape = {};
    const DomainShape* fDomain = nullptr;
    const ImageRecord* fSource = nullptr;
    // Shared with the choice that maps by it and with the records the walk fills.
    const std::shared_ptr<const Formula> fShared;
    const Formula& fFormula;
    TransformEvaluator fConstants;
    TransformRefusal fRefusal = {false, nullptr, nullptr};
    MappingPlan fPlan;
    long fOutlineLimit = 0;
    long fCornersPerPass = 0;
    // The combinations of branches (0: infinitely many).
    int32 fCombinations = 1;
    std::vector<Complex> fDomainPath;
};
