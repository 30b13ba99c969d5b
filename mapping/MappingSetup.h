#pragma once

#include "core/MapChoice.h"
#include "core/TransformEvaluator.h"

class DataWindow;
struct MappingPlan;

// The steps with which both mapping drivers begin and end: taking the constants from the
// constants window, refusing the maps those constants do not allow, reporting the plan to the
// log and telling the user when an image could be traced only in part.
//
// The constants window's thread is where the user edits a, b, c, d. A mapping takes them
// under that window's lock once, with the check and the derived rotation, and then works on
// its own copy, so it sees one consistent set and never holds the lock while an alert or a
// new window is shown.
class MappingSetup {
public:
    // Checks the map against the current constants, derives the rotation values for 317
    // and copies the constants into `constants`. When the constants refuse the map, shows the
    // refusal's alert (after the lock is released) and answers false. A formula passes: it is
    // refused, if at all, where it is defined nowhere, which its walk finds.
    static bool TakeConstants(DataWindow* dataWindow, const MapChoice& map, MappingDriver driver,
                              TransformEvaluator* constants);
    // The same without the alert, for a caller that holds the constants window's lock and
    // says the refusal its own way.
    static TransformRefusal CopyConstants(DataWindow* dataWindow, const MapChoice& map,
                                          MappingDriver driver, TransformEvaluator* constants);

    // The log entries ", NP=", " nC=" and " copies=" of a new image.
    static void LogPlan(const MappingPlan& plan, long copies);

    // The log entry of a formula's sheets: " sheets=" and how many were drawn, with the limit
    // when the formula has more (`capped`).
    static void LogSheets(bool capped, long drawn);

    // The alert of an image that ran out of room for its points.
    static void AlertSampleLimit();

    // A single-button alert, run modally.
    static void Alert(const char* title, const char* text);
};
