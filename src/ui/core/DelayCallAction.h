#pragma once
#include <functional>
#include <utility>

namespace game {

// A deferred call of a window: a call without arguments bound to an object and a method. Two
// actions are equal when they name the same object and the same method, so a series of requests
// for one refresh folds into one call; a Fresh action is equal to no other action.
class DelayCallAction {
public:
    DelayCallAction() = default;

    // The action calling Method on target; the method's key is the address of a static local of
    // this instantiation, one per method.
    template <auto Method, class T>
    static DelayCallAction Bind(T* target) {
        static const char key = 0;
        return DelayCallAction(target, &key, [target] { (target->*Method)(); });
    }

    // A closure made anew for each call; equal to nothing but itself.
    static DelayCallAction Fresh(std::function<void()> fn);

    void operator()() const {
        if (m_Fn) {
            m_Fn();
        }
    }
    explicit operator bool() const { return static_cast<bool>(m_Fn); }

    friend bool operator==(const DelayCallAction& a, const DelayCallAction& b) {
        return a.m_Target == b.m_Target && a.m_MethodKey == b.m_MethodKey;
    }

private:
    DelayCallAction(const void* target, const void* methodKey, std::function<void()> fn)
        : m_Target(target), m_MethodKey(methodKey), m_Fn(std::move(fn)) {}

    const void* m_Target = nullptr;
    const void* m_MethodKey = nullptr;
    std::function<void()> m_Fn;
};

// One pending deferred call: the seconds of shown time left and the action. Records are pooled
// (ZvObjectPool<DelayCallInfo>, at most 5 idle).
struct DelayCallInfo {
    float delayTime = 0.0f;
    DelayCallAction action;
};

}  // namespace game
