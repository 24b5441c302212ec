/*
 * Animates one drop from its pop-up to its arrival at an end point, on a model handle borrowed
 * from a pool. Init must come before LoadDoodad, which gives up when there is no handle. Two
 * clocks then drive the drop: Activate, on logic frames, changes the state and builds up flight
 * speed, while FrameMove, on display time, moves and turns the model. FlyToEndPos starts the
 * flight from outside; arrival sets m_IsRemove, and the owner then calls UnInit to give the handle
 * back.
 */
#include "world/MoneyDoodad.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "config/ConfigManager.h"
#include "core/ZvEase.h"
#include "core/ZvMath.h"
#include "core/ZvObjectPool.h"
#include "core/ZvPoolManager.h"
#include "core/ZvRandom.h"
#include "world/EffectManager.h"
#include "world/World.h"

namespace game {

namespace {

// Registration is a side effect of initialising this constant during static initialisation.
const bool kPooled = ZvPoolManager::AddPool<MoneyDoodad>("MoneyDoodad");

// Without a world the frame stays 0, so the deadline of 4 set by SetupValue does not pass and a
// coin stays in kPopUp.
int32_t LogicFrame() {
    const World* world = World::Current();
    return world != nullptr ? world->m_GameLoop : 0;
}

EffectManager* Effects() {
    World* world = World::Current();
    return world != nullptr ? world->m_EffectMgr.get() : nullptr;
}

std::string UIRes(int32_t id) {
    const ConfigManager* config = ConfigManager::Inst;
    return config != nullptr ? config->GetUIResPath(id) : std::string();
}

}  // namespace

MoneyDoodad::~MoneyDoodad() = default;

void MoneyDoodad::Init() {
    SetupValue();
    if (!m_RLObj) {
        m_RLObj = ZvObjectPool<EngineObj>::Get();
    }
    m_RLObj->Init(nullptr);
}

// Resets a reused coin but carries two things over: the handle, and m_IsRemove, which LoadDoodad
// clears once it has a path and a handle.
void MoneyDoodad::SetupValue() {
    const bool isRemove = m_IsRemove;
    std::unique_ptr<EngineObj> handle = std::move(m_RLObj);
    m_A = m_B = m_C = 0.0f;
    m_DestX = m_DestY = m_EndPosX = m_EndPosY = 0;
    m_MaxHeight = 0;
    m_MoveDis = 0.0f;
    m_RLDir = 0.0f;
    m_RLX = m_RLY = m_RLZ = 0.0f;
    m_Velocity = 0.0f;
    _effectID = 0;
    m_State = kPopUp;
    m_ShowEndTag = true;
    m_RotateSpeed = 4;
    // Activate compares strictly, so 4 lasts five frames: set at frame 100, the deadline is 104
    // and kPopUp ends at 105.
    m_NextFrame = LogicFrame() + 4;
    m_IsRemove = isRemove;
    m_RLObj = std::move(handle);
}

void MoneyDoodad::RemoveEffect() {
    if (_effectID != 0) {
        if (EffectManager* effects = Effects()) {
            effects->RemoveEffect(_effectID);
        }
        _effectID = 0;
    }
}

void MoneyDoodad::UnInit() {
    // The flight effect was created on this handle, so it has to go before the handle returns to
    // its pool.
    RemoveEffect();
    if (m_RLObj) {
        m_RLObj->UnInit();
        ZvObjectPool<EngineObj>::Return(std::move(m_RLObj));
    }
}

void MoneyDoodad::Place(float height) {
    if (m_RLObj) {
        m_RLObj->SetPoision(ZvMath::LOGIC_TO_ENGINE(m_RLX, m_RLY, m_RLZ + height));
    }
}

void MoneyDoodad::LoadDoodad(int32_t srcX, int32_t srcY, int32_t endX, int32_t endY, int32_t resID,
                             int32_t range) {
    const std::string path = UIRes(resID);
    if (path.empty() || !m_RLObj) {
        return;
    }
    m_RLObj->LoadCharacter(path, nullptr);
    m_IsRemove = false;
    m_RLDir = static_cast<float>(ZvRandom::Random(360));
    m_EndPosX = endX;
    m_EndPosY = endY;
    m_RLX = static_cast<float>(srcX);
    m_RLY = static_cast<float>(srcY);
    m_RLZ = kGround;
    m_Velocity = 0.0f;
    Place(0.0f);
    m_RLObj->SetRotate(0.0f, m_RLDir);
    m_RLObj->SetScale(kScale);
    m_MaxHeight = static_cast<int32_t>(ZvRandom::Random(40)) + 30;
    m_MoveDis = 0.0f;
    ZvMath::GetParabolaParam(m_MaxHeight, 10, 0, static_cast<int32_t>(kPopUpMs), m_A, m_B, m_C,
                             true);
    const auto direction = static_cast<int32_t>(ZvRandom::Random(256));
    // A negative range is raised to 0 first, because the unsigned cast would turn -1 into
    // 4294967295.
    const auto r =
        static_cast<int32_t>(ZvRandom::Random(static_cast<uint32_t>(std::max(range, 0))));
    // Cos and Sin are scaled by 4096. Multiplying first keeps the fraction: r 64 and a cosine of
    // 2048 give 32, while dividing first would give 0.
    m_DestX = static_cast<int32_t>(std::floor(m_RLX)) + r * ZvMath::Cos(direction) / 4096;
    m_DestY = static_cast<int32_t>(std::floor(m_RLY)) + r * ZvMath::Sin(direction) / 4096;
}

void MoneyDoodad::SetDir(int32_t dir) {
    m_RLDir = static_cast<float>(dir);
    if (m_RLObj) {
        m_RLObj->SetRotate(0.0f, m_RLDir);
    }
}

void MoneyDoodad::FlyToEndPos() {
    m_State = kFlight;
    m_Velocity = 0.0f;
    m_NextFrame = LogicFrame() + 4;
    // A second call during a flight restarts it from speed 0, and the earlier effect is removed so
    // that its id is not lost.
    RemoveEffect();
    if (!m_ShowEndTag || !m_RLObj) {
        return;
    }
    const std::string effect = UIRes(kFlightEffectRes);
    EffectManager* effects = Effects();
    if (!effect.empty() && effects != nullptr) {
        _effectID = effects->CreateEffect(m_RLObj.get(), effect, nullptr, false);
    }
}

void MoneyDoodad::Activate() {
    const int32_t frame = LogicFrame();
    switch (m_State) {
        case kPopUp:
            if (m_NextFrame < frame) {
                m_State = kBounce;
                // m_MoveDis holds elapsed milliseconds, not a distance, and the bounce counts from
                // its own start.
                m_MoveDis = 0.0f;
                m_NextFrame = frame + 9;
            }
            break;
        case kBounce:
            if (m_NextFrame < frame) {
                m_State = kRest;
                m_NextFrame = frame + 8;
            }
            break;
        case kFlight:
            m_Velocity += kVelocityGain;
            break;
        default:
            break;
    }
}

void MoneyDoodad::FrameMove(float elapsedTime) {
    m_IsRemove = ProcessDoodad(elapsedTime);
}

void MoneyDoodad::MoveToward(float x, float y, float distance, float step) {
    // Coinciding points have no direction, and the division below needs a nonzero distance.
    if (distance <= 0.0f) {
        return;
    }
    m_RLX += (x - m_RLX) / distance * step;
    m_RLY += (y - m_RLY) / distance * step;
}

bool MoneyDoodad::ProcessDoodad(float elapsedTime) {
    // The scatter glide runs in every state until it ends. Zero in either coordinate means no
    // destination. Only the coordinates change here; the model follows at the next Place.
    if (m_DestX != 0 && m_DestY != 0) {
        const float x = static_cast<float>(m_DestX);
        const float y = static_cast<float>(m_DestY);
        const float distance = std::hypot(x - m_RLX, y - m_RLY);
        const auto d = static_cast<int32_t>(std::floor(distance));
        if (d >= kGlideStop) {
            // The cap keeps the glide from overshooting: at d 10 a step is at most 6, however long
            // the frame.
            MoveToward(x, y, distance,
                       std::min(kGlidePerSecond * elapsedTime, static_cast<float>(d - 4)));
        } else {
            m_DestX = 0;
            m_DestY = 0;
        }
    }
    switch (m_State) {
        case kFlight: {
            const float x = static_cast<float>(m_EndPosX);
            const float y = static_cast<float>(m_EndPosY);
            const float distance = std::hypot(x - m_RLX, y - m_RLY);
            const auto d = static_cast<int32_t>(std::floor(distance));
            if (d <= kArrived) {
                return true;
            }
            // Speed grows by 5 per logic frame: after three, 15 * 16 gives 240 units a second,
            // limited to the distance left.
            MoveToward(x, y, distance,
                       std::min(m_Velocity * 16.0f * elapsedTime, static_cast<float>(d)));
            Place(0.0f);
            break;
        }
        case kBounce: {
            m_MoveDis = std::min(m_MoveDis + elapsedTime * 1000.0f, kPopUpMs);
            // The ease value is the share of height lost: with m_MaxHeight 40, a value of 0.75
            // leaves 10.
            const float height = static_cast<float>(m_MaxHeight) -
                                 ZvEase::BounceOut(m_MoveDis, 0.0f, 1.0f, kPopUpMs) *
                                     static_cast<float>(m_MaxHeight);
            Place(height);
            break;
        }
        case kPopUp: {
            m_MoveDis += elapsedTime * 1000.0f;
            Place(m_A * m_MoveDis * m_MoveDis + m_B * m_MoveDis + m_C);
            break;
        }
        default:
            break;
    }
    if (m_RotateSpeed > 0) {
        // The turn is added per call, not per second, and wraps: 358 plus 4 becomes 2. A speed of
        // 0 keeps the angle from SetDir.
        m_RLDir = std::fmod(m_RLDir + static_cast<float>(m_RotateSpeed), 360.0f);
        if (m_RLObj) {
            m_RLObj->SetRotate(0.0f, m_RLDir);
        }
    }
    return false;
}

}  // namespace game
