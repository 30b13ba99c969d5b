// Formulas against the catalogue: the formula that writes a map draws its image and copies.

#include "../support/CatalogueEntry.h"
#include "WalkFixture.h"
#include "complex/PointInRegion.h"
#include "core/FormulaParser.h"
#include "core/FormulaWalk.h"
#include "core/ImageCopies.h"
#include "core/ImageMapping.h"
#include "core/ImageRecord.h"
#include "core/TransformCatalogue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using walktest::Domain;

std::vector<Complex> Points(const ImageRecord& record, int32 from = 0, int32 to = -1)
{
    std::vector<Complex> points;
    const int32 end = to < 0 ? record.outlineCount : to + 1;
    for (int32 i = from; i < end; i++)
        points.push_back({record.outlinePoints[i].x, record.outlinePoints[i].y});
    return points;
}

double SegmentDistance(Complex p, Complex a, Complex b)
{
    const double dx = b.real - a.real;
    const double dy = b.imag - a.imag;
    const double length = dx * dx + dy * dy;
    double t = length > 0 ? ((p.real - a.real) * dx + (p.imag - a.imag) * dy) / length : 0;
    t = std::fmax(0, std::fmin(1, t));
    return std::hypot(p.real - a.real - t * dx, p.imag - a.imag - t * dy);
}

// The largest distance from a point of one outline to the other outline, over both ways,
// each distance taken relative to the point's modulus beyond 1: the outlines are stored as
// floats, whose last digit at modulus 100 is worth some 1e-5.
double Apart(const std::vector<Complex>& one, const std::vector<Complex>& other)
{
    auto oneWay = [](const std::vector<Complex>& from, const std::vector<Complex>& to) {
        double worst = 0;
        for (const Complex& p : from) {
            double nearest = INFINITY;
            for (size_t i = 0; i + 1 < to.size(); i++)
                nearest = std::fmin(nearest, SegmentDistance(p, to[i], to[i + 1]));
            if (to.size() == 1)
                nearest = std::hypot(p.real - to[0].real, p.imag - to[0].imag);
            worst = std::fmax(worst, nearest / std::fmax(1, std::hypot(p.real, p.imag)));
        }
        return worst;
    };
    if (one.empty() || other.empty())
        return INFINITY;
    return std::fmax(oneWay(one, other), oneWay(other, one));
}

std::vector<Complex> Moved(std::vector<Complex> points, const ImageCopies::Copy& copy)
{
    for (Complex& w : points)
        ImageCopies::Apply(copy, &w);
    return points;
}

MappedImage ByFormula(const DomainShape& domain, const char* text,
                      const TransformEvaluator& constants = TransformEvaluator())
{
    const FormulaParser::Result parsed = FormulaParser::Parse(text);
    EXPECT_TRUE(parsed.ok) << text << ": " << parsed.message;
    return MapDomain(domain, constants, MapChoice(parsed.formula), walktest::kOrigin,
                     walktest::kScale);
}

// Through the walk itself, since z - sqrt(z^2 - 1) has no menu item for MapDomain to take.
walktest::Traced ByCode(const DomainShape& domain, long code)
{
    return walktest::MapDomain(domain, code);
}

struct Writing {
    long code;
    const char* formula;
};

// Every catalogue map and the formula that writes it.
constexpr Writing kWritings[] = {
    {kSquareCode, "z^2"},
    {kCubeCode, "z^3"},
    {kSqrtCode, "sqrt(z)"},
    {kCbrtCode, "cbrt z"},
    {kSqrtSquarePlusCCode, "sqrt(z^2+c)"},
    {kSqrtProductCode, "sqrt((z-a)(z-b))"},
    {kExpCode, "exp(z)"},
    {kLogCode, "log(z)"},
    {kSinCode, "sin(z)"},
    {kCosCode, "cos(z)"},
    {kTanCode, "tan(z)"},
    {kCOverZCode, "c/z"},
    {kConjugateCode, "conj(z)"},
    {kCOverConjugateCode, "c/conj(z)"},
    {kTimesCCode, "c*z"},
    {kPlusCCode, "z + c"},
    {kRotateCode, "exp(2 pi i a/b) z"},
    {kMobiusCode, "(a*z+b)/(c*z+d)"},
    {kMobiusInverseCode, "(d*z-b)/(-c*z+a)"},
    {kSinhCode, "sinh(z)"},
    {kCoshCode, "cosh(z)"},
    {kTanhCode, "tanh(z)"},
    {kAsinCode, "asin(z)"},
    {kAcosCode, "acos(z)"},
    {kAtanCode, "atan(z)"},
    {kAsinhCode, "asinh(z)"},
    {kAcoshCode, "acosh(z)"},
    {kAtanhCode, "atanh(z)"},
    {kZPlusRootCode, "z + sqrt(z^2 - 1)"},
    {kZMinusRootCode, "z - sqrt(z^2 - 1)"},
    {kZPlusCOverZCode, "z + c/z"},
};

