// The images of the domain's coordinate lines against the textbook: exp, z^2 and 1/z send
// them onto rays, circles and parabolas that are known in closed form; every map keeps their
// crossings at right angles; the lines of every sheet lie inside the image; and a line never
// bridges a pole.

#include "WalkFixture.h"
#include "complex/PointInRegion.h"
#include "core/DomainLines.h"
#include "core/FormulaParser.h"
#include "core/FormulaSheet.h"
#include "core/ImageMapping.h"
#include "core/TransformCatalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>

using namespace walktest;

namespace {

using C = std::complex<double>;
constexpr double kPi = 3.14159265358979;

MappedImage WithLines(const DomainShape& shape, long code, int32 n,
                      const TransformEvaluator& constants = TransformEvaluator())
{
    return MapDomain(shape, constants, MapChoice::ForCode(code), kOrigin, kScale, n);
}

C At(PlanePoint p)
{
    return {p.x, p.y};
}

// The parameter of line `index` of its family: the y (x) of a horizontal (vertical) line of
// the rectangle.
double Level(double low, double high, int32 index, int32 n)
{
    return low + (high - low) * (index + 1) / (n + 1);
}

// Calls `check` for every stored point of the lines of one family, with the line's index in
// its family.
void ForEachPoint(const GridLines& lines, int32 family, const std::function<void(int32, C)>& check)
{
    int32 index = 0;
    for (const GridLine& line : lines.lines) {
        if (line.family != family)
            continue;
        for (const auto& piece : line.pieces) {
            for (PlanePoint p : piece)
                check(index, At(p));
        }
        index++;
    }
}

size_t PointCount(const GridLines& lines)
{
    size_t count = 0;
    for (const GridLine& line : lines.lines) {
        for (const auto& piece : line.pieces)
            count += piece.size();
    }
    return count;
}

TEST(GridLines, ExpSendsHorizontalLinesToRaysAndVerticalLinesToCircles)
{
    const int32 n = 8;
    const MappedImage mapped = WithLines(Domain(-1, 0.5, 1.5, 2.5), kExpCode, n);
    const GridLines& lines = mapped.record->lines;
    ASSERT_EQ(lines.lines.size(), 2u * n);
    ASSERT_GT(PointCount(lines), 16u * 20);
    ForEachPoint(lines, 0, [&](int32 k, C w) {
        EXPECT_NEAR(std::arg(w), Level(0.5, 2.5, k, n), 1e-5) << "ray " << k;
    });
    ForEachPoint(lines, 1, [&](int32 k, C w) {
        const double radius = std::exp(Level(-1, 1.5, k, n));
        EXPECT_NEAR(std::abs(w) / radius, 1, 1e-5) << "circle " << k;
    });
}

TEST(GridLines, SquareSendsVerticalLinesToParabolas)
{
    const int32 n = 6;
    const MappedImage mapped = WithLines(Domain(0.5, -1, 2, 1.5), kSquareCode, n);
    ForEachPoint(mapped.record->lines, 1, [&](int32 k, C w) {
        const double s = Level(0.5, 2, k, n);
        const double u = s * s - w.imag() * w.imag() / (4 * s * s);
        EXPECT_NEAR(w.real(), u, 1e-4 * (1 + std::abs(u))) << "parabola " << k;
    });
}

TEST(GridLines, ReciprocalSendsLinesAwayFromZeroOntoCirclesThroughZero)
{
    // c/z with c = 1: the line y = t goes to the circle about -i/(2t), x = s to the one about
    // 1/(2s), each of radius 1/(2|t|) or 1/(2|s|).
    const int32 n = 5;
    const MappedImage mapped = WithLines(Domain(0.4, 0.3, 2.2, 1.9), kCOverZCode, n);
    ForEachPoint(mapped.record->lines, 0, [&](int32 k, C w) {
        const double t = Level(0.3, 1.9, k, n);
        EXPECT_NEAR(std::abs(w - C(0, -1 / (2 * t))) * 2 * t, 1, 1e-5) << "line y " << k;
    });
    ForEachPoint(mapped.record->lines, 1, [&](int32 k, C w) {
        const double s = Level(0.4, 2.2, k, n);
        EXPECT_NEAR(std::abs(w - C(1 / (2 * s), 0)) * 2 * s, 1, 1e-5) << "line x " << k;
    });
}

// The unit tangent of a polyline at parameter s of its segment i, from the central
// differences at the segment's two ends.
C Tangent(const std::vector<PlanePoint>& line, size_t i, double s)
{
    auto at = [&](size_t j) {
        const size_t before = j == 0 ? 0 : j - 1;
        const size_t after = std::min(j + 1, line.size() - 1);
        const C d = At(line[after]) - At(line[before]);
        return d / std::abs(d);
    };
    const C t = (1 - s) * at(i) + s * at(i + 1);
    return t / std::abs(t);
}

// The angles, in degrees, at which two polylines cross.
std::vector<double> CrossingAngles(const std::vector<PlanePoint>& a,
                                   const std::vector<PlanePoint>& b)
{
    std::vector<double> angles;
    for (size_t i = 0; i + 1 < a.size(); i++) {
        const C p = At(a[i]);
        const C r = At(a[i + 1]) - p;
        for (size_t j = 0; j + 1 < b.size(); j++) {
            const C q = At(b[j]);
            const C d = At(b[j + 1]) - q;
            const double denominator = r.real() * d.imag() - r.imag() * d.real();
            if (denominator == 0)
                continue;
            const C qp = q - p;
            const double s = (qp.real() * d.imag() - qp.imag() * d.real()) / denominator;
            const double u = (qp.real() * r.imag() - qp.imag() * r.real()) / denominator;
            if (s < 0 || s >= 1 || u < 0 || u >= 1)
                continue;
            const C ta = Tangent(a, i, s);
            const C tb = Tangent(b, j, u);
            const double cosine = std::abs(ta.real() * tb.real() + ta.imag() * tb.imag());
            angles.push_back(std::acos(std::min(1.0, cosine)) * 180 / kPi);
        }
    }
    return angles;
}

TEST(GridLines, EveryMapKeepsTheCrossingsAtRightAngles)
{
    // A small rectangle that holds no branch point, pole or critical point of any map, and
    // on which every map is one to one, so that the images cross only where the lines do.
    const int32 n = 3;
    const DomainShape domain = Domain(0.3, 0.2, 1.1, 0.9);
    for (int32 code : TransformCatalogue::MenuOrder()) {
        const MappedImage mapped = WithLines(domain, code, n);
        ASSERT_TRUE(mapped.Mapped()) << code;
        // The maps with a branch switch point walk the domain, and its lines, once per sheet.
        const GridLines& lines = mapped.record->lines;
        const size_t sheets = static_cast<size_t>(mapped.plan.passes);
        ASSERT_EQ(lines.lines.size(), 2u * n * sheets) << code;
        size_t crossings = 0;
        for (const GridLine& a : lines.lines) {
            for (const GridLine& b : lines.lines) {
                if (a.family != 0 || b.family != 1 || a.anchor != b.anchor)
                    continue;
                ASSERT_EQ(a.pieces.size(), 1u) << code;
                ASSERT_EQ(b.pieces.size(), 1u) << code;
                for (double angle : CrossingAngles(a.pieces[0], b.pieces[0])) {
                    EXPECT_NEAR(angle, 90, 1) << TransformCatalogue::Find(code)->name;
                    crossings++;
                }
            }
        }
        EXPECT_EQ(crossings, n * n * sheets) << TransformCatalogue::Find(code)->name;
    }
}

// The distance from p to the outline, closed.
double ToOutline(const ImageRecord& record, C p)
{
    double nearest = INFINITY;
    for (int32 i = 0; i < record.outlineCount; i++) {
        const C a = At(record.outlinePoints[i]);
        const C b = At(record.outlinePoints[(i + 1) % record.outlineCount]);
        const C ab = b - a;
        const double along =
            std::norm(ab) > 0
                ? std::clamp(std::real((p - a) * std::conj(ab)) / std::norm(ab), 0.0, 1.0)
                : 0.0;
        nearest = std::min(nearest, std::abs(p - (a + along * ab)));
    }
    return nearest;
}

// Whether every point of every line lies inside the outline. Points within a pixel of it
// count too: the lines run out to the domain's boundary, and the outline's chords cut
// inside its arcs.
void ExpectLinesInside(const ImageRecord& record, const char* what)
{
    size_t checked = 0;
    for (const GridLine& line : record.lines.lines) {
        for (const auto& piece : line.pieces) {
            for (PlanePoint p : piece) {
                if (PointInPolygon(p, record.outlinePoints, record.outlineCount) <= 0) {
                    EXPECT_LT(ToOutline(record, At(p)), 1 / kScale)
                        << what << ": " << p.x << ", " << p.y;
                }
                checked++;
            }
        }
    }
    EXPECT_GT(checked, 100u) << what;
}

TEST(GridLines, TheLinesOfEverySheetLieInsideTheImage)
{
    struct Case {
        const char* what;
        DomainShape domain;
        long code;
        size_t lines; // per sheet
        size_t sheets;
    };
    const Case cases[] = {
        {"sqrt away from 0", Domain(2.4, 2.4, 5.6, 5.6), kSqrtCode, 8, 1},
        {"sqrt around 0", Domain(-1.5, -1.2, 2, 1.7), kSqrtCode, 8, 2},
        {"cbrt around 0", Domain(-1.5, -1.2, 2, 1.7), kCbrtCode, 8, 3},
        {"log around 0", Domain(-1.5, -1.2, 2, 1.7), kLogCode, 8, 1},
        {"log of a circle around 0", Domain(-1.3, -1.1, 1.5, 1.7, false), kLogCode, 12, 1},
        {"arc sin away from +-1", Domain(-0.5, 0.2, 0.6, 1.4), kAsinCode, 8, 2},
    };
    for (const Case& c : cases) {
        const MappedImage mapped = WithLines(c.domain, c.code, 4);
        ASSERT_TRUE(mapped.Mapped()) << c.what;
        EXPECT_EQ(mapped.record->lines.lines.size(), c.sheets * c.lines) << c.what;
        ExpectLinesInside(*mapped.record, c.what);
    }
}

TEST(GridLines, ALineThroughAPoleBreaksAndReachesTheEdgeOfTheView)
{
    // With three lines of each family on a square about 0, the middle ones pass through the
    // pole of c/z at 0: each breaks there into two pieces that run out of the view.
    const MappedImage mapped = WithLines(Domain(-2, -2, 2, 2), kCOverZCode, 3);
    const double edge = 225 / kScale;
    int32 broken = 0;
    for (const GridLine& line : mapped.record->lines.lines) {
        bool farOut = false;
        for (const auto& piece : line.pieces) {
            for (PlanePoint p : piece)
                farOut = farOut || std::abs(p.x) > edge || std::abs(p.y) > edge;
            // No step of a piece crosses the view: the image of a line is its circle.
            for (size_t i = 1; i < piece.size(); i++) {
                const C a = At(piece[i - 1]);
                const C b = At(piece[i]);
                if (std::abs(a) < edge && std::abs(b) < edge) {
                    EXPECT_LT(std::abs(a - b), 0.5);
                }
            }
        }
        if (line.pieces.size() == 2) {
            broken++;
            EXPECT_TRUE(farOut);
        } else {
            EXPECT_EQ(line.pieces.size(), 1u);
        }
    }
    EXPECT_EQ(broken, 2);
}

// The domain the lines of exp and log are walked on, and the test that log of exp gives its
// four lines of each family back, on the strip the outline lies on.
const DomainShape kStripDomain = Domain(-1, 0.5, 1.5, 2.5);

void ExpectStripLinesBack(const ImageRecord& record)
{
    const GridLines& lines = record.lines;
    ASSERT_EQ(lines.lines.size(), 8u);
    ForEachPoint(lines, 0, [&](int32 k, C w) {
        EXPECT_NEAR(w.imag(), Level(0.5, 2.5, k, 4), 1e-4) << "line y " << k;
    });
    ForEachPoint(lines, 1, [&](int32 k, C w) {
        EXPECT_NEAR(w.real(), Level(-1, 1.5, k, 4), 1e-4) << "line x " << k;
    });
    ExpectLinesInside(record, "log of exp");
}

TEST(GridLines, IteratedImagesMapTheirSourcesLines)
{
    const MappedImage first = WithLines(kStripDomain, kExpCode, 4);
    const MappedImage second = MapImage(*first.record, TransformEvaluator(),
                                        MapChoice::ForCode(kLogCode), kOrigin, kScale);
    ExpectStripLinesBack(*second.record);
}

Formula Parsed(const char* text)
{
    const FormulaParser::Result parsed = FormulaParser::Parse(text);
    EXPECT_TRUE(parsed.ok) << text << ": " << parsed.message;
    return parsed.formula;
}

TEST(GridLines, EverySheetOfAFormulaCarriesLinesInsideItsOwnFill)
{
    // sqrt(z) cbrt(z): away from 0 six sheets, each its own walk with its own lines; around 0
    // one walk over all six, its lines walked once per pass.
    const struct {
        const char* what;
        DomainShape domain;
        size_t sheets;
        size_t lines; // on the principal sheet
    } cases[] = {
        {"away from 0", DomainShape::Start(kOrigin), 6, 8},
        {"around 0", Domain(-1.1, -0.9, 0.9, 1.2), 1, 6 * 8},
    };
    for (const auto& c : cases) {
        const MappedImage mapped =
            MapDomain(c.domain, TransformEvaluator(), MapChoice(Parsed("sqrt(z) cbrt(z)")), kOrigin,
                      kScale, 4);
        ASSERT_TRUE(mapped.Mapped()) << c.what;
        const ImageRecord& record = *mapped.record;
        ASSERT_EQ(record.sheets.size() + 1, c.sheets) << c.what;
        EXPECT_EQ(record.lines.lines.size(), c.lines) << c.what;
        ExpectLinesInside(record, c.what);
        for (const auto& sheet : record.sheets) {
            EXPECT_EQ(sheet->lines.lines.size(), c.lines) << c.what;
            ExpectLinesInside(*sheet, c.what);
            // Each sheet's lines are its own, not the principal's again.
            const PlanePoint own = sheet->lines.lines[0].pieces[0][0];
            const PlanePoint principal = record.lines.lines[0].pieces[0][0];
            EXPECT_GT(std::abs(At(own) - At(principal)), 0.1) << c.what;
        }
    }
}

TEST(GridLines, TheLineWalksLeaveTheFormulasSheetAsTheOutlineLeftIt)
{
    // What the outline's walk reports to its sheet (the branches of every pass, the passes,
    // whether it closed) and the outline are the same with lines as without.
    const Formula formula = Parsed("sqrt(z) cbrt(z)");
    const DomainShape around = Domain(-1.1, -0.9, 0.9, 1.2);
    FormulaSheet sheets[2];
    std::unique_ptr<ImageRecord> records[2];
    for (int32 i = 0; i < 2; i++) {
        sheets[i].formula = &formula;
        sheets[i].passLimit = 12;
        const DomainWalk walk(around, &sheets[i], TransformEvaluator());
        records[i] = NewRecord(DomainWalk::kSampleLimit - 1, 4, 12);
        walk.Fill(records[i].get(), nullptr, i == 0 ? 0 : 4);
    }
    EXPECT_TRUE(records[0]->lines.Empty());
    EXPECT_EQ(records[1]->lines.lines.size(), 6u * 8);
    EXPECT_EQ(sheets[1].reached, sheets[0].reached);
    EXPECT_EQ(sheets[1].passes, 6);
    EXPECT_EQ(sheets[1].passes, sheets[0].passes);
    EXPECT_EQ(sheets[1].closed, sheets[0].closed);
    ASSERT_EQ(records[1]->outlineCount, records[0]->outlineCount);
    for (int32 i = 0; i < records[0]->outlineCount; i++)
        ASSERT_EQ(records[1]->outlinePoints[i], records[0]->outlinePoints[i]) << i;
}

TEST(GridLines, AFormulasImageOfAnImageMapsTheSourcesLines)
{
    // exp by its code or its formula, then log by its formula: the domain's lines come back,
    // as they do for the chain of codes.
    const MappedImage byCode = WithLines(kStripDomain, kExpCode, 4);
    const MappedImage byFormula = MapDomain(kStripDomain, TransformEvaluator(),
                                            MapChoice(Parsed("exp(z)")), kOrigin, kScale, 4);
    for (const MappedImage* first : {&byCode, &byFormula}) {
        const MappedImage second = MapImage(*first->record, TransformEvaluator(),
                                            MapChoice(Parsed("log w")), kOrigin, kScale);
        ASSERT_TRUE(second.Mapped());
        ExpectStripLinesBack(*second.record);
        // The logarithm's other sheets carry the same lines a period up or down.
        const GridLines& lines = second.record->lines;
        ASSERT_FALSE(second.record->sheets.empty());
        const GridLines& shifted = second.record->sheets[0]->lines;
        ASSERT_EQ(shifted.lines.size(), 8u);
        EXPECT_NEAR(std::abs(shifted.lines[0].pieces[0][0].y - lines.lines[0].pieces[0][0].y),
                    2 * kPi, 1e-4);
    }
}

TEST(GridLines, NoLinesAreWalkedUnlessAsked)
{
    const MappedImage mapped = WithLines(Domain(2.4, 2.4, 5.6, 5.6), kLogCode, 0);
    EXPECT_TRUE(mapped.record->lines.Empty());
    const MappedImage again = MapImage(*mapped.record, TransformEvaluator(),
                                       MapChoice::ForCode(kSquareCode), kOrigin, kScale);
    EXPECT_TRUE(again.record->lines.Empty());
}

TEST(DomainLines, CountsDoubleAndHalveWithinTheirRange)
{
    EXPECT_EQ(DomainLines::More(DomainLines::kStart), 16);
    EXPECT_EQ(DomainLines::More(32), 32);
    EXPECT_EQ(DomainLines::Fewer(DomainLines::kStart), 4);
    EXPECT_EQ(DomainLines::Fewer(2), 2);
    // A circle: n circles inside its rim and 2n radii from the rim to its centre.
    const std::vector<DomainLine> lines = DomainLines::Of(Domain(-1, -1, 1, 1, false), 4);
    int32 circles = 0;
    for (const DomainLine& line : lines) {
        if (line.circle) {
            circles++;
            EXPECT_EQ(line.family, 1);
            EXPECT_GT(line.radius, 0);
            EXPECT_LT(line.radius, 1);
        } else {
            EXPECT_EQ(line.family, 0);
            EXPECT_NEAR(std::abs(C(line.from.real, line.from.imag)), 1, 1e-6);
            EXPECT_NEAR(std::abs(C(line.to.real, line.to.imag)), 0, 1e-6);
        }
    }
    EXPECT_EQ(circles, 4);
    EXPECT_EQ(lines.size(), 12u);
}

TEST(DomainLines, ADomainDraggedInsideOutHasNoLines)
{
    EXPECT_TRUE(DomainLines::Of(Domain(2, 1, 1, 2), 8).empty());
    EXPECT_TRUE(DomainLines::Of(Domain(1, 1, 1, 1, false), 8).empty());
}

TEST(GridLines, TranslatingAnImageMovesItsLinesWithIt)
{
    const MappedImage mapped = WithLines(Domain(2.4, 2.4, 5.6, 5.6), kLogCode, 2);
    ImageRecord& record = *mapped.record;
    const PlanePoint before = record.lines.lines[0].pieces[0][0];
    record.MoveImage(kPi / 2);
    record.MoveImage_i(kPi);
    const PlanePoint moved = record.lines.lines[0].pieces[0][0];
    EXPECT_NEAR(moved.x - before.x, kPi / 2, 1e-5);
    EXPECT_NEAR(moved.y - before.y, -kPi, 1e-5);
}

} // namespace
