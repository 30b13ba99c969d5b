// Two scenes of the image window (451 x 471: a 20-pixel menu bar over a 451 x 451 view), each
// drawn through the kit's Painter and, in the same run, as the same drawing written directly
// against cairo:
//
//   everyday: the logarithm of the start-up domain, seven smooth outlines of 400 vertices
//             (the image and its copies 2 pi i apart), filled and stroked, with corner dots,
//             over the polar grid of circles every 40 pixels and six lines;
//   stress:   an 8000-vertex self-intersecting outline and six transformed copies, filled and
//             stroked, 30 circles and 6 lines.
//
// Run with --png_dir=DIR to also write each scene, both ways, as a PNG into DIR.

#include "kit/interface/Painter.h"
#include "kit/interface/Point.h"
#include "kit/interface/Rect.h"

#include <benchmark/benchmark.h>
#include <cairo/cairo.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 451;
constexpr int kHeight = 471;
// Both drawing functions move their origin down by this much and clip to what lies below it, so
// neither paints the strip above.
constexpr float kViewTop = 20;
constexpr double kPi = 3.14159265358979323846;

struct Shape {
    std::vector<BPoint> points;
    rgb_color fill;
};

// A drawing in view coordinates, built once and then only read, so that both drawing functions
// work from the same numbers. Vector order is paint order: later outlines cover earlier ones.
struct Scene {
    rgb_color background;
    std::vector<Shape> outlines;
    // Runs parallel to dotColors, index for index, so an entry added to one needs its partner in
    // the other. The stress scene leaves both empty.
    std::vector<BRect> dots;
    std::vector<rgb_color> dotColors;
    std::vector<std::pair<float, rgb_color>> circles; // radius and colour, around the centre
    std::vector<std::pair<BPoint, BPoint>> lines;
    BPoint centre;
};

rgb_color CopyColor(int k, bool negative)
{
    // The remainder of a negative int is negative in C++, hence the added 256 and second
    // remainder: for k = 2, red is 16 - 36 = -20, which wraps to 236.
    auto wrap = [](int value) { return static_cast<uint8_t>(((value % 256) + 256) % 256); };
    uint8_t red = wrap(8 * k - 36), green = wrap(-10 * k - 36), blue = wrap(45 * k);
    // Copies on the negative side swap red and green: k = 2 gives (236, 200, 90) on one side and
    // (200, 236, 90) on the other.
    return negative ? make_color(green, red, blue) : make_color(red, green, blue);
}

// The polar grid: `circles` circles `spacing` apart around the view's centre and the six lines
// through it.
void AddGrid(Scene& scene, float spacing, int circles, rgb_color color)
{
    const float centre = 225;
    for (int i = 1; i <= circles; i++)
        scene.circles.push_back({spacing * static_cast<float>(i), color});
    scene.lines.push_back({BPoint(centre, 0), BPoint(centre, 450)});
    scene.lines.push_back({BPoint(0, centre), BPoint(450, centre)});
    float h = 450 - centre;
    // The slopes are the tangents of 30 and 60 degrees, each drawn rising and falling. The steep
    // pair runs from y = 225 + 389.7 to 225 - 389.7, well outside the view, and relies on the clip
    // to cut it.
    for (float t : {0.57735027f, 1.732050808f}) {
        scene.lines.push_back({BPoint(0, centre + h * t), BPoint(450, centre - h * t)});
        scene.lines.push_back({BPoint(0, centre - h * t), BPoint(450, centre + h * t)});
    }
}

