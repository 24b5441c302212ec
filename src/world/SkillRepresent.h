#pragma once

namespace game {

// The presentation of skill casts and hits, owned by the world. So far it shows nothing; the
// world already runs its logic frame.
class SkillRepresent {
public:
    virtual ~SkillRepresent() = default;
    virtual bool Init() { return true; }
    virtual void UnInit() {}
    // Delayed hits, once per logic frame.
    void Activate() {}
};

}  // namespace game
