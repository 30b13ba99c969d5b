// Image windows as a user sees them: the image, its branch copies, outsides and strips, corner
// dots and grid, drawn in the window; the zoom keys, the "Translate Domain" items, resizing and
// activation.

#include "../support/ImageWindows.h"

#include "common/KitGeometry.h"
#include "common/MessageCodes.h"
#include "core/ImageCopies.h"
#include "kit/interface/Menu.h"
#include "kit/interface/MenuItem.h"

#include <cmath>
#include <complex>

using namespace image_test;

namespace {

using C = std::complex<double>;

constexpr double kPi = 3.1415926535;
constexpr double kTwoPi = 6.283185307;

BPoint PixelOf(const Record& record, C w)
{
    return WindowPixelOf(record, w.real(), w.imag());
}

// The middle of the corner dot of a point in units: the dot covers (px - 1, py - 2) to
// (px + 2, py + 1).
BPoint DotOf(const Record& record, C w)
{
    const BPoint p = PixelOf(record, w);
    return BPoint(p.x + 0.5f, p.y - 0.5f);
}

rgb_color CornerColour(int32 i)
{
    const int32 entries[4] = {1, 2, 3, 5};
    return VordaneApplication::TableColour(entries[i % 4]);
}

bool Near(VordaneSession& s, BWindow* window, BPoint where, rgb_color colour, int radius = 1)
{
    return ColourNear(s, window, where, colour, radius);
}

// Whether a grid circle passes within a pixel of `where`. The circles are drawn smooth, so
// their pixels are the grid colour blended with what lies below.
bool OnGridCircle(VordaneSession& s, BWindow* window, BPoint where)
{
    for (int dy = -1; dy <= 1; dy++) {
        for (int dx = -1; dx <= 1; dx++) {
            const rgb_color c =
                s.driver.Pixel(window, BPoint(std::round(where.x) + dx, std::round(where.y) + dy));
            if (c.red < 130 && c.blue > 220 && c.green > 190)
                return true;
        }
    }
    return false;
}

void DomainOverZero(VordaneSession& s)
{
    for (const char* item : {"-Pi/2", "-Pi/2", "-i*Pi/2", "-i*Pi/2"})
        ASSERT_TRUE(ChooseMenu(s, s.domainWindow, {"Misc", "Translate Domain", item}));
}

void PressKeys(VordaneSession& s, BWindow* window, const char* keys)
{
    s.driver.Activate(window);
    s.Idle();
    s.driver.Type(keys);
    s.Idle();
}

std::string ZoomLabel(VordaneWindow* window)
{
    std::string label;
    if (window->Lock()) {
        if (BMenuItem* item = window->view->miscMenu->FindItem(kZoomLabelCommand))
            label = item->Label();
        window->Unlock();
    }
    return label;
}

} // namespace

TEST(ImageWindow, SquareRootShowsBothRootsWithTheirDotsOverTheGrid)
{
    VordaneSession::Run([](VordaneSession& s) {
        VordaneWindow* window = MapDomain(s, "z --> sqrt(z)", "1: W = sqrt(Z)");
        ASSERT_NE(window, nullptr);
        s.Idle();
        const Record r = ReadRecord(window);
        ASSERT_EQ(r.copies, 2);

        // The image of the domain's middle, and the other root in the first copy's colour.
        const C middle = std::sqrt(C(4, 4));
        EXPECT_LE(ColourDistance(s.driver.Pixel(window, PixelOf(r, middle)), kImageColour), 2);
        EXPECT_LE(ColourDistance(s.driver.Pixel(window, PixelOf(r, -middle)),
                                 ToKit(ImageCopies::Colour(2, false))),
                  2);

        // Four dots for the principal image and four for the copy, each in its corner's
        // colour.
        ASSERT_EQ(r.corners.size(), 4u);
        for (int32 i = 0; i < 4; i++) {
            const C corner(r.corners[i].x, r.corners[i].y);
            EXPECT_TRUE(Near(s, window, DotOf(r, corner), CornerColour(i))) << "corner " << i;
            EXPECT_TRUE(Near(s, window, DotOf(r, -corner), CornerColour(i))) << "copy " << i;
        }

        // Grid circles every 40 pixels, and the background between them.
        const double angle = 200 * kPi / 180;
        for (double radius : {40.0, 80.0, 120.0}) {
            const BPoint p(225 + radius * std::cos(angle),
                           225 - radius * std::sin(angle) + VordaneSession::kViewTop);
            EXPECT_TRUE(OnGridCircle(s, window, p)) << radius;
        }
        const BPoint between(225 + 100 * std::cos(angle),
                             225 - 100 * std::sin(angle) + VordaneSession::kViewTop);
        EXPECT_LE(ColourDistance(s.driver.Pixel(window, between), kBackgroundColour), 2);
        EXPECT_FALSE(OnGridCircle(s, window, between));
        EXPECT_EQ(r.gridPixels, 40);
    });
}