// The image window after "log z" of the square 2.4 + 2.4i .. 5.6 + 5.6i at 25 pixels per unit.
Scene Everyday()
{
    Scene scene;
    scene.background = make_color(222, 222, 200);
    scene.centre = BPoint(225, 225);
    const double ppu = 25;
    std::vector<std::complex<double>> boundary;
    const int perSide = 100;
    for (int side = 0; side < 4; side++) {
        // Each side stops one step short of its far corner, which the next side supplies as its
        // first point. No vertex is doubled, and the corners sit at indices 0, 100, 200 and 300.
        for (int i = 0; i < perSide; i++) {
            double t = 2.4 + 3.2 * i / perSide;
            double u = 5.6 - 3.2 * i / perSide;
            switch (side) {
            case 0:
                boundary.push_back({t, 2.4});
                break;
            case 1:
                boundary.push_back({5.6, t});
                break;
            case 2:
                boundary.push_back({u, 5.6});
                break;
            default:
                boundary.push_back({2.4, u});
                break;
            }
        }
    }
    // The imaginary axis points up while y grows downwards, hence the subtraction. The corner 2.4
    // + 2.4i has the logarithm 1.222 + 0.785i and lands near (255.6, 205.4).
    auto toPixel = [&](std::complex<double> w) {
        return BPoint(static_cast<float>(w.real() * ppu + 225),
                      static_cast<float>(225 - w.imag() * ppu));
    };
    // One period is 157 pixels at this scale. Only the first copy up and the first down reach the
    // view; the farther ones are still handed to the drawing calls and clipped.
    const std::complex<double> shift(0, 2 * kPi);
    const rgb_color dotColors[] = {make_color(255, 0, 0), make_color(0, 255, 0),
                                   make_color(0, 0, 255), make_color(181, 0, 181)};
    auto addCopy = [&](std::complex<double> s, rgb_color fill) {
        Shape shape{{}, fill};
        for (std::complex<double> z : boundary)
            shape.points.push_back(toPixel(std::log(z) + s));
        scene.outlines.push_back(shape);
        for (int corner = 0; corner < 4; corner++) {
            BPoint p = toPixel(std::log(boundary[static_cast<size_t>(corner * perSide)]) + s);
            // The rectangle spans 3 units each way, which covers 4 by 4 pixels because a BRect
            // includes its last row and column.
            scene.dots.push_back(BRect(p.x - 1, p.y - 2, p.x + 2, p.y + 1));
            scene.dotColors.push_back(dotColors[corner]);
        }
    };
    addCopy(0, make_color(220, 220, 0));
    for (int k = 2; k <= 4; k++)
        addCopy(static_cast<double>(k - 1) * shift, CopyColor(k, false));
    for (int k = 2; k <= 4; k++)
        addCopy(-static_cast<double>(k - 1) * shift, CopyColor(k, true));
    // Circles every 40 pixels up to 1.4 times the half-width.
    AddGrid(scene, 40, 7, make_color(0, 200, 255));
    return scene;
}

// A looping outline that crosses itself hundreds of times, and six copies turned and moved.
Scene Stress()
{
    Scene scene;
    scene.background = make_color(222, 222, 200);
    scene.centre = BPoint(225, 225);
    const int count = 8000;
    std::vector<std::complex<double>> base;
    for (int i = 0; i < count; i++) {
        // Both terms below make a whole number of turns as t runs over one period, so the step
        // from the last vertex back to the first is as short as the others.
        double t = 2 * kPi * i / count;
        // The distance from the centre stays between 150 - 60 = 90 and 150 + 60 = 210, so the
        // untransformed outline fits inside the view.
        std::complex<double> z = 150.0 * std::polar(1.0, 3 * t) + 60.0 * std::polar(1.0, -7 * t);
        base.push_back(z);
    }
    auto add = [&](std::complex<double> m, std::complex<double> s, rgb_color fill) {
        Shape shape{{}, fill};
        for (std::complex<double> z : base) {
            // The turn and scaling come before the shift, so s moves the copy straight up or down
            // in pixels whatever the angle of m.
            std::complex<double> w = m * z + s;
            shape.points.push_back(
                BPoint(static_cast<float>(225 + w.real()), static_cast<float>(225 - w.imag())));
        }
        scene.outlines.push_back(shape);
    };
    add(1, 0, make_color(220, 220, 0));
    for (int k = 2; k <= 4; k++) {
        // From k = 2 to k = 4 the copies shrink from 0.92 to 0.76 and turn from 0.35 to 1.05
        // radians, while their shifts grow from 45 to 135 pixels.
        std::complex<double> m = std::polar(1.0 - 0.08 * (k - 1), 0.35 * (k - 1));
        add(m, std::complex<double>(0, 45.0 * (k - 1)), CopyColor(k, false));
        add(m, std::complex<double>(0, -45.0 * (k - 1)), CopyColor(k, true));
    }
    // The spacing comes to 10.5 pixels, so the thirtieth circle has radius 315, 1.4 times the
    // half-width.
    AddGrid(scene, 1.4f * 225 / 30, 30, make_color(0, 200, 255));
    return scene;
}

