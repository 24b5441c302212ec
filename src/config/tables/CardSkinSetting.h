#pragma once
#include <cstdint>
#include <string>

#include "config/TableSchema.h"
#include "core/OrderedMap.h"

namespace game {

// One skin of a card: the unit, icons and name it gives the card.
struct CardSkinSetting {
    int32_t skinid = 0;
    int32_t cardid = 0;
    int32_t skinname = 0;
    int32_t skinnpcid = 0;
    std::string skinicon;
    std::string skinbigicon;
    int32_t skinattrid = 0;
    int32_t desc = 0;
    int32_t dropdesc = 0;
    int32_t isshow = 0;
};

// Read from "CardSkinSetting.bytes", keyed by "SkinID".
const TableSchema<CardSkinSetting>& CardSkinSettingSchema();

// Whether the skin is listed in its card's skin window.
inline bool IsSkinListed(const CardSkinSetting& skin) {
    return skin.isshow > 0;
}
// The skin of a unit, found back from its card and NPC template: the first row in file order
// with both, or nullptr.
const CardSkinSetting* FindCardSkinByNpc(const OrderedMap<int32_t, CardSkinSetting>& skins,
                                         int32_t cardID, int32_t npcTemplateID);

}  // namespace game