TEST(ImageWindow, LogarithmShowsSevenImages)
{
    VordaneSession::Run([](VordaneSession& s) {
        VordaneWindow* window = MapDomain(s, "z --> log(z)", "1: W = log(Z)");
        ASSERT_NE(window, nullptr);
        // Four steps out, 2 pi is 64 pixels: the principal image and three copies each way.
        PressKeys(s, window, "----");
        const Record r = ReadRecord(window);
        ASSERT_EQ(r.zoomLevel, -4);
        const C middle = std::log(C(4, 4));
        EXPECT_TRUE(Near(s, window, PixelOf(r, middle), kImageColour, 2));
        for (int k = 2; k <= 4; k++) {
            for (bool negative : {false, true}) {
                const C w = middle + C(0, (negative ? -1 : 1) * (k - 1) * kTwoPi);
                EXPECT_TRUE(
                    Near(s, window, PixelOf(r, w), ToKit(ImageCopies::Colour(k, negative)), 2))
                    << "copy " << k << (negative ? " below" : " above");
            }
        }
        // Nothing beyond the third copy.
        EXPECT_FALSE(Near(s, window, PixelOf(r, middle + C(0, 4 * kTwoPi)),
                          ToKit(ImageCopies::Colour(5, false)), 2));
    });
}

TEST(ImageWindow, OutsideImageIsTheViewWithAHole)
{
    VordaneSession::Run([](VordaneSession& s) {
        DomainOverZero(s);
        VordaneWindow* window = MapDomain(s, "z --> c/z", "1: W = c/Z");
        ASSERT_NE(window, nullptr);
        PressKeys(s, window, "====");
        const Record r = ReadRecord(window);
        ASSERT_TRUE(r.imageOutside);
        // Far out lies the image of the domain's middle part, near 0; the hole is the image
        // of what lies outside the domain, such as -1.92 - 0.38i.
        EXPECT_LE(ColourDistance(s.driver.Pixel(window, BPoint(12, 40)), kImageColour), 2);
        EXPECT_LE(ColourDistance(s.driver.Pixel(window, BPoint(440, 460)), kImageColour), 2);
        EXPECT_TRUE(Near(s, window, PixelOf(r, 1.0 / C(-1.92, -0.38)), kBackgroundColour));
        EXPECT_TRUE(Near(s, window, PixelOf(r, 1.0 / C(2, 2)), kImageColour));
    });
}

TEST(ImageWindow, InverseTangentOfBothBranchPointsIsAStripPerBranch)
{
    VordaneSession::Run([](VordaneSession& s) {
        // Dragged from its middle 4 + 4i to 0: the square from -1.6 - 1.6i to 1.6 + 1.6i,
        // which holds both i and -i.
        s.Drag(BPoint(325, 125), {{BPoint(225, 225)}});
        ASSERT_EQ(s.DomainModel().domainRect, BRect(185, 185, 265, 265));
        VordaneWindow* window = MapDomain(s, "z --> arc tan(z)", "1: W = arc tan(Z)");
        ASSERT_NE(window, nullptr);
        s.Idle();
        const Record r = ReadRecord(window);
        ASSERT_TRUE(r.imageOutside);
        ASSERT_EQ(r.copies, 12);
        // High up every strip is image: the images of points near i.
        EXPECT_TRUE(Near(s, window, PixelOf(r, C(kPi / 2, 5)), kImageColour));
        EXPECT_TRUE(
            Near(s, window, PixelOf(r, C(3 * kPi / 2, 5)), ToKit(ImageCopies::Colour(2, false))));
        EXPECT_TRUE(
            Near(s, window, PixelOf(r, C(-kPi / 2, 5)), ToKit(ImageCopies::Colour(2, true))));
        EXPECT_TRUE(
            Near(s, window, PixelOf(r, C(-3 * kPi / 2, 5)), ToKit(ImageCopies::Colour(3, true))));
        // So is far below, near the image of -i; the hole is the image of what lies outside
        // the domain.
        EXPECT_TRUE(Near(s, window, PixelOf(r, C(kPi / 2, -5)), kImageColour));
        EXPECT_TRUE(Near(s, window, PixelOf(r, std::atan(C(2, 2))), kBackgroundColour));
        EXPECT_TRUE(Near(s, window, PixelOf(r, std::atan(C(2, 2)) + kPi), kBackgroundColour));
    });
}

