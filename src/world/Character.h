#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/LogicDef.h"
#include "world/EngineObj.h"
#include "world/SceneObject.h"

namespace game {

// What players and NPCs share: the logic layer (level, force, move state and speeds, advanced
// once per logic frame) and the display layer that follows it every rendered frame, with the
// two handles on the character's model and skill effect.
class Character : public SceneObject {
public:
    // Arc of the current jump: height z(t) = a t^2 + b t + c, t in milliseconds.
    struct JumpParam {
        float a = 0.0f;
        float b = 0.0f;
        float c = 0.0f;
        float moveDis = 0.0f;
        float startZ = 0.0f;
        void Reset() { *this = JumpParam{}; }
    };
    // Arc of the current knock-off, hit recovery or death glide.
    struct HitRecoverParam {
        uint32_t beginTime = 0;
        float a = 0.0f;
        float b = 0.0f;
        float c = 0.0f;
        float startZ = 0.0f;
        float rotateAdd = 0.0f;
        void Reset() { *this = HitRecoverParam{}; }
    };

    Character() = default;
    ~Character() override;

    // The scene object's defaults, the two handles taken from their pool, then SetupValue.
    bool Init() override;
    // Removes the buff and chain effects, gives both handles back, then SetupValue.
    void UnInit() override;
    // Every number, flag and display value to its starting value; the handles stay.
    void SetupValue();

    // One logic frame of the character.
    virtual void Activate();
    // One display step.
    virtual void FrameMove(float /*elapsedTime*/) {}
    // Copies the logic position into the predicted one; with changeRepresent also into the drawn
    // position and facing, so the display jumps there.
    void UpdatePosition(bool changeRepresent);
    // Removes every buff effect and the chain effect.
    void RemovePartable();

    int32_t m_Level = 0;
    int32_t m_ForceID = 0;
    int32_t m_ModelID = 0;
    int32_t m_LastActivateFrame = 0;
    bool m_IgnoreObstacle = false;
    bool m_IgnoreWater = false;
    bool m_IsSystemShield = false;
    LogicDef::MOVE_STATE m_MoveState = LogicDef::MOVE_STATE::OnStand;
    int32_t m_MoveFrameCounter = 0;
    int32_t m_VelocityXY = 0;
    int32_t m_DirectionXY = 0;
    int32_t m_AniMoveSpeed = 0;
    int32_t m_DestX = 0;
    int32_t m_DestY = 0;
    int32_t m_PreviousX = 0;
    int32_t m_PreviousY = 0;
    int32_t m_NextDestX = 0;
    int32_t m_NextDestY = 0;
    bool m_EnableDir = true;
    std::unique_ptr<EngineObj> m_RLObj;
    std::unique_ptr<EngineObj> m_SkillEffect;
    float m_BehitEffectCD = 0.0f;
    LogicDef::MOVE_STATE m_RLMoveState = LogicDef::MOVE_STATE::Invalid;
    float m_RLX = 0.0f;
    float m_RLY = 0.0f;
    float m_RLZ = 0.0f;
    int32_t m_RLDir = 0;
    float m_RepresentX = 0.0f;
    float m_RepresentY = 0.0f;
    int32_t m_MoveSpeed = 0;
    int32_t m_MoveSpeedBase = 0;
    bool m_IsOutBattleGround = false;
    int32_t m_CurrentLife = 0;
    int32_t m_MaxLife = 0;
    int32_t m_CostLife = 0;
    int32_t m_CurrentMana = 0;
    int32_t m_MaxMana = 0;
    int32_t m_AttackSpeed = 0;
    LogicDef::SSKILL_CAST_STATE m_CastState = LogicDef::SSKILL_CAST_STATE::scsNotCast;
    bool m_CastCanMove = false;
    int32_t m_CurSkillID = 0;
    int32_t m_CurSkillAniIndex = 0;
    uint32_t m_KillerID = 0;
    int32_t m_ChainEffectID = 0;
    std::vector<uint8_t> m_BuffRepresentIDs;
    std::map<uint8_t, int32_t> m_OldBuffRepresentIDs;
    JumpParam m_JumpParam;
    HitRecoverParam m_HitRecoverParam;
};

}  // namespace game