// The catalogue walks the inverse sines and cosines and their hyperbolic kin twice, joining
// the two sheets of the inner root by a branch switch point into one outline; a formula draws
// the second sheet as a sheet of its own. Their first pass is what compares.
bool JoinsSheets(long code)
{
    const TransformEntry* entry = TransformCatalogue::Find(code);
    return entry->switchPoint != nullptr;
}

void ExpectSameImage(const DomainShape& domain, const Writing& writing)
{
    SCOPED_TRACE(writing.formula);
    const walktest::Traced catalogue = ByCode(domain, writing.code);
    const MappedImage formula = ByFormula(domain, writing.formula);
    ASSERT_TRUE(formula.Mapped());
    const ImageRecord& c = *catalogue.record;
    const ImageRecord& f = *formula.record;
    const TransformEntry* entry = TransformCatalogue::Find(writing.code);
    const bool joined = JoinsSheets(writing.code) && catalogue.plan.passes > 1;
    const std::vector<Complex> expected = joined ? Points(c, 0, c.cornerSamples[4]) : Points(c);
    // The arc tangents start their walk at the domain's second corner, off their cut; a
    // formula starts at the first, so its samples lie elsewhere on the same curve.
    const double sampling = entry->startsAtSecondCorner ? 2e-3 : 1e-6;
    EXPECT_LT(Apart(expected, Points(f)), sampling);
    EXPECT_EQ(f.imageOutside, c.imageOutside);
    if (!joined) {
        EXPECT_EQ(formula.plan.passes, catalogue.plan.passes);
    }

    // The copies: as many, and every copy the catalogue draws is one of the formula's sheets.
    // z +- sqrt(z^2 - 1) draw no copy in the catalogue; the formula draws the other sheet,
    // which is the other map's image.
    if (writing.code == kZPlusRootCode || writing.code == kZMinusRootCode) {
        ASSERT_EQ(f.sheets.size(), 1u);
        if (writing.code == kZPlusRootCode) {
            EXPECT_LT(Apart(Points(*f.sheets[0]), Points(*ByCode(domain, kZMinusRootCode).record)),
                      1e-6);
        }
        return;
    }
    EXPECT_EQ(f.copies, c.copies);
    const ImageCopies copies(c.map.Entry(), c.copies);
    for (int32 i = 0; i < copies.Count() && !joined; i++) {
        const std::vector<Complex> copy = Moved(Points(c), copies.At(i));
        double nearest = INFINITY;
        for (const auto& sheet : f.sheets)
            nearest = std::fmin(nearest, Apart(copy, Points(*sheet)));
        // A copy turned about 0 keeps the moduli that the walk's steps follow, so its sheet is
        // sampled alike; a sheet shifted by a period is sampled by its own steps.
        const bool shifted = entry->copies.shift.real != 0 || entry->copies.shift.imag != 0;
        EXPECT_LT(nearest, shifted ? 2e-3 : 1e-6) << "copy " << i;
    }
}

TEST(FormulaMapping, EveryCatalogueMapWrittenAsAFormulaDrawsTheSameImage)
{
    static_assert(std::size(kWritings) ==
                  TransformCatalogue::kLastCode - TransformCatalogue::kFirstCode + 1);
    const DomainShape start = DomainShape::Start(walktest::kOrigin);
    for (const Writing& writing : kWritings)
        ExpectSameImage(start, writing);
}

TEST(FormulaMapping, AroundBranchPointsAndPolesTheWalksAgree)
{
    // A square around 0 (off its corners) holding i and -1 but not -i or 1: the roots walk
    // once per root, the poles (of c/z, tan, tanh, the Moebius maps) make an outside. Left out:
    // the logarithm and the arc tangents, whose cut excursions the catalogue draws where the
    // walk crosses the cut (see the test below), the maps that join two sheets by a switch
    // point, and z +- sqrt(z^2 - 1), which the catalogue walks once where a formula walks on
    // until its root comes back.
    const DomainShape around = Domain(-1.1, -0.9, 0.9, 1.2);
    for (const Writing& writing : kWritings) {
        if (writing.code == kLogCode || writing.code == kAtanCode || writing.code == kAtanhCode ||
            JoinsSheets(writing.code) || writing.code == kZPlusRootCode ||
            writing.code == kZMinusRootCode)
            continue;
        ExpectSameImage(around, writing);
    }
}

