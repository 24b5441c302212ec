/*
 * Implements the geometry, size relations, visibility and disposal shared by all UI objects. A
 * resize spreads outwards: the object's own hook runs, then the objects related to it, then a
 * parent that fits its content. Points are converted one parent step at a time, by the same two
 * functions in both directions. Disposal has two stages: handles go null and the object is
 * unlinked at once, while its memory waits in a shared list until no event dispatch is running.
 */
#include "platform/ui/Object.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Component.h"
#include "platform/ui/Group.h"
#include "platform/ui/Toolkit.h"

namespace platform::ui {

namespace {

// Disposed objects unlinked from their parents wait here for the next safe point.
std::vector<std::unique_ptr<Object>>& DisposedObjects() {
    static std::vector<std::unique_ptr<Object>> objects;
    return objects;
}
// Counts nested DispatchScopes; the list above is emptied only while this is 0.
int s_DispatchDepth = 0;

}  // namespace

Object::Object() : m_Life(std::make_shared<detail::ObjectLife>()) {
    m_Life->object = this;
}

Object::~Object() {
    // Handles share the life record and can outlast the object, so one that is destroyed without
    // Dispose must clear it too.
    m_Life->object = nullptr;
}

void Object::SetXY(float x, float y) {
    m_X = x;
    m_Y = y;
}

void Object::SetSize(float width, float height) {
    width = std::max(0.0f, width);
    height = std::max(0.0f, height);
    // Compared after clamping, so -5 on an already zero side is no change. This return also ends
    // the chain when two objects follow each other: the second pass brings the same size back and
    // stops.
    if (width == m_Width && height == m_Height) {
        return;
    }
    m_Width = width;
    m_Height = height;
    OnSizeChanged();
    std::erase_if(m_Dependents, [](const ObjectRef<Object>& ref) { return !ref; });
    // Iterates over a copy because a dependent's resize can run code that adds or removes
    // relations here. The handles are weak, so one disposed on the way is skipped.
    std::vector<ObjectRef<Object>> dependents = m_Dependents;
    for (const ObjectRef<Object>& ref : dependents) {
        if (Object* dependent = ref.Get()) {
            dependent->FollowRelationTo(*this);
        }
    }
    // Comes last so that the parent measures the dependents at their new sizes.
    if (m_Parent != nullptr && m_Parent->fitContent() != FitContent::None) {
        m_Parent->FitToContent();
    }
}

void Object::SetPivot(float pivotX, float pivotY, bool asAnchor) {
    m_PivotX = pivotX;
    m_PivotY = pivotY;
    m_PivotAsAnchor = asAnchor;
}

void Object::SetScale(float scaleX, float scaleY) {
    m_ScaleX = scaleX;
    m_ScaleY = scaleY;
}

Group* Object::group() const {
    return m_Group.Get();
}

void Object::SetGroup(Group* group) {
    m_Group = ObjectRef<Group>(group);
}

bool Object::EffectiveVisible() const {
    for (const Object* o = this; o != nullptr; o = o->m_Parent) {
        if (!o->m_Visible || o->m_Disposed) {
            return false;
        }
        // A group is asked for its full visibility, so its own ancestors, group and gear count
        // too. The g != o test stops an object that is its own group from recursing for ever.
        if (const Group* g = o->m_Group.Get(); g != nullptr && g != o && !g->EffectiveVisible()) {
            return false;
        }
        const DisplayGear& gear = o->m_Display;
        // With a controller set, an empty page list matches no page and hides the object.
        if (gear.controller != nullptr &&
            std::find(gear.pages.begin(), gear.pages.end(), gear.controller->selectedIndex()) ==
                gear.pages.end()) {
            return false;
        }
    }
    return true;
}

bool Object::EffectiveGrayed() const {
    for (const Object* o = this; o != nullptr; o = o->m_Parent) {
        if (o->m_Grayed) {
            return true;
        }
    }
    return false;
}

void Object::Center() {
    float parentWidth = 0;
    float parentHeight = 0;
    if (m_Parent != nullptr) {
        parentWidth = m_Parent->width();
        parentHeight = m_Parent->height();
    } else if (Toolkit* toolkit = Toolkit::Inst()) {
        parentWidth = toolkit->GetRoot().width();
        parentHeight = toolkit->GetRoot().height();
    }
    // Truncation goes towards zero, also for an object larger than its parent: 205 wide in 100
    // gives -52.5, placed at -52.
    SetXY(std::trunc((parentWidth - m_Width) / 2), std::trunc((parentHeight - m_Height) / 2));
}

void Object::MakeFullScreen() {
    if (Toolkit* toolkit = Toolkit::Inst()) {
        SetSize(toolkit->GetRoot().width(), toolkit->GetRoot().height());
    }
}

void Object::AddRelation(Object* target, RelationType type) {
    if (target == nullptr || target == this || target->m_Disposed) {
        return;
    }
    // Keeps at most one relation per target, so adding another type replaces the earlier one. The
    // stored difference may be negative: 80 wide against a target of 100 keeps -20, and the target
    // growing to 150 makes this object 130.
    RemoveRelation(target);
    m_Relations.push_back(
        {ObjectRef<Object>(target), type, m_Width - target->m_Width, m_Height - target->m_Height});
    target->m_Dependents.push_back(Weak());
}

void Object::RemoveRelation(Object* target) {
    std::erase_if(m_Relations, [target](const Relation& r) { return r.target.Get() == target; });
    if (target != nullptr) {
        std::erase_if(target->m_Dependents,
                      [this](const ObjectRef<Object>& ref) { return ref.Get() == this; });
    }
}

void Object::FollowRelationTo(const Object& target) {
    for (const Relation& relation : m_Relations) {
        if (relation.target.Get() != &target) {
            continue;
        }
        float width = m_Width;
        float height = m_Height;
        if (relation.type != RelationType::Height) {
            width = target.m_Width + relation.dWidth;
        }
        if (relation.type != RelationType::Width) {
            height = target.m_Height + relation.dHeight;
        }
        SetSize(width, height);
        // One match is enough, as there is one relation per target. The loop must not go on
        // anyway, since SetSize can run code that changes m_Relations.
        return;
    }
}

engine::Vec2 Object::LocalToParent(engine::Vec2 local) const {
    const float px = m_PivotX * m_Width;
    const float py = m_PivotY * m_Height;
    // With width 100, pivot 0.5, scale 2 and x 10, local 0 becomes -100 here. It ends at -40 when
    // the position is the top-left corner, and at -90 when it is the anchor.
    engine::Vec2 out{(local.x - px) * m_ScaleX, (local.y - py) * m_ScaleY};
    if (!m_PivotAsAnchor) {
        out.x += px;
        out.y += py;
    }
    out.x += m_X;
    out.y += m_Y;
    return out;
}

engine::Vec2 Object::ParentToLocal(engine::Vec2 parentPoint) const {
    const float px = m_PivotX * m_Width;
    const float py = m_PivotY * m_Height;
    // Undoes LocalToParent in reverse order; the two must be changed together.
    engine::Vec2 p{parentPoint.x - m_X, parentPoint.y - m_Y};
    if (!m_PivotAsAnchor) {
        p.x -= px;
        p.y -= py;
    }
    // A zero scale collapses the object to its pivot: every point maps outside it.
    p.x = m_ScaleX != 0 ? p.x / m_ScaleX + px : -1;
    p.y = m_ScaleY != 0 ? p.y / m_ScaleY + py : -1;
    return p;
}

engine::Vec2 Object::LocalToRoot(engine::Vec2 local) const {
    // Stops before the topmost ancestor, whose own position and scale are not applied. An object
    // without a parent returns the point unchanged.
    for (const Object* o = this; o != nullptr && o->m_Parent != nullptr; o = o->m_Parent) {
        local = o->LocalToParent(local);
    }
    return local;
}

engine::Vec2 Object::RootToLocal(engine::Vec2 rootPoint) const {
    std::vector<const Object*> chain;
    for (const Object* o = this; o != nullptr && o->m_Parent != nullptr; o = o->m_Parent) {
        chain.push_back(o);
    }
    // The chain was collected from the inside out, but the point has to enter the outermost space
    // first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        rootPoint = (*it)->ParentToLocal(rootPoint);
    }
    return rootPoint;
}

