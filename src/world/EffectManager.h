#pragma once
#include <cstdint>

namespace game {

// The battle's effects by id, owned by the world. So far it creates none; the world and the
// characters already make the calls that purge, step and remove them.
class EffectManager {
public:
    virtual ~EffectManager() = default;
    virtual bool Init() { return true; }
    virtual void UnInit() {}
    // The purge of ended effects, once per logic frame.
    void Activate() {}
    void FrameMove(float /*deltaTime*/) {}
    // Nothing for 0 (no effect).
    void RemoveEffect(int32_t /*effectID*/) {}
};

}  // namespace game
