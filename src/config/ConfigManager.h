#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "config/ConstConfigKey.h"
#include "config/LoadSettingCallBack.h"
#include "config/TextMap.h"
#include "config/tables/CompeteRewardSetting.h"
#include "config/tables/NpcTemplate.h"
#include "platform/engine/Task.h"

namespace platform::assets {
struct Asset;
}

namespace game {

class AttributeConfig;
class ConfigExport;
class RelationConfig;
struct CardSetting;
struct CardSkillSetting;
struct CardUpLevel;
struct UnLockMapSetting;

// The language files; every text shown to the player is looked up by key in one of them.
enum class LAN_TYPE : int32_t {
    Login = 0,
    UI = 1,
    Error = 2,
    Card = 3,
    CardSkillTB = 4,
    UpSkillPreviewTB = 5,
    RebateTB = 6,
    RedeemTB = 7,
    NameTB = 8,
    DummyTB = 9,
    GuideTB = 10,
    HeadBoxTB = 11,
    EquipTB = 12,
    CooperateTB = 13,
    PetTB = 14,
    GMTB = 15,
    RuneTB = 16,
    MachineTB = 17,
    CardSkinTB = 18,
    RandomBoxSettingTB = 19,
    LoopBossTB = 20,
    CompeteDummyTB = 21,
    SceneBuffTB = 22,
    Total = 23,
};

// Owns the client's configuration: the tables, the relation matrix, the attribute lists, the
// texts of the language files and the indexes derived from the tables. The world creates one
// while it starts and awaits its Init, which loads every registered file in one bulk load; once
// loaded everything is read-only until UnInit.
class ConfigManager {
public:
    using TextMap = game::TextMap;

    // The current manager; the constructor stores itself here, the world clears it.
    static ConfigManager* Inst;
    // The tables of the current manager; null before one exists (store tests run without
    // tables), so callers take every row as missing.
    static const ConfigExport* Tables();

    // The file of each language, in LAN_TYPE order.
    static constexpr std::array<std::pair<LAN_TYPE, std::string_view>,
                                static_cast<std::size_t>(LAN_TYPE::Total)>
        LAN_FILE_PATHS{{
            {LAN_TYPE::Login, "Login.bytes"},
            {LAN_TYPE::UI, "UIBase.bytes"},
            {LAN_TYPE::Error, "UIError.bytes"},
            {LAN_TYPE::Card, "CardSettingTB.bytes"},
            {LAN_TYPE::CardSkillTB, "CardSkillTB.bytes"},
            {LAN_TYPE::UpSkillPreviewTB, "UpSkillPreviewTB.bytes"},
            {LAN_TYPE::RebateTB, "RebateTB.bytes"},
            {LAN_TYPE::RedeemTB, "RedeemTB.bytes"},
            {LAN_TYPE::NameTB, "NameTB.bytes"},
            {LAN_TYPE::DummyTB, "DummyTB.bytes"},
            {LAN_TYPE::GuideTB, "GuideTB.bytes"},
            {LAN_TYPE::HeadBoxTB, "HeadBoxTB.bytes"},
            {LAN_TYPE::EquipTB, "EquipTB.bytes"},
            {LAN_TYPE::CooperateTB, "CooperateTB.bytes"},
            {LAN_TYPE::PetTB, "PetTB.bytes"},
            {LAN_TYPE::GMTB, "GMTB.bytes"},
            {LAN_TYPE::RuneTB, "RuneTB.bytes"},
            {LAN_TYPE::MachineTB, "MachineTB.bytes"},
            {LAN_TYPE::CardSkinTB, "CardSkinTB.bytes"},
            {LAN_TYPE::RandomBoxSettingTB, "RandomBoxSettingTB.bytes"},
            {LAN_TYPE::LoopBossTB, "LoopBossTB.bytes"},
            {LAN_TYPE::CompeteDummyTB, "CompeteDummyTB.bytes"},
            {LAN_TYPE::SceneBuffTB, "SceneBuffTB.bytes"},
        }};

