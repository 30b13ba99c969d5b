#pragma once

#include "DomainShape.h"
#include "Formula.h"
#include "MappingPlan.h"
#include "TransformEntry.h"
#include "TransformEvaluator.h"

#include <memory>
#include <vector>

class ImageRecord;

// Maps the domain or an image by a formula with every sheet it has. The principal walk starts
// with every node on its principal branch and walks the boundary again while its branches have
// not come back, as a root around its branch point does; every other combination of starting
// branches that no earlier walk reached is a sheet of its own, walked by the same DomainWalk or
// IteratedWalk and kept in the record's `sheets`, up to kSheetLimit sheets in all. Which
// combinations come first: the principal, then those nearest it (a logarithm's shifts by
// 2pi i, -2pi i, 4pi i, ...).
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

    // The sheets the formula has (0: infinitely many), and whether there are more than
    // kSheetLimit.
    int32 SheetCount() const { return fSheetCount; }
    bool Capped() const { return fSheetCount == 0 || fSheetCount > kSheetLimit; }

    // Fills a freshly made record (OutlineLimit() samples and CornersPerPass() corners per pass,
    // Plan().passes passes) with the principal sheet and gives it its further sheets; `walked`
    // gets the passes the principal walk took and the sheets drawn as its copies. False when a
    // walk ran out of room. Every sheet carries its own images of the coordinate lines: of the
    // domain's, `lines` of each family, or of the source image's.
    bool Fill(ImageRecord* record, MappingPlan* walked, int32 lines = 0) const;

private:
    void Prepare();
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
    int32 fSheetCount = 1;
};
