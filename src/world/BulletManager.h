#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "world/Bullet.h"

namespace game {

class Character;

// The bullets flying in the battle scene, owned by the world, which moves them every rendered
// frame; a scene change removes them all.
class BulletManager {
public:
    BulletManager() = default;
    BulletManager(const BulletManager&) = delete;
    BulletManager& operator=(const BulletManager&) = delete;
    virtual ~BulletManager();

    virtual bool Init();
    virtual void UnInit() { RemoveAllBullet(); }
    // Starts a bullet of the row from the caster. True and nothing flies for a bullet id of 0
    // or below and for a row without an effect; false when the row is missing.
    bool AddBullet(Character* caster, int32_t skillID, int32_t bulletID, uint32_t targetID,
                   int32_t destX, int32_t destY, int32_t responseParam);
    // Moves every bullet; the finished ones go back to their pool.
    void FrameMove(float deltaTime);
    void RemoveAllBullet();

    // In creation order.
    std::vector<std::unique_ptr<Bullet>> m_BulletList;
};

}  // namespace game
