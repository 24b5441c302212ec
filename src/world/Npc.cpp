/*
 * Runs units of the battle scene and, with the same class, missiles: m_ObjectType decides whether
 * the movement and display hooks use the Character behaviour or a reduced one. Activate advances
 * the logic and FrameMove the display, and both pass their step on to the drops held in
 * m_MoneyDoodads. AddBattleMoney creates those drops and, called with neither coins nor equipment,
 * sends them flying; FrameMove recycles each one after it arrives. The rest fires bullets from a
 * tower at the unit when it is born or gains a star, and derives relations from the employers.
 */
#include "world/Npc.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "core/ZvMath.h"
#include "core/ZvObjectPool.h"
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
    // Init makes a plain unit, so a missile has to be given its type, and any card or employer,
    // after this call.
    m_ObjectType = LogicDef::SCENE_OBJ_TYPE::Npc;
    m_NeedRemove = false;
    m_IsSkillNpc = false;
    m_Employer = 0;
    m_DisableOnBirth = false;
    m_CardID = 0;
    m_CardLevel = 0;
    m_StarLevel = 0;
    m_Name.clear();
    m_MoneyDoodads.clear();
    return true;
}

void Npc::UnInit() {
    Character::UnInit();
    // Returns the drops and their handles to the pools; the clear in Init would merely destroy
    // them.
    RemoveAllMoney();
}

void Npc::Activate() {
    // Drops advance even when the unit has no region or scene, since they keep their own
    // positions.
    for (const auto& coin : m_MoneyDoodads) {
        coin->Activate();
    }
    if (m_Region != nullptr && m_Scene != nullptr) {
        if (m_ObjectType == LogicDef::SCENE_OBJ_TYPE::Npc) {
            Character::Activate();
        } else if (m_ObjectType == LogicDef::SCENE_OBJ_TYPE::Missile) {
            const World* world = World::Current();
            // The frame check limits a missile to one move per logic frame, even if Activate is
            // called again within the same frame.
            if (world != nullptr && world->m_GameLoop != m_LastActivateFrame) {
                const int32_t frame = world->m_GameLoop;
                // Saved before ProcessMove, so the previous position is the one held before this
                // step.
                m_PreviousX = m_X;
                m_PreviousY = m_Y;
                ProcessMove();
                m_LastActivateFrame = frame;
            }
        }
    }
    // Tested last, so a removal asked for during this call, as OnMoveReached does for a missile,
    // takes effect in the same frame.
    if (m_NeedRemove) {
        if (World* world = World::Current()) {
            // Unregistered and unlinked now; the object itself stays alive until the frame ends.
            world->DelNpc(this);
        }
    }
}

void Npc::ChangeRegion(Region* dest) {
    Character::ChangeRegion(dest);
    // The node is taken out of its old list before it joins the new one, as one node can link into
    // only one list. A null dest leaves the unit in no region list.
    m_ObjectNode.Remove();
    if (dest != nullptr) {
        dest->m_NpcList.AddTail(&m_ObjectNode);
    }
    m_Region = dest;
}

