/*
 * Passes a MapChoice through a BMessage as a shared, constant copy, filed under one name and type
 * code that Add and Find both use.
 */
#include "common/MapChoiceMessage.h"

#include "kit/app/Message.h"
#include "kit/app/TypeConstants.h"

#include <memory>

namespace {

constexpr type_code kMapChoiceType = FourCharCode("MAPC");
constexpr const char* kMapField = "map";

} // namespace

void MapChoiceMessage::Add(BMessage* message, const MapChoice& map)
{
    message->AddShared(kMapField, kMapChoiceType, std::make_shared<const MapChoice>(map));
}

bool MapChoiceMessage::Find(const BMessage* message, MapChoice* map)
{
    std::shared_ptr<const void> shared;
    // On failure the caller's map is left as it was.
    if (message->FindShared(kMapField, kMapChoiceType, &shared) != B_OK)
        return false;
    *map = *static_cast<const MapChoice*>(shared.get());
    return true;
}
