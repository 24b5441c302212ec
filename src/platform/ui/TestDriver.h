#pragma once
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/MathVector.h"
#include "platform/ui/Sounds.h"
#include "platform/ui/Transition.h"

namespace platform::ui {

class Component;
class Object;
class ScrollPane;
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
    // The row of item `index` of the list at the path; a virtual list first scrolls it into
    // view. Null (a failure) when there is no such list or item.
    Object* Find(std::string_view listPath, int index);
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

    // What the user does to inputs, sliders and combo boxes: their change events fire as for a
    // real edit. Each fails on another kind of object (or an item the combo box lacks).
    Result Type(std::string_view path, std::string text);
    Result Slide(std::string_view path, float value);
    Result Choose(std::string_view path, int index);
    // Taps the row of item `index` as Tap does (a virtual list scrolls it into view first).
    Result TapItem(std::string_view listPath, int index);
    // Moves the scroll pane of the component (or list) at the path by dy, or to its bottom.
    Result Scroll(std::string_view path, float dy);
    Result ScrollToBottom(std::string_view path);

    // Effective visibility: the object's flag, its group, its gear and its ancestors'.
    bool Visible(std::string_view path) const;
    float Width(std::string_view path) const;
    float Height(std::string_view path) const;
    engine::Vec2 Pos(std::string_view path) const;
    float Alpha(std::string_view path) const;
    engine::Vec2 Scale(std::string_view path) const;
    bool Grayed(std::string_view path) const;
    // A text field's text (a rich one's markup), a label's or button's title, a combo box's
    // selected title.
    std::string Text(std::string_view path) const;
    // The text without rich-text tags.
    std::string PlainText(std::string_view path) const;
    // The selected page index of the component's controller; -1 (a failure) without it.
    int Page(std::string_view path, std::string_view controller) const;
    // The URL the object shows: a label's or button's icon, a movie clip's item.
    std::string Url(std::string_view path) const;
    // The name of the texture the object's package item shows; empty while it has none.
    std::string Texture(std::string_view path) const;
    // A list's item count; -1 (a failure) for another kind.
    int NumItems(std::string_view path) const;
    // A list's or combo box's selected index (-1 for none); 1 or 0 for a button.
    int Selected(std::string_view path) const;
    // Every play of the component's transition so far, the oldest first.
    std::vector<Transition::PlayRecord> TransitionPlays(std::string_view path,
                                                        std::string_view name) const;
    bool IsTweening(std::string_view path) const;
    // Every sound the toolkit played, the oldest first.
    const std::vector<Sounds::Play>& SoundLog() const;

    // An indented tree under the path: names, kinds, visibility, sizes, texts and the pages of
    // controllers.
    std::string Dump(std::string_view path = {}) const;
    // The message of the last failure, empty when none.
    const std::string& LastFailure() const { return m_LastFailure; }
    // Whether a failure is also written to standard error with the tree (the default); a
    // driver that reports its own misses turns it off.
    void SetEchoFailures(bool echo) { m_EchoFailures = echo; }

private:
    static constexpr int kTouchId = 9001;

    Result Fail(std::string message) const;
    Result Missing(std::string_view path) const;
    Result WrongKind(std::string_view path, const char* wanted) const;
    // The object, effectively visible and reachable at its centre; else the failure.
    Result Reachable(std::string_view path, engine::Vec2& centre) const;
    Result Reachable(const Object* object, const std::string& label, engine::Vec2& centre) const;
    Result TapObject(const Object* object, const std::string& label);
    const Object* Inspect(std::string_view path) const;
    // The object at the path as that kind; null (a failure) when missing or another kind.
    template <class T>
    T* InspectAs(std::string_view path, const char* wanted) const;
    // The scroll pane of the component at the path; null (a failure) without one.
    ScrollPane* PaneOf(std::string_view path) const;
    void DumpInto(const Object& object, int depth, std::string& out) const;
    engine::Vec2 ToScreen(engine::Vec2 rootPoint) const;

    Toolkit& m_Toolkit;
    bool m_Pressed = false;
    engine::Vec2 m_PressedAt;
    mutable std::string m_LastFailure;
    bool m_EchoFailures = true;
};

}  // namespace platform::ui