TEST(FormulaMapping, CompositionIsTheChainOfItsSteps)
{
    const DomainShape start = DomainShape::Start(walktest::kOrigin);
    const TransformEvaluator constants;
    const walktest::Traced log = ByCode(start, kLogCode);
    const MappedImage chain = MapImage(*log.record, constants, MapChoice::ForCode(kSqrtCode),
                                       walktest::kOrigin, walktest::kScale);
    const MappedImage formula = ByFormula(start, "sqrt(log z)");
    // The chain keeps the logarithm's samples; the formula steps by its own image, so the two
    // outlines differ by their chords only, and the corner images, each the last sample before
    // its corner, by a step at most.
    EXPECT_LT(Apart(Points(*chain.record), Points(*formula.record)), 5e-3);
    for (int32 i = 0; i < 4; i++) {
        EXPECT_NEAR(chain.record->cornerPoints[i].x, formula.record->cornerPoints[i].x, 1e-2) << i;
        EXPECT_NEAR(chain.record->cornerPoints[i].y, formula.record->cornerPoints[i].y, 1e-2) << i;
    }
    // Two roots times the logarithm's shifts: the sheet limit.
    EXPECT_EQ(formula.record->copies, FormulaWalk::kSheetLimit);
}

TEST(FormulaMapping, SheetsOfRootsMultiply)
{
    // Away from 0: six sheets, each its own walk, the sixth roots of unity apart.
    const DomainShape start = DomainShape::Start(walktest::kOrigin);
    const MappedImage apart = ByFormula(start, "sqrt(z) cbrt(z)");
    EXPECT_EQ(apart.record->copies, 6);
    EXPECT_EQ(apart.plan.passes, 1);
    ASSERT_EQ(apart.record->sheets.size(), 5u);
    const std::vector<Complex> principal = Points(*apart.record);
    for (int32 k = 1; k < 6; k++) {
        ImageCopies::Copy turn{};
        turn.rotation = {std::cos(k * M_PI / 3), std::sin(k * M_PI / 3)};
        const std::vector<Complex> turned = Moved(principal, turn);
        double nearest = INFINITY;
        for (const auto& sheet : apart.record->sheets)
            nearest = std::fmin(nearest, Apart(turned, Points(*sheet)));
        EXPECT_LT(nearest, 1e-5) << "sheet turned by " << k;
    }

    // Around 0 one walk passes over all six sheets before it closes.
    const MappedImage around = ByFormula(Domain(-1.1, -0.9, 0.9, 1.2), "sqrt(z) cbrt(z)");
    EXPECT_EQ(around.plan.passes, 6);
    EXPECT_EQ(around.record->copies, 1);
    const std::vector<Complex> outline = Points(*around.record);
    EXPECT_LT(std::hypot(outline.back().real - outline.front().real,
                         outline.back().imag - outline.front().imag),
              0.05);
}

