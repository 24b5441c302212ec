#pragma once

namespace platform::engine {

class Animator;

// Code attached to a controller's state: told when an animator's state becomes current by Play
// or when a cross-fade to it starts. Kinds register with StateBehaviourTypes; the controller
// owns one of each listed behaviour, shared by the animators that use it.
class StateBehaviour {
public:
    virtual ~StateBehaviour() = default;
    virtual void OnStateEnter(Animator& animator) { (void)animator; }
};

}  // namespace platform::engine
