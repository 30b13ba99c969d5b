#pragma once

#include "core/TransformEntry.h"

#include <span>

// The one table of the maps. The Transform menus, both mappings, the window titles, the image
// painter and the command-line renderer all read a map's facts from its entry; nothing else
// knows them. Every code from kFirstCode to kLastCode has an entry; the menus offer all of
// them except the ones without labels, in MenuOrder().
class TransformCatalogue {
public:
    static constexpr int32 kFirstCode = kSquareCode;
    static constexpr int32 kLastCode = kZPlusCOverZCode;

    // All entries, in code order.
    static std::span<const TransformEntry* const> Entries();

    // The codes of the Transform menus, top to bottom. Both kinds of window use this order.
    static std::span<const int32> MenuOrder();

    // Null when no entry matches. Label lookups match either menu's label exactly.
    static const TransformEntry* Find(long code);
    static const TransformEntry* FindByLabel(const char* label);
    static const TransformEntry* FindByName(const char* name);

    // Whether the message code of a menu item is a transform code.
    static bool IsTransformCode(uint32 code) { return code >= kFirstCode && code <= kLastCode; }
};
