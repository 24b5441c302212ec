#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/LogicDef.h"
#include "world/EngineObj.h"
#include "world/SceneObject.h"

namespace game {

class Region;
class Scene;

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

    // One logic frame: the state machine and the mover (except for the client's own player,
    // which the world moves in its own loop), then the validity queue.
    virtual void Activate();
    // One display step: prediction, smoothing and arcs of the state, then the turn.
    virtual void FrameMove(float elapsedTime);
    virtual void UpdateModel() {}
    // The model has loaded: it shows the move state, facing, place and buff effects.
    virtual void OnLoadComplate();
    // Moves the object's node into the region's list; nothing in the base class.
    virtual void ChangeRegion(Region* /*region*/) {}
    // True lets the mover stand the character at its destination.
    virtual bool OnMoveReached() { return true; }
    // Whether the tile at the point blocks characters; false without a scene or a tile.
    virtual bool OnCheckObstacle(int32_t destX, int32_t destY, bool checkTileWidthBlock);
    // True makes a refused step count as taken.
    virtual bool OnMoveObstacle(int32_t /*distance*/, int32_t /*directionXY*/) { return false; }
    virtual void OnRLWalk();
    virtual bool CanPlayBeHitEffect();

    // The logic handler of the current move state.
    void RunStateMachine();
    // Moves the character by its velocity in steps of at most 16 units.
    void ProcessMove();
    LogicDef::MOVE_RESULT TileMove(int32_t stepLength);
    LogicDef::MOVE_RESULT TryMove(int32_t stepLength, int32_t direction);
    LogicDef::MOVE_RESULT TryMove2(int32_t destX, int32_t destY);
    // Places the character where the server says; false when the placement is refused or
    // deleted the character (far from the client player).
    bool MoveTo(int32_t x, int32_t y, int32_t z);
    void SetMoveState(LogicDef::MOVE_STATE state, bool updateRL);
    // Copies the logic position into the predicted one; with changeRepresent also into the drawn
    // position and facing, so the display jumps there.
    void UpdatePosition(bool changeRepresent);
    void Stop();
    void Stand(bool updateRL);
    void TurnTo(int32_t newDirection, bool immediateTurn);
    void SetModelID(int32_t id) { m_ModelID = id; }
    void SetForceID(int32_t id) { m_ForceID = id; }
    void SetSystemShield(bool shield) { m_IsSystemShield = shield; }
    // True when the tile at the logic point blocks characters, or there is none.
    bool CheckPosIsBlockCharacter(int32_t destX, int32_t destY);
    // The same for scene tile coordinates.
    bool CheckTileIsBlockCharacter(int32_t tileX, int32_t tileY);
    // Clamps both coordinates to the 17 bits of the logic space.
    static void EmendateDestCoordinate(int32_t& destX, int32_t& destY);

    // Hooks that do nothing here.
    void SetTileDynamicBlock(Scene* /*scene*/, int32_t /*x*/, int32_t /*y*/, bool /*block*/) {}
    void TurnToTarget() {}
    void OnAction(uint32_t /*targetID*/, int32_t /*actionID*/) {}
    void Death(float /*deathTime*/) {}

    // Display.
    // Shows the move state when it changed since it was last shown, or always when forced.
    void UpdateMoveState(bool forceUpdate, bool isAniEnd);
    // Turns the shown facing toward the wanted one, the short way round.
    void ProcessRLTurn(float elapsedTime);
    // The animation on the model; an empty effect stops the skill effect.
    void PlayAnimation(const std::string& aniName, const std::string& effectName);
    void PlayDefauleSpeed();
    // An animation of the model has ended: a storage cast goes on to its second animation, any
    // other state is shown again, the stand's idle also during a cast.
    void OnAnimationFinish();
    void OnPlayBeHitEffect() { m_BehitEffectCD = 0.1f; }
    // Removes every buff effect and the chain effect.
    void RemovePartable();
    // Brings the looping buff effects in line with the buffs the server reports; an ended buff
    // plays its end effect once. The argument is not used.
    void RefreshRepresentEffect(bool isForce);
    // One-shot fade effects on the model.
    void FadeIn();
    void FadeOut();
    // Shows a phase of the character's skill cast: the cast animations of NPCs, their queued
    // hit effect, and at the cast's end the move state again. Players and characters without a
    // model handle ignore it.
    void OnChangeCastState(LogicDef::SSKILL_CAST_STATE castState, uint32_t targetID,
                           int32_t skillID, int32_t skillLevel, bool canMove);
    // Hook at the end of a cast.
    void FinishCastSkill() {}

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
    // The height of the point over the object where labels stand, above its logic position.
    int32_t m_Height = 0;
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

protected:
    // The force table's relation of the two characters' forces as relation bits.
    int32_t GetForceRelation(const Character& target) const;
    // Whether this is the world's client player.
    bool IsClientPlayer() const;

private:
    // Whether the region lies beyond the broadcast radius around the client's region (both in
    // the scene).
    bool IsFarFrom(const Character& client, int32_t regionX, int32_t regionY) const;
    void OnStand() {}
    void OnWalk() {}
    void OnSit() {}
    void OnJump() { CountDownThenStand(); }
    void OnPassiveMove() { CountDownThenStand(); }
    void OnHalt() {}
    void OnFreeze() {}
    void OnEntrap() {}
    void OnDeath();
    void OnDash() { CountDownThenStand(); }
    void OnPull() { CountDownThenStand(); }
    void OnRepulsed() {}
    void OnHitRecover() { CountDownThenStand(); }
    void CountDownThenStand();

    void OnRLStand(bool isAniEnd);
    void OnRLSit() {}
    void OnRLJump();
    void OnRLKnockedBack() {}
    void OnRLKnockedOff();
    void OnRLHalt();
    void OnRLFreeze();
    void OnRLEntrap();
    void OnRLRise();
    void OnRLPull();
    void OnRLDeath();
    void OnRLDash() {}
    void OnRLHitRecover();
    void OnRLPassiveWalk() {}
    void OnRLRevive() {}
    // The height of the hit arc now, or of the jump arc after the elapsed time.
    float HitArcHeight() const;
    float TileHeight() const;
    // Frames of the timed state as whole seconds in milliseconds.
    int32_t ArcMilliseconds() const { return m_MoveFrameCounter / 16 * 1000; }
    bool IsCasting() const { return m_CastState != LogicDef::SSKILL_CAST_STATE::scsNotCast; }
};

}  // namespace game
