#include "platform/ui/TestDriver.h"

#include <cmath>
#include <iostream>

#include "platform/ui/Component.h"
#include "platform/ui/Object.h"
#include "platform/ui/Toolkit.h"

namespace platform::ui {

namespace {

std::string Number(float value) {
    if (value == std::trunc(value) && std::fabs(value) < 1e9f) {
        return std::to_string(static_cast<long long>(value));
    }
    std::string text = std::to_string(value);
    while (!text.empty() && text.back() == '0') {
        text.pop_back();
    }
    return text;
}

}  // namespace

TestDriver::TestDriver(Toolkit& toolkit) : m_Toolkit(toolkit) {}

Object* TestDriver::Find(std::string_view path) const {
    return Find(m_Toolkit.GetRoot(), path);
}

Object* TestDriver::Find(const Component& from, std::string_view path) const {
    if (path.empty()) {
        return const_cast<Component*>(&from);
    }
    return from.GetChildByPath(path);
}

std::string TestDriver::PathOf(const Object* object) {
    std::string path;
    for (const Object* o = object; o != nullptr && o->parent() != nullptr; o = o->parent()) {
        path = path.empty() ? o->name() : o->name() + "." + path;
    }
    return path;
}

TestDriver::Result TestDriver::Fail(std::string message) const {
    message += "\n" + Dump();
    m_LastFailure = message;
    std::cerr << "TestDriver: " << message << '\n';
    return {false, std::move(message)};
}

TestDriver::Result TestDriver::Missing(std::string_view path) const {
    return Fail("no object at \"" + std::string(path) + "\"");
}

TestDriver::Result TestDriver::Reachable(std::string_view path, engine::Vec2& centre) const {
    const Object* object = Find(path);
    if (object == nullptr) {
        return Missing(path);
    }
    if (!object->EffectiveVisible()) {
        return Fail("\"" + std::string(path) + "\" is hidden");
    }
    centre = object->LocalToRoot({object->width() / 2, object->height() / 2});
    const Object* hit = m_Toolkit.GetStage().HitTest(centre);
    for (const Object* o = hit; o != nullptr; o = o->parent()) {
        if (o == object) {
            return {};
        }
    }
    return Fail("\"" + std::string(path) + "\" is not reached at its centre (" + Number(centre.x) +
                ", " + Number(centre.y) + "): " +
                (hit == nullptr             ? std::string("nothing is hit")
                 : hit->parent() == nullptr ? std::string("the root is hit instead")
                                            : "\"" + PathOf(hit) + "\" is hit instead"));
}

engine::Vec2 TestDriver::ToScreen(engine::Vec2 rootPoint) const {
    return m_Toolkit.GetStage().RootToScreen(rootPoint);
}

TestDriver::Result TestDriver::Tap(std::string_view path) {
    engine::Vec2 centre;
    if (Result reached = Reachable(path, centre); !reached) {
        return reached;
    }
    return TapAt(centre.x, centre.y);
}

TestDriver::Result TestDriver::FireClick(std::string_view path) {
    Object* object = Find(path);
    if (object == nullptr) {
        return Missing(path);
    }
    Object::DispatchScope dispatch;
    std::vector<ObjectRef<Object>> chain;
    for (Object* o = object; o != nullptr; o = o->parent()) {
        chain.push_back(o->Weak());
    }
    EventContext context;
    context.initiator = object;
    context.touchId = kTouchId;
    context.position = ToScreen(object->LocalToRoot({object->width() / 2, object->height() / 2}));
    for (const ObjectRef<Object>& ref : chain) {
        if (Object* o = ref.Get()) {
            context.sender = o;
            o->onClick.Call(context);
            if (context.IsPropagationStopped()) {
                break;
            }
        }
    }
    return {};
}

TestDriver::Result TestDriver::Press(std::string_view path) {
    if (m_Pressed) {
        return Fail("a press is still held; Release it first");
    }
    engine::Vec2 centre;
    if (Result reached = Reachable(path, centre); !reached) {
        return reached;
    }
    const engine::Vec2 screen = ToScreen(centre);
    m_Pressed = true;
    m_PressedAt = screen;
    m_Toolkit.GetStage().TouchDown(kTouchId, screen.x, screen.y);
    return {};
}

TestDriver::Result TestDriver::Release() {
    if (!m_Pressed) {
        return Fail("nothing is pressed");
    }
    m_Pressed = false;
    m_Toolkit.GetStage().TouchUp(kTouchId, m_PressedAt.x, m_PressedAt.y);
    return {};
}

TestDriver::Result TestDriver::TapAt(float x, float y) {
    const engine::Vec2 screen = ToScreen({x, y});
    m_Toolkit.GetStage().TouchDown(kTouchId, screen.x, screen.y);
    m_Toolkit.GetStage().TouchUp(kTouchId, screen.x, screen.y);
    return {};
}

TestDriver::Result TestDriver::Drag(std::string_view path, float dx, float dy) {
    engine::Vec2 centre;
    if (Result reached = Reachable(path, centre); !reached) {
        return reached;
    }
    Stage& stage = m_Toolkit.GetStage();
    const engine::Vec2 start = ToScreen(centre);
    stage.TouchDown(kTouchId, start.x, start.y);
    // Steps of at most 2 units: the drag starts near its distance, as a finger would.
    const int steps = std::max(1, static_cast<int>(std::ceil(std::hypot(dx, dy) / 2)));
    engine::Vec2 at = start;
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        at = ToScreen({centre.x + dx * t, centre.y + dy * t});
        stage.TouchMove(kTouchId, at.x, at.y);
    }
    stage.TouchUp(kTouchId, at.x, at.y);
    return {};
}

