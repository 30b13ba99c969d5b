#include "kit/interface/EllipseOutline.h"

#include <algorithm>
#include <cmath>

namespace {

// Steps along a piece's parameter, in pixels. The smallest bounds the number of vertices by the
// box's size; the largest keeps nearly straight parts from being skipped over.
constexpr double kMinStep = 0.5;
constexpr double kMaxStep = 16;
constexpr int kMaxVerticesPerPiece = 20000;

// For a parameter p between the edges low and high: how far the curve has come in from the
// opposite edge, as a fraction of the other half-axis (1 - sqrt(1 - w^2), w the parameter's
// offset from the centre in half-axes), and sqrt(1 - w^2) itself. Near the centre it is formed
// from w, near an edge from the distances to both edges, so neither end loses precision.
struct Inset {
    double fromEdge;
    double root;
};

Inset InsetAt(double p, double low, double high)
{
    double half = (high - low) / 2;
    double d1 = p - low;
    double d2 = high - p;
    double w = std::clamp((d1 - d2) / (2 * half), -1.0, 1.0);
    double w2 = w * w;
    if (w2 < 0.5) {
        double root = std::sqrt(1 - w2);
        return Inset{w2 / (1 + root), root};
    }
    double root = std::min(1.0, std::sqrt(std::max(0.0, d1 * d2)) / half);
    return Inset{1 - root, root};
}

} // namespace

struct EllipseOutline::Piece {
    bool byX;     // the parameter is x (a flat piece) or y (a steep one)
    bool nearLow; // the curve is measured from the low edge of the other axis (top or left)
    double from;
    double to;
};

EllipseOutline::EllipseOutline(double left, double top, double right, double bottom,
                               double tolerance)
    : fLeft(left), fTop(top), fRight(right), fBottom(bottom), fTolerance(tolerance)
{
}

DevicePoint EllipseOutline::At(const Piece& piece, double parameter, double* curvature) const
{
    double low = piece.byX ? fLeft : fTop;
    double high = piece.byX ? fRight : fBottom;
    double otherLow = piece.byX ? fTop : fLeft;
    double otherHigh = piece.byX ? fBottom : fRight;
    double half = (high - low) / 2;
    double otherHalf = (otherHigh - otherLow) / 2;
    Inset inset = InsetAt(parameter, low, high);
    double other = piece.nearLow ? otherLow + otherHalf * inset.fromEdge
                                 : otherHigh - otherHalf * inset.fromEdge;
    if (curvature != nullptr) {
        double r3 = inset.root * inset.root * inset.root;
        *curvature = r3 > 0 ? otherHalf / (half * half * r3) : INFINITY;
    }
    return piece.byX ? DevicePoint{parameter, other} : DevicePoint{other, parameter};
}

void EllipseOutline::AddPiece(const Piece& piece, double boxLow, double boxHigh, double otherLow,
                              double otherHigh, std::vector<DevicePoint>& out) const
{
    out.push_back(At(piece, piece.from, nullptr));
    double low = std::max(std::min(piece.from, piece.to), boxLow);
    double high = std::min(std::max(piece.from, piece.to), boxHigh);
    if (!(low < high))
        return;
    bool forward = piece.to >= piece.from;
    double start = forward ? low : high;
    double end = forward ? high : low;
    double direction = forward ? 1 : -1;

    DevicePoint first = At(piece, start, nullptr);
    DevicePoint last = At(piece, end, nullptr);
    out.push_back(first);
    // A monotone piece whose ends both lie beyond the same side of the box lies beyond it
    // entirely, so its chord will do.
    double firstOther = piece.byX ? first.y : first.x;
    double lastOther = piece.byX ? last.y : last.x;
    bool outside = (firstOther < otherLow && lastOther < otherLow) ||
                   (firstOther > otherHigh && lastOther > otherHigh);
    if (!outside) {
        auto stepAt = [&](double p) {
            double curvature;
            At(piece, p, &curvature);
            double step = curvature > 0 ? std::sqrt(8 * fTolerance / curvature) : kMaxStep;
            return std::clamp(step, kMinStep, kMaxStep);
        };
        double p = start;
        for (int i = 0; i < kMaxVerticesPerPiece; i++) {
            // The curvature grows towards the ends of a piece, so take the smaller of the steps
            // wanted here and at the point the step would reach.
            double step = stepAt(p);
            step = std::min(step, stepAt(p + direction * step));
            p += direction * step;
            if (direction * (end - p) < kMinStep / 2)
                break;
            out.push_back(At(piece, p, nullptr));
        }
    }
    out.push_back(last);
}

void EllipseOutline::Build(double boxLeft, double boxTop, double boxRight, double boxBottom,
                           std::vector<DevicePoint>& out) const
{
    out.clear();
    double cx = fLeft + (fRight - fLeft) / 2;
    double cy = fTop + (fBottom - fTop) / 2;
    double a = (fRight - fLeft) / 2;
    double b = (fBottom - fTop) / 2;
    double norm = std::hypot(a, b);
    // Where the slope is 1, in offsets from the centre.
    double dx = a * (a / norm);
    double dy = b * (b / norm);

    // Each piece starts where the previous one ended, measured on the new piece's axis, so the
    // polygon has no gap where the parametrisation changes.
    auto add = [&](bool byX, bool nearLow, double from, double to) {
        Piece piece{byX, nearLow, from, to};
        if (byX)
            AddPiece(piece, boxLeft, boxRight, boxTop, boxBottom, out);
        else
            AddPiece(piece, boxTop, boxBottom, boxLeft, boxRight, out);
        return At(piece, to, nullptr);
    };
    DevicePoint end = add(true, true, cx, cx + dx); // top, going right
    add(false, false, end.y, cy);                   // right side, going down
    end = add(false, false, cy, cy + dy);
    add(true, false, end.x, cx); // bottom, going left
    end = add(true, false, cx, cx - dx);
    add(false, true, end.y, cy); // left side, going up
    end = add(false, true, cy, cy - dy);
    add(true, true, end.x, cx); // back to the top
}
