#pragma once
#include <cstdint>
#include <string>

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
    // A one-shot effect at a logic position; its id, 0 when none was created, -1 when the count
    // limit refused it.
    int32_t NewStaticEffect(const std::string& /*effectName*/, float /*x*/, float /*y*/,
                            float /*z*/, float /*dir*/, bool /*isLimitCount*/) {
        return 0;
    }
    // Nothing for 0 (no effect).
    void RemoveEffect(int32_t /*effectID*/) {}
    // Every live effect, at a scene change.
    void RemoveAllEffect() {}
};

}  // namespace game
