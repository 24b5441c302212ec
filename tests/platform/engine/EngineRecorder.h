#pragma once
// A component that writes every callback it gets, as "<tag>.<callback>", to a list the test
// owns, and can run an action from any callback.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Node.h"

namespace enginetest {

using Calls = std::vector<std::string>;

class Recorder : public platform::engine::BehaviourOf<Recorder> {
public:
    Recorder(Calls* calls, std::string tag) : m_Calls(calls), m_Tag(std::move(tag)) {}
    Recorder(const Recorder&) = default;

    // Runs after the callback of that name was recorded.
    std::function<void(Recorder&)> onAwake, onEnable, onStart, onUpdate, onLateUpdate, onDisable,
        onDestroy;
    const std::string& Tag() const { return m_Tag; }
    void SetTag(std::string tag) { m_Tag = std::move(tag); }

protected:
    void Awake() override { Record("Awake", onAwake); }
    void OnEnable() override { Record("OnEnable", onEnable); }
    void Start() override { Record("Start", onStart); }
    void Update() override { Record("Update", onUpdate); }
    void LateUpdate() override { Record("LateUpdate", onLateUpdate); }
    void OnDisable() override { Record("OnDisable", onDisable); }
    void OnDestroy() override { Record("OnDestroy", onDestroy); }

private:
    void Record(const char* callback, const std::function<void(Recorder&)>& action) {
        // A callback must never reach a destroyed component.
        m_Calls->push_back(m_Tag + (IsAlive() ? "." : ".dead.") + callback);
        // A copy, so that the action may replace itself.
        if (std::function<void(Recorder&)> run = action) {
            run(*this);
        }
    }

    Calls* m_Calls;
    std::string m_Tag;
};

// Takes what was recorded so far.
inline Calls Take(Calls& calls) {
    Calls taken;
    taken.swap(calls);
    return taken;
}

}  // namespace enginetest