// Paints background, outlines, dots, lines and circles in that order. DrawWithCairo must keep the
// same order and geometry, or the two timings no longer compare like with like.
void DrawWithKit(cairo_surface_t* surface, const Scene& scene)
{
    Painter painter(surface);
    painter.SetOrigin(BPoint(0, kViewTop));
    // These are surface coordinates, rows 20 to 470, whereas the drawing calls below use view
    // coordinates that start at 0.
    painter.SetClip(BRect(0, kViewTop, kWidth - 1, kHeight - 1));
    painter.FillRect(BRect(0, 0, 450, 450), scene.background);
    const rgb_color black = make_color(0, 0, 0);
    for (const Shape& shape : scene.outlines) {
        int32_t count = static_cast<int32_t>(shape.points.size());
        painter.FillPolygon(shape.points.data(), count, shape.fill);
        painter.StrokePolygon(shape.points.data(), count, true, black);
    }
    for (size_t i = 0; i < scene.dots.size(); i++)
        painter.FillRect(scene.dots[i], scene.dotColors[i]);
    const rgb_color blue = make_color(0, 0, 255);
    for (const auto& [from, to] : scene.lines)
        painter.StrokeLine(from, to, blue);
    BPoint c = scene.centre;
    for (const auto& [r, color] : scene.circles)
        painter.StrokeEllipse(BRect(c.x - r, c.y - r, c.x + r, c.y + r), color);
}

// The same drawing, each call written as one would against cairo directly, with the kit's
// pixel-centre convention applied by hand.
void DrawWithCairo(cairo_surface_t* surface, const Scene& scene)
{
    cairo_t* cr = cairo_create(surface);
    // Set before the translation, while user coordinates still equal surface pixels.
    cairo_rectangle(cr, 0, kViewTop, kWidth, kHeight - kViewTop);
    cairo_clip(cr);
    // The extra half puts whole coordinates on pixel centres, so a line of width 1 fills one row
    // of pixels instead of half-covering two.
    cairo_translate(cr, 0.5, kViewTop + 0.5);
    auto color = [cr](rgb_color c) {
        cairo_set_source_rgb(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0);
    };
    auto fillRect = [cr](BRect r) {
        // Takes back the half-pixel shift and adds the last row and column: BRect(0, 0, 450, 450)
        // becomes 451 by 451 pixels with sharp edges.
        cairo_rectangle(cr, r.left - 0.5, r.top - 0.5, r.Width() + 1, r.Height() + 1);
        cairo_fill(cr);
    };
    color(scene.background);
    fillRect(BRect(0, 0, 450, 450));
    cairo_set_line_width(cr, 1);
    for (const Shape& shape : scene.outlines) {
        // Needs at least one point in the outline; the scenes supply 400 or 8000.
        cairo_move_to(cr, shape.points[0].x, shape.points[0].y);
        for (size_t i = 1; i < shape.points.size(); i++)
            cairo_line_to(cr, shape.points[i].x, shape.points[i].y);
        cairo_close_path(cr);
        color(shape.fill);
        // Keeps the path so the stroke can use it again; cairo_stroke then clears it for the next
        // outline.
        cairo_fill_preserve(cr);
        color(make_color(0, 0, 0));
        cairo_stroke(cr);
    }
    for (size_t i = 0; i < scene.dots.size(); i++) {
        color(scene.dotColors[i]);
        fillRect(scene.dots[i]);
    }
    color(make_color(0, 0, 255));
    // Square caps reach half a pixel past each end, so the end pixels, whose centres are the end
    // points, are covered in full.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    for (const auto& [from, to] : scene.lines) {
        cairo_move_to(cr, from.x, from.y);
        cairo_line_to(cr, to.x, to.y);
        cairo_stroke(cr);
    }
    BPoint c = scene.centre;
    // The colour cannot be called color here, as that would hide the lambda the loop calls.
    for (const auto& [r, ringColor] : scene.circles) {
        color(ringColor);
        // cairo_arc draws a line from the current point if there is one; a fresh sub-path rules
        // that out.
        cairo_new_sub_path(cr);
        cairo_arc(cr, c.x, c.y, r, 0, 2 * kPi);
        cairo_stroke(cr);
    }
    cairo_destroy(cr);
}