TEST(ImageWindow, ZoomKeysScaleTheImageAndNameTheLevel)
{
    VordaneSession::Run([](VordaneSession& s) {
        VordaneWindow* window = MapDomain(s, "z --> sqrt(z)", "1: W = sqrt(Z)");
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(ZoomLabel(window), "Zoom level = 0");
        PressKeys(s, window, "===");
        Record r = ReadRecord(window);
        EXPECT_EQ(r.zoomLevel, 3);
        EXPECT_NEAR(r.pixelsPerUnit, 25 * 1.953125, 1e-9);
        EXPECT_EQ(ZoomLabel(window), "Zoom level = 3");
        EXPECT_LE(
            ColourDistance(s.driver.Pixel(window, PixelOf(r, std::sqrt(C(4, 4)))), kImageColour),
            2);

        // Keys that are no zoom key leave the image alone.
        PressKeys(s, window, "x0");
        EXPECT_EQ(ReadRecord(window).zoomLevel, 3);

        // Choosing the zoom label does nothing either.
        ASSERT_TRUE(ChooseMenu(s, window, {"Misc", "Zoom level = 3"}));
        EXPECT_EQ(ReadRecord(window).zoomLevel, 3);

        PressKeys(s, window, "---");
        r = ReadRecord(window);
        EXPECT_EQ(r.zoomLevel, 0);
        EXPECT_NEAR(r.pixelsPerUnit, 25, 1e-9);
        EXPECT_EQ(ZoomLabel(window), "Zoom level = 0");
        for (size_t i = 0; i < r.points.size(); i++) {
            const PlanePoint p =
                UnitScale(FromKit(r.origin), 25).ToPixel(r.points[i].x, r.points[i].y);
            ASSERT_NEAR(r.vertices[i].x, p.x, 1e-3);
            ASSERT_NEAR(r.vertices[i].y, p.y, 1e-3);
        }
    });
}

TEST(ImageWindow, ActivationShowsTheWindowsOwnGridFigures)
{
    VordaneSession::Run([](VordaneSession& s) {
        VordaneWindow* window = MapDomain(s, "z --> sqrt(z)", "1: W = sqrt(Z)");
        ASSERT_NE(window, nullptr);
        // Four steps in: circles 24.41 pixels, 0.4 units apart.
        PressKeys(s, window, "====");
        EXPECT_EQ(s.Text(s.dataWindow, "pixels"), "   24.41");
        EXPECT_EQ(s.Text(s.dataWindow, "grid"), "  0.4000");
        s.driver.Activate(s.domainWindow);
        s.Idle();
        EXPECT_EQ(s.Text(s.dataWindow, "pixels"), "   40.00");
        EXPECT_EQ(s.Text(s.dataWindow, "grid"), "  1.6000");
        s.driver.Activate(window);
        s.Idle();
        EXPECT_EQ(s.Text(s.dataWindow, "pixels"), "   24.41");
        EXPECT_EQ(s.Text(s.dataWindow, "grid"), "  0.4000");
    });
}

