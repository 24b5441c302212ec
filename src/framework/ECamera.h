#pragma once
#include "platform/engine/AnimationClip.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ClipAnimation.h"
#include "platform/engine/Ref.h"

namespace game {

// The framework's door to the current scene's main camera: the camera itself and the clip
// animation that plays the camera clips of effect descriptions. Main thread only.
class ECamera {
public:
    ECamera() = delete;

    // Takes the current rig's main camera, makes the UI toolkit's stage camera an overlay of it
    // (added to its stack only while the stack is empty) and finds the animation on the camera
    // or its nearest parent that has one, and points the home-scene bridge at the scene's figure
    // spawner and display cabinet. Nothing without a rig. Run after every scene load.
    static void Init();

    // Plays the clip by its name, adding it first when the animation lacks that name; nothing
    // for a null clip, while the rig shakes, or without a camera animation.
    static void Play(const platform::engine::Ref<platform::engine::AnimationClip>& clip);
    // Plays the clip on the animation by its name, adding it first when missing; nothing
    // without either.
    static void PlayOn(platform::engine::ClipAnimation* animation,
                       const platform::engine::Ref<platform::engine::AnimationClip>& clip);
    // Puts the camera animation's node back to its rest placement.
    static void Stop();

    static inline platform::engine::Ref<platform::engine::Camera> MainCamera;
    static inline platform::engine::Ref<platform::engine::ClipAnimation> cameraAnimation;
};

}  // namespace game
