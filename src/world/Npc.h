#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "world/Character.h"
#include "world/MoneyDoodad.h"

namespace game {

class Player;
struct NpcTemplate;

// A non-player character of the battle scene: a card unit, a tower, a scene box, a skill NPC or
// a missile (an NPC whose object type the server sets to Missile). Filled from its NPC template
// when it is created.
class Npc : public Character {
public:
    bool Init() override;
    void UnInit() override;
    // One logic frame; a missile only moves, and one that has arrived deletes itself at the end.
    void Activate() override;
    // The coins' display step; a coin whose flight has ended goes back to its pool.
    void FrameMove(float elapsedTime) override;
    // The node moves to the NPC list of the region.
    void ChangeRegion(Region* dest) override;
    // A missile has arrived; any other NPC with a next destination turns toward it and goes on.
    bool OnMoveReached() override;
    // A missile's refused step counts as taken, without moving.
    bool OnMoveObstacle(int32_t distance, int32_t directionXY) override;
    // A missile shows no run.
    void OnRLWalk() override;
    // The first tower always shows hit effects.
    bool CanPlayBeHitEffect() override;
    // Loads the model of the NPC's model row, entering with the template's birth action when it
    // enters now; without the model row or the birth action's row it gets no model. A missile
    // shows its bullet effect instead.
    void UpdateModel() override;
    // The NPC's id and the row's scale on the model; a shielded NPC fades in or takes its birth
    // action, and the box shows its drop smoke.
    void OnLoadComplate() override;
    void UpdateMissileModel();
    // A player card's unit entering now: its side's tower plays its deploy animation and fires
    // the deploy bullet at it.
    void PlayBirthTowerEffect();
    void OnCastManaSkill() {}
    // New coins (at most 11) and an equipment drop pop out of this NPC toward the tower; with
    // neither, the coins it has fly to the tower.
    void AddBattleMoney(uint32_t towerID, int32_t createCount, int32_t equipID);
    void RemoveAllMoney();
    // The star-up bullet flies from the caster (a tower when 0) to this NPC; index is its
    // response parameter.
    void PlayUpStarEffect(uint32_t casterID, uint8_t upStar, int32_t index);

    // Relation bits from this NPC to the target, through the employers and the force table.
    int32_t GetPlayerRelation(const Player* target) const;
    int32_t GetNpcRelation(const Npc* target) const;

    static constexpr const char* kTowerOpenEffect = "sfx_common_niudan_open_3";
    static constexpr int32_t kBirthBullet = 992;
    static constexpr int32_t kStarFourBirthBullet = 993;
    static constexpr int32_t kCoinRes = 6;
    static constexpr int32_t kMaxCoins = 11;
    // Where coins fly when their tower is gone.
    static constexpr int32_t kNoTowerX = 432;
    static constexpr int32_t kNoTowerY = 964;

    uint8_t m_CardID = 0;
    int32_t m_CardLevel = 0;
    bool m_DisableOnBirth = false;
    uint32_t m_Employer = 0;
    int32_t m_HeadHeight = 0;
    bool m_IsSkillNpc = false;
    std::string m_Name;
    bool m_NeedRemove = false;
    // The template row it was filled from; owned by the configuration.
    const NpcTemplate* m_NpcTemplate = nullptr;
    int32_t m_PosIndex = 0;
    int32_t m_StarLevel = 0;
    int32_t m_TemplateID = 0;
    float m_DelayShowHeadNameTime = 0.0f;
    std::vector<std::unique_ptr<MoneyDoodad>> m_MoneyDoodads;

private:
    // A tower bullet from the caster at this NPC's position.
    void FireTowerBullet(Character& caster, int32_t bulletID, int32_t responseParam);
    // Where an equipment drop lands beside the tower.
    static void EquipEndPos(const Npc* tower, uint32_t towerID, int32_t& x, int32_t& y);
};

}  // namespace game
