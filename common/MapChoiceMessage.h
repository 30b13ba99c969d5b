#pragma once

#include "core/MapChoice.h"

class BMessage;

// A map chosen in one window and mapped by another carries itself in the message, parsed:
// the Formula dialog adds the formula it parsed, and the window it was opened for takes it
// from the kFormulaChosen message without reading it again.
class MapChoiceMessage {
public:
    static void Add(BMessage* message, const MapChoice& map);
    // False when the message carries no map.
    static bool Find(const BMessage* message, MapChoice* map);
};
