#pragma once

namespace game {

// The bullets flying in the battle scene, owned by the world. So far it holds none; the world
// already drives it every rendered frame.
class BulletManager {
public:
    virtual ~BulletManager() = default;
    virtual bool Init() { return true; }
    virtual void UnInit() {}
    void FrameMove(float /*deltaTime*/) {}
    // Every live bullet, at a scene change.
    void RemoveAllBullet() {}
};

}  // namespace game
