/*
 * Drives a server-placed scene item from its template row to a model that bounces down onto its
 * spot. UpdateModel finds the model path, loads it into the pooled handle, places it kDropHeight
 * above the logic position and starts the drop, which FrameMove then plays out. m_AniState links
 * the two: 2 while falling, 0 once landed. Init has to run first, because the later steps act on
 * the handle it takes.
 */
#include "world/Doodad.h"

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "core/ZvEase.h"
#include "core/ZvMath.h"
#include "core/ZvObjectPool.h"
#include "core/ZvPoolManager.h"
#include "core/ZvTime.h"
#include "world/EffectManager.h"
#include "world/Player.h"
#include "world/Scene.h"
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
    // A handle still held is reused. EngineObj::Init drops its references without disposing them,
    // so UnInit has to run before a shown item is set up again.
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
    // The old state is compared before it is overwritten, so a repeated special idle plays
    // nothing, and push_out plays only on the way to dsIdle.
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
    // The difference is signed, so a loop count below the id still works: for id 100, frames 52,
    // 100 and 148 give -48, 0 and 48, and each queues the item. Neighbouring ids fall on different
    // frames, which spreads the checks.
    const int64_t d = static_cast<int64_t>(world->m_GameLoop) - static_cast<int64_t>(m_ID);
    if (d % 48 == 0) {
        world->AddCheckDoodadInvalid(m_ID);
    }
}

bool Doodad::ModelPath(int32_t kind, const std::string& rowPath, std::string& path) const {
    path.clear();
    if (kind == 2) {
        path = rowPath;
        return true;
    }
    // Other kinds succeed with an empty path: UpdateModel then still places the handle and runs
    // the drop, but loads no model.
    if (kind != 1) {
        return true;
    }
    const ConfigManager* config = ConfigManager::Inst;
    const World* world = World::Current();
    if (config == nullptr || !config->m_Configs ||
        config->m_Configs->GetMapDynamicItem(kSceneElementKey) == nullptr || world == nullptr) {
        return false;
    }
    const Player* player = world->GetClientPlayer();
    if (player == nullptr || player->m_Scene == nullptr || !player->m_Scene->m_MapParam) {
        return false;
    }
    path = config->GetMapDynamicPath(kSceneElementKey, world->GetDynamicIndex());
    return true;
}

void Doodad::UpdateModel() {
    const ConfigManager* config = ConfigManager::Inst;
    const DoodadTemplate* row = config != nullptr && config->m_Configs
                                    ? config->m_Configs->GetDoodadTemplate(m_TemplateID)
                                    : nullptr;
    std::string path;
    if (row == nullptr || !ModelPath(row->kind, row->path, path)) {
        return;
    }
    if (m_RLObj) {
        if (!path.empty()) {
            m_RLObj->LoadCharacter(path, [this] { OnLoadComplate(); });
        }
        m_RLObj->SetLogicID(m_ID);
    }
    m_RLX = static_cast<float>(m_X);
    m_RLY = static_cast<float>(m_Y);
    // This is the fixed start height of the fall. FrameMove reads it each time and never changes
    // it.
    m_RLZ = static_cast<float>(m_Z) + kDropHeight;
    if (m_RLObj) {
        m_RLObj->SetPoision(ZvMath::LOGIC_TO_ENGINE(m_RLX, m_RLY, m_RLZ));
        // The handle converts the direction once more, so the item's yaw is not its facing's.
        m_RLObj->SetRotate(0.0f, ZvMath::DIRECTION_TO_RADIAN(static_cast<float>(m_FaceDirection)));
    }
    m_AniState = 1;
    PlayBirthAni();
}

void Doodad::PlayBirthAni() {
    // Clock and state are set before the checks below, so the item drops even when the effect
    // cannot be created.
    m_BeginTime = ZvTime::GetTickCount();
    m_AniState = 2;
    World* world = World::Current();
    const ConfigManager* config = ConfigManager::Inst;
    if (!m_RLObj || world == nullptr || !world->m_EffectMgr || config == nullptr) {
        return;
    }
    const std::string effect = config->GetUIResPath(kDropEffectRes);
    if (!effect.empty()) {
        world->m_EffectMgr->CreateEffect(m_RLObj.get(), effect, nullptr, true);
    }
}

void Doodad::FrameMove(float /*elapsedTime*/) {
    if (m_AniState != 2 || !m_RLObj) {
        return;
    }
    // Unsigned subtraction keeps the elapsed time right when the tick counter wraps past zero.
    const uint32_t t = ZvTime::GetTickCount() - m_BeginTime;
    if (t > kDropMs) {
        m_AniState = 0;
        m_RLObj->SetPoision(ZvMath::LOGIC_TO_ENGINE(
            static_cast<float>(m_X), static_cast<float>(m_Y), static_cast<float>(m_Z)));
        return;
    }
    // The eased share runs from 0 to 1 over kDropMs. With m_Z 100 and m_RLZ 260 the distance is
    // -160, so the height starts at 260 and reaches 100 at 500 ms.
    const float fall =
        ZvEase::BounceOut(static_cast<float>(t), 0.0f, 1.0f, static_cast<float>(kDropMs)) *
        (static_cast<float>(m_Z) - m_RLZ);
    m_RLObj->SetPoision(ZvMath::LOGIC_TO_ENGINE(m_RLX, m_RLY, m_RLZ + fall));
}

void Doodad::OnLoadComplate() {
    if (m_RLObj) {
        m_RLObj->PlayAnimation("birth");
    }
}

void Doodad::OnAnimationFinish() {
    if (!m_RLObj) {
        return;
    }
    // The special idle starts nothing here. After push_out the state is already dsIdle, so the
    // idle animation follows it.
    if (m_State == DOODAD_STATE::dsQueue || m_State == DOODAD_STATE::dsBirth) {
        m_RLObj->PlayAnimation("battle_idle");
    } else if (m_State == DOODAD_STATE::dsIdle) {
        m_RLObj->PlayAnimation("idle");
    }
}

}  // namespace game