void TestDriver::SetScreen(float width, float height) {
    m_Toolkit.GetStage().SetScreenSize(width, height);
}

const Object* TestDriver::Inspect(std::string_view path) const {
    const Object* object = Find(path);
    if (object == nullptr) {
        Missing(path);
    }
    return object;
}

bool TestDriver::Visible(std::string_view path) const {
    const Object* object = Inspect(path);
    return object != nullptr && object->EffectiveVisible();
}

float TestDriver::Width(std::string_view path) const {
    const Object* object = Inspect(path);
    return object != nullptr ? object->width() : 0;
}

float TestDriver::Height(std::string_view path) const {
    const Object* object = Inspect(path);
    return object != nullptr ? object->height() : 0;
}

engine::Vec2 TestDriver::Pos(std::string_view path) const {
    const Object* object = Inspect(path);
    return object != nullptr ? object->xy() : engine::Vec2{};
}

float TestDriver::Alpha(std::string_view path) const {
    const Object* object = Inspect(path);
    return object != nullptr ? object->alpha() : 0;
}

engine::Vec2 TestDriver::Scale(std::string_view path) const {
    const Object* object = Inspect(path);
    return object != nullptr ? engine::Vec2{object->scaleX(), object->scaleY()} : engine::Vec2{};
}

bool TestDriver::Grayed(std::string_view path) const {
    const Object* object = Inspect(path);
    return object != nullptr && object->EffectiveGrayed();
}

std::string TestDriver::Dump(std::string_view path) const {
    const Object* object = Find(path);
    if (object == nullptr) {
        return "(no object at \"" + std::string(path) + "\")\n";
    }
    std::string out;
    DumpInto(*object, 0, out);
    return out;
}

void TestDriver::DumpInto(const Object& object, int depth, std::string& out) const {
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += (object.name().empty() ? "(unnamed)" : object.name()) + " [" + object.KindName() + "]";
    out += " " + Number(object.x()) + "," + Number(object.y()) + " " + Number(object.width()) +
           "x" + Number(object.height());
    if (!object.visible()) {
        out += " hidden";
    } else if (!object.EffectiveVisible()) {
        out += " not shown";
    }
    if (!object.touchable()) {
        out += " untouchable";
    }
    if (object.grayed()) {
        out += " grayed";
    }
    if (object.sortingOrder() != 0) {
        out += " order=" + std::to_string(object.sortingOrder());
    }
    out += '\n';
    if (const Component* component = object.AsComponent()) {
        for (int i = 0; i < component->numChildren(); ++i) {
            DumpInto(*component->GetChildAt(i), depth + 1, out);
        }
    }
}

}  // namespace platform::ui
