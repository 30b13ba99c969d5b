#include "FormulaWalk.h"

#include "DomainRegion.h"
#include "DomainWalk.h"
#include "FormulaSheet.h"
#include "ImageRecord.h"
#include "IteratedWalk.h"
#include "MapSupport.h"
#include "OutlineRegion.h"

#include <cmath>

#include <algorithm>
#include <memory>

namespace {

constexpr TransformRefusal kUndefinedOnDomain = {
    true, "undefined", "The formula is undefined everywhere on the domain"};
constexpr TransformRefusal kUndefinedOnImage = {true, "undefined",
                                                "The formula is undefined everywhere on the image"};

// The largest modulus of the stored outline.
double LargestModulus(const ImageRecord& record)
{
    double largest = 0;
    for (int32 i = 0; i < record.outlineCount; i++)
        largest =
            std::fmax(largest, std::hypot(record.outlinePoints[i].x, record.outlinePoints[i].y));
    return largest;
}

// The branch a node of infinitely many starts on in the j-th place: 0, 1, -1, 2, -2, ...
int32 Alternating(int32 j)
{
    return j % 2 == 1 ? (j + 1) / 2 : -(j / 2);
}

} // namespace

FormulaWalk::FormulaWalk(const DomainShape& domain, std::shared_ptr<const Formula> formula,
                         const TransformEvaluator& constants)
    : fDomainShape(domain), fDomain(&fDomainShape), fShared(std::move(formula)), fFormula(*fShared),
      fConstants(constants), fOutlineLimit(DomainWalk::kSampleLimit - 1),
      fCornersPerPass(DomainWalk::kCornersPerPass)
{
    Prepare();
    // The special points and, between each and the next, a few points of the boundary or
    // its chords: a formula defined somewhere on the domain is defined at one of them.
    Complex corners[4];
    domain.SpecialPoints(corners);
    bool defined = false;
    for (int32 i = 0; i < 4 && !defined; i++) {
        for (int32 j = 0; j < 8 && !defined; j++) {
            const double t = j / 8.0;
            const Complex& p = corners[i];
            const Complex& q = corners[(i + 1) % 4];
            Complex w;
            defined = fFormula.ValueAt(
                fConstants, {p.real + t * (q.real - p.real), p.imag + t * (q.imag - p.imag)}, &w);
        }
    }
    if (!defined)
        fRefusal = kUndefinedOnDomain;
}

FormulaWalk::FormulaWalk(const ImageRecord& source, std::shared_ptr<const Formula> formula,
                         const TransformEvaluator& constants)
    : fSource(&source), fShared(std::move(formula)), fFormula(*fShared), fConstants(constants),
      fOutlineLimit(source.outlineCount), fCornersPerPass(source.cornerCount)
{
    Prepare();
    bool defined = false;
    const int32 count = source.outlineCount;
    const int32 stride = std::max<int32>(1, count / 64);
    for (int32 i = 0; i < count && !defined; i += stride) {
        Complex w;
        defined = fFormula.ValueAt(fConstants,
                                   {source.outlinePoints[i].x, source.outlinePoints[i].y}, &w);
    }
    if (!defined)
        fRefusal = kUndefinedOnImage;
}

void FormulaWalk::Prepare()
{
    // One walk winds through at most the product of the finite orders before its branches
    // come back; the sheets are that product when no node has infinitely many.
    int64_t product = 1;
    bool infinite = false;
    for (int32 n = 0; n < fFormula.NodeCount(); n++) {
        const int32 order = fFormula.Order(n);
        if (order == 0)
            infinite = true;
        else
            product = std::min<int64_t>(product * order, kSheetLimit + 1);
    }
    fPlan.passes = static_cast<int32>(std::min<int64_t>(product, kSheetLimit));
    fSheetCount = infinite ? 0 : static_cast<int32>(product);
}

std::vector<std::vector<int32>> FormulaWalk::Candidates() const
{
    // Every node's first kSheetLimit branches, combined, nearest the principal first.
    const int32 nodes = fFormula.NodeCount();
    std::vector<std::vector<int32>> ranks(1, std::vector<int32>(nodes, 0));
    for (int32 n = 0; n < nodes; n++) {
        const int32 order = fFormula.Order(n);
        const int32 choices = order == 0 ? kSheetLimit : std::min(order, kSheetLimit);
        std::vector<std::vector<int32>> grown;
        for (const std::vector<int32>& partial : ranks) {
            for (int32 j = 0; j < choices; j++) {
                grown.push_back(partial);
                grown.back()[n] = j;
            }
        }
        // The combinations beyond the nearest ones are never walked, so they are dropped as
        // the product grows.
        std::stable_sort(grown.begin(), grown.end(), [](const auto& a, const auto& b) {
            int32 sa = 0;
            int32 sb = 0;
            for (int32 r : a)
                sa += r;
            for (int32 r : b)
                sb += r;
            return sa < sb;
        });
        if (grown.size() > static_cast<size_t>(kSheetLimit * kSheetLimit))
            grown.resize(kSheetLimit * kSheetLimit);
        ranks = std::move(grown);
    }
    for (std::vector<int32>& combination : ranks) {
        for (int32 n = 0; n < nodes; n++) {
            if (fFormula.Order(n) == 0)
                combination[n] = Alternating(combination[n]);
        }
    }
    return ranks;
}