// Ends a missile, or turns a unit toward its next destination and returns false. Both coordinates
// of that destination must be above 0 to count; otherwise the move is over and the result is true.
bool Npc::OnMoveReached() {
    if (m_ObjectType == LogicDef::SCENE_OBJ_TYPE::Missile) {
        m_NeedRemove = true;
        return true;
    }
    if (m_NextDestX > 0 && m_NextDestY > 0) {
        m_DestX = m_NextDestX;
        m_DestY = m_NextDestY;
        // A destination equal to the current position gives no direction, so the unit keeps the
        // way it faces.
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

// A missile is shown as an effect through UpdateMissileModel and has no model to set walking.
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

}  // namespace

void Npc::UpdateModel() {
    Character::UpdateModel();
    if (m_ObjectType == LogicDef::SCENE_OBJ_TYPE::Missile) {
        UpdateMissileModel();
        return;
    }
    const ConfigExport* tables = ConfigManager::Tables();
    if (tables == nullptr || !m_RLObj || m_NpcTemplate == nullptr) {
        return;
    }
    const NpcRepresent* represent = tables->GetNpcRepresent(m_ModelID);
    const CharacterAction* birth = tables->GetCharacterAction(m_NpcTemplate->actionidonbirth);
    // Both rows are required: without a birth action the model is not loaded at all, even when its
    // representation exists.
    if (represent == nullptr || birth == nullptr) {
        return;
    }
    // With m_DisableOnBirth set, the model starts in the birth action's animation and effect;
    // otherwise the empty name makes LoadCharacter start it in "battle_idle". The callback holds a
    // bare this, so it must not run once this unit is gone.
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
    const ConfigExport* tables = ConfigManager::Tables();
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
    // Comes after the birth action or fade-in, so for this template the idle animation with the
    // drop effect is the last one requested.
    if (m_TemplateID == kBoxTemplate) {
        PlayAnimation("battle_idle", kBoxDropEffect);
    }
}

// For a missile m_TemplateID is a key into the bullet table, not the NPC tables. PlayEffect has to
// come before the setters, because they reach only what the handle already shows.
void Npc::UpdateMissileModel() {
    const ConfigExport* tables = ConfigManager::Tables();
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

void Npc::FrameMove(float elapsedTime) {
    Character::FrameMove(elapsedTime);
    // Walking backwards keeps the erase harmless to the loop: removing index 1 of three moves
    // index 2 down, and that one has been handled already.
    for (auto i = m_MoneyDoodads.size(); i-- > 0;) {
        std::unique_ptr<MoneyDoodad>& coin = m_MoneyDoodads[i];
        // Checked before the step, so a drop that arrives in this frame is recycled in the next
        // one.
        if (coin->m_IsRemove) {
            coin->UnInit();
            ZvObjectPool<MoneyDoodad>::Return(std::move(coin));
            m_MoneyDoodads.erase(m_MoneyDoodads.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            coin->FrameMove(elapsedTime);
        }
    }
    // Counts down until it falls below 0 and then stays there, so a negative value means the delay
    // is over.
    if (m_DelayShowHeadNameTime >= 0.0f) {
        m_DelayShowHeadNameTime -= elapsedTime;
    }
}

void Npc::RemoveAllMoney() {
    for (auto i = m_MoneyDoodads.size(); i-- > 0;) {
        m_MoneyDoodads[i]->UnInit();
        ZvObjectPool<MoneyDoodad>::Return(std::move(m_MoneyDoodads[i]));
    }
    // The loop has moved the pointers out, so the entries left behind must be dropped before
    // anything walks the list again.
    m_MoneyDoodads.clear();
}

// Gives equipment a landing point beside the tower rather than on it, depending on the side of the
// field and whose tower it is. For a tower at (1000, 500), cooperative play or the own tower at
// the bottom gives (1192, 468), the other tower seen from the bottom (840, 500), the own tower at
// the top (808, 468), and the remaining case (1192, 500). Missing battle data counts as
// cooperative; without a tower the fixed fallback point stands.
void Npc::EquipEndPos(const Npc* tower, uint32_t towerID, int32_t& x, int32_t& y) {
    x = kNoTowerX;
    y = kNoTowerY;
    const DataManager* data = DataManager::Inst;
    if (tower == nullptr) {
        return;
    }
    x = tower->m_X;
    y = tower->m_Y;
    const BattleData* battle = data != nullptr ? &data->m_Battle : nullptr;
    const bool ownTower = battle != nullptr && towerID == battle->m_SelfTowerNpcID;
    if (battle == nullptr || battle->IsCooperate() || (battle->IsBottomPos() && ownTower)) {
        x += 192;
        y -= 32;
    } else if (battle->IsBottomPos()) {
        x -= 160;
    } else if (ownTower) {
        x -= 192;
        y -= 32;
    } else {
        x += 192;
    }
}

void Npc::AddBattleMoney(uint32_t towerID, int32_t createCount, int32_t equipID) {
    // Neither coins nor equipment is the signal to release what already lies here, not a request
    // for an empty drop.
    if (createCount <= 0 && equipID <= 0) {
        for (auto i = m_MoneyDoodads.size(); i-- > 0;) {
            m_MoneyDoodads[i]->FlyToEndPos();
        }
        return;
    }
    RemoveAllMoney();
    // The scatter follows the requested count, not the capped one: 5 coins spread within 64, 6
    // within 128.
    const int32_t range = createCount < 6 ? 64 : 128;
    const World* world = World::Current();
    const Npc* tower = world != nullptr ? world->GetNpc(towerID) : nullptr;
    // The end point is copied into each coin now, so a tower that moves or disappears later does
    // not change the flight.
    const int32_t endX = tower != nullptr ? tower->m_X : kNoTowerX;
    const int32_t endY = tower != nullptr ? tower->m_Y : kNoTowerY;
    // A count of 0 or less skips the loop, which leaves a drop of equipment alone.
    for (int32_t i = 0; i < std::min(createCount, kMaxCoins); ++i) {
        std::unique_ptr<MoneyDoodad> coin = ZvObjectPool<MoneyDoodad>::Get();
        coin->Init();
        coin->LoadDoodad(m_X, m_Y, endX, endY, kCoinRes, range);
        m_MoneyDoodads.push_back(std::move(coin));
    }
    const ConfigManager* config = ConfigManager::Inst;
    const EquipSetting* equip = equipID > 0 && config != nullptr && config->m_Configs
                                    ? config->m_Configs->GetEquipSetting(equipID)
                                    : nullptr;
    if (equip == nullptr) {
        return;
    }
    int32_t x = 0;
    int32_t y = 0;
    EquipEndPos(tower, towerID, x, y);
    std::unique_ptr<MoneyDoodad> drop = ZvObjectPool<MoneyDoodad>::Get();
    drop->Init();
    // Set after Init, which would put back a speed of 4 and the flight effect. Equipment neither
    // spins nor shows that effect.
    drop->m_RotateSpeed = 0;
    drop->m_ShowEndTag = false;
    drop->LoadDoodad(m_X, m_Y, x, y, equip->dropresid, range);
    // Has to follow LoadDoodad, which picks a random direction.
    drop->SetDir(0);
    m_MoneyDoodads.push_back(std::move(drop));
}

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
    // The tower is chosen from the client's point of view: its own for units it employs, the
    // opposing one for everyone else's.
    const uint32_t towerID = m_Employer == world->m_ClientPlayerID
                                 ? data->m_Battle.m_SelfTowerNpcID
                                 : data->m_Battle.m_DestTowerNpcID;
    Npc* tower = world->GetNpc(towerID);
    if (tower == nullptr) {
        return;
    }
    tower->PlayAnimation("at01", kTowerOpenEffect);
    FireTowerBullet(*tower, m_StarLevel == 4 ? kStarFourBirthBullet : kBirthBullet, 0);
}

void Npc::PlayUpStarEffect(uint32_t casterID, uint8_t upStar, int32_t index) {
    const World* world = World::Current();
    const DataManager* data = DataManager::Inst;
    if (m_Employer == 0 || world == nullptr || data == nullptr) {
        return;
    }
    if (casterID == 0) {
        // Star 0 comes from the other side's tower, every other star from the employer's own.
        const bool ownSide = m_Employer == world->m_ClientPlayerID;
        // For a unit of the client player, star 0 picks m_DestTowerNpcID and star 2 picks
        // m_SelfTowerNpcID; for any other employer the two are swapped. A caster given by the
        // caller skips this choice.
        const bool selfTower = upStar == 0 ? !ownSide : ownSide;
        casterID = selfTower ? data->m_Battle.m_SelfTowerNpcID : data->m_Battle.m_DestTowerNpcID;
    }
    Npc* caster = world->GetNpc(casterID);
    if (caster == nullptr) {
        return;
    }
    struct UpStar {
        int32_t bullet;
        bool towerAnimation;
    };
    static constexpr UpStar kUpStars[] = {{991, false}, {990, true}, {990, false}, {994, true},
                                          {994, false}, {995, true}, {995, false}};
    // The star indexes the table directly: 3 gives bullet 994 with the tower animation. Stars from
    // 7 up lie outside it and get bullet 990 without the animation.
    const UpStar row = upStar < std::size(kUpStars) ? kUpStars[upStar] : UpStar{990, false};
    if (row.towerAnimation) {
        caster->PlayAnimation("at01", kTowerOpenEffect);
    }
    FireTowerBullet(*caster, row.bullet, index);
}

// The bullet leaves the caster and is aimed at this unit, by its id and its present logic
// position.
void Npc::FireTowerBullet(Character& caster, int32_t bulletID, int32_t responseParam) {
    World* world = World::Current();
    if (world == nullptr || !world->m_BulletMgr) {
        return;
    }
    world->m_BulletMgr->AddBullet(&caster, 0, bulletID, m_ID, m_X, m_Y, responseParam);
}

namespace {

// The employer when it is a registered player.
Player* KnownEmployer(uint32_t employer) {
    const World* world = World::Current();
    return world != nullptr && employer != 0 ? world->GetPlayer(employer) : nullptr;
}

}  // namespace

// A known employer decides for its unit: Ally toward that player, and the employer's own relation
// toward others. Without one the forces are compared. 0 means the target is null or not a player.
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
        // At most one of the two is known here, so the assignments do not compete. If only the
        // target's employer is known, GetPlayerRelation finds none for this unit and compares
        // forces with that player.
        r = a != nullptr ? a->GetNpcRelation(target) : 0;
        if (b != nullptr) {
            r = GetPlayerRelation(b);
        }
    }
    // A result of 0 or below counts as undecided, and the forces of the two units settle it.
    return r > 0 ? r : GetForceRelation(*target);
}

}  // namespace game
