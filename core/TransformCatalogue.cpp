/*
 * Keeps the entries in an array addressed by transform code, and a separate list of codes for the
 * menus. Find reaches an entry by subtraction, while the label and name lookups scan the array and
 * return the first match. Both arrays are constants, so the spans handed out stay valid for the
 * whole run and callers free nothing.
 */
#include "core/TransformCatalogue.h"

#include "core/CatalogueEntries.h"

#include <cstring>

namespace {

// Indexed by code - kFirstCode.
constexpr const TransformEntry* kEntries[] = {
    &kSquareEntry,
    &kCubeEntry,
    &kSqrtEntry,
    &kCbrtEntry,
    &kSqrtSquarePlusCEntry,
    &kSqrtProductEntry,
    &kExpEntry,
    &kLogEntry,
    &kSinEntry,
    &kCosEntry,
    &kTanEntry,
    &kCOverZEntry,
    &kConjugateEntry,
    &kCOverConjugateEntry,
    &kTimesCEntry,
    &kPlusCEntry,
    &kRotateEntry,
    &kMobiusEntry,
    &kMobiusInverseEntry,
    &kSinhEntry,
    &kCoshEntry,
    &kTanhEntry,
    &kAsinEntry,
    &kAcosEntry,
    &kAtanEntry,
    &kAsinhEntry,
    &kAcoshEntry,
    &kAtanhEntry,
    &kZPlusRootEntry,
    &kZMinusRootEntry,
    &kZPlusCOverZEntry,
};

// Only the length is checked here, 331 - 301 + 1 = 31; the order must be kept by hand, or Find
// would return another map's entry.
static_assert(std::size(kEntries) ==
              TransformCatalogue::kLastCode - TransformCatalogue::kFirstCode + 1);

// Related maps stand together: the roots after the powers, z + sqrt(z^2 - 1) after the square
// roots, the inverse trigonometric maps after the trigonometric ones, and so on.
constexpr int32 kMenuOrder[] = {
    kSquareCode,
    kCubeCode,
    kSqrtCode,
    kCbrtCode,
    kSqrtSquarePlusCCode,
    kSqrtProductCode,
    kZPlusRootCode,
    kExpCode,
    kLogCode,
    kSinCode,
    kCosCode,
    kTanCode,
    kAsinCode,
    kAcosCode,
    kAtanCode,
    kConjugateCode,
    kCOverZCode,
    kCOverConjugateCode,
    kTimesCCode,
    kPlusCCode,
    kZPlusCOverZCode,
    kRotateCode,
    kMobiusCode,
    kMobiusInverseCode,
    kSinhCode,
    kCoshCode,
    kTanhCode,
    kAsinhCode,
    kAcoshCode,
    kAtanhCode,
};

// The null tests come first because strcmp needs two real strings and an entry that no menu offers
// has null labels. Two nulls do not count as equal.
bool Same(const char* a, const char* b)
{
    return a != nullptr && b != nullptr && std::strcmp(a, b) == 0;
}

} // namespace

std::span<const TransformEntry* const> TransformCatalogue::Entries()
{
    return kEntries;
}

std::span<const int32> TransformCatalogue::MenuOrder()
{
    // One shorter than Entries(), as kZMinusRootCode is not in the list.
    return kMenuOrder;
}

const TransformEntry* TransformCatalogue::Find(long code)
{
    // The range is tested before subtracting, so 0 gives null and not a negative index; 309 gives
    // index 8, the sin entry.
    if (code < kFirstCode || code > kLastCode)
        return nullptr;
    return kEntries[code - kFirstCode];
}

const TransformEntry* TransformCatalogue::FindByLabel(const char* label)
{
    for (const TransformEntry* entry : kEntries) {
        if (Same(entry->domainLabel, label) || Same(entry->imageLabel, label))
            return entry;
    }
    return nullptr;
}

const TransformEntry* TransformCatalogue::FindByName(const char* name)
{
    for (const TransformEntry* entry : kEntries) {
        if (Same(entry->name, name))
            return entry;
    }
    return nullptr;
}
