#include "world/Player.h"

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

}  // namespace game
