/*
 * Checks a map against the constants, hands the caller a private copy of them, and reports the
 * outcome by log or alert. TakeConstants wraps CopyConstants in the window's lock and turns a
 * refusal into an alert and false. Nothing is kept between calls.
 */
#include "mapping/MappingSetup.h"

#include "constants/DataWindow.h"
#include "core/FormulaWalk.h"
#include "core/ImageMapping.h"
#include "core/MappingPlan.h"
#include "kit/interface/Alert.h"
#include "log/Write.h"

bool MappingSetup::TakeConstants(DataWindow* dataWindow, const MapChoice& map, MappingDriver driver,
                                 TransformEvaluator* constants)
{
    TransformRefusal refusal;
    if (dataWindow != nullptr) {
        // A lock refused means the constants window has quit with the application; no thread
        // edits the constants any more, so they are read all the same.
        const bool locked = dataWindow->LockLooper();
        refusal = CopyConstants(dataWindow, map, driver, constants);
        if (locked)
            dataWindow->UnlockLooper();
    } else {
        // Without a constants window, the caller's own evaluator is checked and prepared in place.
        refusal = constants->PrepareTransform(map.Entry(), driver);
    }
    if (refusal.refused) {
        Alert(refusal.title, refusal.text);
        return false;
    }
    return true;
}

TransformRefusal MappingSetup::CopyConstants(DataWindow* dataWindow, const MapChoice& map,
                                             MappingDriver driver, TransformEvaluator* constants)
{
    // Must precede the copy, because for 317 it stores the rotation values in the window's
    // constants: a = 1, b = 4 gives a quarter turn. A refused map still has its constants copied.
    const TransformRefusal refusal = dataWindow->constants.PrepareTransform(map.Entry(), driver);
    *constants = dataWindow->constants;
    return refusal;
}

void MappingSetup::LogPlan(const MappingPlan& plan, long copies)
{
    Write(", NP=", static_cast<long>(plan.switchCount));
    Write(" nC=", static_cast<long>(plan.passes));
    Write(" copies=", copies);
}

void MappingSetup::LogSheets(bool capped, long drawn)
{
    Write(" sheets=", drawn);
    if (capped) {
        Write(" (limit ", static_cast<long>(FormulaWalk::kSheetLimit));
        Write(")");
    }
}

void MappingSetup::AlertSampleLimit()
{
    Alert(kSampleLimitTitle, kSampleLimitText);
}

void MappingSetup::Alert(const char* title, const char* text)
{
    // Go deletes the alert once it is answered, so nothing is freed here.
    BAlert* alert = new BAlert(title, text, "OK", nullptr, nullptr, B_WIDTH_AS_USUAL, B_INFO_ALERT);
    alert->Go();
}
