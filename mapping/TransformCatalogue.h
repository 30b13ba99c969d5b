#pragma once

#include "SupportDefs.h"

#include <span>

// The constants a map reads, as bits of TransformEntry::constants.
enum : uint32 {
    kUsesA = 1 << 0,
    kUsesB = 1 << 1,
    kUsesC = 1 << 2,
    kUsesD = 1 << 3,
};

// One map of the catalogue. The texts are the ones the user sees and are matched exactly by
// menu lookups. A code that no menu offers has no labels and no titles (null pointers).
struct TransformEntry {
    int32 code;
    const char* name;        // short name for scripts and logs, e.g. "sqrt"
    const char* domainLabel; // item in the domain window's Transform menu
    const char* imageLabel;  // item in an image window's Transform menu
    const char* domainTitle; // title of an image of the domain, used unchanged
    const char* imageTitle;  // title of an image of an image, after its iteration number
    uint32 constants;        // kUsesA | kUsesB | ...
};

// The one table of transform codes that the Transform menus, both mapping drivers, the window
// titles and the command-line renderer read. Every code from kFirstCode to kLastCode has an
// entry; the menus offer all of them except the ones without labels, in MenuOrder().
class TransformCatalogue {
public:
    static constexpr int32 kFirstCode = 301;
    static constexpr int32 kLastCode = 331;

    // All entries, in code order.
    static std::span<const TransformEntry> Entries();

    // The codes of the Transform menus, top to bottom. Both kinds of window use this order.
    static std::span<const int32> MenuOrder();

    // Null when no entry matches. Label lookups match either menu's label exactly.
    static const TransformEntry* Find(long code);
    static const TransformEntry* FindByLabel(const char* label);
    static const TransformEntry* FindByName(const char* name);
};
