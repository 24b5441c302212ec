#pragma once
#include <cstdint>
#include <memory>

namespace game {

class EngineObj;
struct BulletRepresent;

// A projectile of the lobby fight, released by a fighter's skill: a straight flight that homes on
// its target, or a timed arc toward a point. The manager creates, flies and releases it.
class UIBullet {
public:
    // The lowest peak of an arc, and the height an arc flies above.
    static constexpr int32_t kMinPeak = 10;
    static constexpr float kArcBaseHeight = 48.0f;
    // A straight flight arrives this close to its target.
    static constexpr float kArriveDistance = 6.0f;

    UIBullet();
    ~UIBullet();
    UIBullet(const UIBullet&) = delete;
    UIBullet& operator=(const UIBullet&) = delete;

    void Init(int32_t id);
    // Every number but the id to 0, both flags off; the handle is kept.
    void SetupValue();
    void UnInit();
    // Called on every logic tick; a projectile flies on UI frames only.
    void Activate() {}
    // Not loaded (dropped on the next frame) for a point at x or y of 0 or less, an unknown
    // caster, look or path, or an arc of no length.
    void LoadBullet(int32_t bulletID, int32_t casterID, int32_t targetID, float destX, float destY);
    // One frame of flight; true when the projectile is finished.
    bool ProcessBullet(float elapsedTime);
    void PlayHitEffect();
    void PlayDieEffect();
    void SetPosition(float x, float y, float z);

    int32_t m_ID = 0;
    int32_t m_BulletID = 0;
    // 0 for an arc.
    int32_t m_TargetID = 0;
    // Tick count at release, in milliseconds.
    uint32_t m_CastTime = 0;
    // Flight time of an arc, in milliseconds.
    int32_t m_DurationTime = 0;
    bool m_IsParabola = false;
    bool m_IsLoadSuc = false;
    std::unique_ptr<EngineObj> m_RLObj;
    float m_RLX = 0;
    float m_RLY = 0;
    float m_RLZ = 0;
    // 0..255.
    int32_t m_RLDir = 0;
    // Lobby units per logic frame.
    float m_Velocity = 0;
    float m_StartZ = 0;
    float m_MoveDis = 0;
    float m_A = 0;
    float m_B = 0;
    float m_C = 0;

private:
    const BulletRepresent* Row() const;
};

}  // namespace game
