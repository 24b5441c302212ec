/*
 * Plays animations by name on one of two paths: the clip list of the object, tried first, or the
 * controller found among the object and its children. Awake collects the clip lengths that help
 * decide which path knows a name. PlayAnimation records the name and, on the controller path, its
 * hash and whether a one-shot end callback is armed. Update reads these back: it reports loop
 * ends, then the one-shot end, and last passes on changes of speed and animationIndex. Callbacks
 * may destroy the driver, so Update tests a reference to itself after both.
 */
#include "framework/EAnimation.h"

#include <cmath>
#include <utility>

#include "framework/EDisplay.h"
#include "framework/ELocator.h"
#include "platform/engine/AnimatorController.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"

namespace game {

using platform::engine::AnimationClip;
using platform::engine::Animator;
using platform::engine::AnimatorController;
using platform::engine::ClipAnimation;
using platform::engine::Node;
using platform::engine::Ref;

void EAnimation::Awake() {
    speed = 1.0f;
    animator = {};
    ClipMap.reset();
    _oldSpeed = 1.0f;
    _oldAnimationIndex = 0;
    Node* node = GetNode();
    _locator = Ref<ELocator>(node->GetComponent<ELocator>());

    // The placement Init goes back to, so it has to be read before an animation moves the node.
    localPosition = node->GetLocalPosition();
    localRotation = node->GetLocalEulerAngles();
    localScale = node->GetLocalScale();

    animation = Ref<ClipAnimation>(node->GetComponent<ClipAnimation>());
    if (animation) {
        if (!_animationClipMap) {
            _animationClipMap.emplace();
        }
        // The lengths also serve as the list of names _PlayAnimation accepts.
        for (const ClipAnimation::State& state : animation->GetStates()) {
            (*_animationClipMap)[state.name] = state.length;
        }
    }
    animator = Ref<Animator>(node->GetComponentInChildren<Animator>());
    if (animator) {
        if (const AnimatorController* controller = animator->GetController()) {
            ClipMap.emplace();
            for (const AnimatorController::Clip& clip : controller->GetClips()) {
                (*ClipMap)[clip.name] = clip.length;
            }
        }
    }
}

void EAnimation::OnDestroy() {
    if (Animator* controller = animator.Get()) {
        controller->SetSpeed(0.0f);
        controller->StopPlayback();
    }
    animator = {};
}

void EAnimation::Init() {
    Node* node = GetNode();
    node->SetLocalPosition(localPosition);
    node->SetLocalEulerAngles(localRotation);
    node->SetLocalScale(localScale);
}

float EAnimation::Speed() const {
    const Animator* controller = animator.Get();
    return controller != nullptr ? controller->GetSpeed() : 1.0f;
}

// Leaves the speed field alone, so Update does not undo this value until the field itself changes.
void EAnimation::Speed(float value) {
    if (Animator* controller = animator.Get()) {
        controller->SetSpeed(value);
    }
}

void EAnimation::AddClip(const Ref<AnimationClip>& clip, const std::string& clipName) {
    ClipAnimation* clips = animation.Get();
    // A clip already under that name stays, and so does its recorded length.
    if (clips == nullptr || !clip || clips->GetClip(clipName) != nullptr) {
        return;
    }
    clips->AddClip(clip, clipName);
    if (!_animationClipMap) {
        _animationClipMap.emplace();
    }
    (*_animationClipMap)[clipName] = clip->GetLength();
}

bool EAnimation::_PlayAnimation(const std::string& name) {
    ClipAnimation* clips = animation.Get();
    if (clips == nullptr || !_animationClipMap) {
        return false;
    }
    auto found = _animationClipMap->find(name);
    // A length of 0 counts as unknown and leaves the name to the controller.
    if (found == _animationClipMap->end() || found->second == 0.0f) {
        return false;
    }
    clips->Stop();
    clips->Play(name);
    return true;
}

bool EAnimation::NodeAnimationIsPlaying() const {
    const ClipAnimation* clips = animation.Get();
    return clips != nullptr && clips->IsPlaying();
}

void EAnimation::PlayAnimation(const std::string& aniName, float animationPlayedTime, bool debug) {
    (void)debug;
    const auto frame = static_cast<int32_t>(platform::engine::Time::GetFrameCount());
    // Just a direct repeat is dropped: requests for A, B and A within one frame all pass.
    if (aniName.empty() || (aniName == _lastAnimationName && _lastPlayAnimFrame == frame)) {
        _logPlayingName.clear();
        return;
    }
    _lastPlayAnimFrame = frame;
    _logPlayingName = aniName;
    bool playedOnClipList = _PlayAnimation(aniName);
    _lastAnimationName = aniName;
    Animator* controller = animator.Get();
    if (playedOnClipList || controller == nullptr) {
        return;
    }

    // Three cases: the recorded length, 0 for a name missing from ClipMap, and kUnknownLength
    // without a map, which passes the zero test below.
    float length = kUnknownLength;
    if (ClipMap) {
        auto found = ClipMap->find(aniName);
        length = found != ClipMap->end() ? found->second : 0.0f;
    }
    animNameHash = Animator::StringToHash(aniName);
    if (length == 0.0f && !controller->HasState(0, animNameHash) && !logOnce) {
        return;
    }
    // A state without a clip length has no normalized time to start at, so it fades in as a
    // request without a played time would.
    if (animationPlayedTime > 0.0f && length != 0.0f) {
        // Normalized start: 0.5 played of a 2.0 clip starts at 0.25.
        controller->Play(animNameHash, 0, animationPlayedTime / length);
    } else {
        controller->CrossFade(animNameHash, kCrossFade, 0, 0.0f);
    }
    // Armed from what is set now; a callback assigned after this call is not armed by it.
    const EDisplay* model = owner.Get();
    canCallBack = (model != nullptr && model->oncePlayEnd) || oncePlayEnd2;
    lastNormalizeTime = -1;
}

void EAnimation::Stop() {
    if (ClipAnimation* clips = animation.Get()) {
        clips->Stop();
    }
    Init();
    speed = 1.0f;
    // Once Update has recorded this 0, choosing the same index again counts as a change and plays
    // it again.
    animationIndex = 0;
}

void EAnimation::Update() {
    // A callback may destroy the driver's object at once.
    Ref<EAnimation> self(this);
    CallLoopEnd();
    if (!self) {
        return;
    }
    CallOnceEnd();
    if (!self) {
        return;
    }

    const ClipAnimation* clips = animation.Get();
    // While the clip list is idle or no name was requested, changes wait: the old values are not
    // updated, so a later Update still sees the difference.
    if ((clips != nullptr && !clips->IsPlaying()) || _lastAnimationName.empty()) {
        return;
    }
    if (speed != _oldSpeed) {
        _oldSpeed = speed;
        Speed(speed);
    }
    if (animationIndex != _oldAnimationIndex) {
        _oldAnimationIndex = animationIndex;
        Animator* controller = animator.Get();
        if (controller != nullptr && animationIndex >= 1 &&
            static_cast<std::size_t>(animationIndex) <= animationList.size()) {
            const std::string& name = animationList[static_cast<std::size_t>(animationIndex) - 1];
            controller->Play(Animator::StringToHash(name), 0, 0.0f);
        }
    }
}

void EAnimation::CallLoopEnd() {
    const Animator* controller = animator.Get();
    EDisplay* model = owner.Get();
    if (controller == nullptr || model == nullptr || !model->OnAnimationPlayEnd) {
        return;
    }
    float normalized = controller->GetCurrentState(0).normalizedTime;
    const auto whole = static_cast<int32_t>(std::floor(normalized));
    // Starts counting at the present loop after a new request, or when the time has dropped back
    // because the state restarted or changed.
    if (lastNormalizeTime < 0 || lastNormalizeTime > whole) {
        lastNormalizeTime = whole;
    }
    // Counted at 0, a time of 0.9 does nothing and 1.1 calls back and counts 1; a jump from 1.1 to
    // 3.2 still calls once.
    if (normalized - static_cast<float>(lastNormalizeTime) >= 1.0f) {
        lastNormalizeTime = whole;
        // A copy: the callback may replace itself.
        auto callback = model->OnAnimationPlayEnd;
        callback(_lastAnimationName);
    }
}

void EAnimation::CallOnceEnd() {
    const Animator* controller = animator.Get();
    if (!canCallBack || controller == nullptr) {
        return;
    }
    Animator::StateInfo state = controller->GetCurrentState(0);
    // The current state must be the requested one, so the end of an earlier state does not fire
    // the callback.
    if (state.shortNameHash != animNameHash || state.normalizedTime < 1.0f) {
        return;
    }
    // Cleared before the callbacks, because a PlayAnimation inside one may arm it again.
    canCallBack = false;
    // Each callback is taken out before it runs, so one that arms the next animation's callback
    // keeps it.
    Ref<EAnimation> self(this);
    const std::string name = _lastAnimationName;
    if (EDisplay* model = owner.Get(); model != nullptr && model->oncePlayEnd) {
        auto callback = std::move(model->oncePlayEnd);
        model->oncePlayEnd = nullptr;
        callback(*model, name);
    }
    // The model's callback may have destroyed the driver; a oncePlayEnd2 it sets runs in this same
    // pass.
    if (self && oncePlayEnd2) {
        auto callback = std::move(oncePlayEnd2);
        oncePlayEnd2 = nullptr;
        callback();
    }
}

void EAnimation::ReadMembers(const platform::engine::Json& json,
                             platform::engine::ReadContext& ctx) {
    ctx.Read(json, "boneCount", boneCount);
    ctx.Read(json, "nodeCount", nodeCount);
    ctx.Read(json, "speed", speed);
    ctx.Read(json, "animationIndex", animationIndex);
    ctx.Read(json, "animationList", animationList);
    ctx.Read(json, "logOnce", logOnce);
}

void EAnimation::VisitRefs(platform::engine::RefVisitor& visitor) {
    visitor(animation);
    visitor(animator);
    visitor(_locator);
    visitor(owner);
}

}  // namespace game