    // A language file is bounded like a table file: fewer bytes than this.
    static constexpr std::size_t MAX_LANGUAGE_FILE_SIZE = 2097152;

    ConfigManager();
    virtual ~ConfigManager();
    ConfigManager(const ConfigManager&) = delete;
    ConfigManager& operator=(const ConfigManager&) = delete;

    // Registers every file with its loader, loads them all and builds the derived indexes; false
    // when any registered file did not load. A second Init starts from empty indexes and texts.
    virtual platform::engine::Task<bool> Init();
    // Loads the named text assets, calling step on the main thread once per delivered asset;
    // true when all of them loaded.
    using TextAssetSource = std::function<platform::engine::Task<bool>(
        const std::vector<std::string>& names,
        std::function<void(const std::shared_ptr<const platform::assets::Asset>&)> step)>;
    // The asset loader lives above the configuration and installs itself here when it starts.
    static void SetTextAssetSource(TextAssetSource source);

    // The bulk load of the registered files.
    platform::engine::Task<bool> LoadAll();
    // The loader of the language files: one JSON object of texts.
    bool LoadLanguageFile(const std::string& fileName, std::span<const uint8_t> asset);
    // Safe to run twice and after a failed Init.
    void UnInit();

    // The text stored under the key in that language file; "" when the file is not loaded or
    // lacks the key. A number key is looked up in its decimal form.
    std::string GetStr(LAN_TYPE type, const std::string& key) const;
    template <class Number>
    requires std::is_integral_v<Number> std::string GetStr(LAN_TYPE type, Number key)
    const { return GetStr(type, std::to_string(key)); }
    std::string GetStr(LAN_TYPE type, const char* key) const {
        return GetStr(type, std::string(key));
    }

    // The value of the setting; 0 when it has no row.
    int32_t GetConfig(CONST_CONFIG_KEY key) const;
    // Item index (0-based) of the setting's list; the last item for an index beyond the end; 0
    // for a negative index, a missing row or an empty list.
    int32_t GetMultConfig(CONST_CONFIG_KEY key, int32_t index) const;

    // Builds the derived indexes from the loaded tables, adding to them; false, with an error
    // line, when a table holds a pair that can only be indexed once twice.
    bool ParseMultKeySetting();
    // The lists of the indexes; null when the key has none. They belong to the manager.
    const CardSkillSetting* GetCardSkill(int32_t cardID, int32_t skillIndex) const;
    const CardUpLevel* GetCardUpLevel(int32_t quality, int32_t level) const;
    const std::vector<int32_t>* GetCardPreviewIDs(int32_t cardID) const;
    const std::vector<int32_t>* GetRedeemGroup(int32_t groupID) const;
    const std::vector<int32_t>* GetRebateGroup(int32_t groupID) const;
    const std::vector<int32_t>* GetPassportGroup(int32_t groupID) const;
    const std::vector<int32_t>* GetLoopCardGroupList(int32_t index, int32_t day) const;
    const CompeteRewardSetting* GetCompeteRewardSetting(int32_t nType, int32_t nRank) const;
    // The arena a cup count reaches (the last row before the first that needs more cups), or
    // null.
    const UnLockMapSetting* GetUnlockMapSetting(int32_t cup) const;

    // A card as shown under a skin: the skin's values when skinID has a row (whichever card it
    // belongs to), else the card's own, else "" or 0.
    std::string GetCardIcon(const CardSetting* card, int32_t skinID) const;
    std::string GetCardBigIcon(const CardSetting* card, int32_t skinID) const;
    std::string GetCardName(const CardSetting* card, int32_t skinID) const;
    int32_t GetCardNpcID(const CardSetting* card, int32_t skinID) const;
    // Season cards of the world's current season, while the season special cards are switched on.
    bool IsSeasonSpecialCard(int32_t cardID) const;
    // The current season's card, or the card of season 1 when the season has no row.
    int32_t GetSeasonCardID() const;
    int32_t GetDefaultSeasonCardID() const;

