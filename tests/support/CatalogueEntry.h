#pragma once

#include "core/TransformCatalogue.h"

// The catalogue entry of a code, for tests that name the maps by their codes.
inline const TransformEntry* EntryOf(long code)
{
    return TransformCatalogue::Find(code);
}
