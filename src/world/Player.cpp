/*
 * Adds to the shared character logic what a player needs: keeping the surrounding regions awake,
 * sliding along obstacles, and working out who is friend or foe. The client's own player drives
 * the scene: each logic frame and each region change calls Scene::ValidateRegion, without which
 * the regions around it would age out and lose their objects. Relations are bit masks, with 0 for
 * a target that is null or of the wrong kind.
 */
#include "world/Player.h"

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "core/ZvMath.h"
#include "core/ZvPoolManager.h"
#include "world/Region.h"
#include "world/Scene.h"
#include "world/World.h"

namespace game {

namespace {

const bool kPooled = ZvPoolManager::AddPool<Player>("Player");

}  // namespace

bool Player::Init() {
    Character::Init();
    m_ObjectType = LogicDef::SCENE_OBJ_TYPE::Player;
    m_MoveSpeed = 12;
    return true;
}

void Player::UnInit() {
    Character::UnInit();
}

void Player::Activate() {
    Character::Activate();
    const World* world = World::Current();
    if (m_Scene != nullptr && m_Region != nullptr && world != nullptr &&
        world->m_ClientPlayerID == m_ID) {
        m_Scene->ValidateRegion(m_Region->m_RegionX, m_Region->m_RegionY);
    }
}

void Player::UpdateModel() {
    Character::UpdateModel();
    if (m_RLObj) {
        UpdateMoveState(false, false);
    }
}

void Player::ChangeRegion(Region* region) {
    Character::ChangeRegion(region);
    // Re-arming comes before the move because Scene::Activate skips a region marked as emptied,
    // and a player linked into one would get no more frames.
    if (IsClientPlayer() && m_Scene != nullptr && region != nullptr &&
        !m_Scene->ValidateRegion(region->m_RegionX, region->m_RegionY)) {
        return;
    }
    // Unlinking first takes the node out of the old region's list; with a null region the player
    // ends up in no list.
    m_ObjectNode.Remove();
    if (region != nullptr) {
        region->m_PlayerList.AddTail(&m_ObjectNode);
    }
    m_Region = region;
}

bool Player::OnMoveObstacle(int32_t /*distance*/, int32_t directionXY) {
    // The cosine is scaled by 4096, so a velocity of 12 and a cosine of 2048 give a step of 6; the
    // division drops fractions.
    const int32_t dx = m_VelocityXY * ZvMath::Cos(directionXY) / 4096;
    const LogicDef::MOVE_RESULT onX = TryMove2(m_X + dx, m_Y);
    // A slide that deleted the player ends here.
    if (onX != LogicDef::MOVE_RESULT::Succeed && m_Scene != nullptr) {
        const int32_t dy = m_VelocityXY * ZvMath::Sin(directionXY) / 4096;
        TryMove2(m_X, m_Y + dy);
    }
    return true;
}

int32_t Player::GetPlayerRelation(const Player* target) const {
    if (target == nullptr || !ZvMath::IS_PLAYER(target->m_ID)) {
        return 0;
    }
    if (target == this) {
        return static_cast<int32_t>(LogicDef::SCENE_OBJ_RELATION_TYPE::Self);
    }
    return GetForceRelation(*target);
}

int32_t Player::GetNpcRelation(const Npc* target) const {
    if (target == nullptr || ZvMath::IS_PLAYER(target->m_ID)) {
        return 0;
    }
    const World* world = World::Current();
    // An employed NPC takes its employer's relation; with no employer, or one the world does not
    // know, its own force decides.
    const Player* employer = world != nullptr && target->m_Employer != 0
                                 ? world->GetPlayer(target->m_Employer)
                                 : nullptr;
    if (employer != nullptr) {
        return employer == this ? static_cast<int32_t>(LogicDef::SCENE_OBJ_RELATION_TYPE::Ally)
                                : GetPlayerRelation(employer);
    }
    return GetForceRelation(*target);
}

bool Player::GetTargetIsEnemy(uint32_t targetID) const {
    World* world = World::Current();
    Character* target = world != nullptr ? world->GetCharacter(targetID) : nullptr;
    if (target == nullptr) {
        return false;
    }
    const int32_t relation = world->GetRelation(this, target);
    return (relation & static_cast<int32_t>(LogicDef::SCENE_OBJ_RELATION_TYPE::Enemy)) != 0;
}

void Player::SetLevel(int32_t level) {
    // The test is on the level held before the call, not on the argument.
    if (m_Level < 0) {
        return;
    }
    m_Level = level;
    const ConfigManager* config = ConfigManager::Inst;
    const LevelData* row =
        config != nullptr && config->m_Configs ? config->m_Configs->GetLevelData(level) : nullptr;
    if (row != nullptr) {
        m_MoveSpeedBase = row->movespeedbase;
        m_TouchRange = row->touchrange;
    }
}

}  // namespace game
