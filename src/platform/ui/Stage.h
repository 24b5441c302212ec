#pragma once
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/MathVector.h"
#include "platform/engine/Ref.h"
#include "platform/ui/ContentScale.h"
#include "platform/ui/EventList.h"
#include "platform/ui/Object.h"

namespace platform::ui {

class Root;

// The toolkit's stage: the screen in pixels, the content scaling that maps it onto the root,
// the touches that come in, and the camera that draws the UI (on a node that survives scene
// loads). Touches are hit-tested in root units: the root's children from the highest sorting
// order down (later children first among equals), then each component's children from the last
// to the first. The object hit at touch-down gets the touch's begin, move and end events, which
// bubble to its ancestors; a release on it (or a descendant) that moved less than kTapDistance
// is a tap (onClick, bubbling until a handler stops it); a draggable object starts dragging once
// the touch moved kDragDistance, and no tap follows a drag.
class Stage {
public:
    static constexpr const char* kCameraNodeName = "Stage Camera";
    static constexpr float kTapDistance = 10.0f;
    static constexpr float kDragDistance = 5.0f;

    // Makes the stage camera when there is a player to hold its node.
    explicit Stage(Root& root);
    // Destroys the stage camera's node.
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    // Null once its node is gone.
    engine::Camera* GetCamera() const { return m_Camera.Get(); }
    // A new stage camera in place of the current one; false without a player.
    bool CreateCamera();
    void RemoveCamera();

    // The engine screen's size in pixels; the root is scaled to it.
    void SetScreenSize(float width, float height);
    float GetScreenWidth() const { return m_ScreenWidth; }
    float GetScreenHeight() const { return m_ScreenHeight; }
    ContentScale& GetContentScale() { return m_ContentScale; }
    const ContentScale& GetContentScale() const { return m_ContentScale; }
    engine::Vec2 ScreenToRoot(engine::Vec2 screen) const;
    engine::Vec2 RootToScreen(engine::Vec2 rootPoint) const;

    // Touches in screen pixels, origin top-left. A second down of a touch still held ends the
    // first; a move or up of an unknown touch is ignored (apart from the position).
    void TouchDown(int touchId, float x, float y);
    void TouchMove(int touchId, float x, float y);
    void TouchUp(int touchId, float x, float y);
    // Where the last touch was (down, move or up), in screen pixels.
    engine::Vec2 TouchPosition() const { return m_TouchPosition; }
    bool IsTouchDown(int touchId) const;

    // The object a touch at this root point lands on, or null.
    Object* HitTest(engine::Vec2 rootPoint) const;
    // A tap on the object, as a release on it makes one: from it up to the root, each
    // component answers first (buttons, lists) and then its onClick handlers run, until a
    // handler stops the tap. The position is in screen pixels.
    void Click(Object& target, int touchId, engine::Vec2 screen);

    // Makes the object follow the touch (held down) from now on, ending any drag it had; false
    // when the touch is not down or the object is disposed. The touch then taps nothing.
    bool StartDrag(Object& object, int touchId);
    void StopDrag(Object& object);
    Object* DraggingObject(int touchId) const;

    // Every touch-down, after the hit object's own touch-begin; initiator = the object hit.
    EventList onTouchBegin;

private:
    struct Touch {
        int id = -1;
        bool down = false;
        ObjectRef<Object> target;
        engine::Vec2 startRoot;
        engine::Vec2 currentRoot;
        // Where the dragged object was last placed for: it moves by the touch's way from here.
        engine::Vec2 dragFrom;
        float farthest = 0;
        ObjectRef<Object> dragging;
        // A drag ran during this touch: it taps nothing.
        bool dragged = false;
        // onDragStart refused it: no second try with this touch.
        bool dragRefused = false;
    };

    Touch* FindTouch(int touchId);
    // Records where a held touch is now; null when the touch is not held.
    Touch* FollowTouch(int touchId, engine::Vec2 screen);
    const Touch* FindTouch(int touchId) const;
    Object* HitIn(Object& object, engine::Vec2 parentPoint) const;
    // Calls the event on the object and its ancestors until a handler stops it; for a tap each
    // component answers before its handlers.
    void Bubble(EventList Object::*event, Object* from, Object* initiator, int touchId,
                engine::Vec2 screen, bool tap = false);
    void TryStartDrag(Touch& touch, engine::Vec2 screen);
    void MoveDragged(Touch& touch, engine::Vec2 screen);
    void EndTouch(Touch& touch, engine::Vec2 screen, bool mayTap);

    Root& m_Root;
    engine::Ref<engine::Camera> m_Camera;
    float m_ScreenWidth = 0;
    float m_ScreenHeight = 0;
    ContentScale m_ContentScale;
    engine::Vec2 m_TouchPosition;
    std::vector<Touch> m_Touches;
};

}  // namespace platform::ui
