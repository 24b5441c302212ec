#pragma once

namespace platform::engine {

// A script component on a scene object: the engine calls these on the main thread. OnCreated runs
// when the player takes the object, Start once before its first rendered frame, Update every
// rendered frame with the time since the previous one in seconds, FixedUpdate every fixed step,
// OnDestroy when the object is destroyed or the player shuts down.
class IHostBehaviour {
public:
    virtual ~IHostBehaviour() = default;
    virtual void OnCreated() {}
    virtual void Start() {}
    virtual void Update(float dt) { (void)dt; }
    virtual void FixedUpdate() {}
    virtual void OnDestroy() {}
};

}  // namespace platform::engine
