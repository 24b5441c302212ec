#include "world/Character.h"

#include "core/ZvObjectPool.h"
#include "world/EffectManager.h"
#include "world/World.h"

namespace game {

namespace {

void GiveBack(std::unique_ptr<EngineObj>& handle) {
    if (handle) {
        handle->UnInit();
        ZvObjectPool<EngineObj>::Return(std::move(handle));
    }
}

}  // namespace

Character::~Character() = default;

bool Character::Init() {
    SceneObject::Init();
    GiveBack(m_SkillEffect);
    GiveBack(m_RLObj);
    m_RLObj = ZvObjectPool<EngineObj>::Get();
    m_RLObj->Init(nullptr);
    m_SkillEffect = ZvObjectPool<EngineObj>::Get();
    m_SkillEffect->Init(m_RLObj.get());
    SetupValue();
    return true;
}

void Character::UnInit() {
    SceneObject::UnInit();
    RemovePartable();
    GiveBack(m_SkillEffect);
    GiveBack(m_RLObj);
    SetupValue();
}

void Character::SetupValue() {
    m_Level = 0;
    m_ForceID = 0;
    m_ModelID = 0;
    m_LastActivateFrame = 0;
    m_IgnoreObstacle = false;
    m_IgnoreWater = false;
    m_IsSystemShield = false;
    m_MoveFrameCounter = 0;
    m_VelocityXY = 0;
    m_DirectionXY = 0;
    m_AniMoveSpeed = 0;
    m_DestX = 0;
    m_DestY = 0;
    m_PreviousX = 0;
    m_PreviousY = 0;
    m_NextDestX = 0;
    m_NextDestY = 0;
    m_BehitEffectCD = 0.0f;
    m_RLMoveState = LogicDef::MOVE_STATE::Invalid;
    m_RLX = 0.0f;
    m_RLY = 0.0f;
    m_RLZ = 0.0f;
    m_RLDir = 0;
    m_RepresentX = 0.0f;
    m_RepresentY = 0.0f;
    m_MoveSpeed = 0;
    m_MoveSpeedBase = 0;
    m_IsOutBattleGround = false;
    m_CostLife = 0;
    m_AttackSpeed = 0;
    m_CastCanMove = false;
    m_CurSkillID = 0;
    m_CurSkillAniIndex = 0;
    m_KillerID = 0;
    m_ChainEffectID = 0;
    m_FaceDirection = 0;
    m_ImmediateTurn = false;
    m_PreCastSkillTurn = false;
    m_MoveState = LogicDef::MOVE_STATE::OnStand;
    m_CastState = LogicDef::SSKILL_CAST_STATE::scsNotCast;
    m_EnableDir = true;
    m_CurrentLife = 255;
    m_MaxLife = 255;
    m_MaxMana = 255;
    m_CurrentMana = 0;
    m_BuffRepresentIDs.clear();
    m_OldBuffRepresentIDs.clear();
}

void Character::Activate() {
    World* world = World::Current();
    if (world == nullptr || m_Scene == nullptr || world->m_GameLoop == m_LastActivateFrame) {
        return;
    }
    const int32_t frame = world->m_GameLoop;
    if (m_ID != world->m_ClientPlayerID) {
        // The move-state machine and the mover take their turn here once they are built; the
        // client's own player moves in the world's movement loop instead.
        m_PreviousX = m_X;
        m_PreviousY = m_Y;
    }
    // Spread over 48 frames by the id, so that many objects do not ask in one frame.
    const int64_t d = static_cast<int64_t>(frame) - static_cast<int64_t>(m_ID);
    if (d % 48 == 0) {
        world->AddCheckCharacterInvalid(m_ID);
    }
    m_LastActivateFrame = frame;
}

void Character::UpdatePosition(bool changeRepresent) {
    m_PreviousX = m_X;
    m_PreviousY = m_Y;
    m_RLX = static_cast<float>(m_X);
    m_RLY = static_cast<float>(m_Y);
    m_RLZ = static_cast<float>(m_Z);
    if (changeRepresent) {
        m_RepresentX = static_cast<float>(m_X);
        m_RepresentY = static_cast<float>(m_Y);
        m_RLDir = m_FaceDirection;
    }
}

void Character::RemovePartable() {
    if (!m_RLObj) {
        return;
    }
    World* world = World::Current();
    EffectManager* effects = world != nullptr ? world->m_EffectMgr.get() : nullptr;
    if (effects != nullptr) {
        for (const auto& [id, effectID] : m_OldBuffRepresentIDs) {
            effects->RemoveEffect(effectID);
        }
        effects->RemoveEffect(m_ChainEffectID);
    }
    m_OldBuffRepresentIDs.clear();
    m_BuffRepresentIDs.clear();
    m_ChainEffectID = 0;
}

}  // namespace game
