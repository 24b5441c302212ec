/*
 * Runs the lobby fight from set-up to clean-up: a tower, a pet, the deck's fighters and a steadily
 * refilled group of enemies. Fighters and bullets are owned by maps keyed by id, while the
 * separate id lists only record which side a fighter was created for. Init has to come before
 * BeginBattle because it fills the enemy templates. After that Activate advances the logic and the
 * AI, and FrameMove advances movement, bullets and both timers; neither does anything unless a
 * fight is running. Objects come from pools and go back to them when removed or when the fight
 * ends.
 */
#include "ui/lobby/UIBattleManager.h"

#include <iterator>
#include <limits>
#include <utility>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "core/ZvLog.h"
#include "core/ZvMath.h"
#include "core/ZvObjectPool.h"
#include "core/ZvRandom.h"
#include "data/DataManager.h"
#include "framework/ESfx.h"
#include "world/EngineObj.h"
#include "world/World.h"

namespace game {

namespace {

constexpr int32_t kEnemyTemplates[] = {687, 676, 677, 668, 673, 689, 669, 688, 692};
// The draw of an enemy template is spread over 10000 values per template.
constexpr uint32_t kEnemyDrawScale = 10000;

// A fighter is put at the from point and walks to the to point. Both points of an entry share one
// y, so the walk is purely horizontal.
struct Place {
    float fromX, fromY, toX, toY;
};
// The own fighters' places, in the order deck cards are accepted.
constexpr Place kSelfPlaces[UIBattleManager::kMaxSelfNpc] = {
    {-64, 16, 80, 16},    {-64, 80, 208, 80},   {-64, 144, 144, 144},
    {-64, 208, 272, 208}, {-64, 272, 208, 272}, {-64, 336, 144, 336},
};
constexpr float kEnemyStartX = 454;
constexpr float kEnemyWalkToX = 486;
constexpr float kEnemyRowY[2] = {192, 32};

CardData* Cards() {
    return DataManager::Inst != nullptr ? &DataManager::Inst->m_Card : nullptr;
}

// UnInit has to run before the object enters the pool, where the next user may pick it up. A null
// pointer is accepted, so releasing twice is harmless.
template <class T>
void Release(std::unique_ptr<T>& object) {
    if (object != nullptr) {
        object->UnInit();
        ZvObjectPool<T>::Return(std::move(object));
    }
}

}  // namespace

UIBattleManager& UIBattleManager::Ins() {
    static UIBattleManager instance;
    return instance;
}

UIBattleManager::UIBattleManager() = default;

UIBattleManager::~UIBattleManager() = default;

// The plane's y becomes the engine's z and the height becomes the engine's y. The origin shifts
// only x and z, so height 0 stays at engine height 0.
Vector3 UIBattleManager::PlaneToEngine(float x, float y, float height) {
    return Vector3{x / kUnitsPerEngineUnit + kOriginX, height / kUnitsPerEngineUnit,
                   y / kUnitsPerEngineUnit + kOriginZ};
}

const ConfigExport* UIBattleManager::Configs() {
    const ConfigManager* config = ConfigManager::Inst;
    return config != nullptr ? config->m_Configs.get() : nullptr;
}

int32_t UIBattleManager::GameLoop() {
    const World* world = World::Current();
    return world != nullptr ? world->m_GameLoop : 0;
}

void UIBattleManager::Init() {
    // The objects are dropped, not released: at the UI's start nothing of an earlier run is
    // still shown.
    m_NpcList.clear();
    m_BulletList.clear();
    _bulletRemoveList.clear();
    _npcRemoveList.clear();
    _isBattleBegin = false;
    _battleNpcBeginID = 0;
    _bulletBeginID = 0;
    ENEMY_NPC_IDS.assign(std::begin(kEnemyTemplates), std::end(kEnemyTemplates));
}

void UIBattleManager::UnInit() {
    RemoveAll();
    _isBattleBegin = false;
}

void UIBattleManager::BeginBattle() {
    // A fight still running is torn down first, otherwise its fighters would stay in the maps
    // beside the new ones.
    if (_isBattleBegin) {
        EndBattle();
    }
    CreateTowerNpc();
    CreatePetNpc();
    CreateSelfNpc();
    CheckCreateEnemyNpc();
    _isBattleBegin = true;
    _nextCheckEnemyTime = kEnemyCheckTime;
    // Counted down in FrameMove and tested in Activate: until it runs out, fighters walk to their
    // places but take no AI action.
    _beginAIActionTime = kBeginAIActionTime;
    std::string cards;
    for (int32_t cardID : _selfCardIDs) {
        cards += (cards.empty() ? "" : " ") + std::to_string(cardID);
    }
    ZvLog::Info("lobby fight begins: " + std::to_string(_selfNpcIDList.size()) +
                " fighters (cards " + (cards.empty() ? std::string("none") : cards) + "), tower " +
                (_towerMachineID > 0 ? "of machine " + std::to_string(_towerMachineID)
                                     : std::string("none")) +
                ", pet " + (_petID > 0 ? std::to_string(_petID) : std::string("none")));
}

void UIBattleManager::EndBattle() {
    // Read before the clean-up so that the log line appears only for a fight that was running,
    // while RemoveAll runs in either case.
    const bool wasRunning = _isBattleBegin;
    RemoveAll();
    _isBattleBegin = false;
    if (wasRunning) {
        ZvLog::Info("lobby fight ends");
    }
}

UIBattleNpc* UIBattleManager::CreateBattleNpc() {
    std::unique_ptr<UIBattleNpc> npc = ZvObjectPool<UIBattleNpc>::Get();
    // Incremented before use, so ids start at 1 after Init and 0 stays free to mean no fighter.
    const int32_t id = ++_battleNpcBeginID;
    npc->Init(id);
    UIBattleNpc* raw = npc.get();
    m_NpcList[id] = std::move(npc);
    // The map keeps ownership; the returned pointer is good only until the fighter is removed, so
    // longer-lived references should hold the id and use GetBattleNpc.
    return raw;
}

UIBullet* UIBattleManager::CreateBullet() {
    std::unique_ptr<UIBullet> bullet = ZvObjectPool<UIBullet>::Get();
    const int32_t id = ++_bulletBeginID;
    bullet->Init(id);
    UIBullet* raw = bullet.get();
    m_BulletList[id] = std::move(bullet);
    return raw;
}

UIBattleNpc* UIBattleManager::GetBattleNpc(int32_t id) const {
    auto it = m_NpcList.find(id);
    return it != m_NpcList.end() ? it->second.get() : nullptr;
}

UIBullet* UIBattleManager::GetUIBullet(int32_t id) const {
    auto it = m_BulletList.find(id);
    return it != m_BulletList.end() ? it->second.get() : nullptr;
}

// The path is found in two steps, from the template to its representation. On false the model
// object still exists, but no new character has been loaded into it.
bool UIBattleManager::LoadModel(std::unique_ptr<EngineObj>& model, int32_t npcID) {
    if (model == nullptr) {
        model = ZvObjectPool<EngineObj>::Get();
        model->Init(nullptr);
    }
    const ConfigExport* tables = Configs();
    const NpcTemplate* npc = tables != nullptr ? tables->GetNpcTemplate(npcID) : nullptr;
    const NpcRepresent* look = npc != nullptr ? tables->GetNpcRepresent(npc->representid) : nullptr;
    if (look == nullptr) {
        return false;
    }
    model->LoadCharacter(look->path, nullptr, "", "");
    return true;
}

void UIBattleManager::CreateTowerNpc() {
    _towerMachineID = 0;
    const ConfigExport* tables = Configs();
    const CardData* cards = Cards();
    const EggMachineSetting* machine = nullptr;
    if (tables != nullptr) {
        machine = cards != nullptr ? tables->GetEggMachineSetting(cards->m_UseMachineID) : nullptr;
        // The fallback machine is used both when there is no card data and when the machine in use
        // is not in the tables.
        if (machine == nullptr) {
            machine = tables->GetEggMachineSetting(kFallbackMachineID);
        }
    }
    if (m_TowerObj == nullptr) {
        m_TowerObj = ZvObjectPool<EngineObj>::Get();
        m_TowerObj->Init(nullptr);
    }
    if (machine == nullptr || !LoadModel(m_TowerObj, machine->npcid)) {
        ZvLog::Debug("lobby fight: no tower model");
        return;
    }
    m_TowerObj->SetPoision(kTowerPosition);
    m_TowerObj->SetRotate(0.0f, kModelDirection);
    // Set only once the model is loaded, so 0 tells the start-up log that no tower stands.
    _towerMachineID = machine->machineid;
}

void UIBattleManager::CreatePetNpc() {
    _petID = 0;
    // The object is made even when no pet is in use; _petID, not the pointer, tells whether a pet
    // is shown.
    if (m_PetObj == nullptr) {
        m_PetObj = ZvObjectPool<EngineObj>::Get();
        m_PetObj->Init(nullptr);
    }
    const ConfigExport* tables = Configs();
    const CardData* cards = Cards();
    if (tables == nullptr || cards == nullptr || cards->m_UsePetID <= 0) {
        return;
    }
    const PetSetting* pet = tables->GetPetSetting(cards->m_UsePetID);
    if (pet == nullptr || pet->npcid <= 0 || !LoadModel(m_PetObj, pet->npcid)) {
        ZvLog::Debug("lobby fight: no pet model for pet " + std::to_string(cards->m_UsePetID));
        return;
    }
    m_PetObj->SetPoision(kPetPosition);
    m_PetObj->SetRotate(0.0f, kModelDirection);
    m_PetObj->SetScale(kPetScale);
    _petID = pet->petid;
}

void UIBattleManager::CreateSelfNpc() {
    CardData* cards = Cards();
    if (cards == nullptr) {
        return;
    }
    const CardData::BattleCardList& deck = cards->GetUseBattleCardList();
    std::size_t place = 0;
    for (int32_t cardID : deck.m_CardIDs) {
        if (place >= std::size(kSelfPlaces)) {
            break;
        }
        // Skipped cards use up no place. If the deck holds 0, 12 and 40, and the last two are
        // below the limit, card 12 gets the first place and card 40 the second.
        if (cardID <= 0 || cardID >= kMaxFightCardID) {
            continue;
        }
        UIBattleNpc* npc = CreateBattleNpc();
        _selfNpcIDList.push_back(npc->m_ID);
        _selfCardIDs.push_back(cardID);
        npc->m_ForceID = kSelfForce;
        npc->LoadFromCard(cardID);
        npc->m_ImmunityDamage = true;
        if (npc->m_RLObj != nullptr) {
            npc->m_RLObj->SetScale(kNpcScale);
        }
        const Place& at = kSelfPlaces[place++];
        npc->MoveTo(at.fromX, at.fromY);
        npc->WalkTo(at.toX, at.toY);
    }
}

void UIBattleManager::CheckCreateEnemyNpc() {
    // Only the missing enemies are created; zero or a negative count leaves the loop without a
    // pass.
    const int32_t count = kEnemyCount - static_cast<int32_t>(_enemyNpcIDList.size());
    for (int32_t i = 0; i < count && !ENEMY_NPC_IDS.empty(); ++i) {
        UIBattleNpc* npc = CreateBattleNpc();
        _enemyNpcIDList.push_back(npc->m_ID);
        const uint32_t templates = static_cast<uint32_t>(ENEMY_NPC_IDS.size());
        // The division turns the draw back into an index. With nine templates the range is 90000,
        // and a draw of 34567 gives index 3, template 668.
        const uint32_t index = ZvRandom::Random(templates * kEnemyDrawScale) / kEnemyDrawScale;
        npc->m_ForceID = kEnemyForce;
        npc->LoadFromNpc(ENEMY_NPC_IDS[index]);
        if (npc->m_RLObj != nullptr) {
            npc->m_RLObj->SetScale(kNpcScale);
        }
        // Enemies alternate between the rows at y 192 and y 32. The index is not reset between
        // fights, so a new fight carries on with the row that is next.
        const float y = kEnemyRowY[_enemyAddPosIndex != 0 ? 1 : 0];
        npc->MoveTo(kEnemyStartX, y);
        npc->WalkTo(kEnemyWalkToX, y);
        _enemyAddPosIndex = _enemyAddPosIndex != 0 ? 0 : 1;
        ZvLog::Debug("lobby fight: enemy " + std::to_string(npc->m_ID) + " of template " +
                     std::to_string(ENEMY_NPC_IDS[index]) + " at y " +
                     std::to_string(static_cast<int32_t>(y)));
    }
}

void UIBattleManager::Activate() {
    if (!_isBattleBegin) {
        return;
    }
    for (auto& [id, npc] : m_NpcList) {
        npc->Activate();
    }
    for (auto& [id, bullet] : m_BulletList) {
        bullet->Activate();
    }
    if (_beginAIActionTime > 0) {
        return;
    }
    for (auto& [id, npc] : m_NpcList) {
        if (npc->ProcessAIAction()) {
            // Ids are collected and erased after the loop, because erasing the current entry would
            // invalidate the iteration.
            _npcRemoveList.push_back(id);
        }
    }
    for (int32_t id : _npcRemoveList) {
        auto it = m_NpcList.find(id);
        if (it == m_NpcList.end()) {
            continue;
        }
        Release(it->second);
        m_NpcList.erase(it);
        // Dropping the id here is what makes room for a replacement at the next enemy check; for
        // an own fighter the call finds nothing.
        std::erase(_enemyNpcIDList, id);
        ZvLog::Debug("lobby fight: fighter " + std::to_string(id) + " removed");
    }
    _npcRemoveList.clear();
}

void UIBattleManager::FrameMove(float elapsedTime) {
    if (!_isBattleBegin) {
        return;
    }
    for (auto& [id, npc] : m_NpcList) {
        npc->FrameMove(elapsedTime);
    }
    for (auto& [id, bullet] : m_BulletList) {
        // True means the bullet is done. As with fighters, it is removed only after the whole map
        // has been walked.
        if (bullet->ProcessBullet(elapsedTime)) {
            _bulletRemoveList.push_back(id);
        }
    }
    for (int32_t id : _bulletRemoveList) {
        auto it = m_BulletList.find(id);
        if (it == m_BulletList.end()) {
            continue;
        }
        Release(it->second);
        m_BulletList.erase(it);
    }
    _bulletRemoveList.clear();
    _nextCheckEnemyTime -= elapsedTime;
    if (_nextCheckEnemyTime <= 0) {
        CheckCreateEnemyNpc();
        // The overshoot is dropped: the next top-up is a whole period away.
        _nextCheckEnemyTime = kEnemyCheckTime;
    }
    // Keeps falling below zero once the delay is over; only its sign is tested.
    _beginAIActionTime -= elapsedTime;
}

// The given force is the one to leave out, so a caster passes its own side to find opponents.
// Dying fighters are skipped, and 0 is returned when no candidate is left.
int32_t UIBattleManager::GetMinDisTargetID(const UIBattleNpc& caster, int32_t forceID) const {
    int32_t best = 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (const auto& [id, npc] : m_NpcList) {
        if (npc->m_ForceID == forceID || npc->m_MoveState == UIBattleNpc::MOVE_STATE::OnDeath) {
            continue;
        }
        const float d = ZvMath::GetDistance2(caster.m_X, caster.m_Y, npc->m_X, npc->m_Y);
        // The first candidate is taken whatever its distance. The comparison is strict, so of
        // distances 50, 30 and 30 the second wins and the third does not replace it.
        if (best == 0 || d < bestDistance) {
            best = id;
            bestDistance = d;
        }
    }
    return best;
}

void UIBattleManager::PlayLandingEffect(const std::string& url, float x, float y, float z,
                                        int32_t dir) {
    // The key is drawn before the effect exists because the end callback captures it. A failed
    // creation just uses up a number.
    const int32_t key = ++_landingEffectID;
    // Forgotten when it ends by itself; one still playing goes with the fight.
    platform::engine::Ref<ESfx> effect =
        ESfx::Create(url, {}, nullptr, [this, key] { m_LandingEffects.erase(key); });
    ESfx* sfx = effect.Get();
    if (sfx == nullptr) {
        return;
    }
    sfx->CheckLifeTag(true);
    sfx->SetPosition(PlaneToEngine(x, y, z));
    sfx->RotateAngle(ZvMath::DIRECTION_TO_RADIAN(static_cast<float>(dir)));
    m_LandingEffects[key] = effect;
}

void UIBattleManager::ReleaseLandingEffects() {
    // The map is moved out before disposing, so an end callback fired by Dispose would erase from
    // the emptied member and not from the map being walked.
    std::map<int32_t, platform::engine::Ref<ESfx>> effects = std::move(m_LandingEffects);
    m_LandingEffects.clear();
    for (auto& [key, effect] : effects) {
        if (ESfx* sfx = effect.Get()) {
            sfx->Dispose();
        }
    }
}

void UIBattleManager::ReleaseModel(std::unique_ptr<EngineObj>& model) {
    Release(model);
}

// Works with or without a running fight, since releasing null does nothing and the lists may be
// empty. It leaves _isBattleBegin alone; the callers clear it afterwards.
void UIBattleManager::RemoveAll() {
    ReleaseModel(m_TowerObj);
    ReleaseModel(m_PetObj);
    for (auto& [id, npc] : m_NpcList) {
        // Each object goes to its pool before the map is cleared; clearing alone would destroy it
        // instead.
        Release(npc);
    }
    m_NpcList.clear();
    for (auto& [id, bullet] : m_BulletList) {
        Release(bullet);
    }
    m_BulletList.clear();
    ReleaseLandingEffects();
    _selfNpcIDList.clear();
    _selfCardIDs.clear();
    _enemyNpcIDList.clear();
    _towerMachineID = 0;
    _petID = 0;
}

}  // namespace game
