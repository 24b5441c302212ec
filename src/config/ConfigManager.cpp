/*
 * Loads the configuration and language files in one bulk load and answers look-ups from the
 * result. Init fills two parallel lists of file names and loaders, LoadAll hands the names to the
 * installed text asset source, and LoadAsset passes a delivered asset to the loader at the same
 * index. After a complete load ParseMultKeySetting builds the indexes over the tables, and the
 * getters read tables, indexes and texts. A shared LoadState stands between the asset source and
 * the manager, so Detach can cut off a running load before its data is cleared.
 */
#include "config/ConfigManager.h"

#include <algorithm>
#include <exception>

#include <nlohmann/json.hpp>

#include "config/AttributeConfig.h"
#include "config/ConfigExport.h"
#include "config/RelationConfig.h"
#include "config/TextObjectReader.h"
#include "core/ClientWorld.h"
#include "core/ZvLog.h"
#include "platform/assets/Asset.h"

namespace game {

namespace {

// Searches with find at both levels, so a miss inserts nothing, as operator[] would. The return
// type is never evaluated, which makes begin() in it harmless on an empty map. The pointer refers
// into the map and dies with its entry.
template <class Outer>
auto FindInner(const Outer& outer, int32_t a, int32_t b)
    -> decltype(&outer.begin()->second.begin()->second) {
    auto first = outer.find(a);
    if (first == outer.end()) {
        return nullptr;
    }
    auto second = first->second.find(b);
    return second == first->second.end() ? nullptr : &second->second;
}

template <class Map>
const typename Map::mapped_type* FindIn(const Map& map, int32_t key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

void LogRepeatedPair(std::string_view file, std::string_view first, int32_t a,
                     std::string_view second, int32_t b, int32_t firstRow, int32_t secondRow) {
    ZvLog::Error(std::string(file) + ": " + std::string(first) + " " + std::to_string(a) + " " +
                 std::string(second) + " " + std::to_string(b) + " given twice, rows " +
                 std::to_string(firstRow) + " and " + std::to_string(secondRow));
}

// Null both without tables and without a row for the skin, so the card getters need one test
// before falling back to the card itself.
const CardSkinSetting* SkinOf(const std::unique_ptr<ConfigExport>& configs, int32_t skinID) {
    return configs ? configs->GetCardSkinSetting(skinID) : nullptr;
}

int32_t CurrentSeason() {
    const ClientWorld* world = ClientWorld::Current();
    return world != nullptr ? world->GetSeasonIndex() : 0;
}

// A static inside the function is built on first use, so a source can be installed even while
// other static objects are still being initialised.
ConfigManager::TextAssetSource& TextAssets() {
    static ConfigManager::TextAssetSource source;
    return source;
}

}  // namespace

ConfigManager* ConfigManager::Inst = nullptr;

// Also null before Init creates the tables and after UnInit drops them, even though the manager
// itself exists.
const ConfigExport* ConfigManager::Tables() {
    return Inst != nullptr ? Inst->m_Configs.get() : nullptr;
}

void ConfigManager::SetTextAssetSource(TextAssetSource source) {
    TextAssets() = std::move(source);
}

ConfigManager::ConfigManager() {
    Inst = this;
}

ConfigManager::~ConfigManager() {
    Detach();
    // A manager constructed later has already replaced this one in Inst and must stay reachable,
    // so only the own entry is cleared.
    if (Inst == this) {
        Inst = nullptr;
    }
}

// The step given to the asset source holds its own share of the state, so dropping m_Load alone
// would not stop it. Clearing owner is what turns later deliveries into no-ops.
void ConfigManager::Detach() {
    if (m_Load) {
        m_Load->owner = nullptr;
        m_Load.reset();
    }
}

platform::engine::Task<bool> ConfigManager::Init() {
    // An earlier load's look-up holds views of the names cleared here.
    Detach();
    m_LoadSettingNames.clear();
    m_LoadSettingCallBacks.clear();
    // A manager initialised again reads every file anew: nothing of the earlier load may stay
    // in the texts or the indexes.
    m_Languages.clear();
    ClearDerived();
    // Replacing the old tables destroys them, so row pointers handed out before a second Init
    // dangle from here. The loaders that captured the old objects were already cleared above.
    m_Configs = std::make_unique<ConfigExport>();
    m_Configs->Init(m_LoadSettingNames, m_LoadSettingCallBacks);
    m_Relation = std::make_unique<RelationConfig>();
    m_Relation->Init(m_LoadSettingNames, m_LoadSettingCallBacks);
    m_Attribute = std::make_unique<AttributeConfig>();
    m_Attribute->Init(m_LoadSettingNames, m_LoadSettingCallBacks);
    for (const auto& [type, fileName] : LAN_FILE_PATHS) {
        m_LoadSettingNames.emplace_back(fileName);
        m_LoadSettingCallBacks.emplace_back(
            [this](const std::string& name, std::span<const uint8_t> asset) {
                return LoadLanguageFile(name, asset);
            });
    }
    // Awaited as a named task: GCC 12 mis-destroys temporaries of a co_await expression.
    auto load = LoadAll();
    bool loaded = co_await load;
    // The indexes are built only from a complete load. After a failure they stay empty, while the
    // tables and texts that did load remain until UnInit or the next Init.
    if (!loaded) {
        co_return false;
    }
    co_return ParseMultKeySetting();
}

platform::engine::Task<bool> ConfigManager::LoadAll() {
    Detach();
    auto state = std::make_shared<LoadState>();
    state->owner = this;
    state->loaded.assign(m_LoadSettingNames.size(), false);
    state->indexOf.reserve(m_LoadSettingNames.size());
    // The keys are views of the registered strings, so the name list must stay unchanged while
    // deliveries can arrive. A name registered twice also fails the load: only its first slot can
    // be marked as loaded.
    for (std::size_t i = 0; i < m_LoadSettingNames.size(); ++i) {
        state->indexOf.emplace(m_LoadSettingNames[i], i);  // a later duplicate keeps the first
    }
    m_Load = state;
    // Captures the shared state instead of the manager, so a delivery after the manager is gone
    // finds owner null and does nothing.
    auto step = [state](const std::shared_ptr<const platform::assets::Asset>& asset) {
        if (state->owner != nullptr && asset != nullptr) {
            state->owner->LoadAsset(*state, *asset);
        }
    };
    bool assetsLoaded = false;
    if (TextAssets()) {
        auto load = TextAssets()(m_LoadSettingNames, std::move(step));
        assetsLoaded = co_await load;
    } else {
        ZvLog::Error("Load Settings Failed: no asset loader started.");
    }
    // Another load may have installed its own state during the wait, and that one must not be
    // dropped.
    if (m_Load == state) {
        m_Load.reset();
    }
    // The outcome is counted next, so deliveries arriving from here on are ignored.
    state->owner = nullptr;

    std::size_t loadedCount = 0;
    for (bool loaded : state->loaded) {
        loadedCount += loaded ? 1 : 0;
    }
    const bool complete = loadedCount == m_LoadSettingNames.size();
    if (!complete) {
        ZvLog::Error(
            "Download File Error. File Count Error.Download Count:" + std::to_string(loadedCount) +
            "Setting Count: " + std::to_string(m_LoadSettingNames.size()));
        // A slot is set only after a successful read, so this also lists files that arrived but
        // were refused by their loader.
        for (std::size_t i = 0; i < m_LoadSettingNames.size(); ++i) {
            if (!state->loaded[i]) {
                ZvLog::Error("Download Failed. File: " + m_LoadSettingNames[i]);
            }
        }
    }
    // A registered file that never arrived leaves its table empty: that fails the load as a
    // file that did not read does.
    if (!assetsLoaded || m_LoadSettingsFailed || !complete) {
        ZvLog::Error("Load Settings Failed.");
        co_return false;
    }
    co_return true;
}

void ConfigManager::LoadAsset(LoadState& state, const platform::assets::Asset& asset) {
    std::string& name = state.name;
    // Assets are named without the extension the files are registered with: an asset "Skill" is
    // looked up as "Skill.bytes".
    name.assign(asset.m_Name).append(".bytes");
    auto found = state.indexOf.find(name);
    // An asset that nobody registered is skipped without failing the load.
    if (found == state.indexOf.end()) {
        return;
    }
    const std::size_t index = found->second;
    const std::span<const uint8_t> bytes(asset.m_Bytes);
    bool read = false;
    // A throwing loader counts as a failed read. Caught here, the exception does not travel
    // through the step into the asset source, and the remaining files can still be read.
    try {
        read = m_LoadSettingCallBacks[index](m_LoadSettingNames[index], bytes);
    } catch (const std::exception& e) {
        ZvLog::Error("load settings file failed, file name : " + name + " : " + e.what());
        read = false;
    }
    if (read) {
        state.loaded[index] = true;
    } else {
        m_LoadSettingsFailed = true;
    }
}

// Tries TextObjectReader first and turns to the general JSON parser only when that refuses the
// file; the parser then decides whether it is an error. The texts are stored only on success, so a
// failed file leaves no partial language behind.
bool ConfigManager::LoadLanguageFile(const std::string& fileName, std::span<const uint8_t> asset) {
    const auto* entry = static_cast<const std::pair<LAN_TYPE, std::string_view>*>(nullptr);
    for (const auto& file : LAN_FILE_PATHS) {
        if (file.second == fileName) {
            entry = &file;
            break;
        }
    }
    // A name outside LAN_FILE_PATHS stores nothing and is not an error.
    if (entry == nullptr) {
        return true;
    }
    // The limit itself is refused: 2097151 bytes is the largest file accepted.
    if (asset.size() >= MAX_LANGUAGE_FILE_SIZE) {
        ZvLog::Error("language file too large, file name : " + fileName + " : " +
                     std::to_string(asset.size()) + " bytes");
        return false;
    }
    // Init empties the languages first, so an entry found here means a second delivery within the
    // same load, which fails it.
    if (m_Languages.contains(entry->first)) {
        ZvLog::Error("language file loaded twice, file name : " + fileName);
        return false;
    }
    TextMap texts;
    if (TextObjectReader::Read(asset, texts)) {
        m_Languages.emplace(entry->first, std::move(texts));
        return true;
    }
    // Drops whatever the first reader stored before refusing, so the result comes from one parser
    // alone.
    texts.clear();
    nlohmann::json doc;
    try {
        // The parser checks the UTF-8 of every text; a repeated member keeps its last value.
        doc = nlohmann::json::parse(asset.begin(), asset.end());
    } catch (const nlohmann::json::exception& e) {
        ZvLog::Error("language file is not valid JSON, file name : " + fileName + " : " + e.what());
        return false;
    }
    // An array or a bare number is valid JSON too, but has no keys to look texts up by.
    if (!doc.is_object()) {
        ZvLog::Error("language file is not a JSON object, file name : " + fileName);
        return false;
    }
    for (const auto& [key, value] : doc.items()) {
        if (key.empty()) {
            continue;  // no caller can ask for it
        }
        // A value that is not a string is kept as its JSON text: the number 5 becomes "5" and true
        // becomes "true".
        texts.Set(key, value.is_string() ? value.get_ref<const std::string&>() : value.dump());
    }
    m_Languages.emplace(entry->first, std::move(texts));
    return true;
}

// Detaches first so that no delivery can reach a loader while the tables are torn down. Inst is
// left alone; getters called afterwards find nothing and give their missing-row results.
void ConfigManager::UnInit() {
    Detach();
    if (m_Configs) {
        m_Configs->UnInit();
        m_Configs.reset();
    }
    if (m_Relation) {
        m_Relation->UnInit();
        m_Relation.reset();
    }
    if (m_Attribute) {
        m_Attribute->UnInit();
        m_Attribute.reset();
    }
    ClearDerived();
    m_Languages.clear();
    m_LoadSettingNames.clear();
    m_LoadSettingCallBacks.clear();
}

// Must empty every container that ParseMultKeySetting fills. That method only adds, so a pair left
// over here would be reported as repeated by the next Init.
void ConfigManager::ClearDerived() {
    _cardSkillIDs.clear();
    _cardUpLevels.clear();
    _cardPreviews.clear();
    _redeemGroup.clear();
    _rebateGroup.clear();
    _passportGroup.clear();
    _loopCardGroup.clear();
    _competeRewards.clear();
    m_competeValidTypes.clear();
}

// Stops at the first repeated pair, leaving the indexes after it unbuilt. Running it again over
// the same tables needs ClearDerived first, or the first card skill would already count as a
// repeat.
bool ConfigManager::ParseMultKeySetting() {
    if (!m_Configs) {
        return false;
    }
    const ConfigExport& c = *m_Configs;
    // A second row for the same pair would leave one of the two rows unreachable: the data is
    // malformed and the load fails.
    for (const auto& [id, row] : c.m_CardSkillSettings) {
        // try_emplace keeps the existing entry and returns it, so both rows can be named. If rows
        // 7 and 9 both hold card 100 with skill index 2, 7 stays indexed, the error names rows 7
        // and 9, and the load fails.
        auto [at, added] = _cardSkillIDs[row.cardid].try_emplace(row.skillindex, id);
        if (!added) {
            LogRepeatedPair("CardSkillSetting.bytes", "card", row.cardid, "skill index",
                            row.skillindex, at->second, id);
            return false;
        }
    }
    for (const auto& [id, row] : c.m_CardUpLevels) {
        auto [at, added] = _cardUpLevels[row.quality].try_emplace(row.level, id);
        if (!added) {
            LogRepeatedPair("CardUpLevel.bytes", "quality", row.quality, "level", row.level,
                            at->second, id);
            return false;
        }
    }
    // Several rows may share a card or group from here on, so these indexes collect lists in table
    // order and keep repeats.
    for (const auto& [id, row] : c.m_UpSkillPreviewSettings) {
        _cardPreviews[row.cardid].push_back(id);
    }
    for (const auto& [id, row] : c.m_RedeemSettings) {
        // Stores the record's own redeemid, as the rebate list does with rebateid; the preview and
        // passport lists hold the row key instead.
        _redeemGroup[row.group].push_back(row.redeemid);
    }
    for (const auto& [id, row] : c.m_RebateSettings) {
        _rebateGroup[row.group].push_back(row.rebateid);
    }
    for (const auto& [id, row] : c.m_PassportSettings) {
        _passportGroup[row.group].push_back(id);
    }
    for (const auto& [id, row] : c.m_LoopCardGroupSettings) {
        _loopCardGroup[row.recuractivityindex][row.recuractivityday].push_back(row.groupid);
    }
    for (const auto& [id, row] : c.m_CompeteRewardSettings) {
        // A repeated rank is no error here: the first row wins silently. The whole row is copied
        // into the index.
        _competeRewards[row.typeid_].try_emplace(row.rank, row);
    }
    for (const auto& [id, row] : c.m_CompeteTypeSettings) {
        if (row.enable != 0) {
            m_competeValidTypes.push_back(row.typeid_);
        }
    }
    return true;
}

// The index holds only the row id, so the record itself comes from the table, and either step can
// miss.
const CardSkillSetting* ConfigManager::GetCardSkill(int32_t cardID, int32_t skillIndex) const {
    const int32_t* id = FindInner(_cardSkillIDs, cardID, skillIndex);
    return id != nullptr && m_Configs ? m_Configs->GetCardSkillSetting(*id) : nullptr;
}

const CardUpLevel* ConfigManager::GetCardUpLevel(int32_t quality, int32_t level) const {
    const int32_t* id = FindInner(_cardUpLevels, quality, level);
    return id != nullptr && m_Configs ? m_Configs->GetCardUpLevel(*id) : nullptr;
}

const std::vector<int32_t>* ConfigManager::GetCardPreviewIDs(int32_t cardID) const {
    return FindIn(_cardPreviews, cardID);
}

const std::vector<int32_t>* ConfigManager::GetRedeemGroup(int32_t groupID) const {
    return FindIn(_redeemGroup, groupID);
}

const std::vector<int32_t>* ConfigManager::GetRebateGroup(int32_t groupID) const {
    return FindIn(_rebateGroup, groupID);
}

const std::vector<int32_t>* ConfigManager::GetPassportGroup(int32_t groupID) const {
    return FindIn(_passportGroup, groupID);
}

const std::vector<int32_t>* ConfigManager::GetLoopCardGroupList(int32_t index, int32_t day) const {
    return FindInner(_loopCardGroup, index, day);
}

const CompeteRewardSetting* ConfigManager::GetCompeteRewardSetting(int32_t nType,
                                                                   int32_t nRank) const {
    // Points at the copy held in the index, not at the table's row, so it is valid until the
    // indexes are cleared.
    return FindInner(_competeRewards, nType, nRank);
}

const UnLockMapSetting* ConfigManager::GetUnlockMapSetting(int32_t cup) const {
    return m_Configs ? FindUnLockMapSetting(m_Configs->m_UnLockMapSettings, cup) : nullptr;
}

std::string ConfigManager::GetCardIcon(const CardSetting* card, int32_t skinID) const {
    // A skin row wins even when card is null, and its value is returned as it is: an empty skin
    // icon does not fall back to the card's.
    if (const CardSkinSetting* skin = SkinOf(m_Configs, skinID)) {
        return skin->skinicon;
    }
    return card != nullptr ? card->iconname : "";
}

std::string ConfigManager::GetCardBigIcon(const CardSetting* card, int32_t skinID) const {
    if (const CardSkinSetting* skin = SkinOf(m_Configs, skinID)) {
        return skin->skinbigicon;
    }
    return card != nullptr ? card->bigiconname : "";
}

// The tables hold text keys, not names. A skin's key is looked up in CardSkinTB and a card's in
// Card, and a key without text gives "".
std::string ConfigManager::GetCardName(const CardSetting* card, int32_t skinID) const {
    if (const CardSkinSetting* skin = SkinOf(m_Configs, skinID)) {
        return GetStr(LAN_TYPE::CardSkinTB, skin->skinname);
    }
    return card != nullptr ? GetStr(LAN_TYPE::Card, card->name) : "";
}

int32_t ConfigManager::GetCardNpcID(const CardSetting* card, int32_t skinID) const {
    if (const CardSkinSetting* skin = SkinOf(m_Configs, skinID)) {
        return skin->skinnpcid;
    }
    return card != nullptr ? card->npctemplateid : 0;
}

bool ConfigManager::IsSeasonSpecialCard(int32_t cardID) const {
    // A missing switch row reads as 0 and therefore as switched off.
    if (GetConfig(CONST_CONFIG_KEY::cskIsOpenSeasonSpecialCardLevel) == 0 || !m_Configs) {
        return false;
    }
    return IsSpecialCardOfSeason(m_Configs->m_SeasonSpecialCards, CurrentSeason(), cardID);
}

int32_t ConfigManager::GetSeasonCardID() const {
    if (!m_Configs) {
        return 0;
    }
    // The table is keyed by season. Without a world the season is 0, which takes the fallback
    // below unless a row has that key.
    if (const SeasonSpecialCard* season = m_Configs->GetSeasonSpecialCard(CurrentSeason())) {
        return season->seasoncardid;
    }
    return GetDefaultSeasonCardID();
}

int32_t ConfigManager::GetDefaultSeasonCardID() const {
    const SeasonSpecialCard* first = m_Configs ? m_Configs->GetSeasonSpecialCard(1) : nullptr;
    return first != nullptr ? first->seasoncardid : 0;
}

// A result of 0 does not tell a missing row from a row that holds 0.
int32_t ConfigManager::GetConfig(CONST_CONFIG_KEY key) const {
    const ConfigSetting* row =
        m_Configs ? m_Configs->GetConfigSetting(static_cast<int32_t>(key)) : nullptr;
    return row != nullptr ? row->value : 0;
}

int32_t ConfigManager::GetMultConfig(CONST_CONFIG_KEY key, int32_t index) const {
    const ConfigSetting* row =
        m_Configs ? m_Configs->GetConfigSetting(static_cast<int32_t>(key)) : nullptr;
    // The negative test must precede the cast, since -1 would become a huge index and be clamped
    // to the last item. The empty test keeps size() - 1 from wrapping around.
    if (index < 0 || row == nullptr || row->values.empty()) {
        return 0;
    }
    const std::size_t last = row->values.size() - 1;
    // With the values 10, 20 and 30, index 1 gives 20 and index 5 is clamped to 2, giving 30.
    return row->values[std::min(static_cast<std::size_t>(index), last)];
}

std::string ConfigManager::GetStr(LAN_TYPE type, const std::string& key) const {
    auto file = m_Languages.find(type);
    if (file == m_Languages.end()) {
        return "";
    }
    const std::string_view* text = file->second.Find(key);
    // Find yields a view of the stored text; copying it lets the caller keep the result after
    // UnInit.
    return text != nullptr ? std::string(*text) : "";
}

std::string ConfigManager::GetUIResPath(int32_t id) const {
    const UIResSetting* row = m_Configs ? m_Configs->GetUIResSetting(id) : nullptr;
    return row != nullptr ? row->path : "";
}

void ConfigManager::GetSkillTag(int32_t skillID, int32_t index, std::string& tagName,
                                std::string& aniName) const {
    // Cleared before any test, so each early return leaves both outputs empty.
    tagName.clear();
    aniName.clear();
    const Skill* skill = m_Configs ? m_Configs->GetSkill(skillID) : nullptr;
    if (skill == nullptr) {
        return;
    }
    if (skill->anicount > 1) {
        // Rejects 0 and negative values before the cast to an unsigned type.
        if (index < 1) {
            return;
        }
        const auto n = static_cast<std::size_t>(index);
        // Each list is checked on its own. With three tags and one animation name, index 2 gives
        // the second tag and an empty animation name.
        if (skill->tagname.size() >= n) {
            tagName = skill->tagname[n - 1];
        }
        if (skill->animname.size() >= n) {
            aniName = skill->animname[n - 1];
        }
        return;
    }
    // With at most one animation the index is ignored, and both lists must have an item or both
    // outputs stay empty.
    if (!skill->tagname.empty() && !skill->animname.empty()) {
        tagName = skill->tagname.front();
        aniName = skill->animname.front();
    }
}

std::string ConfigManager::GetMapDynamicPath(int32_t key, int32_t index) const {
    const MapDynamicItem* item = m_Configs ? m_Configs->GetMapDynamicItem(key) : nullptr;
    // Unlike GetMultConfig, an index past the end is not clamped: with three paths 1 to 3 are
    // valid and 4 gives "".
    if (item == nullptr || index < 1 || static_cast<std::size_t>(index) > item->path.size()) {
        return "";
    }
    return item->path[static_cast<std::size_t>(index) - 1];
}

const NpcTemplate* ConfigManager::GetNpcTemplateOrDefault(int32_t templateID) const {
    if (!m_Configs) {
        return nullptr;
    }
    const NpcTemplate* row = m_Configs->GetNpcTemplate(templateID);
    // The caller cannot tell from a non-null result that template 0 stepped in. LoadFromTemplate
    // still stores the requested id in the NPC in that case.
    return row != nullptr ? row : m_Configs->GetNpcTemplate(0);
}

}  // namespace game
