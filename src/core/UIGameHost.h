#pragma once
#include <cstdint>
#include <string>

#include "core/Registered.h"
#include "platform/engine/MathVector.h"

namespace game {

// What the shared functions of the texts, costs, rewards and windows read of the data stores and
// the world and ask of the sound, all of which lie above them: the balances that costs are paid
// from, the client player's cups and the tutorial and main-line progress that open features, the
// client player's guild, the challenge quest's variant, the day's co-op plays, the player's music
// setting and the music player, the map the world shows and what the stores do when the lobby or
// the battle screen comes up. The data manager installs one for as long as it exists; without one,
// costs of those balances cannot be paid, features stay closed, no music starts and the client
// counts as outside the lobby.
class UIGameHost : public Registered<UIGameHost> {
public:
    virtual ~UIGameHost() = default;

    virtual int32_t GetMoney() const = 0;
    virtual int32_t GetGold() const = 0;
    // 0 for a type outside 0..14.
    virtual int32_t GetCurrency(int32_t type) const = 0;
    virtual int32_t GetDailyBenefitCount() const = 0;
    virtual int32_t GetDailyBenefitCount2() const = 0;
    // The client player's cup count; false while there is no client player.
    virtual bool GetClientPlayerCup(int32_t& cup) const = 0;
    virtual int32_t GetFinishGuideCount() const = 0;
    virtual int32_t GetMainLineQuestID() const = 0;
    // Today's co-op plays: 0 some left, 1 none left, 2 none left and the advert's extra play used.
    virtual int32_t GetCoMatchState() const = 0;
    // The stored music setting, a percentage.
    virtual int32_t GetMusicValue() const = 0;
    // Sets the music volume (0 to 1) and starts the looping music of the asset path.
    virtual void PlayBGM(const std::string& path, float volume) = 0;
    // The map the world shows; 0 without a world.
    virtual int32_t GetClientMapID() const = 0;
    virtual bool IsFirstLogin() const = 0;
    // The lobby (isCity) or the battle screen came up: sound and music follow, and the lobby
    // forgets the battle's scene chat.
    virtual void OnSwitchMap(bool isCity) = 0;
    // Forgets the page cool-downs of a ranking genre, local or cross-server.
    virtual void ClearRankCD(int32_t genre) = 0;
    virtual void ClearRemoteRankCD(int32_t genre) = 0;
    virtual int32_t GetLoopActivityIndex() const = 0;
    // Which variant of the challenge quest runs (0 or 1); 0 without stores.
    virtual int32_t GetCurActivityQuestIndex() const { return 0; }
    // The client player's guild (0 for none); false while there is no client player.
    virtual bool GetClientPlayerTongID(uint32_t& tongID) const {
        (void)tongID;
        return false;
    }
    // Drops the tutorial step that was to start when the awards pop-up next closes.
    virtual void ClearNextGuideID() {}

    // What the shared texts and screen points read of the world, its camera and the name
    // caches; without a host the frame counts as 0, names are unknown and points are zero.
    // The world's logic frame.
    virtual int32_t GetGameLoop() const { return 0; }
    // The cached name of a player, after asking the server for it when it is not cached yet;
    // "" until the answer comes.
    virtual std::string RequestRoleName(uint32_t roleID) {
        (void)roleID;
        return "";
    }
    // The name of a team-competition member that is not a player.
    virtual std::string GetCompeteMemberName(uint32_t memberID) const {
        (void)memberID;
        return "";
    }
    // The main camera's screen pixel (origin bottom left) of an engine point, and the engine
    // point under a screen pixel; zero without a camera.
    virtual platform::engine::Vec3 EngineToScreen(const platform::engine::Vec3& engine) const {
        (void)engine;
        return {};
    }
    virtual platform::engine::Vec3 ScreenToEngine(float x, float y) const {
        (void)x;
        (void)y;
        return {};
    }
};

}  // namespace game
