/*
 * Turns raw touches into events on the UI tree and owns the camera that draws it. TouchDown
 * hit-tests the point and remembers the object in m_Touches; TouchMove and TouchUp look the touch
 * up by id, send events to that object and its ancestors through Bubble, and drive drags; EndTouch
 * decides whether a release is a tap. Handlers may dispose objects or start and end touches, so
 * objects are held by weak handles and a touch is copied or looked up again around handlers. Input
 * arrives in screen pixels, while hits, distances and drags use root units.
 */
#include "platform/ui/Stage.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Node.h"
#include "platform/engine/Player.h"
#include "platform/ui/Component.h"
#include "platform/ui/Root.h"

namespace platform::ui {

namespace {

float Distance(engine::Vec2 a, engine::Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

EventContext MakeContext(Object* sender, Object* initiator, int touchId, engine::Vec2 screen) {
    EventContext context;
    context.sender = sender;
    context.initiator = initiator;
    context.touchId = touchId;
    context.position = screen;
    return context;
}

// Counts the object itself as its own ancestor; a null object, a release over nothing, gives
// false.
bool IsSelfOrAncestor(const Object* ancestor, const Object* object) {
    for (const Object* o = object; o != nullptr; o = o->parent()) {
        if (o == ancestor) {
            return true;
        }
    }
    return false;
}

}  // namespace

Stage::Stage(Root& root) : m_Root(root) {
    CreateCamera();
}

Stage::~Stage() {
    RemoveCamera();
}

bool Stage::CreateCamera() {
    // The old camera goes first, so a failed call leaves the stage without one.
    RemoveCamera();
    // Without a player there is no scene graph to hold the node; the UI then has no camera.
    if (engine::Player::Current() == nullptr) {
        return false;
    }
    engine::Ref<engine::Node> node = engine::Node::Create(kCameraNodeName);
    if (!node) {
        return false;
    }
    engine::Node::Persist(node.Get());
    m_Camera = engine::Ref<engine::Camera>(node->AddComponent<engine::Camera>());
    return true;
}

void Stage::RemoveCamera() {
    if (engine::Camera* camera = m_Camera.Get()) {
        engine::Object::DestroyImmediate(camera->GetNode());
    }
    m_Camera = {};
}

void Stage::SetScreenSize(float width, float height) {
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    m_ContentScale.Apply(width, height, m_Root);
}

engine::Vec2 Stage::ScreenToRoot(engine::Vec2 screen) const {
    const float factor = m_ContentScale.factor();
    // With a factor of 2, pixel 300 is root unit 150.
    return {screen.x / factor, screen.y / factor};
}

engine::Vec2 Stage::RootToScreen(engine::Vec2 rootPoint) const {
    const float factor = m_ContentScale.factor();
    return {rootPoint.x * factor, rootPoint.y * factor};
}

Object* Stage::HitTest(engine::Vec2 rootPoint) const {
    if (!m_Root.visible() || !m_Root.touchable()) {
        return nullptr;
    }
    // Highest sorting order first; among equals the later child.
    std::vector<Object*> order;
    for (int i = 0; i < m_Root.numChildren(); ++i) {
        order.push_back(m_Root.GetChildAt(i));
    }
    // Sorted upwards and then walked backwards: children A, B, C with orders 0, 5, 0 sort to A, C,
    // B and are tested B, C, A. A plain sort could swap A and C.
    std::stable_sort(order.begin(), order.end(), [](const Object* a, const Object* b) {
        return a->sortingOrder() < b->sortingOrder();
    });
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (Object* hit = HitIn(**it, rootPoint)) {
            return hit;
        }
    }
    return m_Root.IsHitTarget() && m_Root.ContainsLocal(rootPoint) ? &m_Root : nullptr;
}

Object* Stage::HitIn(Object& object, engine::Vec2 parentPoint) const {
    // An untouchable object takes its whole subtree out of the test.
    if (object.IsDisposed() || !object.touchable() || !object.EffectiveVisible()) {
        return nullptr;
    }
    const engine::Vec2 local = object.ParentToLocal(parentPoint);
    if (Component* component = object.AsComponent()) {
        // When this says no, the children are skipped, but the object itself can still be hit
        // below.
        if (component->ChildrenHitAt(local)) {
            for (int i = component->numChildren() - 1; i >= 0; --i) {
                if (Object* hit = HitIn(*component->GetChildAt(i), local)) {
                    return hit;
                }
            }
        }
    }
    const Component* parent = object.parent();
    const bool target = parent != nullptr ? parent->ChildIsHitTarget(object) : object.IsHitTarget();
    return target && object.ContainsLocal(local) ? &object : nullptr;
}

Stage::Touch* Stage::FindTouch(int touchId) {
    for (Touch& touch : m_Touches) {
        // An ended touch can stay listed until the next clean-up, so a matching id alone is not
        // enough.
        if (touch.id == touchId && touch.down) {
            return &touch;
        }
    }
    return nullptr;
}

const Stage::Touch* Stage::FindTouch(int touchId) const {
    return const_cast<Stage*>(this)->FindTouch(touchId);
}

bool Stage::IsTouchDown(int touchId) const {
    return FindTouch(touchId) != nullptr;
}

void Stage::Bubble(EventList Object::*event, Object* from, Object* initiator, int touchId,
                   engine::Vec2 screen, bool tap) {
    // Handles first: a handler may dispose any object of the chain.
    std::vector<ObjectRef<Object>> chain;
    for (Object* o = from; o != nullptr; o = o->parent()) {
        chain.push_back(o->Weak());
    }
    EventContext context = MakeContext(nullptr, initiator, touchId, screen);
    for (const ObjectRef<Object>& ref : chain) {
        Object* o = ref.Get();
        // A disposed object is passed over, and the ancestors after it still get the event.
        if (o == nullptr) {
            continue;
        }
        context.sender = o;
        if (Component* component = tap ? o->AsComponent() : nullptr) {
            component->OnTapped(context);
            // OnTapped may have disposed the component; its handlers are then not called.
            if (ref.Get() == nullptr) {
                continue;
            }
        }
        (o->*event).Call(context);
        if (context.IsPropagationStopped()) {
            return;
        }
    }
}

void Stage::TouchDown(int touchId, float x, float y) {
    Object::DispatchScope dispatch;
    const engine::Vec2 screen{x, y};
    m_TouchPosition = screen;
    if (Touch* held = FindTouch(touchId)) {
        // No tap comes of a touch cut off this way.
        EndTouch(*held, screen, false);
    }
    std::erase_if(m_Touches, [](const Touch& t) { return !t.down; });
    const engine::Vec2 rootPoint = ScreenToRoot(screen);
    Object* hit = HitTest(rootPoint);
    Touch touch;
    touch.id = touchId;
    touch.down = true;
    touch.target = hit != nullptr ? hit->Weak() : ObjectRef<Object>();
    touch.startRoot = rootPoint;
    touch.currentRoot = rootPoint;
    // Listed before the handlers run, so that a touch-begin handler can already call StartDrag
    // with this id.
    m_Touches.push_back(touch);
    if (hit != nullptr) {
        Bubble(&Object::onTouchBegin, hit, hit, touchId, screen);
    }
    EventContext context =
        MakeContext(nullptr, hit != nullptr && !hit->IsDisposed() ? hit : nullptr, touchId, screen);
    onTouchBegin.Call(context);
}

Stage::Touch* Stage::FollowTouch(int touchId, engine::Vec2 screen) {
    m_TouchPosition = screen;
    Touch* touch = FindTouch(touchId);
    if (touch == nullptr) {
        return nullptr;
    }
    const engine::Vec2 rootPoint = ScreenToRoot(screen);
    touch->currentRoot = rootPoint;
    // The greatest distance counts, not the last: a touch that went 12 units out and came back to
    // its start stays at 12 and is no tap.
    touch->farthest = std::max(touch->farthest, Distance(rootPoint, touch->startRoot));
    return touch;
}

void Stage::TouchMove(int touchId, float x, float y) {
    Object::DispatchScope dispatch;
    const engine::Vec2 screen{x, y};
    Touch* touch = FollowTouch(touchId, screen);
    if (touch == nullptr) {
        return;
    }
    if (Object* target = touch->target.Get()) {
        Bubble(&Object::onTouchMove, target, target, touchId, screen);
    }
    // Handlers may have ended or restarted the touch.
    touch = FindTouch(touchId);
    if (touch == nullptr) {
        return;
    }
    if (!touch->dragging && !touch->dragRefused && touch->farthest >= kDragDistance) {
        TryStartDrag(*touch, screen);
        // The drag-start handlers may have changed the list, which leaves the old pointer useless.
        touch = FindTouch(touchId);
        if (touch == nullptr) {
            return;
        }
    }
    MoveDragged(*touch, screen);
}

void Stage::TryStartDrag(Touch& touch, engine::Vec2 screen) {
    // The nearest draggable object wins, from the touched one upwards.
    Object* candidate = touch.target.Get();
    while (candidate != nullptr && !candidate->draggable()) {
        candidate = candidate->parent();
    }
    if (candidate == nullptr) {
        return;
    }
    // Copied because the handlers can move or drop the entry that touch refers to.
    const int touchId = touch.id;
    EventContext context = MakeContext(candidate, touch.target.Get(), touchId, screen);
    candidate->onDragStart.Call(context);
    Touch* still = FindTouch(touchId);
    if (still == nullptr) {
        return;
    }
    if (context.IsDefaultPrevented()) {
        still->dragRefused = true;
        return;
    }
    // A handler may have started another drag with this touch; that one stands.
    // The object catches up with the way the touch went before the drag began.
    if (!still->dragging && !candidate->IsDisposed()) {
        still->dragging = candidate->Weak();
        still->dragged = true;
        // The first move covers the whole way from the touch-down: from 100 to 106, the object
        // jumps by 6.
        still->dragFrom = still->startRoot;
    }
}

void Stage::MoveDragged(Touch& touch, engine::Vec2 screen) {
    Object* dragged = touch.dragging.Get();
    if (dragged == nullptr) {
        return;
    }
    const engine::Vec2 from = touch.dragFrom;
    const engine::Vec2 rootPoint = touch.currentRoot;
    // Moved on before the handlers run; each move adds just the way since the last one, so a
    // position set in between is kept.
    touch.dragFrom = rootPoint;
    engine::Vec2 a = from;
    engine::Vec2 b = rootPoint;
    if (const Component* parent = dragged->parent()) {
        // Both points go into the parent's space and their difference is the step, so a parent's
        // scale is allowed for: at scale 2, 10 root units become 5.
        a = parent->RootToLocal(from);
        b = parent->RootToLocal(rootPoint);
    }
    dragged->SetXY(dragged->x() + (b.x - a.x), dragged->y() + (b.y - a.y));
    EventContext context = MakeContext(dragged, dragged, touch.id, screen);
    dragged->onDragMove.Call(context);
}

void Stage::TouchUp(int touchId, float x, float y) {
    Object::DispatchScope dispatch;
    const engine::Vec2 screen{x, y};
    Touch* touch = FollowTouch(touchId, screen);
    if (touch == nullptr) {
        return;
    }
    EndTouch(*touch, screen, true);
    // Erased by state rather than through touch, as the handlers may have reshuffled the list.
    std::erase_if(m_Touches, [](const Touch& t) { return !t.down; });
}

void Stage::EndTouch(Touch& endingTouch, engine::Vec2 screen, bool mayTap) {
    // Copied: handlers may start other touches, which moves the list.
    Touch touch = endingTouch;
    // Marked as ended before any handler runs, so one that asks sees the touch up, and StartDrag
    // with it fails.
    endingTouch.down = false;
    if (Object* dragged = touch.dragging.Get()) {
        EventContext context = MakeContext(dragged, dragged, touch.id, screen);
        dragged->onDragEnd.Call(context);
    }
    Object* target = touch.target.Get();
    if (target == nullptr) {
        return;
    }
    Bubble(&Object::onTouchEnd, target, target, touch.id, screen);
    target = touch.target.Get();
    if (!mayTap || target == nullptr || touch.dragged || touch.farthest >= kTapDistance) {
        return;
    }
    // The release point is hit-tested afresh. Pressing a button's background and letting go over
    // its icon taps the button; pressing the icon and letting go on the background taps nothing.
    if (IsSelfOrAncestor(target, HitTest(ScreenToRoot(screen)))) {
        Click(*target, touch.id, screen);
    }
}

void Stage::Click(Object& target, int touchId, engine::Vec2 screen) {
    Object::DispatchScope dispatch;
    Bubble(&Object::onClick, &target, &target, touchId, screen, true);
}

bool Stage::StartDrag(Object& object, int touchId) {
    Touch* touch = FindTouch(touchId);
    if (touch == nullptr || object.IsDisposed()) {
        return false;
    }
    touch->dragging = object.Weak();
    touch->dragged = true;
    // Starts at the current point, unlike a drag begun by moving, so the object does not jump to
    // catch up.
    touch->dragFrom = touch->currentRoot;
    return true;
}

void Stage::StopDrag(Object& object) {
    for (Touch& touch : m_Touches) {
        if (touch.dragging.Get() == &object) {
            // The dragged flag stays set, so the touch still taps nothing, and no drag-end event
            // is sent.
            touch.dragging.Reset();
        }
    }
}

Object* Stage::DraggingObject(int touchId) const {
    const Touch* touch = FindTouch(touchId);
    return touch != nullptr ? touch->dragging.Get() : nullptr;
}

}  // namespace platform::ui
