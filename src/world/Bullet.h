#pragma once
#include <cstdint>
#include <memory>

#include "world/EngineObj.h"

namespace game {

class Character;
struct BulletRepresent;

// One visual projectile: it carries an effect from its caster to its target or a ground point
// along one of three tracks and shows the impact there. The server has already decided the hit.
// Pooled; it owns its two display handles and the effect it put on the target.
class Bullet {
public:
    Bullet() = default;
    Bullet(const Bullet&) = delete;
    Bullet& operator=(const Bullet&) = delete;
    ~Bullet();

    // Starts the flight; a missing caster, row or point leaves the bullet without a display, and
    // it is dropped at its next frame. The skill id is not kept.
    void Init(int32_t bulletID, uint32_t casterID, int32_t skillID, uint32_t targetID,
              int32_t destX, int32_t destY, int32_t responseParam);
    void UnInit() { SetupValue(); }
    // Releases the displays and the target's effect and zeroes the numbers but the response
    // parameter.
    void SetupValue();
    // One rendered frame; true once the bullet is finished.
    bool ProcessBullet(float elapsedTime);
    // The impact: the star-up report, then the hit effect on the target or, without a living
    // shown target, the die effect.
    void PlayHitEffect();
    void PlayDieEffect();

    float m_A = 0.0f;
    float m_B = 0.0f;
    int32_t m_BulletID = 0;
    float m_C = 0.0f;
    uint32_t m_CastTime = 0;
    int32_t m_DurationTime = 0;
    int32_t m_TrackType = 0;
    float m_MoveDis = 0.0f;
    int32_t m_RLDir = 0;
    int32_t m_ResponseParam = 0;
    std::unique_ptr<EngineObj> m_LineEffect;
    std::unique_ptr<EngineObj> m_RLObj;
    int32_t m_TargetEffectID = 0;
    float m_RLX = 0.0f;
    float m_RLY = 0.0f;
    float m_RLZ = 0.0f;
    float m_StartZ = 0.0f;
    uint32_t m_TargetID = 0;
    float m_Velocity = 0.0f;

private:
    const BulletRepresent* Row() const;
    bool ProcessParabola(float elapsedTime, uint32_t elapsed);
    bool ProcessRiseAndHome(float elapsedTime, uint32_t elapsed, Character& target);
    bool ProcessHoming(float elapsedTime, uint32_t elapsed, Character& target);
    // The parabola's set-up toward the ground point.
    void AimParabola(int32_t destX, int32_t destY, int32_t height);
    // The beam to the target and the effect on it, once the target shows a model.
    void AttachTargetEffects(Character& target);
    // Places the display and the beam at the bullet.
    void Place();
    // A finish without impact: a star-up report that was due is lost with it.
    bool EndWithoutImpact();
};

}  // namespace game
