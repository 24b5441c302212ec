#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/AnimationClip.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ClipAnimation.h"
#include "platform/engine/MathVector.h"
#include "platform/engine/ReadContext.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RefVisitor.h"

namespace game {

class EDisplay;
class ELocator;

// A model's animation driver, authored on its template: plays animations by name on the clip
// list of its object or on the first controller among the object and its children, follows the
// authored speed and state selector, and tells the owning model when an animation ends.
// Main thread only.
class EAnimation final : public platform::engine::BehaviourOf<EAnimation> {
public:
    using ClipLengths = std::unordered_map<std::string, float>;

    // Authored; not used at run time.
    int32_t boneCount = 0;
    int32_t nodeCount = 0;
    // The local placement captured when the component is created.
    platform::engine::Vec3 localPosition;
    platform::engine::Vec3 localRotation;
    platform::engine::Vec3 localScale{1.0f, 1.0f, 1.0f};
    // Applied to the controller when it changes.
    float speed = 1.0f;
    // When it changes to n (1 to the list's length), the controller plays the n-th name.
    int32_t animationIndex = 0;
    std::vector<std::string> animationList;
    platform::engine::Ref<platform::engine::ClipAnimation> animation;
    platform::engine::Ref<platform::engine::Animator> animator;
    // The last requested name; empty when a request was ignored.
    std::string _logPlayingName;
    platform::engine::Ref<ELocator> _locator;
    float _oldSpeed = 1.0f;
    int32_t _oldAnimationIndex = 0;
    int32_t _lastPlayAnimFrame = 0;
    std::string _lastAnimationName;
    // Clip lengths of the clip list by state name; absent without a clip list.
    std::optional<ClipLengths> _animationClipMap;
    // Clip lengths of the controller by clip name; absent without a controller asset.
    std::optional<ClipLengths> ClipMap;
    // Whole loops counted for the loop-end callback; -1 after an animation starts.
    int32_t lastNormalizeTime = -1;
    // A second one-shot end callback.
    std::function<void()> oncePlayEnd2;
    // Authored: names no clip map and no state knows still go to the controller.
    bool logOnce = false;
    // The model that found this driver; its end callbacks are the ones called.
    platform::engine::Ref<EDisplay> owner;
    // A one-shot end callback is armed.
    bool canCallBack = false;
    int32_t animNameHash = 0;

    static constexpr float kCrossFade = 0.05f;
    // The length assumed for every name when the controller has no clip lengths.
    static constexpr float kUnknownLength = 0.001f;

    // Restores the captured local placement.
    void Init();
    // The controller's speed, 1 without one.
    float Speed() const;
    void Speed(float value);
    // Adds the clip under the name to the clip list unless it has one of that name.
    void AddClip(const platform::engine::Ref<platform::engine::AnimationClip>& clip,
                 const std::string& clipName);
    // Plays the name on the clip list when the clip list knows it with a length; true then.
    bool _PlayAnimation(const std::string& name);
    bool NodeAnimationIsPlaying() const;
    // Plays the name on the clip list or the controller; a name requested again in the same
    // frame is ignored. A played time above 0 starts the state there, otherwise it cross-fades.
    void PlayAnimation(const std::string& aniName, float animationPlayedTime = 0.0f,
                       bool debug = false);
    // Stops the clip list and restores the captured placement, speed and state selector.
    void Stop();

    // "boneCount", "nodeCount", "speed", "animationIndex", "animationList", "logOnce".
    void ReadMembers(const platform::engine::Json& json, platform::engine::ReadContext& ctx);
    void VisitRefs(platform::engine::RefVisitor& visitor) override;

protected:
    void Awake() override;
    // The end callbacks, then the authored speed and state selector.
    void Update() override;
    void OnDestroy() override;

private:
    void CallLoopEnd();
    void CallOnceEnd();
};

}  // namespace game
