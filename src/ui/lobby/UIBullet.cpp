/*
 * Flies one projectile from its caster, either along an arc to a fixed point or straight after a
 * moving target. LoadBullet picks the kind and readies the flight, then ProcessBullet advances it
 * by the elapsed time and returns true once the projectile is finished. Init has to come first,
 * since it supplies the model handle LoadBullet requires. An arrival goes through PlayHitEffect,
 * which either hurts the target or hands a landing effect to the manager, where it plays apart
 * from the projectile.
 */
#include "ui/lobby/UIBullet.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "config/ConfigExport.h"
#include "core/ZvMath.h"
#include "core/ZvObjectPool.h"
#include "core/ZvTime.h"
#include "ui/lobby/UIBattleManager.h"
#include "world/EngineObj.h"

namespace game {

namespace {

constexpr int32_t kArcTrack = 1;
constexpr float kTrigScale = 4096.0f;
// Logic frames per second, and milliseconds per logic frame over 1000.
constexpr float kFramesPerSecond = 16.0f;
constexpr float kSecondsPerFrame = 0.0625f;
// The arc's pitch as the flight has always shown it: the slope's arctangent in radians times
// this, not converted to degrees.
constexpr float kPitchFactor = -90.0f;

UIBattleManager& Manager() {
    return UIBattleManager::Ins();
}

float Truncated(float value) {
    return static_cast<float>(static_cast<int32_t>(value));
}

}  // namespace

UIBullet::UIBullet() = default;

UIBullet::~UIBullet() = default;

const BulletRepresent* UIBullet::Row() const {
    const ConfigExport* tables = UIBattleManager::Configs();
    return tables != nullptr ? tables->GetBulletRepresent(m_BulletID) : nullptr;
}

void UIBullet::Init(int32_t id) {
    SetupValue();
    if (m_RLObj == nullptr) {
        m_RLObj = ZvObjectPool<EngineObj>::Get();
        m_RLObj->Init(nullptr);
    }
    m_ID = id;
}

void UIBullet::SetupValue() {
    m_BulletID = 0;
    m_TargetID = 0;
    m_CastTime = 0;
    m_DurationTime = 0;
    m_IsParabola = false;
    m_IsLoadSuc = false;
    m_RLX = 0;
    m_RLY = 0;
    m_RLZ = 0;
    m_RLDir = 0;
    m_Velocity = 0;
    m_StartZ = 0;
    m_MoveDis = 0;
    m_A = 0;
    m_B = 0;
    m_C = 0;
}

// The flight values stay as they are; Init and LoadBullet both clear them before the next flight.
void UIBullet::UnInit() {
    if (m_RLObj != nullptr) {
        m_RLObj->UnInit();
        ZvObjectPool<EngineObj>::Return(std::move(m_RLObj));
    }
    m_ID = 0;
}

// m_IsLoadSuc turns true on the last line, so a check that returns early leaves it false and the
// next ProcessBullet reports the projectile finished, without a hit.
void UIBullet::LoadBullet(int32_t bulletID, int32_t casterID, int32_t targetID, float destX,
                          float destY) {
    SetupValue();
    m_BulletID = bulletID;
    m_CastTime = ZvTime::GetTickCount();
    const UIBattleNpc* caster = Manager().GetBattleNpc(casterID);
    const BulletRepresent* row = Row();
    if (destX <= 0 || destY <= 0 || caster == nullptr || row == nullptr || row->path.empty() ||
        m_RLObj == nullptr) {
        return;
    }
    m_RLObj->PlayEffect(row->path, nullptr);
    m_RLX = caster->m_X;
    m_RLY = caster->m_Y;
    const float fromX = Truncated(m_RLX);
    const float fromY = Truncated(m_RLY);
    m_IsParabola = row->tracktype == kArcTrack;
    m_Velocity = static_cast<float>(row->velocity);
    // An arc leaves m_TargetID at 0, an id no fighter gets, so it ends with the landing effect and
    // costs no life.
    if (m_IsParabola) {
        m_RLDir = ZvMath::GetDirection(fromX, fromY, destX, destY);
        const int32_t d2 = static_cast<int32_t>(ZvMath::GetDistance2(fromX, fromY, destX, destY));
        // With caster and aim on the same point there is no length to lay a curve over.
        if (d2 <= 0) {
            return;
        }
        const int32_t length = static_cast<int32_t>(std::sqrt(static_cast<double>(d2)));
        ZvMath::GetParabolaParam(row->height, kMinPeak, 0, length, m_A, m_B, m_C, false);
        m_StartZ = kArcBaseHeight;
        // The duration below is in milliseconds: 300 units at 20 per logic frame take 15 frames,
        // which is 937.5 and is cut to 937.
        m_MoveDis = 0;
        // A look without a speed lands at once instead of dividing by zero.
        m_DurationTime = m_Velocity > 0
                             ? static_cast<int32_t>(static_cast<float>(length) / m_Velocity *
                                                    1000.0f * kSecondsPerFrame)
                             : 0;
    } else {
        m_RLZ = static_cast<float>(row->height);
        float aimX = destX;
        float aimY = destY;
        if (const UIBattleNpc* target = Manager().GetBattleNpc(targetID)) {
            aimX = target->m_X;
            aimY = target->m_Y;
        }
        m_RLDir = ZvMath::GetDirection(fromX, fromY, aimX, aimY);
        m_TargetID = targetID;
    }
    m_RLObj->SetRotate(0.0f, static_cast<float>(m_RLDir));
    SetPosition(m_RLX, m_RLY, m_RLZ);
    m_IsLoadSuc = true;
}

bool UIBullet::ProcessBullet(float elapsedTime) {
    if (!m_IsLoadSuc) {
        return true;
    }
    if (m_IsParabola) {
        const uint32_t flown = ZvTime::GetTickCount() - m_CastTime;
        // The clock decides when the arc lands, while elapsedTime moves it. The speed test is
        // needed because a duration of 0 would still let a frame with 0 ms flown pass.
        if (m_Velocity > 0 && static_cast<int64_t>(flown) <= m_DurationTime) {
            const float step = m_Velocity * kFramesPerSecond * elapsedTime;
            m_MoveDis += step;
            m_RLX += step * static_cast<float>(ZvMath::Cos(m_RLDir)) / kTrigScale;
            m_RLY += step * static_cast<float>(ZvMath::Sin(m_RLDir)) / kTrigScale;
            const float s = m_MoveDis;
            // The curve's height at the distance flown. The pitch below comes from its slope:
            // negative while rising, 0 at the peak.
            m_RLZ = m_StartZ + m_C + m_A * s * s + m_B * s;
            SetPosition(m_RLX, m_RLY, m_RLZ);
            if (m_RLObj != nullptr) {
                m_RLObj->SetRotate(std::atan(m_B + 2.0f * m_A * s) * kPitchFactor,
                                   static_cast<float>(m_RLDir));
            }
            return false;
        }
        PlayHitEffect();
        return true;
    }
    const UIBattleNpc* target = Manager().GetBattleNpc(m_TargetID);
    // A removed target ends the flight without an effect; a dying one that is still registered is
    // followed to the end.
    if (target == nullptr) {
        return true;
    }
    const float d = std::sqrt(ZvMath::GetDistance2(m_RLX, m_RLY, target->m_X, target->m_Y));
    // A look without a speed hits on its first frame instead of hovering.
    if (d <= kArriveDistance || m_Velocity <= 0) {
        PlayHitEffect();
        return true;
    }
    // Capped at the distance left so the target is not overshot: velocity 20 over 0.05 s gives 16,
    // but with 10 units left the step is 10.
    const float step = std::min(m_Velocity * kFramesPerSecond * elapsedTime, d);
    m_RLX += step * (target->m_X - m_RLX) / d;
    m_RLY += step * (target->m_Y - m_RLY) / d;
    SetPosition(m_RLX, m_RLY, m_RLZ);
    if (m_RLObj != nullptr) {
        m_RLObj->SetRotate(
            0.0f, static_cast<float>(ZvMath::GetDirection(m_RLX, m_RLY, target->m_X, target->m_Y)));
    }
    return false;
}

void UIBullet::PlayHitEffect() {
    const BulletRepresent* row = Row();
    if (row == nullptr) {
        return;
    }
    UIBattleNpc* target = Manager().GetBattleNpc(m_TargetID);
    // A living target takes the hit; a dying or absent one leaves the landing effect instead.
    if (target != nullptr && target->m_MoveState != UIBattleNpc::MOVE_STATE::OnDeath) {
        target->CostLife();
        target->PlayBeHitEffect(row->hiteffectpath);
        return;
    }
    PlayDieEffect();
}

void UIBullet::PlayDieEffect() {
    const BulletRepresent* row = Row();
    if (row == nullptr || row->dieeffectpath.empty()) {
        return;
    }
    Manager().PlayLandingEffect(row->dieeffectpath, m_RLX, m_RLY, m_RLZ, m_RLDir);
}

void UIBullet::SetPosition(float x, float y, float z) {
    if (m_RLObj != nullptr) {
        m_RLObj->SetPoision(UIBattleManager::PlaneToEngine(x, y, z));
    }
}

}  // namespace game
