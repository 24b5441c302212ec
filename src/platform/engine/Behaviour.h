#pragma once
#include <type_traits>
#include <typeinfo>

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

// The base of concrete behaviours: supplies Clone() from the copy constructor, and FrameSteps()
// from what Derived and its bases declare.
//   class ECharacter : public BehaviourOf<ECharacter, EDisplay> { ... };
template <class Derived, class Base = Behaviour>
class BehaviourOf : public Base {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }

    uint8_t FrameSteps() const override {
        // A step found only as Component's own is the empty one. One declared where it cannot be
        // seen from here (private), or a subclass of Derived, may have its own: it is called.
        constexpr bool inheritsUpdate = requires {
            requires std::is_same_v<decltype(&Derived::Update), void (Component::*)()>;
        };
        constexpr bool inheritsLateUpdate = requires {
            requires std::is_same_v<decltype(&Derived::LateUpdate), void (Component::*)()>;
        };
        if (typeid(*this) != typeid(Derived)) {
            return Component::kStepUpdate | Component::kStepLateUpdate;
        }
        return (inheritsUpdate ? 0 : Component::kStepUpdate) |
               (inheritsLateUpdate ? 0 : Component::kStepLateUpdate);
    }

protected:
    using Base::Base;
    BehaviourOf() = default;
    BehaviourOf(const BehaviourOf&) = default;
};

}  // namespace platform::engine
