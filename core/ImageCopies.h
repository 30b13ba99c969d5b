#pragma once

#include "complex/Complex.h"
#include "complex/PlainTypes.h"

struct TransformEntry;

// The further branches of a multi-valued map that an image view draws beside the principal
// image: copy k is the stored outline under w -> m w + s with m = rotation^(k-1) and
// s = (k - 1) shift, the rotation and shift being the copy rule of the entry that made the
// image. A periodic image (more than ten copies) is drawn with three copies each way, seven images
// in all; otherwise copies 2 to `copies` are drawn one way. An entry without a rotation (an image
// of a single-valued map that inherited copies from its source) draws no extra copies.
class ImageCopies {
public:
    struct Copy {
        int32 k;
        bool negative; // the copies of a periodic image taken with -shift
        Complex rotation;
        Complex shift;
        RgbaColour colour;
    };

    ImageCopies(const TransformEntry* entry, int32 copies);

    // The extra copies in drawing order: k = 2, 3, ... one way, then the other way.
    int32 Count() const { return fCount; }
    Copy At(int32 index) const;

    // The rotation and shift of one step; false for an entry without them, or none.
    static bool StepOf(const TransformEntry* entry, Complex* rotation, Complex* shift);
    // The fill colour of copy k; the negative direction swaps red and green.
    static RgbaColour Colour(int32 k, bool negative);

    // w = m w + s.
    static void Apply(const Copy& copy, Complex* w);

private:
    Complex fRotation;
    Complex fShift;
    int32 fPerDirection; // copies k = 2 to fPerDirection + 1
    int32 fCount;
};
