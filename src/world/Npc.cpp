#include "world/Npc.h"

#include "core/ZvPoolManager.h"
#include "world/World.h"

namespace game {

namespace {

const bool kPooled = ZvPoolManager::AddPool<Npc>("Npc");

}  // namespace

bool Npc::Init() {
    Character::Init();
    m_ObjectType = LogicDef::SCENE_OBJ_TYPE::Npc;
    m_NeedRemove = false;
    m_IsSkillNpc = false;
    m_Employer = 0;
    m_DisableOnBirth = false;
    m_CardID = 0;
    m_CardLevel = 0;
    m_StarLevel = 0;
    m_Name.clear();
    return true;
}

void Npc::UnInit() {
    Character::UnInit();
}

void Npc::Activate() {
    if (m_Region != nullptr && m_Scene != nullptr) {
        if (m_ObjectType == LogicDef::SCENE_OBJ_TYPE::Npc) {
            Character::Activate();
        } else if (m_ObjectType == LogicDef::SCENE_OBJ_TYPE::Missile) {
            const World* world = World::Current();
            if (world != nullptr && world->m_GameLoop != m_LastActivateFrame) {
                m_PreviousX = m_X;
                m_PreviousY = m_Y;
                m_LastActivateFrame = world->m_GameLoop;
            }
        }
    }
    if (m_NeedRemove) {
        if (World* world = World::Current()) {
            // Unregistered and unlinked now; the object itself stays alive until the frame ends.
            world->DelNpc(this);
        }
    }
}

}  // namespace game
