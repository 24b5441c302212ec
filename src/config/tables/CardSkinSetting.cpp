/*
 * Defines how a skin row is read and finds a skin from the unit it gives its card.
 */
#include "config/tables/CardSkinSetting.h"

namespace game {

const TableSchema<CardSkinSetting>& CardSkinSettingSchema() {
    static const TableSchema<CardSkinSetting> schema{
        "SkinID",
        {
            col::Int("SkinID", &CardSkinSetting::skinid),
            col::Int("CardID", &CardSkinSetting::cardid),
            col::Int("SkinName", &CardSkinSetting::skinname),
            col::Int("SkinNpcID", &CardSkinSetting::skinnpcid),
            col::Text("SkinIcon", &CardSkinSetting::skinicon),
            col::Text("SkinBigIcon", &CardSkinSetting::skinbigicon),
            col::Int("SkinAttrID", &CardSkinSetting::skinattrid),
            col::Int("Desc", &CardSkinSetting::desc),
            col::Int("DropDesc", &CardSkinSetting::dropdesc),
            col::Int("IsShow", &CardSkinSetting::isshow),
        }};
    return schema;
}

// Both values must match, so a template used by another card's skin is passed over. Skins are
// keyed by "SkinID", hence the row-by-row search; the pointer refers to a row of skins, and
// callers must handle nullptr when no row matches.
const CardSkinSetting* FindCardSkinByNpc(const OrderedMap<int32_t, CardSkinSetting>& skins,
                                         int32_t cardID, int32_t npcTemplateID) {
    for (const auto& [id, skin] : skins) {
        if (skin.cardid == cardID && skin.skinnpcid == npcTemplateID) {
            return &skin;
        }
    }
    return nullptr;
}

}  // namespace game
