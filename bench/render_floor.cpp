// The floor under vordane-render's README picture: the least a program has to do to draw
//
//   vordane-render --rect 0.4,-1.5,3,1.5 log --zoom -2 -o out.png
//
// It is linked against the same libraries as vordane-render, so the dynamic loader does the
// same work, and then draws the same scene straight onto a cairo image surface, with no
// application, window, looper or mapping record in between: the background, the logarithm of
// the rectangle as a filled polygon with a 1-pixel black outline, its six copies 2 pi i apart
// (three up, three down) in their colours, the corner dots of each, and the polar grid, at
// 25 pixels a unit times 0.8^2, written as a PNG. bench/render-timing.sh times it beside
// vordane-render, so that the ratio of the two says how much of a picture's cost is overhead.
//
//   bench_render_floor [OUT.png]     (default: render-floor.png)
//
// The outline is computed here by walking the rectangle's boundary, 100 samples a side, with
// a continuous imaginary part; it need not match vordane-render's point for point, only the
// amount of work.

#include <cairo/cairo.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <vector>

namespace {

constexpr int kSize = 451;
constexpr double kCentre = 225;
constexpr double kPixelsPerUnit = 25 * 0.8 * 0.8;
constexpr double kTwoPi = 6.283185307179586;
constexpr int kSamplesPerSide = 100;

struct Colour {
    int red, green, blue;
};

constexpr Colour kBackground = {222, 222, 200};
constexpr Colour kFill = {220, 220, 0};
constexpr Colour kOutline = {0, 0, 0};
constexpr Colour kLines = {0, 0, 255};
constexpr Colour kCircles = {0, 200, 255};
// Lower left, lower right, upper right and upper left corner.
constexpr Colour kCornerColours[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {181, 0, 181}};

struct Pixel {
    double x, y;
};

void SetColour(cairo_t* cr, Colour c)
{
    cairo_set_source_rgb(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0);
}

// The colour of branch copy k (k >= 2) above the principal image, or below it when `below`.
Colour CopyColour(int k, bool below)
{
    auto wrap = [](int value) { return ((value % 256) + 256) % 256; };
    const int red = wrap(8 * k - 36), green = wrap(-10 * k - 36), blue = wrap(45 * k);
    return below ? Colour{green, red, blue} : Colour{red, green, blue};
}

Pixel ToPixel(std::complex<double> w)
{
    return {kCentre + w.real() * kPixelsPerUnit, kCentre - w.imag() * kPixelsPerUnit};
}

// The rectangle's boundary from its lower left corner counter-clockwise, the first sample of
// each side being a corner.
std::vector<std::complex<double>> Boundary(double re0, double im0, double re1, double im1)
{
    const std::complex<double> corners[4] = {{re0, im0}, {re1, im0}, {re1, im1}, {re0, im1}};
    std::vector<std::complex<double>> points;
    for (int side = 0; side < 4; side++) {
        const std::complex<double> from = corners[side], to = corners[(side + 1) % 4];
        for (int i = 0; i < kSamplesPerSide; i++)
            points.push_back(from + (to - from) * (double(i) / kSamplesPerSide));
    }
    return points;
}

// log z with the argument followed continuously from the first point's, taken in [0, 2 pi),
// so that the outline does not jump where the principal argument would.
std::vector<std::complex<double>> ContinuousLog(const std::vector<std::complex<double>>& points)
{
    std::vector<std::complex<double>> image;
    double previous = 0;
    for (size_t i = 0; i < points.size(); i++) {
        double argument = std::arg(points[i]);
        if (i == 0) {
            if (argument < 0)
                argument += kTwoPi;
        } else {
            argument += kTwoPi * std::round((previous - argument) / kTwoPi);
        }
        previous = argument;
        image.push_back({std::log(std::abs(points[i])), argument});
    }
    return image;
}

void DrawOutline(cairo_t* cr, const std::vector<std::complex<double>>& image,
                 std::complex<double> shift, Colour fill)
{
    for (size_t i = 0; i < image.size(); i++) {
        const Pixel p = ToPixel(image[i] + shift);
        if (i == 0)
            cairo_move_to(cr, p.x, p.y);
        else
            cairo_line_to(cr, p.x, p.y);
    }
    cairo_close_path(cr);
    SetColour(cr, fill);
    cairo_fill_preserve(cr);
    SetColour(cr, kOutline);
    cairo_stroke(cr);
}

// A 4 x 4 block of whole pixels over the corner image, as the image view marks corners.
void DrawCornerDot(cairo_t* cr, std::complex<double> w, Colour colour)
{
    const Pixel p = ToPixel(w);
    SetColour(cr, colour);
    cairo_rectangle(cr, std::floor(p.x - 0.5) - 0.5, std::floor(p.y - 1.5) - 0.5, 4, 4);
    cairo_fill(cr);
}

// Lines through the origin at 0, 90, +-30 and +-60 degrees, then circles every 1.6 units out
// to 1.4 times the half-width, as the image view draws its grid at this scale.
void DrawGrid(cairo_t* cr)
{
    const double edge = kSize - 1;
    const double h = edge - kCentre;
    SetColour(cr, kLines);
    auto line = [cr](double x0, double y0, double x1, double y1) {
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
        cairo_stroke(cr);
    };
    line(kCentre, 0, kCentre, edge);
    line(0, kCentre, edge, kCentre);
    for (double t : {std::tan(kTwoPi / 12), std::tan(kTwoPi / 6)}) {
        line(0, kCentre + h * t, edge, kCentre - h * t);
        line(0, kCentre - h * t, edge, kCentre + h * t);
    }
    SetColour(cr, kCircles);
    const double spacing = kPixelsPerUnit * 1.6;
    for (double r = spacing; r <= 1.4 * h; r += spacing) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, kCentre, kCentre, r, 0, kTwoPi);
        cairo_stroke(cr);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const char* path = argc > 1 ? argv[1] : "render-floor.png";
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSize, kSize);
    cairo_t* cr = cairo_create(surface);
    SetColour(cr, kBackground);
    cairo_paint(cr);

    // Pixel centres at whole coordinates, as the kit draws.
    cairo_translate(cr, 0.5, 0.5);
    cairo_set_line_width(cr, 1);

    const std::vector<std::complex<double>> image = ContinuousLog(Boundary(0.4, -1.5, 3, 1.5));
    struct Copy {
        std::complex<double> shift;
        Colour fill;
    };
    std::vector<Copy> copies = {{0, kFill}};
    for (int below = 0; below < 2; below++)
        for (int k = 2; k <= 4; k++)
            copies.push_back({std::complex<double>(0, (below ? -1 : 1) * (k - 1) * kTwoPi),
                              CopyColour(k, below)});
    for (const Copy& copy : copies)
        DrawOutline(cr, image, copy.shift, copy.fill);
    for (const Copy& copy : copies)
        for (int corner = 0; corner < 4; corner++)
            DrawCornerDot(cr, image[size_t(corner * kSamplesPerSide)] + copy.shift,
                          kCornerColours[corner]);
    DrawGrid(cr);

    cairo_destroy(cr);
    const cairo_status_t status = cairo_surface_write_to_png(surface, path);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "bench_render_floor: cannot write %s: %s\n", path,
                     cairo_status_to_string(status));
        return 1;
    }
    return 0;
}