bool FormulaWalk::FillOne(ImageRecord* record, FormulaSheet* sheet, int32 lines) const
{
    sheet->formula = &fFormula;
    sheet->passLimit = fPlan.passes;
    bool complete;
    if (fDomain != nullptr) {
        const DomainWalk walk(*fDomain, sheet, fConstants);
        complete = walk.Fill(record, nullptr, lines);
    } else {
        const IteratedWalk walk(*fSource, sheet, fConstants);
        complete = walk.Fill(record);
    }
    record->map = MapChoice(fShared);
    if (sheet->drifted)
        CloseFarOut(record);
    return complete;
}

void FormulaWalk::CloseFarOut(ImageRecord* record)
{
    // The image of the inside lies on the left of a boundary walked counter-clockwise. An
    // outline that ends a period away from its start, as a logarithm's around its branch
    // point does, runs out that far on the left of the way from its start to its end, where
    // the image of the branch point lies, and comes back: the excursion the catalogue's
    // logarithm draws at its cut, drawn once at the end.
    const int32 count = record->outlineCount;
    if (count < 2 || count + 2 > record->OutlineCapacity())
        return;
    const BPoint start = record->outlinePoints[0];
    const BPoint end = record->outlinePoints[count - 1];
    const double dx = static_cast<double>(end.x) - start.x;
    const double dy = static_cast<double>(end.y) - start.y;
    const double length = std::hypot(dx, dy);
    if (!(length > 0))
        return;
    const double far = mapsupport::kFarOut / length;
    const BPoint out(static_cast<float>(-dy * far), static_cast<float>(dx * far));
    record->outlinePoints[count] = BPoint(end.x + out.x, end.y + out.y);
    record->outlinePoints[count + 1] = BPoint(start.x + out.x, start.y + out.y);
    record->outlineCount = count + 2;
    record->PlaceOutline();
}

bool FormulaWalk::Fill(ImageRecord* record, MappingPlan* walked, int32 lines) const
{
    FormulaSheet principal;
    bool complete = FillOne(record, &principal, lines);
    // The image is the outside of its outline when a pole inside sends part of the region to
    // infinity, as for a catalogue map; an outline that did not close (a logarithm around its
    // branch point) encloses nothing to judge by.
    const bool sourceOutside = fSource != nullptr && fSource->imageOutside;
    const bool outside = (principal.closed && HoldsPole(LargestModulus(*record))) != sourceOutside;
    record->imageOutside = outside;
    std::vector<std::vector<int32>> reached = principal.reached;
    *walked = fPlan;
    walked->passes = std::max(principal.passes, 1);

    for (const std::vector<int32>& start : Candidates()) {
        if (1 + static_cast<int32>(record->sheets.size()) >= kSheetLimit || !complete)
            break;
        const bool seen = std::any_of(reached.begin(), reached.end(),
                                      [&](const auto& r) { return fFormula.SameSheet(r, start); });
        if (seen)
            continue;
        auto sheet = std::make_unique<ImageRecord>(fOutlineLimit, fCornersPerPass, fPlan.passes,
                                                   record->origin, record->pixelsPerUnit);
        FormulaSheet walk;
        walk.start = start;
        complete = FillOne(sheet.get(), &walk, lines) && complete;
        sheet->imageOutside = outside;
        reached.insert(reached.end(), walk.reached.begin(), walk.reached.end());
        record->sheets.push_back(std::move(sheet));
    }
    record->copies = 1 + static_cast<int32>(record->sheets.size());
    walked->copies = record->copies;
    return complete;
}

bool FormulaWalk::HoldsPole(double boundaryModulus) const
{
    // Without a pole inside, a map's modulus inside the region stays below its largest on the
    // boundary; near a pole it grows past any bound. A grid of the region's box finds a pole
    // unless it lies closer to the boundary than the grid's spacing; the margin allows for
    // interior points whose principal value is another sheet's than the walk's.
    BRect box;
    std::unique_ptr<MappingRegion> outline;
    const MappingRegion* region = nullptr;
    DomainRegion domainRegion = DomainRegion::Rectangle(BRect());
    if (fDomain != nullptr) {
        box = fDomain->Units();
        domainRegion = fDomain->isRectangle
                           ? DomainRegion::Rectangle(box)
                           : DomainRegion::Circle(box, fDomain->Centre(), fDomain->Radius());
        region = &domainRegion;
    } else {
        const BPoint* points = fSource->outlinePoints;
        box = BRect(points[0].x, points[0].y, points[0].x, points[0].y);
        for (int32 i = 1; i < fSource->outlineCount; i++) {
            box.left = std::fmin(box.left, points[i].x);
            box.right = std::fmax(box.right, points[i].x);
            box.top = std::fmin(box.top, points[i].y);
            box.bottom = std::fmax(box.bottom, points[i].y);
        }
        outline = std::make_unique<OutlineRegion>(points, fSource->outlineCount);
        region = outline.get();
    }
    const double bound = 4 * boundaryModulus + 1;
    constexpr int32 kGrid = 32;
    const double left = std::fmin(box.left, box.right);
    const double low = std::fmin(box.top, box.bottom);
    const double width = std::fabs(static_cast<double>(box.right) - box.left);
    const double height = std::fabs(static_cast<double>(box.bottom) - box.top);
    for (int32 i = 1; i < kGrid; i++) {
        for (int32 j = 1; j < kGrid; j++) {
            const Complex p = {left + width * i / kGrid, low + height * j / kGrid};
            if (!region->Holds(p))
                continue;
            Complex w;
            if (!fFormula.ValueAt(fConstants, p, &w) || std::hypot(w.real, w.imag) > bound)
                return true;
        }
    }
    return false;
}
