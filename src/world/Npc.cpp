#include "world/Npc.h"

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "core/ZvMath.h"
#include "core/ZvPoolManager.h"
#include "data/DataManager.h"
#include "world/Region.h"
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
                const int32_t frame = world->m_GameLoop;
                m_PreviousX = m_X;
                m_PreviousY = m_Y;
                ProcessMove();
                m_LastActivateFrame = frame;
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

void Npc::ChangeRegion(Region* dest) {
    Character::ChangeRegion(dest);
    m_ObjectNode.Remove();
    if (dest != nullptr) {
        dest->m_NpcList.AddTail(&m_ObjectNode);
    }
    m_Region = dest;
}

bool Npc::OnMoveReached() {
    if (m_ObjectType == LogicDef::SCENE_OBJ_TYPE::Missile) {
        m_NeedRemove = true;
        return true;
    }
    if (m_NextDestX > 0 && m_NextDestY > 0) {
        m_DestX = m_NextDestX;
        m_DestY = m_NextDestY;
        const int32_t direction = m_DestX == m_X && m_DestY == m_Y
                                      ? m_FaceDirection
                                      : ZvMath::GetDirection(m_X, m_Y, m_DestX, m_DestY);
        m_DirectionXY = direction;
        m_FaceDirection = direction;
        return false;
    }
    return true;
}

bool Npc::OnMoveObstacle(int32_t /*distance*/, int32_t /*directionXY*/) {
    return m_ObjectType == LogicDef::SCENE_OBJ_TYPE::Missile;
}

void Npc::OnRLWalk() {
    if (m_ObjectType == LogicDef::SCENE_OBJ_TYPE::Npc) {
        Character::OnRLWalk();
    }
}

bool Npc::CanPlayBeHitEffect() {
    return m_TemplateID == 1000 || Character::CanPlayBeHitEffect();
}

namespace {

constexpr int32_t kBoxTemplate = 999;
constexpr const char* kBoxDropEffect = "sfx_p_yanchen_01_xiangzi_drop";

const ConfigExport* Tables() {
    const ConfigManager* config = ConfigManager::Inst;
    return config != nullptr ? config->m_Configs.get() : nullptr;
}

}  // namespace

void Npc::UpdateModel() {
    Character::UpdateModel();
    if (m_ObjectType == LogicDef::SCENE_OBJ_TYPE::Missile) {
        UpdateMissileModel();
        return;
    }
    const ConfigExport* tables = Tables();
    if (tables == nullptr || !m_RLObj || m_NpcTemplate == nullptr) {
        return;
    }
    const NpcRepresent* represent = tables->GetNpcRepresent(m_ModelID);
    const CharacterAction* birth = tables->GetCharacterAction(m_NpcTemplate->actionidonbirth);
    if (represent == nullptr || birth == nullptr) {
        return;
    }
    m_RLObj->LoadCharacter(
        represent->path, [this] { OnLoadComplate(); },
        m_DisableOnBirth ? birth->aniname : std::string(),
        m_DisableOnBirth ? birth->effectpath : std::string());
    m_RLObj->SetRotate(0.0f, static_cast<float>(m_RLDir));
    // Set both ways: a pooled model keeps the switch of its last unit, and an enemy's model
    // reused for one of the client player's units would stay tinted.
    const World* world = World::Current();
    m_RLObj->SetChangeColor(world == nullptr || m_Employer != world->m_ClientPlayerID);
    m_HeadHeight = represent->headheight;
    m_AniMoveSpeed = represent->animovespeed;
    m_EnableDir = represent->enabledir != 0;
    UpdatePosition(true);
    m_RLObj->SetScale(represent->scale);
    m_RLObj->SetPoision(ZvMath::LOGIC_TO_ENGINE(m_RepresentX, m_RepresentY, m_RLZ));
}

