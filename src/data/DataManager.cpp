/*
 * Ties the data stores to the game's clocks, to the requests that follow login and to the stored
 * settings. Init clears before it loads, because clearing empties the login store's server list,
 * which loading may fill. CheckApplyLoginData arms three countdowns; FrameLoop runs them down in
 * coarse steps and makes the list requests when they expire. Volumes are kept as whole percentages
 * and reach the sound engine as fractions, with _isCity deciding whether sound effects are heard.
 */
#include "data/DataManager.h"

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/UICommonRequests.h"
#include "config/tables/RandomRoleName.h"
#include "framework/ESound.h"
#include "framework/Setting.h"
#include "net/NetClient.h"
#include "platform/ui/Toolkit.h"
#include "services/SDK.h"
#include "world/World.h"

namespace game {

DataManager* DataManager::Inst = nullptr;
float DataManager::s_deltaTime = 0.0f;

namespace {

constexpr float kPercent = 0.01f;

// Counts a delay down by t; true once when it runs out.
bool CountDown(float& delay, float t) {
    // An idle delay rests at 0 and gives false, so each arming fires once. Armed with 0.3 and
    // stepped by 0.12, it goes to 0.18, then 0.06, and the third call returns true.
    if (delay <= 0.0f) {
        return false;
    }
    delay -= t;
    if (delay > 0.0f) {
        return false;
    }
    delay = 0.0f;
    return true;
}

int32_t CacheInt(const char* key, int32_t defaultValue) {
    // Starts as the default, so the default also stands if the call leaves its output untouched.
    int32_t value = defaultValue;
    SDK::Ins().GetCacheInt(key, defaultValue, value);
    return value;
}

}  // namespace

DataManager::DataManager() {
    Inst = this;
}

DataManager::~DataManager() {
    // A newer manager may have taken Inst over; its pointer must survive the end of the older one.
    if (Inst == this) {
        Inst = nullptr;
    }
}

bool DataManager::Init() {
    ClearData();
    LoadClientData();
    return true;
}

void DataManager::UnInit() {
    ClearData();
}

void DataManager::ClearData() {
    m_Login.ClearData();
    m_Player.ClearData();
    m_Cache.ClearData();
    m_Prize.ClearData();
    m_Card.ClearData();
    m_Battle.ClearData();
    m_Rebate.ClearData();
    m_Rank.ClearData();
    m_Friend.ClearData();
    m_Tong.ClearData();
    m_Shop.ClearData();
    m_Quest.ClearData();
    m_Activity.ClearData();
    m_Chat.ClearData();
    // With this flag down the next CheckApplyLoginData asks for the login data again. Zeroing the
    // delays below cancels list requests still pending from the previous login.
    m_IsLoadLoginData = false;
    m_IsSwitchServerData = false;
    m_IsReconnectDate = false;
    _delayApplyPrizeData = 0.0f;
    _delayApplyFrientData = 0.0f;
    _delayApplyBlackData = 0.0f;
}

void DataManager::LoadClientData() {
    LoadSettingsData();
    // This load can append a server group, so running it again without ClearData in between would
    // list that group twice.
    m_Login.LoadClientData();
    m_Rebate.LoadClientData();
    m_Tong.LoadClientData();
    m_Chat.LoadClientData();
}

void DataManager::FrameLoop(float dt) {
    s_deltaTime += dt;
    // A 32-bit 0.1 is slightly above 0.1 in double precision, so one such frame runs the timers.
    if (static_cast<double>(s_deltaTime) <= 0.1) {
        return;
    }
    // Nothing gathered is lost: at 0.016 s a frame the timers run on the seventh frame, with 0.112
    // s.
    const float t = s_deltaTime;
    m_Battle.FrameLoop(t);
    m_Tong.FrameLoop(t);
    m_Prize.FrameLoop(t);
    if (CountDown(_delayApplyPrizeData, t)) {
        m_Prize.RequestPrizeList();
    }
    if (CountDown(_delayApplyFrientData, t)) {
        m_Friend.RequestApplyData();
        m_Friend.RequestFriendData();
    }
    if (CountDown(_delayApplyBlackData, t)) {
        // The friend and application requests above still obey their own cool-downs; true lets
        // this one skip its.
        m_Friend.RequestBlackData(true);
    }
    s_deltaTime = 0.0f;
}

void DataManager::Activate() {
    m_Activity.Activate();
}

void DataManager::OnSecondPoint() {
    m_Rebate.OnSecondPoint();
}

void DataManager::CheckApplyLoginData() {
    NetClient* client = NetClient::Ins();
    World* world = World::Current();
    const Player* player = world != nullptr ? world->GetClientPlayer() : nullptr;
    // Tested before the login flag, so a nameless role is renamed even when the login data has
    // already arrived.
    if (client != nullptr && player != nullptr && player->m_NickName.empty()) {
        client->DoRequest(c2s_request_modify_nick_name, {}, GetRandomName(), false);
    }
    if (m_IsLoadLoginData) {
        return;
    }
    if (client != nullptr) {
        client->DoRequest(c2s_apply_player_login_data, {0}, false);
    }
    // A repeated call before the login data arrives restarts all three countdowns. They are armed
    // even when there is no net client.
    _delayApplyPrizeData = kDelayApplyPrizeData;
    _delayApplyFrientData = kDelayApplyFrientData;
    _delayApplyBlackData = kDelayApplyBlackData;
}

std::string DataManager::GetRandomName() const {
    const ConfigManager* config = ConfigManager::Inst;
    if (config == nullptr || config->m_Configs == nullptr) {
        return "";
    }
    return MakeRandomRoleName(config->m_Configs->m_RandomRoleNames, [config](int32_t key) {
        return config->GetStr(LAN_TYPE::NameTB, key);
    });
}

void DataManager::LoadSettingsData() {
    const int32_t sound = CacheInt(kSoundVolumeKey, 100);
    const int32_t music = CacheInt(kMusicVolumeKey, 100);
    // Only a stored 1 means on. A missing key reads as 0, so this setting and the next then load
    // as off.
    m_PowerOpen = CacheInt(kPowerOpenKey, 0) == 1;
    m_ShowScreenEffect = CacheInt(kScreenEffectKey, 0) == 1;
    // A stored 100 becomes 1.0. SetSoundValue below sets the effect volume again, to 0 while
    // _isCity is set, and records the percentage that SaveSettingsData writes back.
    ESound::SetSoundVolume(static_cast<float>(sound) * kPercent);
    ESound::SetBGMVolume(static_cast<float>(music) * kPercent);
    SetSoundValue(sound);
    SetMusicValue(music);
    Setting::PowerModel(m_PowerOpen);
}

void DataManager::SaveSettingsData() {
    // The setters store nothing on the device, so a changed volume outlasts the session only once
    // this has run.
    SDK::Ins().SetCacheInt(kSoundVolumeKey, m_SoundValue);
    SDK::Ins().SetCacheInt(kMusicVolumeKey, m_MusicValue);
    SDK::Ins().SetCacheInt(kPowerOpenKey, m_PowerOpen ? 1 : 0);
    Setting::PowerModel(m_PowerOpen);
    SDK::Ins().SetCacheInt(kScreenEffectKey, m_ShowScreenEffect ? 1 : 0);
}

void DataManager::ProfileMode() {
    Setting::PowerModel(m_PowerOpen);
    SDK::Ins().SetCacheInt(kBattleEffectKey, m_PowerOpen ? 1 : 0);
}

void DataManager::SetSoundValue(int32_t volume) {
    m_SoundValue = volume;
    // Only the effects are muted in the lobby; the window toolkit's sounds follow the setting
    // there too. m_SoundValue keeps the chosen volume, so 80 comes back as 0.8 on a battle map.
    ESound::SetSoundVolume(_isCity ? 0.0f : static_cast<float>(volume) * kPercent);
    if (platform::ui::Toolkit* toolkit = platform::ui::Toolkit::Inst()) {
        toolkit->GetSounds().SetVolume(static_cast<float>(volume) * kPercent);
    }
}

void DataManager::SetMusicValue(int32_t volume) {
    m_MusicValue = volume;
    ESound::SetBGMVolume(static_cast<float>(volume) * kPercent);
}

void DataManager::OnSwitchMap(bool isCity) {
    // Remembered so that a volume change made later in the lobby does not bring the effects back.
    _isCity = isCity;
    if (isCity) {
        ESound::SetSoundVolume(0.0f);
        UICommonFun::PlayBGM(kLobbyMusicResID);
    } else {
        ESound::SetSoundVolume(static_cast<float>(m_SoundValue) * kPercent);
        UICommonFun::PlayBGM(kBattleMusicResID);
    }
}

}  // namespace game
