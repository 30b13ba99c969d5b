#pragma once

#include <string>

class BLooper;
class BStringView;
struct DomainShape;

// The link from the domain to the constants window's two read-outs of its corners, the upper
// left ("Top Left") and the lower right ("Bottom Right"), each the corner's units as
// "%8.4f %c%8.4f i". The constants window makes it for its read-outs; the domain view writes
// them through it, from its own thread. An empty link writes nothing.
class CornerReadouts {
public:
    CornerReadouts() = default;
    // The read-outs and the window that holds them, whose lock guards them.
    CornerReadouts(BLooper* window, BStringView* topLeft, BStringView* bottomRight);

    // The texts of the domain's two corners.
    static std::string TopLeftText(const DomainShape& shape);
    static std::string BottomRightText(const DomainShape& shape);

    // Writes both read-outs from the shape, with their window locked; false when the lock was
    // not obtained (then they stay as they were).
    bool Show(const DomainShape& shape) const;

private:
    BLooper* fWindow = nullptr;
    BStringView* fTopLeft = nullptr;
    BStringView* fBottomRight = nullptr;
};
