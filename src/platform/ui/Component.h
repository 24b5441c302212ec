#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ui/Object.h"

namespace platform::ui {

class Controller;
class Transition;
class ScrollPane;

namespace detail {
// Owns an object of a kind this header only names (controllers, transitions, the scroll pane
// are defined by their own files); the deleter is made where the kind is complete.
class OwnedSlot {
public:
    OwnedSlot() = default;
    template <class T>
    explicit OwnedSlot(std::unique_ptr<T> owned)
        : m_Ptr(owned.release()), m_Delete([](void* p) { delete static_cast<T*>(p); }) {}
    OwnedSlot(OwnedSlot&& other) noexcept
        : m_Ptr(std::exchange(other.m_Ptr, nullptr)), m_Delete(other.m_Delete) {}
    OwnedSlot& operator=(OwnedSlot&& other) noexcept {
        if (this != &other) {
            Reset();
            m_Ptr = std::exchange(other.m_Ptr, nullptr);
            m_Delete = other.m_Delete;
        }
        return *this;
    }
    ~OwnedSlot() { Reset(); }
    void Reset() {
        if (m_Ptr != nullptr) {
            m_Delete(std::exchange(m_Ptr, nullptr));
        }
    }
    template <class T>
    T* Get() const {
        return static_cast<T*>(m_Ptr);
    }

private:
    void* m_Ptr = nullptr;
    void (*m_Delete)(void*) = nullptr;
};
}  // namespace detail

// What a component does with children outside its size: draw them, clip them, or scroll them
// (a scroll pane). Clipped and scrolled children are hit only inside the component's view.
enum class Overflow { Visible, Hidden, Scroll };

// How a component's size follows the bounds of its children.
enum class FitContent { None, Height, Both };

// An object with children, drawn and hit in order (the last child is on top). It owns its
// children, its controllers, its transitions and its scroll pane. Main thread only.
class Component : public Object {
public:
    Component();
    ~Component() override;

    Component* AsComponent() override { return this; }
    bool IsHitTarget() const override { return m_Opaque; }
    const char* KindName() const override { return "component"; }

    // Takes the child (null is ignored) and returns it; it goes on top.
    template <class T>
    T* AddChild(std::unique_ptr<T> child) {
        return static_cast<T*>(
            AddChildAt(std::unique_ptr<Object>(std::move(child)), numChildren()));
    }
    // Index 0 is the lowest child; an index past the end puts it on top.
    Object* AddChildAt(std::unique_ptr<Object> child, int index);
    // Hands the child back to the caller; null when it is not a child of this component.
    std::unique_ptr<Object> RemoveChild(Object* child);
    std::unique_ptr<Object> RemoveChildAt(int index);
    // Disposes every child.
    void RemoveChildren();
    int numChildren() const { return static_cast<int>(m_Children.size()); }
    // Null outside 0..numChildren-1.
    Object* GetChildAt(int index) const;
    int GetChildIndex(const Object* child) const;
    // Moves the child to the index (clamped).
    void SetChildIndex(Object* child, int index);
    // The first child with the name.
    Object* GetChild(std::string_view name) const;
    // Dot-separated names, each a child of the one before ("bg.closeBtn").
    Object* GetChildByPath(std::string_view path) const;

    // Controllers and transitions, found by name (the first match). The kinds are complete
    // where these are used.
    template <class C = Controller>
    C* AddController(std::unique_ptr<C> controller) {
        C* raw = controller.get();
        if (raw != nullptr) {
            raw->SetOwner(this);
            m_Controllers.emplace_back(std::move(controller));
        }
        return raw;
    }
    template <class C = Controller>
    C* GetController(std::string_view name) const {
        for (const detail::OwnedSlot& slot : m_Controllers) {
            if (C* c = slot.Get<C>(); c->name() == name) {
                return c;
            }
        }
        return nullptr;
    }
    template <class C = Controller>
    C* GetControllerAt(int index) const {
        return index >= 0 && index < numControllers() ? m_Controllers[index].Get<C>() : nullptr;
    }
    int numControllers() const { return static_cast<int>(m_Controllers.size()); }

    template <class T = Transition>
    T* AddTransition(std::unique_ptr<T> transition) {
        T* raw = transition.get();
        if (raw != nullptr) {
            raw->SetOwner(this);
            m_Transitions.emplace_back(std::move(transition));
        }
        return raw;
    }
    template <class T = Transition>
    T* GetTransition(std::string_view name) const {
        for (const detail::OwnedSlot& slot : m_Transitions) {
            if (T* t = slot.Get<T>(); t->name() == name) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T = Transition>
    T* GetTransitionAt(int index) const {
        return index >= 0 && index < numTransitions() ? m_Transitions[index].Get<T>() : nullptr;
    }
    int numTransitions() const { return static_cast<int>(m_Transitions.size()); }

    // Present when the component scrolls its children.
    template <class S = ScrollPane>
    S* scrollPane() const {
        return m_ScrollPane.Get<S>();
    }
    template <class S = ScrollPane>
    S* SetScrollPane(std::unique_ptr<S> pane) {
        S* raw = pane.get();
        m_ScrollPane = detail::OwnedSlot(std::move(pane));
        return raw;
    }

    // An opaque component is a touch target itself, not only through its children.
    bool opaque() const { return m_Opaque; }
    void SetOpaque(bool opaque) { m_Opaque = opaque; }
    Overflow overflow() const { return m_Overflow; }
    void SetOverflow(Overflow overflow) { m_Overflow = overflow; }
    // Touches reach a child at this point of the component's own space (clipping components
    // admit only points inside their size). Scroll panes narrow it to their view.
    virtual bool ChildrenHitAt(engine::Vec2 local) const;
    // Whether a touch can land on this child itself (a list takes a blank part of a row as
    // that row).
    virtual bool ChildIsHitTarget(const Object& child) const { return child.IsHitTarget(); }
    // The component's own answer to a tap on it or a descendant, before its onClick handlers
    // run (so they see what it changed): buttons select, lists select the tapped row.
    virtual void OnTapped(EventContext& context) { (void)context; }

    // Recorded for the drawing it stands for: the mask object (a child) and whether it is
    // inverted (everything but the mask shows).
    void SetMask(Object* mask, bool inverted);
    Object* mask() const { return m_Mask.Get(); }
    bool reversedMask() const { return m_ReversedMask; }

    bool batching() const { return m_Batching; }
    void SetBatching(bool batching) { m_Batching = batching; }

    FitContent fitContent() const { return m_FitContent; }
    void SetFitContent(FitContent fit);
    // Sizes the component to its children's bounds as fitContent says (children call it when
    // their size changes).
    void FitToContent();

    // Where the component was created from.
    const std::string& packageName() const { return m_PackageName; }
    const std::string& itemName() const { return m_ItemName; }
    void SetSource(std::string packageName, std::string itemName) {
        m_PackageName = std::move(packageName);
        m_ItemName = std::move(itemName);
    }

private:
    std::vector<std::unique_ptr<Object>> m_Children;
    std::vector<detail::OwnedSlot> m_Controllers;
    std::vector<detail::OwnedSlot> m_Transitions;
    detail::OwnedSlot m_ScrollPane;
    bool m_Opaque = false;
    Overflow m_Overflow = Overflow::Visible;
    ObjectRef<Object> m_Mask;
    bool m_ReversedMask = false;
    bool m_Batching = false;
    FitContent m_FitContent = FitContent::None;
    std::string m_PackageName;
    std::string m_ItemName;
};

}  // namespace platform::ui
