#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Ref.h"

namespace game {

class ESfx;
class EngineObj;

// One live battle effect: its id and its display, forgotten once the display ended by itself.
class EffectInfo {
public:
    // Disposes a display that is still there, without its end notice, and clears the id.
    void UnInit();
    // The display's end notice.
    void OnRLObjDispose();

    int32_t m_Key = 0;
    platform::engine::Ref<ESfx> m_RLObj;
};

// The battle's effects by id, owned by the world: attached effects follow a model, static ones
// stand at a logic position. An id is 0 when nothing was created and -1 when the count limit
// refused it. Effects that ended by themselves are purged once per logic frame. Main thread only.
class EffectManager {
public:
    static constexpr int32_t STATIC_EFFECT_LIMIT_COUNT = 20;

    EffectManager() = default;
    EffectManager(const EffectManager&) = delete;
    EffectManager& operator=(const EffectManager&) = delete;
    virtual ~EffectManager();

    virtual bool Init();
    virtual void UnInit();

    // An effect on the owner's model, aimed at the target's model when it has one.
    int32_t CreateEffect(EngineObj* owner, const std::string& effectName, EngineObj* target,
                         bool checkLifeTag);
    // A one-shot effect at a logic position facing a logic direction.
    int32_t NewStaticEffect(const std::string& effectName, float x, float y, float z, float dir,
                            bool isLimitCount);
    // Nothing for an id that is not live (0, or one already purged).
    void RemoveEffect(int32_t key);
    void RemoveAllEffect();
    // The purge of ended effects, once per logic frame.
    void Activate();
    void FrameMove(float /*elapsedTime*/) {}

    std::map<int32_t, std::unique_ptr<EffectInfo>> m_AllEffects;
    std::vector<int32_t> m_RemoveList;
    int32_t m_NextEffectID = 1;

private:
    // Records the display under the next id with its play speed.
    int32_t Register(ESfx& effect);
};

}  // namespace game