    // The path of a window resource, or "".
    std::string GetUIResPath(int32_t id) const;
    // The effect tag and animation name of a skill's index-th animation (1-based when the skill
    // has several); both "" when missing.
    void GetSkillTag(int32_t skillID, int32_t index, std::string& tagName,
                     std::string& aniName) const;
    // Item index (1-based) of the map element's path list, or "".
    std::string GetMapDynamicPath(int32_t key, int32_t index) const;
    // Fills the NPC from its template, or from template 0 when its own is missing; false without
    // an NPC or without either template. The NPC is the world's; any type with its template
    // fields will do, so the configuration needs no view of the world.
    template <class NpcT>
    bool LoadFromTemplate(int32_t templateID, NpcT* npc, int32_t level) const;
    bool LoadFromTemplate(int32_t, std::nullptr_t, int32_t) const { return false; }
    // The template of the id, or template 0 when it is missing; null without either.
    const NpcTemplate* GetNpcTemplateOrDefault(int32_t templateID) const;

    std::unique_ptr<ConfigExport> m_Configs;
    std::unique_ptr<RelationConfig> m_Relation;
    std::unique_ptr<AttributeConfig> m_Attribute;
    std::unordered_map<LAN_TYPE, TextMap> m_Languages;
    std::vector<std::string> m_LoadSettingNames;
    std::vector<LoadSettingCallBack> m_LoadSettingCallBacks;
    // Set when a loader reports failure; never reset.
    bool m_LoadSettingsFailed = false;

    // The derived indexes, read through the getters above.
    template <class V>
    using IntMap = std::unordered_map<int32_t, V>;
    IntMap<IntMap<int32_t>> _cardSkillIDs;                 // card -> skill index -> row id
    IntMap<IntMap<int32_t>> _cardUpLevels;                 // quality -> level -> row id
    IntMap<std::vector<int32_t>> _cardPreviews;            // card -> preview row ids
    IntMap<std::vector<int32_t>> _redeemGroup;             // group -> redeem ids
    IntMap<std::vector<int32_t>> _rebateGroup;             // group -> rebate ids
    IntMap<std::vector<int32_t>> _passportGroup;           // group -> passport row ids
    IntMap<IntMap<std::vector<int32_t>>> _loopCardGroup;   // event index -> day -> group ids
    IntMap<IntMap<CompeteRewardSetting>> _competeRewards;  // type -> rank -> first row
    // The competition types in use, in file order; walked both ways.
    std::vector<int32_t> m_competeValidTypes;

private:
    // What one bulk load gathers. The asset system's step may outlive this manager or its
    // load, so it reaches the manager only through here and only while owner is set.
    struct LoadState {
        ConfigManager* owner = nullptr;
        std::vector<bool> loaded;
        // Each registered name's first index: a delivered asset finds its loader in one look-up
        // where a walk over the names would compare up to all of them.
        std::unordered_map<std::string_view, std::size_t> indexOf;
        // The delivered asset's registered name, built here so that it needs no allocation.
        std::string name;
    };

    // Hands one delivered asset to the loader of its registered name.
    void LoadAsset(LoadState& state, const platform::assets::Asset& asset);
    void ClearDerived();
    void Detach();

    std::shared_ptr<LoadState> m_Load;
};

template <class NpcT>
bool ConfigManager::LoadFromTemplate(int32_t templateID, NpcT* npc, int32_t level) const {
    if (npc == nullptr || !m_Configs) {
        return false;
    }
    const NpcTemplate* row = GetNpcTemplateOrDefault(templateID);
    if (row == nullptr) {
        return false;
    }
    npc->m_TemplateID = templateID;
    npc->m_Level = level < 1 ? 1 : level;
    npc->m_TouchRange = row->touchrange;
    npc->m_ModelID = row->representid;
    npc->m_IsSkillNpc = row->bisskillnpc != 0;
    npc->m_NpcTemplate = row;
    npc->m_MoveSpeed = row->movespeed;
    return true;
}

}  // namespace game