TEST(ImageWindow, TranslateItemsMoveTheImageAndItsDots)
{
    VordaneSession::Run([](VordaneSession& s) {
        VordaneWindow* window = MapDomain(s, "z --> sqrt(z)", "1: W = sqrt(Z)");
        ASSERT_NE(window, nullptr);
        const Record before = ReadRecord(window);

        ASSERT_TRUE(ChooseMenu(s, window, {"Misc", "Translate Domain", "+i*Pi/2"}));
        Record moved = ReadRecord(window);
        for (size_t i = 0; i < before.points.size(); i++) {
            ASSERT_NEAR(moved.points[i].y, before.points[i].y + kPi / 2, 1e-5);
            ASSERT_NEAR(moved.vertices[i].y, before.vertices[i].y - 25 * kPi / 2, 1e-3);
        }
        for (size_t i = 0; i < before.corners.size(); i++)
            EXPECT_NEAR(moved.corners[i].y, before.corners[i].y + kPi / 2, 1e-5);
        const C middle = std::sqrt(C(4, 4)) + C(0, kPi / 2);
        EXPECT_LE(ColourDistance(s.driver.Pixel(window, PixelOf(moved, middle)), kImageColour), 2);
        const C corner(moved.corners[1].x, moved.corners[1].y);
        EXPECT_TRUE(Near(s, window, DotOf(moved, corner), CornerColour(1)));

        for (const char* item : {"-i*Pi/2", "+2Pi", "+Pi/2", "-Pi/2", "-2Pi", "+i*2Pi", "-i*2Pi"})
            ASSERT_TRUE(ChooseMenu(s, window, {"Misc", "Translate Domain", item}));
        moved = ReadRecord(window);
        for (size_t i = 0; i < before.points.size(); i++) {
            ASSERT_NEAR(moved.points[i].x, before.points[i].x, 1e-5);
            ASSERT_NEAR(moved.points[i].y, before.points[i].y, 1e-5);
            ASSERT_NEAR(moved.vertices[i].x, before.vertices[i].x, 1e-3);
            ASSERT_NEAR(moved.vertices[i].y, before.vertices[i].y, 1e-3);
        }
    });
}

TEST(ImageWindow, ResizingKeepsTheImageCentred)
{
    VordaneSession::Run([](VordaneSession& s) {
        VordaneWindow* window = MapDomain(s, "z --> sqrt(z)", "1: W = sqrt(Z)");
        ASSERT_NE(window, nullptr);
        s.driver.Resize(window, 550, 550);
        s.Idle();
        const Record r = ReadRecord(window);
        EXPECT_EQ(r.bounds, BRect(0, 0, 550, 530));
        EXPECT_EQ(r.origin, BPoint(275, 265));
        for (size_t i = 0; i < r.points.size(); i++) {
            const PlanePoint p =
                UnitScale(FromKit(r.origin), 25).ToPixel(r.points[i].x, r.points[i].y);
            ASSERT_NEAR(r.vertices[i].x, p.x, 1e-3);
            ASSERT_NEAR(r.vertices[i].y, p.y, 1e-3);
        }
        const C middle = std::sqrt(C(4, 4));
        EXPECT_LE(ColourDistance(s.driver.Pixel(window, PixelOf(r, middle)), kImageColour), 2);
        EXPECT_LE(ColourDistance(s.driver.Pixel(window, PixelOf(r, -middle)),
                                 ToKit(ImageCopies::Colour(2, false))),
                  2);
    });
}

// The square of an image of the square root is the domain again: its dots are the squares of
// its source's dots (none sits at 0), and a map without branches draws no extra copy over its
// image.
TEST(ImageWindow, IteratedImageCarriesItsSourcesDots)
{
    VordaneSession::Run([](VordaneSession& s) {
        VordaneWindow* root = MapDomain(s, "z --> sqrt(z)", "1: W = sqrt(Z)");
        ASSERT_NE(root, nullptr);
        const Record source = ReadRecord(root);
        VordaneWindow* window = MapImage(s, root, "w --> w^2", "2: W-->W^2");
        ASSERT_NE(window, nullptr);
        s.Idle();
        const Record r = ReadRecord(window);
        EXPECT_EQ(r.copies, 2);
        ASSERT_EQ(r.corners.size(), source.corners.size());
        for (size_t i = 0; i < r.corners.size(); i++) {
            const C z(source.corners[i].x, source.corners[i].y);
            const C corner(r.corners[i].x, r.corners[i].y);
            EXPECT_LT(std::abs(corner - z * z), 1e-4);
            EXPECT_TRUE(Near(s, window, DotOf(r, corner), CornerColour(int32(i))));
        }
        EXPECT_FALSE(Near(s, window, DotOf(r, 0), CornerColour(0), 2));
        EXPECT_LE(ColourDistance(s.driver.Pixel(window, PixelOf(r, C(4, 4))), kImageColour), 2);
    });
}