const Scene& EverydayScene()
{
    // Built on the first call and kept until the program ends, so references to it stay valid.
    static const Scene scene = Everyday();
    return scene;
}

const Scene& StressScene()
{
    static const Scene scene = Stress();
    return scene;
}

template <void (*Draw)(cairo_surface_t*, const Scene&), const Scene& (*Get)()>
void Run(benchmark::State& state)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    // Fetched before the timed loop, so building the scene is not measured. The surface is reused
    // because every drawing starts by repainting the whole view.
    const Scene& scene = Get();
    for (auto _ : state) {
        Draw(surface, scene);
        // Completes any pending drawing inside the timed loop, before the pixel data is touched.
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    }
    cairo_surface_destroy(surface);
}

void SavePngs(const std::string& directory)
{
    struct Output {
        const char* name;
        void (*draw)(cairo_surface_t*, const Scene&);
        const Scene& scene;
    };
    const Output outputs[] = {{"everyday-kit", DrawWithKit, EverydayScene()},
                              {"everyday-cairo", DrawWithCairo, EverydayScene()},
                              {"stress-kit", DrawWithKit, StressScene()},
                              {"stress-cairo", DrawWithCairo, StressScene()}};
    for (const Output& output : outputs) {
        // A fresh surface for each picture keeps one drawing from showing in the next.
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
        output.draw(surface, output.scene);
        std::string path = directory + "/drawing-" + output.name + ".png";
        cairo_surface_write_to_png(surface, path.c_str());
        cairo_surface_destroy(surface);
    }
}

} // namespace

// Kit and cairo runs share a scene prefix in their names, so a benchmark filter on "everyday" or
// "stress" selects a comparable pair.
BENCHMARK(Run<DrawWithKit, EverydayScene>)->Name("everyday/kit")->Unit(benchmark::kMillisecond);
BENCHMARK(Run<DrawWithCairo, EverydayScene>)->Name("everyday/cairo")->Unit(benchmark::kMillisecond);
BENCHMARK(Run<DrawWithKit, StressScene>)->Name("stress/kit")->Unit(benchmark::kMillisecond);
BENCHMARK(Run<DrawWithCairo, StressScene>)->Name("stress/cairo")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Collects what is left for the benchmark library, program name included, since the loop
    // starts at 0. The pictures are written during this loop, before any benchmark runs.
    std::vector<char*> arguments;
    for (int i = 0; i < argc; i++) {
        const char* prefix = "--png_dir=";
        if (std::strncmp(argv[i], prefix, std::strlen(prefix)) == 0)
            SavePngs(argv[i] + std::strlen(prefix));
        else
            arguments.push_back(argv[i]);
    }
    int count = static_cast<int>(arguments.size());
    // Takes the count by pointer because the library removes the flags it recognises.
    benchmark::Initialize(&count, arguments.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