TEST(FormulaMapping, SheetsAreToldByTheirValues)
{
    // Combinations of branches whose values agree all along the boundary are one sheet, drawn
    // once: the two roots of sqrt(z)^2, the three of cbrt(z)^3, every logarithm of exp(log z).
    // Away from the branch points each sheet is a walk of its own; around 0 a walk that comes
    // back to its values after one pass is done, whatever its branch numbers say.
    const DomainShape away = Domain(2, 1, 3, 2);
    const DomainShape around = Domain(-1.1, -0.9, 0.9, 1.2);
    const struct {
        const char* formula;
        int32 sheets; // away from 0
        int32 passes; // around 0, in one walk
        int32 drawn;  // around 0
        bool capped;
    } cases[] = {
        {"sqrt(z)^2", 1, 1, 1, false},
        {"cbrt(z)^3", 1, 1, 1, false},
        {"exp(log(z))", 1, 1, 1, false},
        {"exp(2*log(z))", 1, 1, 1, false},
        {"cbrt(z)^3 sqrt(z)", 2, 2, 1, false},
        {"sqrt(z)*sqrt(z-1)", 2, 2, 1, false},
        {"sqrt(z)+sqrt(z)", 3, 2, 2, false},
        {"sqrt(z)", 2, 2, 1, false},
        {"cbrt(z)", 3, 3, 1, false},
        {"sqrt(z) cbrt(z)", 6, 6, 1, false},
        {"exp(log(z)/3)", 3, 1, 3, false},
        {"log(z)", FormulaWalk::kSheetLimit, 1, FormulaWalk::kSheetLimit, true},
    };
    const TransformEvaluator constants;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        const FormulaParser::Result parsed = FormulaParser::Parse(c.formula);
        ASSERT_TRUE(parsed.ok);
        const MappedImage apart = ByFormula(away, c.formula);
        ASSERT_TRUE(apart.Mapped());
        EXPECT_EQ(apart.record->copies, c.sheets);
        EXPECT_EQ(apart.plan.copies, c.sheets);
        EXPECT_EQ(apart.plan.passes, 1);
        EXPECT_EQ(apart.record->sheets.size(), static_cast<size_t>(c.sheets - 1));
        EXPECT_EQ(FormulaWalk(away, std::make_shared<const Formula>(parsed.formula), constants)
                      .Capped(c.sheets),
                  c.capped);

        const MappedImage about = ByFormula(around, c.formula);
        ASSERT_TRUE(about.Mapped());
        EXPECT_EQ(about.plan.passes, c.passes);
        EXPECT_EQ(about.record->copies, c.drawn);
    }

    // A walk that came back to its values closes there: exp(log z) around 0 is the square
    // itself, with no run out to the image of the branch point.
    const MappedImage same = ByFormula(around, "exp(log(z))");
    EXPECT_LT(Apart(Points(*same.record), Points(*ByCode(around, kTimesCCode).record)), 1e-4);
    for (int32 i = 0; i < same.record->outlineCount; i++)
        EXPECT_LT(std::hypot(same.record->outlinePoints[i].x, same.record->outlinePoints[i].y), 2)
            << i;
}

std::vector<Complex> PieceOf(const std::vector<PlanePoint>& piece)
{
    std::vector<Complex> points;
    for (const PlanePoint& p : piece)
        points.push_back({p.x, p.y});
    return points;
}

// Whether two sets of line images are the same: line by line, family and pieces alike, each
// piece within `within` of the other.
void ExpectSameLines(const GridLines& expected, const GridLines& got, double within,
                     const ImageCopies::Copy* moved = nullptr)
{
    ASSERT_EQ(got.lines.size(), expected.lines.size());
    for (size_t i = 0; i < expected.lines.size(); i++) {
        const GridLine& e = expected.lines[i];
        const GridLine& g = got.lines[i];
        EXPECT_EQ(g.family, e.family) << "line " << i;
        ASSERT_EQ(g.pieces.size(), e.pieces.size()) << "line " << i;
        for (size_t k = 0; k < e.pieces.size(); k++) {
            const std::vector<Complex> piece = PieceOf(e.pieces[k]);
            EXPECT_LT(Apart(moved != nullptr ? Moved(piece, *moved) : piece, PieceOf(g.pieces[k])),
                      within)
                << "line " << i << " piece " << k;
        }
    }
}

TEST(FormulaMapping, AFormulaCarriesTheLinesOfTheMapItWrites)
{
    // Away from 0 and around it, where a root's lines lie on both its sheets; the pole of c/z
    // breaks its lines as the catalogue's. Each copy the catalogue draws of its lines is the
    // lines of one of the formula's sheets.
    const struct {
        DomainShape domain;
        long code;
        const char* formula;
    } cases[] = {
        {DomainShape::Start(walktest::kOrigin), kExpCode, "exp(z)"},
        {DomainShape::Start(walktest::kOrigin), kSquareCode, "z^2"},
        {DomainShape::Start(walktest::kOrigin), kSqrtCode, "sqrt(z)"},
        {Domain(-1.1, -0.9, 0.9, 1.2), kSqrtCode, "sqrt(z)"},
        {Domain(-1.1, -0.9, 0.9, 1.2), kCbrtCode, "cbrt z"},
        {Domain(-2, -2, 2, 2), kCOverZCode, "c/z"},
        {Domain(-1, -0.5, 1.5, 1), kSinCode, "sin(z)"},
    };
    const TransformEvaluator constants;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        const FormulaParser::Result parsed = FormulaParser::Parse(c.formula);
        ASSERT_TRUE(parsed.ok);
        const MappedImage catalogue = MapDomain(c.domain, constants, MapChoice::ForCode(c.code),
                                                walktest::kOrigin, walktest::kScale, 4);
        const MappedImage formula = MapDomain(c.domain, constants, MapChoice(parsed.formula),
                                              walktest::kOrigin, walktest::kScale, 4);
        ASSERT_TRUE(catalogue.Mapped());
        ASSERT_TRUE(formula.Mapped());
        const ImageRecord& f = *formula.record;
        ASSERT_FALSE(catalogue.record->lines.Empty());
        EXPECT_EQ(f.lines.perFamily, 4);
        ExpectSameLines(catalogue.record->lines, f.lines, 1e-6);

        const ImageCopies copies(catalogue.record->map.Entry(), catalogue.record->copies);
        ASSERT_EQ(f.sheets.size(), static_cast<size_t>(copies.Count()));
        for (int32 i = 0; i < copies.Count(); i++) {
            // The sheets come nearest the principal first, as the copies do.
            const ImageCopies::Copy copy = copies.At(i);
            ExpectSameLines(catalogue.record->lines, f.sheets[static_cast<size_t>(i)]->lines, 1e-6,
                            &copy);
        }
    }
}

