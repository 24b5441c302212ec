#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "config/LoadSettingCallBack.h"
#include "config/TableLoader.h"
#include "config/tables/ActivityCardGroupSetting.h"
#include "config/tables/AuctionDropSetting.h"
#include "config/tables/BattleSceneBuffSetting.h"
#include "config/tables/BuffRepresent.h"
#include "config/tables/BulletRepresent.h"
#include "config/tables/CardGroup.h"
#include "config/tables/CardRes.h"
#include "config/tables/CardSetting.h"
#include "config/tables/CardSkillSetting.h"
#include "config/tables/CardSkinSetting.h"
#include "config/tables/CardUpLevel.h"
#include "config/tables/CharacterAction.h"
#include "config/tables/CompeteDummySetting.h"
#include "config/tables/CompeteRewardSetting.h"
#include "config/tables/CompeteTypeSetting.h"
#include "config/tables/ConfigSetting.h"
#include "config/tables/CooperateBattleSetting.h"
#include "config/tables/DoodadTemplate.h"
#include "config/tables/DummyBattleSetting.h"
#include "config/tables/EggMachineSetting.h"
#include "config/tables/EquipSetting.h"
#include "config/tables/GMCMDSetting.h"
#include "config/tables/GoodsSetting.h"
#include "config/tables/GuideSetting.h"
#include "config/tables/HeadBox.h"
#include "config/tables/LevelData.h"
#include "config/tables/LoopBossTipSetting.h"
#include "config/tables/LoopCardGroupSetting.h"
#include "config/tables/MainQuestSetting.h"
#include "config/tables/MapDynamicItem.h"
#include "config/tables/MapList.h"
#include "config/tables/NpcRepresent.h"
#include "config/tables/NpcTemplate.h"
#include "config/tables/PassportSetting.h"
#include "config/tables/PetSetting.h"
#include "config/tables/PlayerRepresent.h"
#include "config/tables/PresentSetting.h"
#include "config/tables/PveSceneBuffSetting.h"
#include "config/tables/QuestSetting.h"
#include "config/tables/RandomBoxSetting.h"
#include "config/tables/RandomRoleName.h"
#include "config/tables/RankPrizePresent.h"
#include "config/tables/RebateSetting.h"
#include "config/tables/RedeemSetting.h"
#include "config/tables/RuneBattleSetting.h"
#include "config/tables/SeasonSpecialCard.h"
#include "config/tables/SeasonUnlockCard.h"
#include "config/tables/ShopSetting.h"
#include "config/tables/Skill.h"
#include "config/tables/SpecialTriggerSetting.h"
#include "config/tables/SysOpenSetting.h"
#include "config/tables/TongLevelSetting.h"
#include "config/tables/UIResSetting.h"
#include "config/tables/UIWndSetting.h"
#include "config/tables/UnLockMapSetting.h"
#include "config/tables/UpSkillPreviewSetting.h"
#include "config/tables/VipInfo.h"
#include "config/tables/VipPrivilege.h"
#include "core/OrderedMap.h"

// The configuration tables in catalogue order, the order in which their files are registered:
// X(record type, table map). A table is read from the file named after its record type plus
// ".bytes" by the description that <record type>Schema() returns. Adding a table is one line
// here, its record header above and its description.
#define ZV_CONFIG_TABLES(X)                                  \
    X(UIResSetting, m_UIResSettings)                         \
    X(UIWndSetting, m_UIWndSettings)                         \
    X(MapList, m_MapLists)                                   \
    X(CharacterAction, m_CharacterActions)                   \
    X(MapDynamicItem, m_MapDynamicItems)                     \
    X(NpcRepresent, m_NpcRepresents)                         \
    X(PlayerRepresent, m_PlayerRepresents)                   \
    X(BulletRepresent, m_BulletRepresents)                   \
    X(NpcTemplate, m_NpcTemplates)                           \
    X(Skill, m_Skills)                                       \
    X(LevelData, m_LevelDatas)                               \
    X(DoodadTemplate, m_DoodadTemplates)                     \
    X(BuffRepresent, m_BuffRepresents)                       \
    X(VipInfo, m_VipInfos)                                   \
    X(VipPrivilege, m_VipPrivileges)                         \
    X(CardSetting, m_CardSettings)                           \
    X(CardUpLevel, m_CardUpLevels)                           \
    X(ConfigSetting, m_ConfigSettings)                       \
    X(CardGroup, m_CardGroups)                               \
    X(CardSkillSetting, m_CardSkillSettings)                 \
    X(UpSkillPreviewSetting, m_UpSkillPreviewSettings)       \
    X(PresentSetting, m_PresentSettings)                     \
    X(RedeemSetting, m_RedeemSettings)                       \
    X(RebateSetting, m_RebateSettings)                       \
    X(PassportSetting, m_PassportSettings)                   \
    X(HeadBox, m_HeadBoxs)                                   \
    X(RandomRoleName, m_RandomRoleNames)                     \
    X(UnLockMapSetting, m_UnLockMapSettings)                 \
    X(ShopSetting, m_ShopSettings)                           \
    X(GoodsSetting, m_GoodsSettings)                         \
    X(DummyBattleSetting, m_DummyBattleSettings)             \
    X(GuideSetting, m_GuideSettings)                         \
    X(RankPrizePresent, m_RankPrizePresents)                 \
    X(CardRes, m_CardRess)                                   \
    X(TongLevelSetting, m_TongLevelSettings)                 \
    X(EquipSetting, m_EquipSettings)                         \
    X(CooperateBattleSetting, m_CooperateBattleSettings)     \
    X(QuestSetting, m_QuestSettings)                         \
    X(MainQuestSetting, m_MainQuestSettings)                 \
    X(SysOpenSetting, m_SysOpenSettings)                     \
    X(PetSetting, m_PetSettings)                             \
    X(GMCMDSetting, m_GMCMDSettings)                         \
    X(ActivityCardGroupSetting, m_ActivityCardGroupSettings) \
    X(RuneBattleSetting, m_RuneBattleSettings)               \
    X(AuctionDropSetting, m_AuctionDropSettings)             \
    X(EggMachineSetting, m_EggMachineSettings)               \
    X(SpecialTriggerSetting, m_SpecialTriggerSettings)       \
    X(CardSkinSetting, m_CardSkinSettings)                   \
    X(LoopCardGroupSetting, m_LoopCardGroupSettings)         \
    X(RandomBoxSetting, m_RandomBoxSettings)                 \
    X(LoopBossTipSetting, m_LoopBossTipSettings)             \
    X(SeasonSpecialCard, m_SeasonSpecialCards)               \
    X(CompeteTypeSetting, m_CompeteTypeSettings)             \
    X(CompeteRewardSetting, m_CompeteRewardSettings)         \
    X(CompeteDummySetting, m_CompeteDummySettings)           \
    X(SeasonUnlockCard, m_SeasonUnlockCards)                 \
    X(BattleSceneBuffSetting, m_BattleSceneBuffSettings)     \
    X(PveSceneBuffSetting, m_PveSceneBuffSettings)

namespace game {

// The registry of the configuration tables: for each table a map from its key to its records
// in file order (m_...), a getter (Get... : the record under the key, or nullptr) and a loader
// (Load... : adds the rows of one file, never empties the map). The maps are only added to
// while loading and read-only afterwards.
class ConfigExport {
public:
    // Out of line: building and destroying every table map is a lot of code, made once here
    // rather than in each file that holds a ConfigExport.
    ConfigExport();
    ~ConfigExport();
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
