/*
 * Flies one bullet from its caster to its end, on one of three tracks chosen by its config row,
 * and plays what happens there. Init resets the object, finds the start point, and either computes
 * a whole arc to a fixed destination or remembers a target id to chase. ProcessBullet then
 * advances it one step per call and returns true when the flight is over. Arrivals go through
 * PlayHitEffect, which also sends the star-level request; a bullet without a display object or
 * target ends without one. Characters are looked up by id on each use, so no pointer outlives a
 * call.
 */
#include "world/Bullet.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/UICommonRequests.h"
#include "core/EngineVector.h"
#include "core/ZvLog.h"
#include "core/ZvMath.h"
#include "core/ZvObjectPool.h"
#include "core/ZvTime.h"
#include "data/DataManager.h"
#include "net/NetClient.h"
#include "world/Character.h"
#include "world/EffectManager.h"
#include "world/World.h"

namespace game {

namespace {

// Values of the row's tracktype; any other value takes the straight track of ProcessHoming.
constexpr int32_t kParabola = 1;
constexpr int32_t kRiseAndHome = 2;
// The tower-birth bullet, which keeps its target's skill effect running while it flies.
constexpr int32_t kTowerBirthBullet = 992;
// The lowest z a shell is drawn at, and the level its start height is measured from.
constexpr float kGroundZ = 2048.0f;
// Velocities count units per logic frame, so velocity * 16 * seconds is the distance covered: 50
// makes 800 units in one second.
constexpr float kLogicFramesPerSecond = 16.0f;
// Track 2: waits, rises for 100 ms, hovers, then homes in.
constexpr uint32_t kRiseStartMs = 150;
constexpr uint32_t kHoverStartMs = 250;
constexpr uint32_t kHomeStartMs = 450;
// Over the 100 ms of the rise this adds about 160 units of height.
constexpr float kRiseSpeed = 1600.0f;
constexpr float kHomeAcceleration = 192.0f;
constexpr float kHomeMaxVelocity = 60.0f;
// The straight track waits this long before it moves.
constexpr uint32_t kStraightStartMs = 30;
// A bullet arrives this close beyond the target's touch range.
constexpr int32_t kArriveMargin = 10;

World* CurrentWorld() {
    return World::Current();
}

// Null for id 0, without a current world, or when the world has no such character, so callers need
// a single check.
Character* Find(uint32_t id) {
    const World* world = CurrentWorld();
    return world != nullptr && id != 0 ? world->GetCharacter(id) : nullptr;
}

EffectManager* Effects() {
    World* world = CurrentWorld();
    return world != nullptr ? world->m_EffectMgr.get() : nullptr;
}

bool HasDisplay(const Character& c) {
    return c.m_RLObj && c.m_RLObj->RLCharacter() != nullptr;
}

void GiveBack(std::unique_ptr<EngineObj>& handle) {
    if (handle) {
        handle->UnInit();
        ZvObjectPool<EngineObj>::Return(std::move(handle));
    }
}

std::unique_ptr<EngineObj> NewHandle() {
    std::unique_ptr<EngineObj> handle = ZvObjectPool<EngineObj>::Get();
    handle->Init(nullptr);
    return handle;
}

int32_t Truncate(float value) {
    return static_cast<int32_t>(value);
}

}  // namespace

Bullet::~Bullet() = default;

const BulletRepresent* Bullet::Row() const {
    const ConfigManager* config = ConfigManager::Inst;
    return config != nullptr && config->m_Configs
               ? config->m_Configs->GetBulletRepresent(m_BulletID)
               : nullptr;
}

// Ends whatever the previous flight left behind, then zeroes the fields. The clean-up must come
// first: it still needs the old m_TargetID to reach the target and the old m_BulletID to recognise
// the tower-birth bullet.
void Bullet::SetupValue() {
    GiveBack(m_LineEffect);
    GiveBack(m_RLObj);
    if (m_TargetEffectID != 0) {
        EffectManager* effects = Effects();
        if (Find(m_TargetID) != nullptr && effects != nullptr) {
            effects->RemoveEffect(m_TargetEffectID);
        }
        m_TargetEffectID = 0;
    }
    if (m_BulletID == kTowerBirthBullet) {
        Character* target = Find(m_TargetID);
        if (target != nullptr && target->m_SkillEffect) {
            target->m_SkillEffect->StopEffect();
        }
    }
    const int32_t responseParam = m_ResponseParam;
    m_A = m_B = m_C = 0.0f;
    m_BulletID = 0;
    m_CastTime = 0;
    m_DurationTime = 0;
    m_TrackType = 0;
    m_MoveDis = 0.0f;
    m_RLDir = 0;
    m_RLX = m_RLY = m_RLZ = 0.0f;
    m_StartZ = 0.0f;
    m_TargetID = 0;
    m_Velocity = 0.0f;
    m_ResponseParam = responseParam;
}

// Starts a flight. Only the arc really goes to destX, destY; the other tracks use that point for
// the first heading when the target can't be found, and then chase the target.
void Bullet::Init(int32_t bulletID, uint32_t casterID, int32_t /*skillID*/, uint32_t targetID,
                  int32_t destX, int32_t destY, int32_t responseParam) {
    SetupValue();
    m_BulletID = bulletID;
    m_ResponseParam = responseParam;
    m_CastTime = ZvTime::GetTickCount();
    Character* caster = Find(casterID);
    const BulletRepresent* row = Row();
    // Returning here leaves m_RLObj empty, so the next ProcessBullet ends the flight. The bullet
    // id and response parameter are already stored for the warning it may log.
    if (caster == nullptr || destX < 1 || destY < 1 || row == nullptr) {
        return;
    }
    Character* target = targetID != 0 ? Find(targetID) : nullptr;

    m_RLObj = NewHandle();
    m_RLObj->PlayEffect(row->path, nullptr);

    Vector3 start{caster->m_RLX, caster->m_RLY, caster->m_RLZ};
    platform::engine::Node* locator = nullptr;
    if (caster->m_RLObj) {
        // The second birth point counts only during skill animation 2; if the row leaves it empty,
        // that animation uses the first one too.
        if (!row->birthpos2.empty() && caster->m_CurSkillAniIndex == 2) {
            locator = caster->m_RLObj->GetLocator(row->birthpos2);
        } else if (!row->birthpos1.empty()) {
            locator = caster->m_RLObj->GetLocator(row->birthpos1);
        }
    }
    // Locators give engine coordinates while the flight is computed in logic ones. Without a
    // locator the bullet starts at the caster's own position.
    if (locator != nullptr) {
        const platform::engine::Vec3 at = locator->GetPosition();
        start = ZvMath::ENGINE_TO_LOGIC(at.x, at.y, at.z);
    }

    m_TrackType = row->tracktype;
    m_RLX = start.x;
    m_RLY = start.y;
    m_RLZ = start.z;
    m_Velocity = static_cast<float>(row->velocity);
    // Must precede AimParabola, which derives the flight time from the velocity: doubling it
    // halves the duration, so the shell still covers the same distance.
    if (const World* world = CurrentWorld(); world != nullptr && world->m_IsBattleSpeed) {
        m_Velocity *= 2.0f;
    }

    int32_t heading = 0;
    if (m_TrackType == kParabola) {
        AimParabola(destX, destY, row->height);
        heading = m_RLDir;
    } else {
        // Here the row's height simply lifts the start point, whereas on the arc it is a parameter
        // of the curve.
        m_RLZ = start.z + static_cast<float>(row->height);
        const int32_t toX = target != nullptr ? target->m_X : destX;
        const int32_t toY = target != nullptr ? target->m_Y : destY;
        heading = ZvMath::GetDirection(Truncate(m_RLX), Truncate(m_RLY), toX, toY);
        if (m_TrackType == kRiseAndHome) {
            m_RLDir = heading;
        }
        // Stored even if the lookup failed; ProcessBullet then finds no target and ends the
        // flight. The arc leaves the id at 0.
        m_TargetID = targetID;
    }
    m_RLObj->SetRotate(0.0f, static_cast<float>(heading));
    m_RLObj->SetPoision(ZvMath::LOGIC_TO_ENGINE(m_RLX, m_RLY, m_RLZ));
}

// Computes direction, curve and flight time once; the shell never corrects its course. With 800
// units to go at velocity 50 the flight lasts 800 / 50 = 16 logic frames, or 1000 ms.
void Bullet::AimParabola(int32_t destX, int32_t destY, int32_t height) {
    m_RLDir = ZvMath::GetDirection(Truncate(m_RLX), Truncate(m_RLY), destX, destY);
    const int32_t d2 = Truncate(
        ZvMath::GetDistance2(m_RLX, m_RLY, static_cast<float>(destX), static_cast<float>(destY)));
    // Already at the destination: the curve and the duration stay 0, so the shell lands as soon as
    // the clock has advanced.
    if (d2 < 1) {
        return;
    }
    const int32_t t = static_cast<int32_t>(std::sqrt(static_cast<double>(d2)));
    ZvMath::GetParabolaParam(height, 10, Truncate(m_RLZ - kGroundZ), t, m_A, m_B, m_C, false);
    m_MoveDis = 0.0f;
    m_StartZ = m_RLZ;
    // A row without a speed would divide by zero: such a shell lands on its next frame.
    m_DurationTime =
        m_Velocity > 0.0f
            ? Truncate(static_cast<float>(t) / m_Velocity * 1000.0f / kLogicFramesPerSecond)
            : 0;
}

// Returns true when the flight is over. Nothing records that end, so calling again without a new
// Init could repeat the impact and its request.
bool Bullet::ProcessBullet(float elapsedTime) {
    if (!m_RLObj) {
        return EndWithoutImpact();
    }
    const uint32_t elapsed = ZvTime::GetTickCount() - m_CastTime;
    if (m_TrackType == kParabola) {
        return ProcessParabola(elapsedTime, elapsed);
    }
    Character* target = Find(m_TargetID);
    if (target == nullptr) {
        return EndWithoutImpact();
    }
    const bool finished = m_TrackType == kRiseAndHome
                              ? ProcessRiseAndHome(elapsedTime, elapsed, *target)
                              : ProcessHoming(elapsedTime, elapsed, *target);
    if (!finished) {
        Place();
    }
    return finished;
}

bool Bullet::ProcessParabola(float elapsedTime, uint32_t elapsed) {
    if (static_cast<int64_t>(elapsed) > m_DurationTime) {
        PlayHitEffect();
        return true;
    }
    const float step = m_Velocity * kLogicFramesPerSecond * elapsedTime;
    m_MoveDis += step;
    // The direction's sine and cosine are scaled by 4096: a cosine of 2048 and a step of 10 move x
    // by 5.
    m_RLX += step * static_cast<float>(ZvMath::Cos(m_RLDir)) / 4096.0f;
    m_RLY += step * static_cast<float>(ZvMath::Sin(m_RLDir)) / 4096.0f;
    const float s = m_MoveDis;
    // Height is a function of the distance flown, not of time, so m_MoveDis must be advanced
    // first.
    m_RLZ = std::max(m_StartZ + m_C + m_A * s * s + m_B * s, kGroundZ);
    m_RLObj->SetPoision(ZvMath::LOGIC_TO_ENGINE(m_RLX, m_RLY, m_RLZ));
    // The slope's arctangent in radians times -90, as the flight has always been tilted.
    m_RLObj->SetRotate(std::atan(m_B + 2.0f * m_A * s) * -90.0f, static_cast<float>(m_RLDir));
    return false;
}

// The phases go by time since the cast, and effects attach only in a call that falls within the
// rise. If one long frame jumps from 140 to 260 ms, the bullet neither rises nor gets them.
bool Bullet::ProcessRiseAndHome(float elapsedTime, uint32_t elapsed, Character& target) {
    if (elapsed < kRiseStartMs) {
        return false;
    }
    if (elapsed < kHoverStartMs) {
        m_RLZ += elapsedTime * kRiseSpeed;
        Place();
        AttachTargetEffects(target);
        return false;
    }
    if (elapsed < kHomeStartMs) {
        return false;
    }
    const float dist3 =
        ZvMath::GetDistance3(m_RLX, m_RLY, m_RLZ, target.m_RLX, target.m_RLY, target.m_RLZ);
    const int32_t dist = static_cast<int32_t>(std::sqrt(dist3));
    // At a distance of 0 it has arrived, whatever the touch range says.
    if (dist <= target.m_TouchRange + kArriveMargin || dist <= 0) {
        PlayHitEffect();
        return true;
    }
    m_RLDir = ZvMath::GetDirection(Truncate(m_RLX), Truncate(m_RLY), Truncate(target.m_RLX),
                                   Truncate(target.m_RLY));
    m_RLObj->SetRotate(0.0f, static_cast<float>(m_RLDir));
    // The cap also applies to the starting velocity: a bullet set to 100 drops to 60 on its first
    // homing step.
    m_Velocity = std::min(m_Velocity + kHomeAcceleration * elapsedTime, kHomeMaxVelocity);
    // Stops the step at the edge of the touch range, so a fast bullet can't overshoot. With
    // distance 100, range 50 and a step of 90, it moves 50 and arrives on the next call.
    const float step = std::min(m_Velocity * kLogicFramesPerSecond * elapsedTime,
                                static_cast<float>(dist - target.m_TouchRange));
    const auto fdist = static_cast<float>(dist);
    const float dx = (target.m_RLX - m_RLX) / fdist * step;
    const float dy = (target.m_RLY - m_RLY) / fdist * step;
    const float dz = (target.m_RLZ - m_RLZ) / fdist * step;
    m_RLX += dx;
    m_RLY += dy;
    m_RLZ += dz;
    return false;
}

// Chases the target at constant velocity. Arrival is judged by the flat distance, so a difference
// in height never delays the hit.
bool Bullet::ProcessHoming(float elapsedTime, uint32_t elapsed, Character& target) {
    if (elapsed < kStraightStartMs) {
        return false;
    }
    const int32_t dist = static_cast<int32_t>(
        std::sqrt(ZvMath::GetDistance2(m_RLX, m_RLY, target.m_RLX, target.m_RLY)));
    if (dist <= target.m_TouchRange + kArriveMargin || dist <= 0) {
        PlayHitEffect();
        return true;
    }
    m_RLDir = ZvMath::GetDirection(Truncate(m_RLX), Truncate(m_RLY), target.m_X, target.m_Y);
    m_RLObj->SetRotate(0.0f, static_cast<float>(m_RLDir));
    const float step = std::min(m_Velocity * kLogicFramesPerSecond * elapsedTime,
                                static_cast<float>(dist - target.m_TouchRange));
    const auto fdist = static_cast<float>(dist);
    m_RLX += (target.m_RLX - m_RLX) / fdist * step;
    m_RLY += (target.m_RLY - m_RLY) / fdist * step;
    // Closes a tenth of the height gap per call, regardless of elapsedTime: a gap of 100 becomes
    // 90, then 81.
    m_RLZ = ZvMath::Lerp(m_RLZ, target.m_RLZ + 32.0f, 0.1f);
    return false;
}

// Called on every frame of the rise. An existing line effect ends it early; for rows without one,
// the check on m_TargetEffectID below keeps the target effect from being created again.
void Bullet::AttachTargetEffects(Character& target) {
    if (!HasDisplay(target) || m_LineEffect) {
        return;
    }
    const BulletRepresent* row = Row();
    if (row == nullptr) {
        return;
    }
    if (!row->lineeffect.empty()) {
        m_LineEffect = NewHandle();
        m_LineEffect->PlayEffect(row->lineeffect, target.m_RLObj.get());
        m_LineEffect->SetPoision(ZvMath::LOGIC_TO_ENGINE(m_RLX, m_RLY, m_RLZ));
    }
    if (!row->targeteffect.empty() && m_TargetEffectID == 0) {
        if (EffectManager* effects = Effects()) {
            m_TargetEffectID =
                effects->CreateEffect(target.m_RLObj.get(), row->targeteffect, nullptr, false);
        }
    }
}

void Bullet::Place() {
    const Vector3 at = ZvMath::LOGIC_TO_ENGINE(m_RLX, m_RLY, m_RLZ);
    m_RLObj->SetPoision(at);
    if (m_LineEffect) {
        m_LineEffect->SetPoision(at);
    }
}

// Finishes without effects or request; a pending response parameter is only logged.
bool Bullet::EndWithoutImpact() {
    if (m_ResponseParam > 0) {
        ZvLog::Warning("Bullet " + std::to_string(m_BulletID) +
                       " ended without impact; its star-up report " +
                       std::to_string(m_ResponseParam) + " for " + std::to_string(m_TargetID) +
                       " was not sent.");
    }
    return true;
}

// The request goes out before any display check, so switching battle effects off doesn't suppress
// it.
void Bullet::PlayHitEffect() {
    if (m_ResponseParam > 0) {
        if (NetClient* client = NetClient::Ins()) {
            client->DoRequest(c2s_response_add_star_level,
                              {m_ResponseParam, static_cast<int32_t>(m_TargetID)}, true);
        }
    }
    const DataManager* data = DataManager::Inst;
    if ((data != nullptr && !data->m_ShowBattleEffectTag) || Row() == nullptr) {
        return;
    }
    Character* target = Find(m_TargetID);
    // Nobody to show the hit on: the effect plays at the bullet's own position instead. Arcs end
    // here too, as their target id is 0.
    if (target == nullptr || target->m_MoveState == LogicDef::MOVE_STATE::OnDeath ||
        !HasDisplay(*target)) {
        PlayDieEffect();
        return;
    }
    // Limits only the hit effect and its notification; the head bar animation below plays for each
    // hit that gets this far.
    if (target->CanPlayBeHitEffect()) {
        if (EffectManager* effects = Effects()) {
            effects->CreateEffect(target->m_RLObj.get(), Row()->hiteffectpath, nullptr, true);
        }
        target->OnPlayBeHitEffect();
    }
    UICommonFun::HeadBarPlayHitAni(m_TargetID);
}

void Bullet::PlayDieEffect() {
    const BulletRepresent* row = Row();
    EffectManager* effects = Effects();
    if (row != nullptr && !row->dieeffectpath.empty() && effects != nullptr) {
        effects->NewStaticEffect(row->dieeffectpath, m_RLX, m_RLY, m_RLZ,
                                 static_cast<float>(m_RLDir), false);
    }
}

}  // namespace game
