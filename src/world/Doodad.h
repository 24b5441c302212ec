#pragma once
#include <cstdint>
#include <memory>

#include "world/EngineObj.h"
#include "world/SceneObject.h"

namespace game {

// A scene item the server places: a template, a state and a model that drops onto its spot when
// the item appears.
class Doodad : public SceneObject {
public:
    enum class DOODAD_STATE : int32_t {
        dsInvalid = 0,
        dsQueue = 1,
        dsBirth = 2,
        dsIdle = 3,
        dsSpecialIdle = 4,
        dsTotal = 5,
    };

    Doodad() = default;
    ~Doodad() override;

    bool Init() override;
    void UnInit() override;
    // Queues the item's id for the server's validity check once every 48 logic frames.
    void Activate();
    // The drop, once the item's model exists.
    void FrameMove(float /*elapsedTime*/) {}
    // The server's state; going into and out of the special idle plays its push animation.
    // firstChange is not used.
    void ChangeState(DOODAD_STATE state, bool firstChange);
    // Loads and places the model of the item's template; the models are not built yet, so the
    // handle shows nothing.
    void UpdateModel() {}

    int32_t m_AniState = 0;
    uint32_t m_BeginTime = 0;
    int32_t m_Kind = 0;
    std::unique_ptr<EngineObj> m_RLObj;
    float m_RLX = 0.0f;
    float m_RLY = 0.0f;
    float m_RLZ = 0.0f;
    DOODAD_STATE m_State = DOODAD_STATE::dsInvalid;
    int32_t m_TemplateID = 0;
};

}  // namespace game
