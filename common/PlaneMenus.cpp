/*
 * Builds menu items from tables, with the message code an item sends serving as the key to its
 * data. A translate item's code leads FindTranslate back to the row that labelled it, which holds
 * the axis and step.
 */
#include "common/PlaneMenus.h"

#include "common/MessageCodes.h"
#include "complex/MathConstants.h"
#include "core/TransformCatalogue.h"

#include "kit/app/Message.h"
#include "kit/interface/Menu.h"
#include "kit/interface/MenuItem.h"

namespace {

// Codes must differ between rows, as the look-up stops at the first match.
constexpr TranslateItem kTranslateItems[] = {
    {"+Pi/2", kTranslateRealHalfPi, false, kHalfPi},
    {"+2Pi", kTranslateRealTwoPi, false, kTwoPi},
    {"-Pi/2", kTranslateRealMinusHalfPi, false, -kHalfPi},
    {"-2Pi", kTranslateRealMinusTwoPi, false, -kTwoPi},
    {"+i*Pi/2", kTranslateImagHalfPi, true, -kHalfPi},
    {"+i*2Pi", kTranslateImagTwoPi, true, -kTwoPi},
    {"-i*Pi/2", kTranslateImagMinusHalfPi, true, kHalfPi},
    {"-i*2Pi", kTranslateImagMinusTwoPi, true, kTwoPi},
};

} // namespace

void PlaneMenus::AddMaps(BMenu* menu, bool ofDomain)
{
    for (int32 code : TransformCatalogue::MenuOrder()) {
        // Each code in the menu order needs a catalogue entry, since its label is read at once.
        const TransformEntry* entry = TransformCatalogue::Find(code);
        menu->AddItem(new BMenuItem(ofDomain ? entry->domainLabel : entry->imageLabel,
                                    new BMessage(static_cast<uint32>(code))));
    }
}

BMenu* PlaneMenus::BuildTranslateMenu()
{
    BMenu* menu = new BMenu("Translate Domain", B_ITEMS_IN_COLUMN);
    for (const TranslateItem& item : kTranslateItems)
        menu->AddItem(new BMenuItem(item.label, new BMessage(item.code)));
    return menu;
}

const TranslateItem* PlaneMenus::FindTranslate(uint32 code)
{
    for (const TranslateItem& item : kTranslateItems) {
        if (item.code == code)
            return &item;
    }
    // A non-null result points into the static table, so callers must not delete it.
    return nullptr;
}
