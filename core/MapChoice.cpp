/*
 * Answers what a choice maps by, where it is offered and how it is named. Each answer asks for a
 * formula first, then for a catalogue entry, and falls back to 0, false or an empty text for a
 * default choice.
 */
#include "core/MapChoice.h"

#include "core/TransformCatalogue.h"

MapChoice MapChoice::ForCode(long code)
{
    // The choice keeps the entry's address, so the entry must outlive every choice made from it.
    const TransformEntry* entry = TransformCatalogue::Find(code);
    return entry != nullptr ? MapChoice(*entry) : MapChoice();
}

long MapChoice::Code() const
{
    return fEntry != nullptr ? fEntry->code : 0;
}

bool MapChoice::OfferedBy(MappingDriver driver) const
{
    if (fFormula != nullptr)
        return true;
    if (fEntry == nullptr)
        return false;
    return driver == MappingDriver::kDomain ? fEntry->domainTitle != nullptr
                                            : fEntry->imageTitle != nullptr;
}

std::string MapChoice::Title(MappingDriver driver, long iteration) const
{
    // The domain's image is step 1 whatever `iteration` says.
    if (fFormula != nullptr)
        return fFormula->Title(driver == MappingDriver::kDomain ? 1
                                                                : static_cast<int32>(iteration));
    if (fEntry == nullptr)
        return std::string();
    if (driver == MappingDriver::kDomain)
        return fEntry->domainTitle != nullptr ? fEntry->domainTitle : "";
    // Step 2 with the title ": w --> sqrt(w)" gives "2: w --> sqrt(w)".
    return std::to_string(iteration) + (fEntry->imageTitle != nullptr ? fEntry->imageTitle : "");
}

std::string MapChoice::Text() const
{
    if (fFormula != nullptr)
        return fFormula->Text();
    return fEntry != nullptr ? fEntry->name : "";
}
