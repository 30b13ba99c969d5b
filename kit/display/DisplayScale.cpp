/*
 * Works out a scale factor and converts frames and points between units and pixels with it. The
 * constructor clamps its factor to a finite value of at least kMinimum, so the conversions divide
 * by fFactor without a check. A frame's right and bottom edges lie inside it, so 1 is added to a
 * width before scaling and taken off afterwards.
 */
#include "kit/display/DisplayScale.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

DisplayScale::DisplayScale(float factor)
    : fFactor(std::isfinite(factor) ? std::clamp(factor, kMinimum, kMaximum) : 1)
{
}

bool DisplayScale::Parse(const char* text, float* factor)
{
    if (text == nullptr)
        return false;
    while (std::isspace(static_cast<unsigned char>(*text)))
        text++;
    if (*text == '\0')
        return false;
    char* end = nullptr;
    double value = std::strtod(text, &end);
    while (end != nullptr && std::isspace(static_cast<unsigned char>(*end)))
        end++;
    // When strtod finds no number, end stays at the first character, which is neither a space nor
    // the terminator, so this test rejects it too.
    if (end == nullptr || *end != '\0' || !std::isfinite(value) || value < kMinimum ||
        value > kMaximum)
        return false;
    *factor = static_cast<float>(value);
    return true;
}

float DisplayScale::FromDpi(double dpi)
{
    if (!std::isfinite(dpi) || dpi <= 0)
        return 1;
    // 120 dpi gives 120 / 96 * 4 = 5 quarters, so 1.25.
    double quarters = std::round(dpi / 96 * 4) / 4;
    return static_cast<float>(std::clamp<double>(quarters, kMinimum, kMaximum));
}

bool DisplayScale::DpiFromResources(const char* resources, double* dpi)
{
    if (resources == nullptr)
        return false;
    // One resource a line, "name:\tvalue"; the last line that names Xft.dpi counts, as it
    // does for the X resource manager.
    bool found = false;
    const char* line = resources;
    while (*line != '\0') {
        const char* end = std::strchr(line, '\n');
        size_t length = end != nullptr ? static_cast<size_t>(end - line) : std::strlen(line);
        const char* p = line;
        while (p < line + length && (*p == ' ' || *p == '\t'))
            p++;
        static const char kName[] = "Xft.dpi";
        const size_t nameLength = sizeof(kName) - 1;
        if (static_cast<size_t>(line + length - p) > nameLength &&
            std::strncmp(p, kName, nameLength) == 0) {
            p += nameLength;
            while (p < line + length && (*p == ' ' || *p == '\t'))
                p++;
            if (p < line + length && *p == ':') {
                // The copy stops strtod at the line's end; it skips newlines as white space and
                // could otherwise take a number from the next line.
                std::string value(p + 1, line + length);
                char* stop = nullptr;
                double parsed = std::strtod(value.c_str(), &stop);
                if (stop != value.c_str() && std::isfinite(parsed) && parsed > 0) {
                    *dpi = parsed;
                    found = true;
                }
            }
        }
        if (end == nullptr)
            break;
        line = end + 1;
    }
    return found;
}

bool DisplayScale::FromEnvironment(float* factor)
{
    return Parse(std::getenv("VORDANE_SCALE"), factor);
}

int32 DisplayScale::Pixels(float width) const
{
    if (IsOne())
        return std::max<int32>(1, static_cast<int32>(std::lround(width)) + 1);
    // At 1.5 a width of 99 is 100 units, so 150 pixels.
    return std::max<int32>(1, static_cast<int32>(std::lround((width + 1) * fFactor)));
}

BRect DisplayScale::ToDisplay(BRect frame) const
{
    if (IsOne())
        return frame;
    float left = std::round(frame.left * fFactor);
    float top = std::round(frame.top * fFactor);
    // The size is scaled apart from the position, so a window keeps its pixel size wherever it
    // moves; rounding both edges could change it by one.
    return BRect(left, top, left + Pixels(frame.Width()) - 1, top + Pixels(frame.Height()) - 1);
}

BRect DisplayScale::FromDisplay(BRect frame) const
{
    if (IsOne())
        return frame;
    float left = frame.left / fFactor;
    float top = frame.top / fFactor;
    return BRect(left, top, left + (frame.Width() + 1) / fFactor - 1,
                 top + (frame.Height() + 1) / fFactor - 1);
}

// At 1.5, pixels 1 and 2 both fall in unit 1: 1.5 / 1.5 = 1 and 2.5 / 1.5 = 1.67.
BPoint DisplayScale::PointFromDisplay(BPoint pixel) const
{
    if (IsOne())
        return pixel;
    // The unit whose pixels hold the pixel's centre.
    return BPoint(std::floor((pixel.x + 0.5f) / fFactor), std::floor((pixel.y + 0.5f) / fFactor));
}

BPoint DisplayScale::PointToDisplay(BPoint unit) const
{
    if (IsOne())
        return unit;
    return BPoint(unit.x * fFactor, unit.y * fFactor);
}
