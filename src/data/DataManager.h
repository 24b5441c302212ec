#pragma once
#include <cstdint>
#include <string>

#include "data/ActivityData.h"
#include "data/BattleData.h"
#include "data/CacheData.h"
#include "data/CardData.h"
#include "data/ChatData.h"
#include "data/CompeteData.h"
#include "data/DataUIHost.h"
#include "data/FriendData.h"
#include "data/LoginData.h"
#include "data/PlayerData.h"
#include "data/PrizeData.h"
#include "data/QuestData.h"
#include "data/RankData.h"
#include "data/RebateData.h"
#include "data/ShopData.h"
#include "data/TongData.h"

namespace game {

// Owns the client's data stores, one per domain of the server's state, for its whole life: clears
// them between logins, hands the world's clocks on to the stores that keep timers, runs the steps
// that follow the entry into the game scene (a random name for a role without one, the request
// for the login data and three delayed list requests), and keeps the player's sound, music and
// display settings in the device's stored settings. The world creates it and drives it.
class DataManager {
public:
    // The single data manager; null while there is none. A new manager takes it over.
    static DataManager* Inst;
    // Rendered-frame time gathered since the stores' timers last ran, in seconds.
    static float s_deltaTime;

    // The stored settings.
    static constexpr const char kSoundVolumeKey[] = "SoundVolume";
    static constexpr const char kMusicVolumeKey[] = "MusicVolume";
    static constexpr const char kPowerOpenKey[] = "PowerOpen";
    static constexpr const char kScreenEffectKey[] = "ScreenEffect";
    static constexpr const char kBattleEffectKey[] = "BattleEffect";
    // The music of the lobby and of the battle maps (window resource rows).
    static constexpr int32_t kLobbyMusicResID = 93;
    static constexpr int32_t kBattleMusicResID = 92;
    // The delays after the login-data request, in seconds.
    static constexpr float kDelayApplyPrizeData = 0.3f;
    static constexpr float kDelayApplyFrientData = 0.9f;
    static constexpr float kDelayApplyBlackData = 1.5f;

    DataManager();
    ~DataManager();
    DataManager(const DataManager&) = delete;
    DataManager& operator=(const DataManager&) = delete;

    // ClearData, then LoadClientData; true.
    bool Init();
    void UnInit();
    // Clears every store but the competition store, the login flags and the delays.
    void ClearData();
    // The stored settings, then the saved data of the login, reward, guild and chat stores.
    void LoadClientData();

    // Every rendered frame: once more than 0.1 s has gathered, the store timers and the delays
    // run with the whole gathered time.
    void FrameLoop(float dt);
    // Every logic frame.
    void Activate();
    // Once a second.
    void OnSecondPoint();

    // After entering the game scene: renames a role without a nickname, and until the login data
    // has arrived asks for it and arms the three delayed list requests again.
    void CheckApplyLoginData();
    // A first part and a second part of the name language file, each from a random row; a
    // missing row leaves its part out.
    std::string GetRandomName() const;

    void LoadSettingsData();
    void SaveSettingsData();
    // Applies the power-save choice of the battle window and stores it.
    void ProfileMode();
    // Volumes 0 to 100. Sound effects stay silent in the lobby.
    void SetSoundValue(int32_t volume);
    void SetMusicValue(int32_t volume);
    // The window manager, each time it shows the main window: lobby or battle map.
    void OnSwitchMap(bool isCity);

    LoginData m_Login;
    PlayerData m_Player;
    CacheData m_Cache;
    PrizeData m_Prize;
    CardData m_Card;
    BattleData m_Battle;
    RebateData m_Rebate;
    RankData m_Rank;
    FriendData m_Friend;
    TongData m_Tong;
    ShopData m_Shop;
    QuestData m_Quest;
    ActivityData m_Activity;
    ChatData m_Chat;
    CompeteData m_CompeteData;

    // Set by the login-data message; until it is set every CheckApplyLoginData asks again.
    bool m_IsLoadLoginData = false;
    // Reserved: nothing sets them; cleared with the login flag and when the login data arrives.
    bool m_IsSwitchServerData = false;
    bool m_IsReconnectDate = false;
    // Seconds left before the request; 0: nothing pending.
    float _delayApplyPrizeData = 0.0f;
    float _delayApplyFrientData = 0.0f;
    float _delayApplyBlackData = 0.0f;

    int32_t m_MusicValue = 100;
    int32_t m_SoundValue = 100;
    bool m_PowerOpen = false;
    // The click animation where the screen is touched.
    bool m_ShowScreenEffect = true;
    bool m_ShowBattleEffectTag = true;
    // The current map is the lobby map.
    bool _isCity = true;

private:
    // The window functions' view of these stores; the last member, so it goes first.
    DataUIHost m_UIHost{*this};
};

}  // namespace game
