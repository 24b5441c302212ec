#pragma once
#include <string>

#include "core/Vector3.h"

namespace game {

// The game's handle on one model or effect of the presentation framework. An effect started by
// a handle attaches to the model of its owner handle. Until the framework's displays exist it
// shows nothing, and a handle that shows nothing does nothing.
class EngineObj {
public:
    EngineObj() = default;
    EngineObj(const EngineObj&) = delete;
    EngineObj& operator=(const EngineObj&) = delete;

    // Empty, with owner (may be null) as the handle whose model its effects attach to.
    void Init(EngineObj* owner);
    void UnInit();
    // Lets go of what the handle shows and forgets the last angles.
    void DisposeEngineObj();

    // Shows the effect by asset key, disposing what the handle showed; target (may be null) is
    // what the effect aims at. Nothing is created until the framework's effects exist.
    void PlayEffect(const std::string& url, EngineObj* target);
    void StopEffect();
    // The setters reach only what the handle shows.
    void SetPoision(const Vector3& position);
    // Pitch in degrees, direction in logic units (256 a full turn).
    void SetRotate(float x, float y);
    void SetPlaySpeed(float speed);
    void PlayAnimation(const std::string& aniName);

    bool HasRLEffect() const { return hasRLEffect; }
    bool HasRLCharacter() const { return hasRLCharacter; }

    bool hasRLEffect = false;
    bool hasRLCharacter = false;
    EngineObj* m_OwnerObj = nullptr;
    float _oldRotateX = -1.0f;
    float _oldRotateY = -1.0f;
    bool _isPlayUIShow = false;
    std::string _uiDefaultAni;
};

}  // namespace game
