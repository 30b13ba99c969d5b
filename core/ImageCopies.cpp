/*
 * Turns an entry's copy rule into the extra branch images to draw. The constructor settles how
 * many there are, At derives the transform and colour for one index, and Apply carries a point to
 * that copy.
 */
#include "core/ImageCopies.h"

#include "core/TransformEntry.h"

namespace {

uint8 Wrap(int32 value)
{
    // The remainder keeps the sign of a negative value, hence the added 256: -56 stays -56, then
    // becomes 200.
    return static_cast<uint8>(((value % 256) + 256) % 256);
}

} // namespace

bool ImageCopies::StepOf(const TransformEntry* entry, Complex* rotation, Complex* shift)
{
    const CopyRule rule = entry != nullptr ? entry->copies : CopyRule{};
    *rotation = rule.rotation;
    *shift = rule.shift;
    return rule.used;
}

RgbaColour ImageCopies::Colour(int32 k, bool negative)
{
    const uint8 red = Wrap(8 * k - 36);
    const uint8 green = Wrap(-10 * k - 36);
    const uint8 blue = Wrap(45 * k);
    return negative ? RgbaColour{green, red, blue, 255} : RgbaColour{red, green, blue, 255};
}

ImageCopies::ImageCopies(const TransformEntry* entry, int32 copies) : fPerDirection(0), fCount(0)
{
    if (copies <= 1 || !StepOf(entry, &fRotation, &fShift))
        return;
    // Past ten copies the count no longer matters: indexes 0 to 2 give k = 2 to 4, and indexes 3
    // to 5 repeat those k with the shift negated.
    if (copies > 10) {
        fPerDirection = 3;
        fCount = 6;
    } else {
        fPerDirection = copies - 1;
        fCount = fPerDirection;
    }
}

ImageCopies::Copy ImageCopies::At(int32 index) const
{
    Copy copy;
    copy.negative = index >= fPerDirection;
    copy.k = (copy.negative ? index - fPerDirection : index) + 2;
    const double sign = copy.negative ? -1 : 1;
    // m = rotation^(k-1) by repeated products, as the view advances it from copy to copy.
    copy.rotation = fRotation;
    // For k = 2 the loop does not run; for k = 4 two products give rotation^3.
    for (int32 j = 2; j < copy.k; j++) {
        Complex r = fRotation;
        ComplexMultiply(&copy.rotation, &r, &copy.rotation);
    }
    copy.shift = {sign * (copy.k - 1) * fShift.real, sign * (copy.k - 1) * fShift.imag};
    copy.colour = Colour(copy.k, copy.negative);
    return copy;
}

void ImageCopies::Apply(const Copy& copy, Complex* w)
{
    Complex rotation = copy.rotation;
    Complex shift = copy.shift;
    ComplexMultiply(&rotation, w, w);
    ComplexAdd(w, &shift, w);
}
