#include "config/ConfigExport.h"

#include "core/ZvLog.h"

namespace game {

ConfigExport::ConfigExport() {
    // Catalogue order: the registration order of the files.
    Bind(m_UIResSettings, UIResSettingSchema());
    Bind(m_UIWndSettings, UIWndSettingSchema());
    Bind(m_MapLists, MapListSchema());
    Bind(m_CharacterActions, CharacterActionSchema());
    Bind(m_MapDynamicItems, MapDynamicItemSchema());
    Bind(m_NpcRepresents, NpcRepresentSchema());
    Bind(m_PlayerRepresents, PlayerRepresentSchema());
    Bind(m_BulletRepresents, BulletRepresentSchema());
    Bind(m_NpcTemplates, NpcTemplateSchema());
    Bind(m_Skills, SkillSchema());
    Bind(m_LevelDatas, LevelDataSchema());
    Bind(m_DoodadTemplates, DoodadTemplateSchema());
    Bind(m_BuffRepresents, BuffRepresentSchema());
    Bind(m_GuideSettings, GuideSettingSchema());
    Bind(m_GMCMDSettings, GMCMDSettingSchema());
}

void ConfigExport::Init(std::vector<std::string>& nameList,
                        std::vector<LoadSettingCallBack>& cbList) {
    ClearAllData();
    for (const auto& table : m_Tables) {
        IConfigTable* bound = table.get();
        nameList.push_back(bound->FileName());
        cbList.push_back([bound](const std::string& fileName, std::span<const uint8_t> asset) {
            return bound->Load(fileName, asset);
        });
    }
}

void ConfigExport::ClearAllData() {
    for (const auto& table : m_Tables) {
        table->Clear();
    }
}

IConfigTable* ConfigExport::FindTable(std::string_view fileName) const {
    for (const auto& table : m_Tables) {
        if (table->FileName() == fileName) {
            return table.get();
        }
    }
    return nullptr;
}

bool ConfigExport::Load(std::string_view fileName, std::span<const uint8_t> asset) {
    IConfigTable* table = FindTable(fileName);
    if (!table) {
        ZvLog::Error("no config table is read from " + std::string(fileName));
        return false;
    }
    return table->Load(fileName, asset);
}

}  // namespace game
