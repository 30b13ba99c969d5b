#pragma once

#include <cstdint>

// The plain values the numeric layers (complex/, core/) are written in. They know nothing of
// the toolkit: the code above the core converts them where it hands them to a view
// (common/KitGeometry.h).

// The fixed-width integer names. They are the same names for the same types as the toolkit's
// own (kit/support/SupportDefs.h), so a source that sees both declares each twice, to the same
// type, and an int32 of the core is an int32 of a view.
typedef int8_t int8;
typedef uint8_t uint8;
typedef int16_t int16;
typedef uint16_t uint16;
typedef int32_t int32;
typedef uint32_t uint32;
typedef int64_t int64;
typedef uint64_t uint64;

// A point of two floats: a sample in complex units (x the real part, y the imaginary part) or
// a pixel of a view (y down the screen), as the field that holds it says.
struct PlanePoint {
    float x = 0;
    float y = 0;

    constexpr PlanePoint() = default;
    constexpr PlanePoint(float px, float py) : x(px), y(py) {}

    constexpr PlanePoint operator+(PlanePoint other) const
    {
        return PlanePoint(x + other.x, y + other.y);
    }
    constexpr PlanePoint operator-(PlanePoint other) const
    {
        return PlanePoint(x - other.x, y - other.y);
    }
    constexpr bool operator==(const PlanePoint& other) const = default;
};

// A rectangle of four floats, named by its edges: in units top is the larger imaginary part,
// in pixels the smaller y. Nothing orders the edges.
struct PlaneRect {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;

    constexpr bool operator==(const PlaneRect& other) const = default;
};

// A colour of four bytes; an alpha of 255 is opaque.
struct RgbaColour {
    uint8 red = 0;
    uint8 green = 0;
    uint8 blue = 0;
    uint8 alpha = 255;

    constexpr bool operator==(const RgbaColour& other) const = default;
};
