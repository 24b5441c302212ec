#pragma once
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/MathVector.h"
#include "platform/ui/EventList.h"

namespace platform::ui {

class Component;
class Group;
class Object;

namespace detail {
// Shared by an object and every handle to it; cleared when the object is disposed.
struct ObjectLife {
    Object* object = nullptr;
};
}  // namespace detail

// A weak handle to an object: Get() is null once the object is disposed (the memory may still
// be there until the next safe point, but no handle reaches it). Tweens, timers, transitions,
// callbacks and windows keep these instead of raw pointers.
template <class T>
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}
    explicit ObjectRef(T* object);
    template <class U>
    ObjectRef(const ObjectRef<U>& other) requires std::is_convertible_v<U*, T*>
        : m_Life(other.m_Life) {}

    T* Get() const;
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // True once the handle pointed at an object that has since been disposed (an empty handle
    // never expires).
    bool Expired() const { return m_Life != nullptr && m_Life->object == nullptr; }
    void Reset() { m_Life.reset(); }

    // A handle of a derived kind, empty when the object is not one.
    template <class U>
    ObjectRef<U> Cast() const {
        return ObjectRef<U>(dynamic_cast<U*>(Get()));
    }

    friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.Get() == b.Get(); }

private:
    template <class U>
    friend class ObjectRef;
    std::shared_ptr<detail::ObjectLife> m_Life;
};

// The two size relations the layouts use: keep the difference between this object's size (both,
// only the width or only the height) and its target's as the target is resized.
enum class RelationType { Size, Width, Height };

// What a display gear follows: the selected page of a controller. The controllers of a
// component implement it, so an object can be shown only on some of their pages.
class PageSource {
public:
    virtual int selectedIndex() const = 0;

protected:
    ~PageSource() = default;
};

// The display gear of an object: while set, the object shows only on the given pages.
struct DisplayGear {
    const PageSource* controller = nullptr;
    std::vector<int> pages;
};

// Base of everything on screen: position, size, pivot, scale, visibility and input flags in UI
// units (top-left origin, y down) inside its parent component, its touch and drag events, and
// its disposal. Main thread only.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    Component* parent() const { return m_Parent; }

    float x() const { return m_X; }
    float y() const { return m_Y; }
    void SetX(float x) { SetXY(x, m_Y); }
    void SetY(float y) { SetXY(m_X, y); }
    virtual void SetXY(float x, float y);
    engine::Vec2 xy() const { return {m_X, m_Y}; }

    float width() const { return m_Width; }
    float height() const { return m_Height; }
    void SetWidth(float width) { SetSize(width, m_Height); }
    void SetHeight(float height) { SetSize(m_Width, height); }
    // Negative sizes become 0. Objects whose size is related to this one follow.
    void SetSize(float width, float height);

    float pivotX() const { return m_PivotX; }
    float pivotY() const { return m_PivotY; }
    // As an anchor the position is where the pivot sits; otherwise it is the top-left corner and
    // the pivot is only the centre of scaling.
    bool pivotAsAnchor() const { return m_PivotAsAnchor; }
    void SetPivot(float pivotX, float pivotY, bool asAnchor = false);

    float scaleX() const { return m_ScaleX; }
    float scaleY() const { return m_ScaleY; }
    void SetScale(float scaleX, float scaleY);
    // Degrees; drawn only: touches ignore it.
    float rotation() const { return m_Rotation; }
    void SetRotation(float degrees) { m_Rotation = degrees; }
    float alpha() const { return m_Alpha; }
    void SetAlpha(float alpha) { m_Alpha = alpha; }

    bool visible() const { return m_Visible; }
    void SetVisible(bool visible) { m_Visible = visible; }
    bool touchable() const { return m_Touchable; }
    void SetTouchable(bool touchable) { m_Touchable = touchable; }
    bool grayed() const { return m_Grayed; }
    virtual void SetGrayed(bool grayed) { m_Grayed = grayed; }
    bool draggable() const { return m_Draggable; }
    void SetDraggable(bool draggable) { m_Draggable = draggable; }
    // Only meaningful among the root's children: higher ones are drawn and hit first.
    int sortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int order) { m_SortingOrder = order; }

    std::any& data() { return m_Data; }
    const std::any& data() const { return m_Data; }
    void SetData(std::any data) { m_Data = std::move(data); }

    // The group this object belongs to (a sibling); hiding the group hides it.
    Group* group() const;
    void SetGroup(Group* group);
    const DisplayGear& display() const { return m_Display; }
    void SetDisplay(DisplayGear gear) { m_Display = std::move(gear); }
    void ClearDisplay() { m_Display = {}; }

    // Its own flag, its group, its display gear and every ancestor's.
    bool EffectiveVisible() const;
    // Its own flag or any ancestor's.
    bool EffectiveGrayed() const;

    // x = trunc((parent width - width) / 2), the same for y; the toolkit's root when there is
    // no parent.
    void Center();
    // The root's size.
    void MakeFullScreen();
    // The target is this object's parent or the root; the current difference is kept.
    void AddRelation(Object* target, RelationType type);
    void RemoveRelation(Object* target);

    // Points between this object's own space and the root's (UI units) or the screen's
    // (pixels). Pivot and scale apply, rotation does not; the walk ends at the topmost ancestor.
    engine::Vec2 LocalToRoot(engine::Vec2 local) const;
    engine::Vec2 RootToLocal(engine::Vec2 rootPoint) const;
    engine::Vec2 LocalToScreen(engine::Vec2 local) const;
    // One step of those: between this object's space and its parent's.
    engine::Vec2 LocalToParent(engine::Vec2 local) const;
    engine::Vec2 ParentToLocal(engine::Vec2 parentPoint) const;
    // The point, in this object's own space, falls inside its size.
    bool ContainsLocal(engine::Vec2 local) const;

    // Unlinks the object from its parent at once, disposes its children, turns every handle to
    // it null (which drops its tickers, tweens and timers) and frees it at the next safe point:
    // the end of the current event dispatch or toolkit update. Safe from its own handlers and
    // safe to call twice. An object without a parent is freed by whoever owns it.
    void Dispose();
    bool IsDisposed() const { return m_Disposed; }
    ObjectRef<Object> Weak() const;

    // Makes this object follow the touch (which must be down) from now on, without waiting for
    // the drag distance or asking onDragStart; the touch then taps nothing. False when the
    // touch is not down or there is no toolkit.
    bool StartDrag(int touchId);
    void StopDrag();

    virtual Component* AsComponent() { return nullptr; }
    const Component* AsComponent() const { return const_cast<Object*>(this)->AsComponent(); }
    // A touch can land on this object itself (otherwise only on its children, if any).
    virtual bool IsHitTarget() const { return true; }
    // A short name of the object's kind, for dumps and failure messages.
    virtual const char* KindName() const { return "object"; }

    EventList onClick;
    EventList onTouchBegin;
    EventList onTouchMove;
    EventList onTouchEnd;
    EventList onDragStart;
    EventList onDragMove;
    EventList onDragEnd;

    // Frees every object disposed so far unless an event dispatch is still running. The
    // toolkit calls it at the end of Update.
    static void FreeDisposed();
    // While one lives, disposed objects are kept; the outermost one ending frees them.
    class DispatchScope {
    public:
        DispatchScope();
        ~DispatchScope();
        DispatchScope(const DispatchScope&) = delete;
        DispatchScope& operator=(const DispatchScope&) = delete;
    };

