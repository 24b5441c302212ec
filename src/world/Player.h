#pragma once
#include <cstdint>
#include <string>

#include "world/Character.h"

namespace game {

class Npc;

// A player taking part in the battle, the client's own among them: the profile the windows show
// and the level data. The client's own player keeps the regions around it active.
class Player : public Character {
public:
    bool Init() override;
    void UnInit() override;
    // Character's frame; the client's own player then re-arms the regions around its own.
    void Activate() override;
    // Players load no model; the move state is shown again when it changed.
    void UpdateModel() override;
    // The node moves to the player list of the region; the client's own player first re-arms the
    // regions around it.
    void ChangeRegion(Region* region) override;
    // Slides along the obstacle: the step on x alone, else on y alone; always taken.
    bool OnMoveObstacle(int32_t distance, int32_t directionXY) override;
    void SetIgnoreWater(bool ignore) { m_IgnoreWater = ignore; }

    // Relation bits from this player to the target, through the employers and the force table.
    int32_t GetPlayerRelation(const Player* target) const;
    int32_t GetNpcRelation(const Npc* target) const;
    // Whether the world counts the character of that id as this player's enemy; false for an
    // unknown id.
    bool GetTargetIsEnemy(uint32_t targetID) const;
    // The level and, when the level table has its row, the base move speed and touch range.
    // Nothing while the level is negative.
    void SetLevel(int32_t level);

    int32_t m_ChangeNickName = 0;
    int32_t m_CreateTime = 0;
    int32_t m_Cup = 0;
    uint8_t m_HeadBoxIndex = 0;
    uint8_t m_HeadIndex = 0;
    std::string m_Name;
    std::string m_NickName;
    uint8_t m_TongGroupIndex = 0;
    uint32_t m_TongID = 0;
    int32_t m_VipExp = 0;
    int32_t m_VipLevel = 0;
};

}  // namespace game
