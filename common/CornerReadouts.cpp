/*
 * Formats two opposite corners of a shape's edges and writes them to two string views in a window
 * that Show locks first. The text functions use only the shape, so they can be called without a
 * window.
 */
#include "CornerReadouts.h"

#include "DomainShape.h"

#include "Looper.h"
#include "StringView.h"

#include <cstdio>

namespace {

// Each part is rounded to floats first, as the domain's units are everywhere it is shown.
std::string CornerText(double re, double im)
{
    const float x = static_cast<float>(re);
    float y = static_cast<float>(im);
    char sign = '+';
    // Taking the sign out leaves y as a magnitude: an imaginary part of -0.25 prints as "-  0.2500
    // i".
    if (y < 0) {
        sign = '-';
        y = -y;
    }
    char text[128];
    snprintf(text, sizeof text, "%8.4f %c%8.4f i", x, sign, y);
    return text;
}

} // namespace

CornerReadouts::CornerReadouts(BLooper* window, BStringView* topLeft, BStringView* bottomRight)
    : fWindow(window), fTopLeft(topLeft), fBottomRight(bottomRight)
{
}

std::string CornerReadouts::TopLeftText(const DomainShape& shape)
{
    return CornerText(shape.edges.left, shape.edges.top);
}

std::string CornerReadouts::BottomRightText(const DomainShape& shape)
{
    return CornerText(shape.edges.right, shape.edges.bottom);
}

bool CornerReadouts::Show(const DomainShape& shape) const
{
    if (fWindow == nullptr || !fWindow->Lock())
        return false;
    // Each view is tested on its own, so one may be absent while the other is still written.
    if (fTopLeft != nullptr)
        fTopLeft->SetText(TopLeftText(shape).c_str());
    if (fBottomRight != nullptr)
        fBottomRight->SetText(BottomRightText(shape).c_str());
    fWindow->Unlock();
    return true;
}
