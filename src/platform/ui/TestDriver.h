#pragma once
#include <ostream>
#include <string>
#include <string_view>

#include "platform/engine/MathVector.h"

namespace platform::ui {

class Component;
class Object;
class Toolkit;

// Drives a toolkit the way a finger would and reads back what the screen shows, for tests.
// Paths are dot-separated names from the root ("window.bg.closeBtn"; the empty path is the
// root). Operations answer a Result; a failed one carries (and writes to the error stream) what
// went wrong followed by the Dump of the tree, so a covered button shows what covers it.
class TestDriver {
public:
    struct Result {
        bool ok = true;
        std::string message;
        explicit operator bool() const { return ok; }
        friend std::ostream& operator<<(std::ostream& out, const Result& r) {
            return out << r.message;
        }
    };

    explicit TestDriver(Toolkit& toolkit);

    Object* Find(std::string_view path) const;
    Object* Find(const Component& from, std::string_view path) const;
    // The path of an object from the root, names joined by dots (empty for the root).
    static std::string PathOf(const Object* object);

    // A real touch at the object's centre, hit-tested: fails, naming what was hit instead, when
    // the object is hidden, covered or clipped away.
    Result Tap(std::string_view path);
    // Calls the object's tap handlers directly (and those of its ancestors), hit test or not.
    Result FireClick(std::string_view path);
    // A touch held down at the object's centre (hit-tested like Tap), until Release.
    Result Press(std::string_view path);
    Result Release();
    // A tap at a root point, whatever is there.
    Result TapAt(float x, float y);
    // Presses the object's centre, moves by (dx, dy) root units in small steps, releases.
    Result Drag(std::string_view path, float dx, float dy);
    // The engine screen's size in pixels; the root scales to it.
    void SetScreen(float width, float height);

    // Effective visibility: the object's flag, its group, its gear and its ancestors'.
    bool Visible(std::string_view path) const;
    float Width(std::string_view path) const;
    float Height(std::string_view path) const;
    engine::Vec2 Pos(std::string_view path) const;
    float Alpha(std::string_view path) const;
    engine::Vec2 Scale(std::string_view path) const;
    bool Grayed(std::string_view path) const;

    // An indented tree under the path: names, kinds, visibility, sizes.
    std::string Dump(std::string_view path = {}) const;
    // The message of the last failure, empty when none.
    const std::string& LastFailure() const { return m_LastFailure; }

private:
    static constexpr int kTouchId = 9001;

    Result Fail(std::string message) const;
    Result Missing(std::string_view path) const;
    // The object, effectively visible and reachable at its centre; else the failure.
    Result Reachable(std::string_view path, engine::Vec2& centre) const;
    const Object* Inspect(std::string_view path) const;
    void DumpInto(const Object& object, int depth, std::string& out) const;
    engine::Vec2 ToScreen(engine::Vec2 rootPoint) const;

    Toolkit& m_Toolkit;
    bool m_Pressed = false;
    engine::Vec2 m_PressedAt;
    mutable std::string m_LastFailure;
};

}  // namespace platform::ui
