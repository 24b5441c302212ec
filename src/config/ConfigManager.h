#pragma once
#include <cstdint>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "platform/engine/Task.h"

namespace game {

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

// Owns the client's configuration: the tables, the relation matrix, the attribute lists and the
// texts of the language files. The world creates one while it starts and awaits its Init; once
// loaded everything is read-only. So far it holds only the language texts; the table catalogue
// joins it with the table loaders.
class ConfigManager {
public:
    using TextMap = std::unordered_map<std::string, std::string>;

    // The current manager; the constructor stores itself here, the world clears it.
    static ConfigManager* Inst;

    ConfigManager();
    ~ConfigManager();
    ConfigManager(const ConfigManager&) = delete;
    ConfigManager& operator=(const ConfigManager&) = delete;

    platform::engine::Task<bool> Init();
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

    std::unordered_map<LAN_TYPE, TextMap> m_Languages;
};

}  // namespace game
