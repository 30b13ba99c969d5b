#pragma once

#include "core/Formula.h"
#include "core/TransformEntry.h"

#include <memory>
#include <string>

// Which map a step maps by: one entry of the catalogue, or a typed formula, parsed once and
// shared by every step, window and follow that maps by it. A choice is a small value; copying
// it copies a pointer to the entry or shares the parsed formula.
//
// A default choice names no map: what a lookup of an unknown code or name answers.
class MapChoice {
public:
    MapChoice() = default;
    explicit MapChoice(const TransformEntry& entry) : fEntry(&entry) {}
    explicit MapChoice(Formula formula)
        : fFormula(std::make_shared<const Formula>(std::move(formula)))
    {
    }
    explicit MapChoice(std::shared_ptr<const Formula> formula) : fFormula(std::move(formula)) {}

    // The entry of `code`; no map when the catalogue has none.
    static MapChoice ForCode(long code);

    bool IsMap() const { return fEntry != nullptr || fFormula != nullptr; }
    bool IsFormula() const { return fFormula != nullptr; }
    // The catalogue entry, or null for a formula (and for no map).
    const TransformEntry* Entry() const { return fEntry; }
    // The formula, or null for a catalogue map (and for no map).
    const Formula* FormulaOf() const { return fFormula.get(); }
    // The shared formula itself, for a walk that keeps it as long as it lives.
    const std::shared_ptr<const Formula>& SharedFormula() const { return fFormula; }

    // The catalogue code, as the log and the figures give it; 0 for a formula.
    long Code() const;
    // Whether a window of this kind offers the map in its Transform menu: a formula maps in
    // both, a catalogue map only where it has a label and a title.
    bool OfferedBy(MappingDriver driver) const;
    // The title of the image window it makes at step `iteration` (1 for the domain's image):
    // "z --> sqrt(z)" or "1: W = sin(Z)", and "2: w --> sqrt(w)" or "2: W-->sqrt(W)".
    std::string Title(MappingDriver driver, long iteration) const;
    // What the user chose, for the recent list and the messages: the formula as typed, or the
    // entry's short name.
    std::string Text() const;

private:
    const TransformEntry* fEntry = nullptr;
    std::shared_ptr<const Formula> fFormula;
};