engine::Vec2 Object::LocalToScreen(engine::Vec2 local) const {
    engine::Vec2 p = LocalToRoot(local);
    Toolkit* toolkit = Toolkit::Inst();
    return toolkit != nullptr ? toolkit->GetStage().RootToScreen(p) : p;
}

bool Object::StartDrag(int touchId) {
    Toolkit* toolkit = Toolkit::Inst();
    return toolkit != nullptr && toolkit->GetStage().StartDrag(*this, touchId);
}

void Object::StopDrag() {
    if (Toolkit* toolkit = Toolkit::Inst()) {
        toolkit->GetStage().StopDrag(*this);
    }
}

bool Object::ContainsLocal(engine::Vec2 local) const {
    // The right and bottom edges are outside, so touching neighbours never share a point and a
    // zero-sized object contains none.
    return local.x >= 0 && local.y >= 0 && local.x < m_Width && local.y < m_Height;
}

void Object::Dispose() {
    if (m_Disposed) {
        return;
    }
    MarkDisposed();
    if (m_Parent != nullptr) {
        if (std::unique_ptr<Object> owned = m_Parent->RemoveChild(this)) {
            // Ownership moves to the waiting list instead of ending here, because a handler of
            // this very object may still be on the call stack.
            DisposedObjects().push_back(std::move(owned));
        }
    }
}

void Object::MarkDisposed() {
    // Set before OnDispose, so a Dispose call made from that hook returns at once.
    m_Disposed = true;
    OnDispose();
    m_Life->object = nullptr;
    for (const Relation& relation : m_Relations) {
        if (Object* target = relation.target.Get()) {
            std::erase_if(target->m_Dependents,
                          [this](const ObjectRef<Object>& ref) { return ref.Get() == this; });
        }
    }
    m_Relations.clear();
    m_Dependents.clear();
    if (Component* component = AsComponent()) {
        // Children are marked but stay linked to their component. The count is read again on each
        // pass because a child's OnDispose may change the list.
        for (int i = 0; i < component->numChildren(); ++i) {
            if (Object* child = component->GetChildAt(i); !child->m_Disposed) {
                child->MarkDisposed();
            }
        }
    }
}

ObjectRef<Object> Object::Weak() const {
    return ObjectRef<Object>(const_cast<Object*>(this));
}

void Object::FreeDisposed() {
    if (s_DispatchDepth > 0) {
        return;
    }
    // Freeing may dispose more (a component's destructor); loop until nothing is left.
    while (!DisposedObjects().empty()) {
        // Destructors can add to the shared list, so it is emptied into a local batch first;
        // clearing it directly would let it be modified in the middle of its own clear.
        std::vector<std::unique_ptr<Object>> batch = std::move(DisposedObjects());
        DisposedObjects().clear();
        batch.clear();
    }
}

Object::DispatchScope::DispatchScope() {
    ++s_DispatchDepth;
}

Object::DispatchScope::~DispatchScope() {
    // The count drops before the call because FreeDisposed does nothing while it is above 0. An
    // inner scope going from 2 to 1 frees nothing.
    if (--s_DispatchDepth == 0) {
        FreeDisposed();
    }
}

}  // namespace platform::ui
