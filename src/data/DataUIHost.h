/*
 * Declares the object through which window code reaches game state by way of the UIGameHost
 * interface, without needing the stores' own types. Most calls are const reads; the others start
 * music, switch the map, clear a cool-down or guide id, or ask for a role name.
 */
#pragma once
#include <cstdint>
#include <string>

#include "core/UIGameHost.h"

namespace game {

// The reference member needs no more than this, and including DataManager.h would form a cycle,
// since that header includes this one to hold the host by value.
class DataManager;

// The window functions' view of the stores of one data manager and of the world's client
// player, and the framework's music player; installed as the UIGameHost while its data manager
// exists.
class DataUIHost : public UIGameHost {
public:
    explicit DataUIHost(DataManager& data);
    ~DataUIHost() override;
    // Registration is tied to this object's address. A copy would never register itself, yet its
    // destructor would still unregister.
    DataUIHost(const DataUIHost&) = delete;
    DataUIHost& operator=(const DataUIHost&) = delete;

    int32_t GetMoney() const override;
    int32_t GetGold() const override;
    int32_t GetCurrency(int32_t type) const override;
    int32_t GetDailyBenefitCount() const override;
    int32_t GetDailyBenefitCount2() const override;
    // The out parameter is written only when the result is true, as in GetClientPlayerTongID.
    bool GetClientPlayerCup(int32_t& cup) const override;
    int32_t GetFinishGuideCount() const override;
    int32_t GetMainLineQuestID() const override;
    int32_t GetCoMatchState() const override;
    int32_t GetMusicValue() const override;
    void PlayBGM(const std::string& path, float volume) override;
    int32_t GetClientMapID() const override;
    bool IsFirstLogin() const override;
    void OnSwitchMap(bool isCity) override;
    void ClearRankCD(int32_t genre) override;
    void ClearRemoteRankCD(int32_t genre) override;
    int32_t GetLoopActivityIndex() const override;
    int32_t GetCurActivityQuestIndex() const override;
    bool GetClientPlayerTongID(uint32_t& tongID) const override;
    void ClearNextGuideID() override;
    int32_t GetGameLoop() const override;
    // Not const, because it adds a request to the profile cache.
    std::string RequestRoleName(uint32_t roleID) override;
    std::string GetCompeteMemberName(uint32_t memberID) const override;
    platform::engine::Vec3 EngineToScreen(const platform::engine::Vec3& engine) const override;
    platform::engine::Vec3 ScreenToEngine(float x, float y) const override;

private:
    // The manager that contains this host, so it outlives the reference.
    DataManager& m_Data;
};

}  // namespace game