TEST(FormulaMapping, UndefinedEverywhereIsRefusedAndImagesMapAgain)
{
    const DomainShape start = DomainShape::Start(walktest::kOrigin);
    const MappedImage refused = ByFormula(start, "log(0 z)");
    EXPECT_FALSE(refused.Mapped());
    EXPECT_TRUE(refused.refusal.refused);
    EXPECT_STREQ(refused.refusal.title, "undefined");

    // A formula's image mapped by a catalogue map, and a catalogue image by a formula.
    const TransformEvaluator constants;
    const MappedImage square = ByFormula(start, "z^2");
    const MappedImage again = MapImage(*square.record, constants, MapChoice::ForCode(kSqrtCode),
                                       walktest::kOrigin, walktest::kScale);
    ASSERT_TRUE(again.Mapped());
    const FormulaParser::Result root = FormulaParser::Parse("sqrt(w)");
    const MappedImage byFormula =
        MapImage(*ByCode(start, kSquareCode).record, constants, MapChoice(root.formula),
                 walktest::kOrigin, walktest::kScale);
    ASSERT_TRUE(byFormula.Mapped());
    EXPECT_EQ(byFormula.record->iteration, 2);
    EXPECT_LT(Apart(Points(*again.record), Points(*byFormula.record)), 1e-6);
    EXPECT_LT(Apart(Points(*byFormula.record), Points(*ByCode(start, kSquareCode).record)), 10);
}

} // namespace

TEST(FormulaMapping, AnOutlineThatDoesNotCloseRunsOutToTheBranchPointsImage)
{
    // The logarithm of a square around 0: the catalogue draws its cut excursion out to real
    // part -1000 where the walk crosses the cut, keeping to arguments in [0, 2pi); the
    // formula's walk starts at the lower left corner's argument 3.83, ends 2pi i above it and
    // runs out the same way from there. Both fill a half-strip left of the outline, one period
    // high; between 3.83 and 2pi the two strips overlap.
    const DomainShape around = Domain(-1.1, -0.9, 0.9, 1.2);
    const walktest::Traced catalogue = ByCode(around, kLogCode);
    const MappedImage formula = ByFormula(around, "log z");
    const ImageRecord& f = *formula.record;
    EXPECT_EQ(f.copies, FormulaWalk::kSheetLimit);
    EXPECT_FALSE(f.imageOutside);
    EXPECT_LT(f.outlinePoints[f.outlineCount - 1].x, -900);
    EXPECT_LT(f.outlinePoints[f.outlineCount - 2].x, -900);
    for (const PlanePoint& p : {PlanePoint(-5, 4), PlanePoint(-50, 6), PlanePoint(-0.5, 5)}) {
        EXPECT_EQ(
            PointInPolygon(p, f.outlinePoints, f.outlineCount),
            PointInPolygon(p, catalogue.record->outlinePoints, catalogue.record->outlineCount))
            << p.x << ", " << p.y;
        EXPECT_EQ(PointInPolygon(p, f.outlinePoints, f.outlineCount), 1);
    }
    for (const PlanePoint& p : {PlanePoint(-5, 3.5), PlanePoint(-5, 10.5), PlanePoint(2, 5)})
        EXPECT_EQ(PointInPolygon(p, f.outlinePoints, f.outlineCount), 0) << p.x << ", " << p.y;
}
