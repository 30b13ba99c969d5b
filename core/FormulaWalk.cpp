#include "core/FormulaWalk.h"

#include "core/DomainRegion.h"
#include "core/DomainWalk.h"
#include "core/FormulaSheet.h"
#include "core/ImageRecord.h"
#include "core/IteratedWalk.h"
#include "core/MapSupport.h"
#include "core/OutlineRegion.h"
#include "core/WalkStepper.h"

#include <cmath>

#include <algorithm>
#include <limits>
#include <memory>

namespace {

constexpr TransformRefusal kUndefinedOnDomain = {
    true, "undefined", "The formula is undefined everywhere on the domain"};
constexpr TransformRefusal kUndefinedOnImage = {true, "undefined",
                                                "The formula is undefined everywhere on the image"};

// The largest modulus of the stored outline, found by the squares, which the floats' products
// keep exactly, and taken as a float's.
double LargestModulus(const ImageRecord& record)
{
    const PlanePoint* points = record.outlinePoints;
    double largestSquare = -1;
    int32 largest = -1;
    for (int32 i = 0; i < record.outlineCount; i++) {
        const double x = points[i].x;
        const double y = points[i].y;
        if (std::isinf(x) || std::isinf(y))
            return INFINITY;
        const double square = x * x + y * y;
        if (square > largestSquare) {
            largestSquare = square;
            largest = i;
        }
    }
    if (largest < 0)
        return 0;
    return std::hypot(points[largest].x, points[largest].y);
}

// How near two sheets' values must lie to be one sheet's: a rounding of their size, or of the
// largest value met so far where values near 0 are all rounding.
constexpr double kSameValue = 1e-7;
constexpr double kSmallValue = 1e-6;

// Whether two values at a sample of a walk are one sheet's, `largest` being the largest
// modulus met before; not numbers on both sheets they agree.
bool Agree(Complex u, Complex v, double* largest)
{
    const bool finiteU = std::isfinite(u.real) && std::isfinite(u.imag);
    const bool finiteV = std::isfinite(v.real) && std::isfinite(v.imag);
    if (!finiteU || !finiteV)
        return finiteU == finiteV;
    const double size = std::fmax(std::hypot(u.real, u.imag), std::hypot(v.real, v.imag));
    *largest = std::fmax(*largest, size);
    return std::hypot(u.real - v.real, u.imag - v.imag) <=
           kSameValue * (size + kSmallValue * *largest);
}

// The box of the outline's points, left and top the least real and imaginary parts, each
// side as fmin and fmax find it over the points, passing over those that are not numbers.
PlaneRect BoxOf(const PlanePoint* points, int32 count)
{
    // Compared plainly, which the compiler keeps in registers, the sides stay at their
    // starts only where every point's part is not a number or infinite that way.
    constexpr float kBig = std::numeric_limits<float>::infinity();
    PlaneRect box{kBig, kBig, -kBig, -kBig};
    for (int32 i = 0; i < count; i++) {
        const float x = points[i].x;
        const float y = points[i].y;
        box.left = x < box.left ? x : box.left;
        box.right = x > box.right ? x : box.right;
        box.top = y < box.top ? y : box.top;
        box.bottom = y > box.bottom ? y : box.bottom;
    }
    if (box.left < kBig && box.right > -kBig && box.top < kBig && box.bottom > -kBig)
        return box;
    box = PlaneRect{points[0].x, points[0].y, points[0].x, points[0].y};
    for (int32 i = 1; i < count; i++) {
        box.left = std::fmin(box.left, points[i].x);
        box.right = std::fmax(box.right, points[i].x);
        box.top = std::fmin(box.top, points[i].y);
        box.bottom = std::fmax(box.bottom, points[i].y);
    }
    return box;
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
    else if (fFormula.NodeCount() > 0)
        TraceDomainPath();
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
    fCombinations = infinite ? 0 : static_cast<int32>(product);
}

void FormulaWalk::TraceDomainPath()
{
    // The walk of DomainWalk, stepped by the principal sheet's advice.
    Complex corners[4];
    fDomainShape.SpecialPoints(corners);
    const PlaneRect units = fDomainShape.Units();
    WalkStepper stepper =
        fDomainShape.isRectangle
            ? WalkStepper::Straight(corners[0], corners[1])
            : WalkStepper::Arc(fDomainShape.Centre(), corners[0],
                               0.01 * std::fabs(static_cast<double>(units.right) - units.left));
    FormulaBranches branches;
    fFormula.Seed(fConstants, corners[0], {}, &branches);
    Complex w = {0, 0};
    fFormula.Map(fConstants, corners[0], &w, &branches);
    fDomainPath.assign(1, corners[0]);
    const size_t limit = DomainWalk::kSampleLimit;
    int next = 1;
    for (int segment = 0; segment < 4 && fDomainPath.size() < limit; segment++) {
        do {
            stepper.Advance();
            stepper.Adapt(fFormula.Map(fConstants, stepper.Z(), &w, &branches));
            fDomainPath.push_back(stepper.Z());
        } while (!stepper.Reached(corners[next]) && fDomainPath.size() < limit);
        const int corner = next;
        next = (next + 1) % 4;
        stepper.Turn(corners[corner], corners[next]);
    }
}

bool FormulaWalk::SameValues(const std::vector<int32>& first,
                             const std::vector<int32>& second) const
{
    FormulaBranches one;
    FormulaBranches other;
    Complex u = {0, 0};
    Complex v = {0, 0};
    double largest = 0;
    auto agree = [&](Complex z) {
        fFormula.Map(fConstants, z, &u, &one);
        fFormula.Map(fConstants, z, &v, &other);
        return Agree(u, v, &largest);
    };
    if (fDomain != nullptr) {
        if (fDomainPath.empty())
            return false;
        fFormula.Seed(fConstants, fDomainPath[0], first, &one);
        fFormula.Seed(fConstants, fDomainPath[0], second, &other);
        for (const Complex& z : fDomainPath) {
            if (!agree(z))
                return false;
        }
        return true;
    }
    // The samples IteratedWalk maps: the outline's points but for its cut excursions.
    const PlanePoint* points = fSource->outlinePoints;
    const int32 count = fSource->outlineCount;
    if (count < 1)
        return false;
    const std::vector<int32>& excursions = fSource->excursions;
    const Complex z0 = {points[0].x, points[0].y};
    fFormula.Seed(fConstants, z0, first, &one);
    fFormula.Seed(fConstants, z0, second, &other);
    size_t excursion = 0;
    for (int32 i = 0; i < count; i++) {
        while (excursion < excursions.size() && excursions[excursion] < i)
            excursion++;
        if (excursion < excursions.size() && excursions[excursion] == i)
            continue;
        if (!agree({points[i].x, points[i].y}))
            return false;
    }
    return true;
}

bool FormulaWalk::SameSheet(const std::vector<int32>& first, const std::vector<int32>& second) const
{
    return fFormula.SameSheet(first, second) || SameValues(first, second);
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
    sheet->sameSheet = [this](const std::vector<int32>& first, const std::vector<int32>& second) {
        return SameSheet(first, second);
    };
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
    const PlanePoint start = record->outlinePoints[0];
    const PlanePoint end = record->outlinePoints[count - 1];
    const double dx = static_cast<double>(end.x) - start.x;
    const double dy = static_cast<double>(end.y) - start.y;
    const double length = std::hypot(dx, dy);
    if (!(length > 0))
        return;
    const double far = mapsupport::kFarOut / length;
    const PlanePoint out(static_cast<float>(-dy * far), static_cast<float>(dx * far));
    record->outlinePoints[count] = PlanePoint(end.x + out.x, end.y + out.y);
    record->outlinePoints[count + 1] = PlanePoint(start.x + out.x, start.y + out.y);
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
        // A sheet already drawn, by its branch numbers or else by its values.
        const bool seen =
            std::any_of(reached.begin(), reached.end(),
                        [&](const auto& r) { return fFormula.SameSheet(r, start); }) ||
            std::any_of(reached.begin(), reached.end(),
                        [&](const auto& r) { return SameValues(r, start); });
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
    constexpr int32 kGrid = 32;
    PlaneRect box;
    if (fDomain != nullptr) {
        box = fDomain->Units();
    } else {
        box = BoxOf(fSource->outlinePoints, fSource->outlineCount);
    }
    const double left = std::fmin(box.left, box.right);
    const double low = std::fmin(box.top, box.bottom);
    const double width = std::fabs(static_cast<double>(box.right) - box.left);
    const double height = std::fabs(static_cast<double>(box.bottom) - box.top);
    std::vector<double> columns;
    std::vector<double> rows;
    for (int32 i = 1; i < kGrid; i++) {
        columns.push_back(left + width * i / kGrid);
        rows.push_back(low + height * i / kGrid);
    }

    // Which grid points the region holds: the domain's answer point by point, the outline's
    // from one sweep over its edges (a test of each point against a long outline would cost
    // far more than the walk).
    std::vector<uint8> held;
    if (fDomain != nullptr) {
        const DomainRegion region =
            fDomain->isRectangle ? DomainRegion::Rectangle(box)
                                 : DomainRegion::Circle(box, fDomain->Centre(), fDomain->Radius());
        for (double y : rows) {
            for (double x : columns)
                held.push_back(region.Holds({x, y}) ? 1 : 0);
        }
    } else {
        // The outline's test is in floats.
        std::vector<float> columnFloats;
        std::vector<float> rowFloats;
        for (size_t k = 0; k < columns.size(); k++) {
            columnFloats.push_back(static_cast<float>(columns[k]));
            rowFloats.push_back(static_cast<float>(rows[k]));
        }
        held = OutlineRegion(fSource->outlinePoints, fSource->outlineCount)
                   .HoldsGrid(columnFloats, rowFloats);
    }

    const double bound = 4 * boundaryModulus + 1;
    for (size_t j = 0; j < rows.size(); j++) {
        for (size_t i = 0; i < columns.size(); i++) {
            if (!held[j * columns.size() + i])
                continue;
            Complex w;
            if (!fFormula.ValueAt(fConstants, {columns[i], rows[j]}, &w) ||
                std::hypot(w.real, w.imag) > bound)
                return true;
        }
    }
    return false;
}
