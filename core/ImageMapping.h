#pragma once

#include "core/DomainShape.h"
#include "core/ImageRecord.h"
#include "core/MapChoice.h"
#include "core/MappingPlan.h"
#include "core/TransformEntry.h"

#include <memory>

class TransformEvaluator;

// The mapping core's answer to one step: the new image record and what the mapping has to
// say of it, as values. Nothing here shows, logs or locks anything; the windows and the
// command-line renderer say it each in their own way.
struct MappedImage {
    // No map was chosen, or no menu of that kind of window offers it: nothing was mapped.
    bool badCode = false;
    // The constants do not allow the map: nothing was mapped, for this reason.
    TransformRefusal refusal = {false, nullptr, nullptr};
    // What the mapping decided, as its walk carried it out: passes (the log's " nC="), the
    // switch count (", NP="), the copies drawn (" copies=" is `record->copies`).
    MappingPlan plan;
    // False when the record ran out of room and holds the image only as far as it was traced.
    bool complete = true;
    // A formula's image: whether it has more sheets than it draws (the log's "(limit 12)").
    bool sheetsCapped = false;
    std::unique_ptr<ImageRecord> record;

    bool Mapped() const { return record != nullptr; }
};

// The alert of an image that ran out of room for its points.
constexpr const char* kSampleLimitTitle = "max pts";
constexpr const char* kSampleLimitText = "Max # pts exceeded";

// Maps the domain's boundary by `map` into a record placed with 0 at `origin` and
// `pixelsPerUnit`, as the domain window's Transform menu and Formula dialog do; with `lines`
// above 0, also the domain's coordinate lines, that many of each family. A formula's record
// holds the principal sheet and the further ones, each with its lines, and the plan tells the
// passes walked and the sheets drawn as its copies.
MappedImage MapDomain(const DomainShape& domain, const TransformEvaluator& constants,
                      const MapChoice& map, PlanePoint origin, double pixelsPerUnit,
                      int32 lines = 0);

// Maps an image's stored outline again by `map` into a record placed the same way, as an
// image window's Transform menu does, and the images of its coordinate lines with it.
MappedImage MapImage(const ImageRecord& source, const TransformEvaluator& constants,
                     const MapChoice& map, PlanePoint origin, double pixelsPerUnit);
