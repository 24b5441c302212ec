#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "config/LoadSettingCallBack.h"
#include "config/TableLoader.h"
#include "config/tables/AuctionDropSetting.h"
#include "config/tables/BuffRepresent.h"
#include "config/tables/BulletRepresent.h"
#include "config/tables/CardGroup.h"
#include "config/tables/CardRes.h"
#include "config/tables/CardSetting.h"
#include "config/tables/CardSkillSetting.h"
#include "config/tables/CardSkinSetting.h"
#include "config/tables/CardUpLevel.h"
#include "config/tables/CharacterAction.h"
#include "config/tables/DoodadTemplate.h"
#include "config/tables/GMCMDSetting.h"
#include "config/tables/GoodsSetting.h"
#include "config/tables/GuideSetting.h"
#include "config/tables/LevelData.h"
#include "config/tables/MapDynamicItem.h"
#include "config/tables/MapList.h"
#include "config/tables/NpcRepresent.h"
#include "config/tables/NpcTemplate.h"
#include "config/tables/PassportSetting.h"
#include "config/tables/PlayerRepresent.h"
#include "config/tables/PresentSetting.h"
#include "config/tables/RandomBoxSetting.h"
#include "config/tables/RankPrizePresent.h"
#include "config/tables/RebateSetting.h"
#include "config/tables/RedeemSetting.h"
#include "config/tables/SeasonSpecialCard.h"
#include "config/tables/SeasonUnlockCard.h"
#include "config/tables/ShopSetting.h"
#include "config/tables/Skill.h"
#include "config/tables/SpecialTriggerSetting.h"
#include "config/tables/UIResSetting.h"
#include "config/tables/UIWndSetting.h"
#include "config/tables/UpSkillPreviewSetting.h"
#include "config/tables/VipInfo.h"
#include "config/tables/VipPrivilege.h"
#include "core/OrderedMap.h"

// The configuration tables in catalogue order, the order in which their files are registered:
// X(record type, table map). A table is read from the file named after its record type plus
// ".bytes" by the description that <record type>Schema() returns. Adding a table is one line
// here, its record header above and its description.
#define ZV_CONFIG_TABLES(X)                            \
    X(UIResSetting, m_UIResSettings)                   \
    X(UIWndSetting, m_UIWndSettings)                   \
    X(MapList, m_MapLists)                             \
    X(CharacterAction, m_CharacterActions)             \
    X(MapDynamicItem, m_MapDynamicItems)               \
    X(NpcRepresent, m_NpcRepresents)                   \
    X(PlayerRepresent, m_PlayerRepresents)             \
    X(BulletRepresent, m_BulletRepresents)             \
    X(NpcTemplate, m_NpcTemplates)                     \
    X(Skill, m_Skills)                                 \
    X(LevelData, m_LevelDatas)                         \
    X(DoodadTemplate, m_DoodadTemplates)               \
    X(BuffRepresent, m_BuffRepresents)                 \
    X(VipInfo, m_VipInfos)                             \
    X(VipPrivilege, m_VipPrivileges)                   \
    X(CardSetting, m_CardSettings)                     \
    X(CardUpLevel, m_CardUpLevels)                     \
    X(CardGroup, m_CardGroups)                         \
    X(CardSkillSetting, m_CardSkillSettings)           \
    X(UpSkillPreviewSetting, m_UpSkillPreviewSettings) \
    X(PresentSetting, m_PresentSettings)               \
    X(RedeemSetting, m_RedeemSettings)                 \
    X(RebateSetting, m_RebateSettings)                 \
    X(PassportSetting, m_PassportSettings)             \
    X(ShopSetting, m_ShopSettings)                     \
    X(GoodsSetting, m_GoodsSettings)                   \
    X(RankPrizePresent, m_RankPrizePresents)           \
    X(CardRes, m_CardRess)                             \
    X(AuctionDropSetting, m_AuctionDropSettings)       \
    X(SpecialTriggerSetting, m_SpecialTriggerSettings) \
    X(CardSkinSetting, m_CardSkinSettings)             \
    X(RandomBoxSetting, m_RandomBoxSettings)           \
    X(SeasonSpecialCard, m_SeasonSpecialCards)         \
    X(SeasonUnlockCard, m_SeasonUnlockCards)           \
    X(GuideSetting, m_GuideSettings)                   \
    X(GMCMDSetting, m_GMCMDSettings)

namespace game {

// The registry of the configuration tables: for each table a map from its key to its records
// in file order (m_...), a getter (Get... : the record under the key, or nullptr) and a loader
// (Load... : adds the rows of one file, never empties the map). The maps are only added to
// while loading and read-only afterwards.
class ConfigExport {
public:
    ConfigExport() = default;
    ConfigExport(const ConfigExport&) = delete;
    ConfigExport& operator=(const ConfigExport&) = delete;

    // Empties every table, then registers each table's file name and loader, in catalogue order.
    void Init(std::vector<std::string>& nameList, std::vector<LoadSettingCallBack>& cbList);
    void ClearAllData();
    void UnInit() { ClearAllData(); }

#define ZV_CONFIG_TABLE_MEMBERS(R, map)                                         \
    OrderedMap<int32_t, R> map;                                                 \
    const R* Get##R(int32_t key) const {                                        \
        return map.Find(key);                                                   \
    }                                                                           \
    bool Load##R(const std::string& fileName, std::span<const uint8_t> asset) { \
        return TableLoader::Load(R##Schema(), fileName, asset, map);            \
    }
    ZV_CONFIG_TABLES(ZV_CONFIG_TABLE_MEMBERS)
#undef ZV_CONFIG_TABLE_MEMBERS
};

}  // namespace game
