#pragma once
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Node.h"
#include "platform/engine/ReadContext.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RefVisitor.h"
#include "platform/engine/SkinnedMeshRenderer.h"

namespace game {

class EAnimation;

// One decoration of a show sequence: when it appears after the start, how long it stays and
// where it is attached. A value record; its owner writes every change back into its list.
struct UIShowData {
    float activeTime = 0.0f;
    // 0: stays until the next start.
    float lifeTime = 0.0f;
    platform::engine::Ref<platform::engine::Node> sfxNode;
    platform::engine::Ref<platform::engine::Node> locatorNode;
    bool bBind = false;
    bool bLifeEnd = false;
    float _currentTime = 0.0f;

    // Back to before the start, its object hidden.
    void Init();
    // Advances by the frame's scaled time; true once it has gone (not in the frame it goes).
    bool Update();
};

// A model's show sequence in a window, authored on its template: plays "show" while its
// decorations appear and go on their timetable, then settles into "battle_idle"; it also
// carries the shadow values of the model's materials.
class UIShow final : public platform::engine::BehaviourOf<UIShow> {
public:
    static constexpr const char* kShadowHeightOffset = "_ShadowHeightOffset";
    static constexpr const char* kShadowAngleRadians = "_shadowAngleRadians";
    static constexpr float kDegreesToRadians = 0.01745f;

    UIShow() = default;
    UIShow(const UIShow&) = default;

    platform::engine::Ref<EAnimation> _eAnimation;
    std::vector<UIShowData> _sfxList;
    float _shadowHeight = 3.0f;
    // In degrees despite the name; sent in radians.
    float _shadowAngleRadians = -13.0f;
    std::vector<platform::engine::Ref<platform::engine::SkinnedMeshRenderer>> renders;
    // Finished, or never started.
    bool playEnd = false;

    void Play();
    // The show animation's end.
    void PlayEnd();
    void ChangeShadowHeight();

    // "_eAnimation" (a component path), "_sfxList" (records of "activeTime", "lifeTime",
    // "sfxNode" and "locatorNode" paths), "_shadowHeight", "_shadowAngleRadians".
    void ReadMembers(const platform::engine::Json& json, platform::engine::ReadContext& ctx);
    void VisitRefs(platform::engine::RefVisitor& visitor) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void InitAll();
};

}  // namespace game
