#pragma once

#include <string>

class BLooper;
class BMessenger;
class BStringView;
struct DomainShape;

// The domain window's link to the constants window, "Data", so that neither includes the
// other: the read-outs the domain writes there (its two corners, "Top Left" and "Bottom
// Right", and the grid figures while the domain window is active), the watch for entered
// constants that "Follow Domain" sets, and the formula dialog of the domain. The constants
// window makes it; the application hands it to the domain view. Every call but the dialog's
// locks the constants window for as long as it writes, and fails, writing nothing, when that
// lock is not obtained. An empty link writes nothing.
class ConstantsLink {
public:
    struct Parts {
        // The constants window, whose lock guards everything below.
        BLooper* window = nullptr;
        BStringView* topLeft = nullptr;
        BStringView* bottomRight = nullptr;
        BStringView* gridSize = nullptr;
        BStringView* gridPixels = nullptr;
        // Whom the constants window tells of entered constants.
        BMessenger* watcher = nullptr;
        // Opens the formula dialog that maps the domain, answering to `target`.
        void (*openFormula)(BLooper* target) = nullptr;
    };

    ConstantsLink() = default;
    explicit ConstantsLink(const Parts& parts) : fParts(parts) {}

    // The texts of the read-outs: a corner's units as "%8.4f %c%8.4f i", the grid's spacing
    // in units as "%8.4f" and in pixels as "%8.2f", each rounded to floats first.
    static std::string TopLeftText(const DomainShape& shape);
    static std::string BottomRightText(const DomainShape& shape);
    static std::string GridSizeText(float units);
    static std::string GridPixelsText(float pixels);

    // Writes both corner read-outs from the shape.
    bool ShowCorners(const DomainShape& shape) const;
    // Writes the grid figures of a spacing of `gridPixels` at `pixelsPerUnit`.
    bool ShowGrid(double gridPixels, double pixelsPerUnit) const;
    // Has the constants window tell `watcher` of entered constants; an empty messenger stops
    // it.
    bool Watch(const BMessenger& watcher) const;
    void OpenFormulaDialog(BLooper* target) const;

private:
    Parts fParts;
};
