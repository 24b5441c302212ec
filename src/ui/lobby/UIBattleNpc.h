#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/LogicDef.h"

namespace game {

class EngineObj;

// One fighter of the lobby fight: a model on the lobby plane that walks, turns, picks the nearest
// opponent, approaches it, casts its one skill in a prepare and a recover stage, takes hits and
// dies. The manager creates, drives, looks up and releases it; it talks to no server or window.
class UIBattleNpc {
public:
    using MOVE_STATE = LogicDef::MOVE_STATE;
    using SSKILL_CAST_STATE = LogicDef::SSKILL_CAST_STATE;

    // The running cast stage.
    struct SkillActionParam {
        int32_t skillID = 0;
        // Logic frames.
        int32_t startFrame = 0;
        int32_t nextActiveFrame = 0;
        int32_t endFrame = 0;
        int32_t targetID = 0;
        void Reset() { *this = SkillActionParam{}; }
    };

    // Lobby units per logic frame.
    static constexpr int32_t DEFAULT_MOVE_SPEED = 6;
    static constexpr int32_t MAX_NPC_LIFE = 20000;
    static constexpr int32_t COST_LIFE_ONCE = 1000;
    // The random part of the attack cooldown, in milliseconds.
    static constexpr int32_t AttackInterval = 3000;
    // The fixed part of the cooldown between two attacks, in milliseconds.
    static constexpr int32_t kAttackCooldown = 1500;
    // Logic frames between two hit effects on one fighter.
    static constexpr int32_t kHitEffectPause = 32;
    // UI-frame seconds a dead enemy stays before it is removed.
    static constexpr float kDeathTime = 2.0f;
    // Attack ranges by the template's reach.
    static constexpr int32_t kMeleeRange = 80;
    static constexpr int32_t kRangedRange = 999;
    static constexpr int32_t kMeleeReach = 64;
    // A melee fighter stops this much short of its range.
    static constexpr int32_t kApproachMargin = 32;
    // A walk ends this close to its destination.
    static constexpr int32_t kArriveDistance = 3;

    UIBattleNpc();
    ~UIBattleNpc();
    UIBattleNpc(const UIBattleNpc&) = delete;
    UIBattleNpc& operator=(const UIBattleNpc&) = delete;

    void Init(int32_t id);
    void SetupValue();
    void UnInit();
    // The card's unit under the skin the player uses on it; nothing for an unknown card.
    void LoadFromCard(int32_t cardID);
    // The unit template's model, skill, range and first attack time; nothing for an unknown one.
    void LoadFromNpc(int32_t npcID);
    void MoveTo(float x, float y);
    // Ignored while casting.
    void WalkTo(float x, float y);
    void Stand();
    void TurnTo(float x, float y);
    void SetDirection(int32_t dir);
    void SetMoveState(MOVE_STATE state);
    void UpdateMoveState();
    void PlayAnimation(const std::string& aniName, const std::string& tagName);
    void SetPosition(float x, float y);
    // One logic tick: the death check, then the cast's progress.
    void Activate();
    // One UI frame: walking, turning and the death countdown.
    void FrameMove(float elapsedTime);
    // True when the fighter is dead long enough to be removed; otherwise it acts.
    bool ProcessAIAction();
    bool IsDead() const;
    // Starts an attack on the target; false, changing nothing, when one of its conditions fails.
    bool CastSkill(int32_t targetID);
    void SetCastState(SSKILL_CAST_STATE state, int32_t skillID, int32_t frame, int32_t targetID);
    void SetCastStateIdle();
    void OnChangeCastState(SSKILL_CAST_STATE castState, int32_t skillID);
    void CostLife();
    void PlayBeHitEffect(const std::string& effectName);
    void ProcessRLMove(float elapsedTime);
    void ProcessRLTurn(float elapsedTime);

    int32_t m_ID = 0;
    std::unique_ptr<EngineObj> m_RLObj;
    // Owned by the model: the effect of the current skill animation.
    std::unique_ptr<EngineObj> m_EffectObj;
    // Owned by the model; made on the first hit.
    std::unique_ptr<EngineObj> m_BeHitEffectObj;
    float m_X = 0;
    float m_Y = 0;
    // A negative coordinate means no destination.
    float m_DestX = -1;
    float m_DestY = -1;
    // 0..255, the direction wanted.
    int32_t m_Dir = 0;
    // 0..256 (256 shows as 0), the direction the model shows.
    int32_t m_RLDir = 0;
    int32_t m_Velocity = DEFAULT_MOVE_SPEED;
    MOVE_STATE m_MoveState = MOVE_STATE::Invalid;
    MOVE_STATE m_RLMoveState = MOVE_STATE::Invalid;
    SSKILL_CAST_STATE m_CastState = SSKILL_CAST_STATE::scsNotCast;
    int32_t m_SkillID = 0;
    int32_t m_CurrentLife = MAX_NPC_LIFE;
    int32_t m_TargetID = 0;
    int32_t m_AttackRange = 0;
    float m_DeathTime = 0;
    // Milliseconds of the tick count.
    float m_NextAttackTime = 0;
    int32_t m_CurSkillAniIndex = 0;
    bool m_ImmunityDamage = false;
    // 1 own, 2 enemy.
    int32_t m_ForceID = 0;
    // Logic frame before which no new hit effect shows.
    int32_t _hitEffectCD = 0;
    SkillActionParam m_SkillAction;

private:
    void ProcessSkillCast();
    void DoAIAction();
};

}  // namespace game
