/*
 * Creates battle effects and tracks them by id until they end or are removed. Both create methods
 * pass their display to Register, which stores a pooled record and hooks the display's end notice
 * to it. That notice only empties the record; Activate later finds the empty ones and hands them
 * to RemoveEffect, which returns them to the pool.
 */
#include "world/EffectManager.h"

#include "core/ZvLog.h"
#include "core/ZvMath.h"
#include "core/ZvObjectPool.h"
#include "core/ZvPoolManager.h"
#include "data/DataManager.h"
#include "framework/ECharacter.h"
#include "framework/ESfx.h"
#include "world/EngineObj.h"
#include "world/World.h"

namespace game {

namespace {

const bool kPooled = ZvPoolManager::AddPool<EffectInfo>("EffectInfo");

bool ShowBattleEffects() {
    // Without a DataManager, effects are shown.
    return DataManager::Inst == nullptr || DataManager::Inst->m_ShowBattleEffectTag;
}

float BattlePlaySpeed() {
    const World* world = World::Current();
    return world != nullptr && world->m_IsBattleSpeed ? 2.0f : 1.0f;
}

}  // namespace

void EffectInfo::UnInit() {
    if (ESfx* effect = m_RLObj.Get()) {
        effect->Dispose(0.0f);
    }
    m_RLObj = nullptr;
    m_Key = 0;
}

// The record stays in the map until Activate purges it, so a display that ends while m_AllEffects
// is being walked does not change the map.
void EffectInfo::OnRLObjDispose() {
    m_RLObj = nullptr;
}

EffectManager::~EffectManager() {
    // The displays' end notices point at these records.
    for (auto& [key, info] : m_AllEffects) {
        info->UnInit();
    }
}

bool EffectManager::Init() {
    // Call this on an empty manager or after UnInit: clear() drops the records without disposing
    // their displays.
    m_NextEffectID = 1;
    m_AllEffects.clear();
    return true;
}

void EffectManager::UnInit() {
    RemoveAllEffect();
    m_RemoveList.clear();
}

int32_t EffectManager::Register(ESfx& effect) {
    std::unique_ptr<EffectInfo> info = ZvObjectPool<EffectInfo>::Get();
    EffectInfo* record = info.get();
    // The notice holds a plain pointer. It stays valid when the record moves into the map, since
    // moving a unique_ptr does not move the object it owns.
    effect.disposeEvent.push_back([record] { record->OnRLObjDispose(); });
    record->m_RLObj = platform::engine::Ref<ESfx>(&effect);
    // Numbering starts at 1, which keeps 0 and -1 free for the two kinds of refusal.
    record->m_Key = m_NextEffectID++;
    effect.PlaySpeed(BattlePlaySpeed());
    const int32_t key = record->m_Key;
    m_AllEffects[key] = std::move(info);
    return key;
}

int32_t EffectManager::CreateEffect(EngineObj* owner, const std::string& effectName,
                                    EngineObj* target, bool checkLifeTag) {
    if (!ShowBattleEffects()) {
        return 0;
    }
    ECharacter* ownerModel = owner != nullptr ? owner->RLCharacter() : nullptr;
    if (ownerModel == nullptr) {
        ZvLog::Warning("Create Effect Failed. Not Have Owner.");
        return 0;
    }
    if (effectName.empty()) {
        return 0;
    }
    ESfx* effect = ESfx::Create(effectName, platform::engine::Ref<ECharacter>(ownerModel)).Get();
    if (effect == nullptr) {
        return 0;
    }
    effect->CheckLifeTag(checkLifeTag);
    if (ECharacter* targetModel = target != nullptr ? target->RLCharacter() : nullptr) {
        effect->target = platform::engine::Ref<ECharacter>(targetModel);
    }
    return Register(*effect);
}

int32_t EffectManager::NewStaticEffect(const std::string& effectName, float x, float y, float z,
                                       float dir, bool isLimitCount) {
    if (effectName.empty() || !ShowBattleEffects()) {
        return 0;
    }
    // The limit counts the whole map, including attached effects and ended ones not yet purged.
    // With 19 records one more is created; with 20 the answer is -1.
    if (isLimitCount && static_cast<int32_t>(m_AllEffects.size()) >= STATIC_EFFECT_LIMIT_COUNT) {
        return -1;
    }
    ESfx* effect = ESfx::Create(effectName, nullptr).Get();
    if (effect == nullptr) {
        return 0;
    }
    effect->CheckLifeTag(true);
    effect->SetPosition(ZvMath::LOGIC_TO_ENGINE(x, y, z + 5.0f));
    effect->RotateAngle(ZvMath::DIRECTION_TO_RADIAN(dir));
    return Register(*effect);
}

void EffectManager::RemoveEffect(int32_t key) {
    auto it = m_AllEffects.find(key);
    if (it == m_AllEffects.end()) {
        return;
    }
    // The record leaves the map before its display is disposed, so the id is already gone when
    // disposal runs.
    std::unique_ptr<EffectInfo> info = std::move(it->second);
    m_AllEffects.erase(it);
    info->UnInit();
    ZvObjectPool<EffectInfo>::Return(std::move(info));
}

void EffectManager::RemoveAllEffect() {
    // Ids start over, so callers must forget the ones they hold: an old id could name a new
    // effect.
    m_NextEffectID = 1;
    for (auto& [key, info] : m_AllEffects) {
        info->UnInit();
        ZvObjectPool<EffectInfo>::Return(std::move(info));
    }
    m_AllEffects.clear();
}

void EffectManager::Activate() {
    // Keys are collected first because RemoveEffect erases from the map, which would invalidate
    // this loop's iterator.
    for (const auto& [key, info] : m_AllEffects) {
        if (!info->m_RLObj) {
            m_RemoveList.push_back(key);
        }
    }
    for (int32_t key : m_RemoveList) {
        RemoveEffect(key);
    }
    m_RemoveList.clear();
}

}  // namespace game
