#pragma once
#include "platform/engine/Component.h"

namespace platform::engine {

// A component that can be switched off: a disabled one gets neither Update nor LateUpdate and
// has not started until it is enabled in an active node. Every engine and framework component
// is one.
class Behaviour : public Component {
public:
    bool IsEnabled() const { return m_Enabled; }
    // Runs OnEnable or OnDisable at once when the node is active in hierarchy.
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

protected:
    Behaviour() = default;
    Behaviour(const Behaviour&) = default;
};

// The base of concrete behaviours: supplies Clone() from the copy constructor.
//   class ECharacter : public BehaviourOf<ECharacter, EDisplay> { ... };
template <class Derived, class Base = Behaviour>
class BehaviourOf : public Base {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }

protected:
    using Base::Base;
    BehaviourOf() = default;
    BehaviourOf(const BehaviourOf&) = default;
};

}  // namespace platform::engine
