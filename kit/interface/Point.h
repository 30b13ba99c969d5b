/*
 * A pair of floats that serves both as a position and as an offset, with arithmetic done on each
 * coordinate separately.
 */
#pragma once

// Declared rather than included, because Rect.h includes this header; declaring ConstrainTo does
// not need the complete type.
class BRect;

// A point in a view's coordinate space: y grows downward, one unit is one pixel.
class BPoint {
public:
    float x;
    float y;

    constexpr BPoint() : x(0), y(0) {}
    constexpr BPoint(float px, float py) : x(px), y(py) {}

    void Set(float px, float py)
    {
        x = px;
        y = py;
    }
    void ConstrainTo(BRect rect);

    BPoint operator+(const BPoint& other) const { return BPoint(x + other.x, y + other.y); }
    BPoint operator-(const BPoint& other) const { return BPoint(x - other.x, y - other.y); }
    BPoint operator-() const { return BPoint(-x, -y); }
    BPoint& operator+=(const BPoint& other)
    {
        x += other.x;
        y += other.y;
        return *this;
    }
    BPoint& operator-=(const BPoint& other)
    {
        x -= other.x;
        y -= other.y;
        return *this;
    }
    // Compares exactly, with no tolerance, so points that differ by a rounding error are unequal.
    bool operator==(const BPoint& other) const { return x == other.x && y == other.y; }
    bool operator!=(const BPoint& other) const { return !(*this == other); }
};

extern const BPoint B_ORIGIN;