void Npc::OnLoadComplate() {
    Character::OnLoadComplate();
    if (!m_RLObj) {
        return;
    }
    m_RLObj->SetLogicID(m_ID);
    const ConfigExport* tables = Tables();
    if (const NpcRepresent* represent =
            tables != nullptr ? tables->GetNpcRepresent(m_ModelID) : nullptr) {
        m_RLObj->SetScale(represent->scale);
    }
    if (m_IsSystemShield) {
        if (m_NpcTemplate != nullptr && m_NpcTemplate->actionidonbirth > 0) {
            OnAction(0, m_NpcTemplate->actionidonbirth);
        } else {
            FadeIn();
        }
    }
    if (m_TemplateID == kBoxTemplate) {
        PlayAnimation("battle_idle", kBoxDropEffect);
    }
}

void Npc::UpdateMissileModel() {
    const ConfigExport* tables = Tables();
    const BulletRepresent* row =
        tables != nullptr ? tables->GetBulletRepresent(m_TemplateID) : nullptr;
    if (row == nullptr || !m_RLObj) {
        return;
    }
    m_RLObj->PlayEffect(row->path, nullptr);
    m_RLObj->SetLogicID(m_ID);
    UpdatePosition(true);
    m_RLObj->SetRotate(0.0f, static_cast<float>(m_RLDir));
    m_RLObj->SetPoision(ZvMath::LOGIC_TO_ENGINE(m_RepresentX, m_RepresentY, m_RLZ));
}

void Npc::AddBattleMoney(uint32_t, int32_t, int32_t) {}

void Npc::PlayUpStarEffect(uint32_t, uint8_t, int32_t) {}

void Npc::PlayBirthTowerEffect() {
    const World* world = World::Current();
    const ConfigManager* config = ConfigManager::Inst;
    const DataManager* data = DataManager::Inst;
    if (m_CardID == 0 || m_Employer == 0 || world == nullptr || config == nullptr ||
        !config->m_Configs || data == nullptr) {
        return;
    }
    const CardSetting* card = config->m_Configs->GetCardSetting(m_CardID);
    if (card == nullptr || !IsPlayerCard(*card)) {
        return;
    }
    const uint32_t towerID = m_Employer == world->m_ClientPlayerID
                                 ? data->m_Battle.m_SelfTowerNpcID
                                 : data->m_Battle.m_DestTowerNpcID;
    Npc* tower = world->GetNpc(towerID);
    if (tower != nullptr && tower->m_RLObj) {
        // The deploy bullet (992, 993 for a fourth star) waits for the bullets.
        tower->m_RLObj->PlayAnimation("at01");
    }
}

namespace {

// The employer when it is a registered player.
Player* KnownEmployer(uint32_t employer) {
    const World* world = World::Current();
    return world != nullptr && employer != 0 ? world->GetPlayer(employer) : nullptr;
}

}  // namespace

int32_t Npc::GetPlayerRelation(const Player* target) const {
    if (target == nullptr || !ZvMath::IS_PLAYER(target->m_ID)) {
        return 0;
    }
    if (const Player* employer = KnownEmployer(m_Employer)) {
        return employer == target ? static_cast<int32_t>(LogicDef::SCENE_OBJ_RELATION_TYPE::Ally)
                                  : employer->GetPlayerRelation(target);
    }
    return GetForceRelation(*target);
}

int32_t Npc::GetNpcRelation(const Npc* target) const {
    if (target == nullptr || ZvMath::IS_PLAYER(target->m_ID)) {
        return 0;
    }
    if (target == this) {
        return static_cast<int32_t>(LogicDef::SCENE_OBJ_RELATION_TYPE::Self);
    }
    const Player* a = KnownEmployer(m_Employer);
    const Player* b = KnownEmployer(target->m_Employer);
    int32_t r = 0;
    if (a != nullptr && b != nullptr) {
        r = a->GetPlayerRelation(b);
    } else {
        r = a != nullptr ? a->GetNpcRelation(target) : 0;
        if (b != nullptr) {
            r = GetPlayerRelation(b);
        }
    }
    return r > 0 ? r : GetForceRelation(*target);
}

}  // namespace game
