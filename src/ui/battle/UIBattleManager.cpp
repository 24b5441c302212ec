/*
 * Runs the start, stop and timing of the lobby's background fight from a single shared instance.
 * Init prepares the lists and templates, BeginBattle arms two countdowns, and Activate and
 * FrameMove do work only while the fight runs. Every way of stopping goes through RemoveAll.
 */
#include "ui/battle/UIBattleManager.h"

#include "core/ZvObjectPool.h"
#include "world/EngineObj.h"

namespace game {

namespace {

constexpr int32_t kEnemyTemplates[] = {687, 676, 677, 668, 673, 689, 669, 688, 692};

}  // namespace

UIBattleManager& UIBattleManager::Ins() {
    static UIBattleManager instance;
    return instance;
}

UIBattleManager::UIBattleManager() = default;

// Defined here, where EngineObj is a complete type, because the unique_ptr members must be able to
// delete it; the header only declares it.
UIBattleManager::~UIBattleManager() = default;

void UIBattleManager::Init() {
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
    if (_isBattleBegin) {
        EndBattle();
    }
    // Set after EndBattle, which clears the flag.
    _isBattleBegin = true;
    _nextCheckEnemyTime = kEnemyCheckTime;
    _beginAIActionTime = kBeginAIActionTime;
}

void UIBattleManager::EndBattle() {
    RemoveAll();
    _isBattleBegin = false;
}

void UIBattleManager::Activate() {
    if (!_isBattleBegin) {
        return;
    }
    _npcRemoveList.clear();
}

void UIBattleManager::FrameMove(float elapsedTime) {
    if (!_isBattleBegin) {
        return;
    }
    _bulletRemoveList.clear();
    _nextCheckEnemyTime -= elapsedTime;
    if (_nextCheckEnemyTime <= 0) {
        // The overshoot is dropped: the next top-up is a whole period away.
        _nextCheckEnemyTime = kEnemyCheckTime;
    }
    _beginAIActionTime -= elapsedTime;
}

void UIBattleManager::ReleaseModel(std::unique_ptr<EngineObj>& model) {
    // An empty handle is skipped, so RemoveAll also works when no tower or pet was made.
    if (model != nullptr) {
        model->UnInit();
        ZvObjectPool<EngineObj>::Return(std::move(model));
    }
}

// Leaves _isBattleBegin alone, so callers that stop the fight clear it themselves.
void UIBattleManager::RemoveAll() {
    ReleaseModel(m_TowerObj);
    ReleaseModel(m_PetObj);
    m_NpcList.clear();
    m_BulletList.clear();
    _selfNpcIDList.clear();
    _enemyNpcIDList.clear();
}

}  // namespace game