protected:
    // Runs first in Dispose, also for each descendant (its handles still work here): kinds stop
    // what they run (transitions, clips).
    virtual void OnDispose() {}
    // After the size changed.
    virtual void OnSizeChanged() {}

private:
    friend class Component;
    template <class T>
    friend class ObjectRef;

    struct Relation {
        ObjectRef<Object> target;
        RelationType type = RelationType::Size;
        float dWidth = 0;
        float dHeight = 0;
    };
    void FollowRelationTo(const Object& target);
    // Dispose without the unlinking, for the object and its descendants.
    void MarkDisposed();

    std::shared_ptr<detail::ObjectLife> m_Life;
    std::string m_Name;
    Component* m_Parent = nullptr;
    float m_X = 0;
    float m_Y = 0;
    float m_Width = 0;
    float m_Height = 0;
    float m_PivotX = 0;
    float m_PivotY = 0;
    bool m_PivotAsAnchor = false;
    float m_ScaleX = 1;
    float m_ScaleY = 1;
    float m_Rotation = 0;
    float m_Alpha = 1;
    bool m_Visible = true;
    bool m_Touchable = true;
    bool m_Grayed = false;
    bool m_Draggable = false;
    bool m_Disposed = false;
    int m_SortingOrder = 0;
    std::any m_Data;
    ObjectRef<Group> m_Group;
    DisplayGear m_Display;
    std::vector<Relation> m_Relations;
    // Objects whose size follows this one's.
    std::vector<ObjectRef<Object>> m_Dependents;
};

// A handle made from a disposed object is expired from the start.
template <class T>
ObjectRef<T>::ObjectRef(T* object) {
    if (object != nullptr) {
        m_Life = static_cast<const Object*>(object)->m_Life;
    }
}

template <class T>
T* ObjectRef<T>::Get() const {
    if (m_Life == nullptr || m_Life->object == nullptr) {
        return nullptr;
    }
    return static_cast<T*>(m_Life->object);
}

}  // namespace platform::ui
