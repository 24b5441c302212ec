#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/ConfigTable.h"
#include "config/IConfigTable.h"
#include "config/LoadSettingCallBack.h"
#include "config/tables/BuffRepresent.h"
#include "config/tables/BulletRepresent.h"
#include "config/tables/CharacterAction.h"
#include "config/tables/DoodadTemplate.h"
#include "config/tables/GMCMDSetting.h"
#include "config/tables/GuideSetting.h"
#include "config/tables/LevelData.h"
#include "config/tables/MapDynamicItem.h"
#include "config/tables/MapList.h"
#include "config/tables/NpcRepresent.h"
#include "config/tables/NpcTemplate.h"
#include "config/tables/PlayerRepresent.h"
#include "config/tables/Skill.h"
#include "config/tables/UIResSetting.h"
#include "config/tables/UIWndSetting.h"
#include "core/OrderedMap.h"

namespace game {

// The registry of the configuration tables: one map per table from its key to its records, in
// file order, with one getter each. Each table is loaded from its file by its description; the
// maps are only added to while loading and read-only afterwards.
class ConfigExport {
public:
    ConfigExport();
    ConfigExport(const ConfigExport&) = delete;
    ConfigExport& operator=(const ConfigExport&) = delete;

    // Empties every table, then registers each table's file name and loader, in catalogue order.
    void Init(std::vector<std::string>& nameList, std::vector<LoadSettingCallBack>& cbList);
    void ClearAllData();
    void UnInit() { ClearAllData(); }

    // Loads one table file by its registered name ("MapList.bytes"); false, with an error line,
    // for a name that is no table's.
    bool Load(std::string_view fileName, std::span<const uint8_t> asset);

    // The tables in catalogue order, and one by file name (nullptr when unknown).
    const std::vector<std::unique_ptr<IConfigTable>>& Tables() const { return m_Tables; }
    IConfigTable* FindTable(std::string_view fileName) const;

    // The record under the key, or nullptr.
    const UIResSetting* GetUIResSetting(int32_t key) const { return m_UIResSettings.Find(key); }
    const UIWndSetting* GetUIWndSetting(int32_t key) const { return m_UIWndSettings.Find(key); }
    const MapList* GetMapList(int32_t key) const { return m_MapLists.Find(key); }
    const CharacterAction* GetCharacterAction(int32_t key) const {
        return m_CharacterActions.Find(key);
    }
    const MapDynamicItem* GetMapDynamicItem(int32_t key) const {
        return m_MapDynamicItems.Find(key);
    }
    const NpcRepresent* GetNpcRepresent(int32_t key) const { return m_NpcRepresents.Find(key); }
    const PlayerRepresent* GetPlayerRepresent(int32_t key) const {
        return m_PlayerRepresents.Find(key);
    }
    const BulletRepresent* GetBulletRepresent(int32_t key) const {
        return m_BulletRepresents.Find(key);
    }
    const NpcTemplate* GetNpcTemplate(int32_t key) const { return m_NpcTemplates.Find(key); }
    const Skill* GetSkill(int32_t key) const { return m_Skills.Find(key); }
    const LevelData* GetLevelData(int32_t key) const { return m_LevelDatas.Find(key); }
    const DoodadTemplate* GetDoodadTemplate(int32_t key) const {
        return m_DoodadTemplates.Find(key);
    }
    const BuffRepresent* GetBuffRepresent(int32_t key) const { return m_BuffRepresents.Find(key); }
    const GuideSetting* GetGuideSetting(int32_t key) const { return m_GuideSettings.Find(key); }
    const GMCMDSetting* GetGMCMDSetting(int32_t key) const { return m_GMCMDSettings.Find(key); }

    OrderedMap<int32_t, UIResSetting> m_UIResSettings;
    OrderedMap<int32_t, UIWndSetting> m_UIWndSettings;
    OrderedMap<int32_t, MapList> m_MapLists;
    OrderedMap<int32_t, CharacterAction> m_CharacterActions;
    OrderedMap<int32_t, MapDynamicItem> m_MapDynamicItems;
    OrderedMap<int32_t, NpcRepresent> m_NpcRepresents;
    OrderedMap<int32_t, PlayerRepresent> m_PlayerRepresents;
    OrderedMap<int32_t, BulletRepresent> m_BulletRepresents;
    OrderedMap<int32_t, NpcTemplate> m_NpcTemplates;
    OrderedMap<int32_t, Skill> m_Skills;
    OrderedMap<int32_t, LevelData> m_LevelDatas;
    OrderedMap<int32_t, DoodadTemplate> m_DoodadTemplates;
    OrderedMap<int32_t, BuffRepresent> m_BuffRepresents;
    OrderedMap<int32_t, GuideSetting> m_GuideSettings;
    OrderedMap<int32_t, GMCMDSetting> m_GMCMDSettings;

private:
    template <class R>
    void Bind(OrderedMap<int32_t, R>& map, const TableSchema<R>& schema) {
        m_Tables.push_back(std::make_unique<ConfigTable<R>>(map, schema));
    }

    std::vector<std::unique_ptr<IConfigTable>> m_Tables;
};

}  // namespace game
