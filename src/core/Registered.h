#pragma once

namespace game {

// The one registered object of an interface that the layers below its implementer reach: the
// implementer registers itself while it exists, and only the registered object unregisters
// itself, so a second one stays registered when an earlier one goes.
template <class T>
class Registered {
public:
    // The registered object, or null.
    static T* Get() { return s_Current; }

protected:
    static void Register(T* object) { s_Current = object; }
    static void Unregister(T* object) {
        if (s_Current == object) {
            s_Current = nullptr;
        }
    }

private:
    static inline T* s_Current = nullptr;
};

}  // namespace game
