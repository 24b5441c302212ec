#include "world/Doodad.h"

#include "core/ZvObjectPool.h"
#include "core/ZvPoolManager.h"
#include "world/World.h"

namespace game {

namespace {

const bool kPooled = ZvPoolManager::AddPool<Doodad>("Doodad");

}  // namespace

Doodad::~Doodad() = default;

bool Doodad::Init() {
    SceneObject::Init();
    m_Kind = 0;
    m_ObjectType = LogicDef::SCENE_OBJ_TYPE::Doodad;
    m_State = DOODAD_STATE::dsQueue;
    if (!m_RLObj) {
        m_RLObj = ZvObjectPool<EngineObj>::Get();
    }
    m_RLObj->Init(nullptr);
    return true;
}

void Doodad::UnInit() {
    SceneObject::UnInit();
    if (m_RLObj) {
        m_RLObj->UnInit();
        ZvObjectPool<EngineObj>::Return(std::move(m_RLObj));
    }
}

void Doodad::ChangeState(DOODAD_STATE state, bool /*firstChange*/) {
    if (!m_RLObj) {
        return;
    }
    if (state == DOODAD_STATE::dsSpecialIdle && m_State != DOODAD_STATE::dsSpecialIdle) {
        m_RLObj->PlayAnimation("push_in");
    } else if (state == DOODAD_STATE::dsIdle && m_State == DOODAD_STATE::dsSpecialIdle) {
        m_RLObj->PlayAnimation("push_out");
    }
    m_State = state;
}

void Doodad::Activate() {
    World* world = World::Current();
    if (world == nullptr) {
        return;
    }
    const int64_t d = static_cast<int64_t>(world->m_GameLoop) - static_cast<int64_t>(m_ID);
    if (d % 48 == 0) {
        world->AddCheckDoodadInvalid(m_ID);
    }
}

}  // namespace game
