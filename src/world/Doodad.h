#pragma once
#include <cstdint>
#include <memory>
#include <string>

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
    // The drop, once per rendered frame while it runs.
    void FrameMove(float elapsedTime);
    // The server's state; going into and out of the special idle plays its push animation.
    // firstChange is not used.
    void ChangeState(DOODAD_STATE state, bool firstChange);
    // Loads and places the model of the item's template and starts its drop; nothing without
    // the template row, or, for a scene element, without the map's element row.
    void UpdateModel();
    // The model has loaded.
    void OnLoadComplate();
    void OnAnimationFinish();

    // The map element row of the scene element templates (kind 1).
    static constexpr int32_t kSceneElementKey = 13;
    static constexpr int32_t kDropEffectRes = 41;
    static constexpr float kDropHeight = 160.0f;
    static constexpr uint32_t kDropMs = 500;

    int32_t m_AniState = 0;
    uint32_t m_BeginTime = 0;
    int32_t m_Kind = 0;
    std::unique_ptr<EngineObj> m_RLObj;
    float m_RLX = 0.0f;
    float m_RLY = 0.0f;
    float m_RLZ = 0.0f;
    DOODAD_STATE m_State = DOODAD_STATE::dsInvalid;
    int32_t m_TemplateID = 0;

private:
    void PlayBirthAni();
    // The model's path by the template's kind; false when the item shows nothing at all.
    bool ModelPath(int32_t kind, const std::string& rowPath, std::string& path) const;
};

}  // namespace game
