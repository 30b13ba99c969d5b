#include "MappingSetup.h"

#include "Alert.h"
#include "DataWindow.h"
#include "FormulaWalk.h"
#include "ImageMapping.h"
#include "MappingPlan.h"
#include "Write.h"

bool MappingSetup::TakeConstants(DataWindow* dataWindow, long code, MappingDriver driver,
                                 TransformEvaluator* constants)
{
    TransformRefusal refusal;
    if (dataWindow != nullptr) {
        // A lock refused means the constants window has quit with the application; no thread
        // edits the constants any more, so they are read all the same.
        const bool locked = dataWindow->LockLooper();
        refusal = CopyConstants(dataWindow, code, driver, constants);
        if (locked)
            dataWindow->UnlockLooper();
    } else {
        refusal = constants->PrepareTransform(code, driver);
    }
    if (refusal.refused) {
        Alert(refusal.title, refusal.text);
        return false;
    }
    return true;
}

TransformRefusal MappingSetup::CopyConstants(DataWindow* dataWindow, long code,
                                             MappingDriver driver, TransformEvaluator* constants)
{
    const TransformRefusal refusal = dataWindow->PrepareTransform(code, driver);
    *constants = *dataWindow;
    return refusal;
}

std::string MappingSetup::Title(const TransformEntry& entry, MappingDriver driver, long iteration)
{
    if (driver == MappingDriver::kDomain)
        return entry.domainTitle;
    return std::to_string(iteration) + entry.imageTitle;
}

void MappingSetup::LogPlan(const MappingPlan& plan, long copies)
{
    Write(", NP=", static_cast<long>(plan.switchCount));
    Write(" nC=", static_cast<long>(plan.passes));
    Write(" copies=", copies);
}

void MappingSetup::LogSheets(const FormulaWalk& walk, long drawn)
{
    Write(" sheets=", drawn);
    if (walk.Capped(static_cast<int32>(drawn))) {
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
    BAlert* alert = new BAlert(title, text, "OK", nullptr, nullptr, B_WIDTH_AS_USUAL, B_INFO_ALERT);
    alert->Go();
}
