#include "world/Player.h"

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"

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

void Player::SetLevel(int32_t level) {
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
