/*
 * Looks up objects in a toolkit's tree by dotted path, acts on them as a user would, and reads
 * their state back as plain values. Tap, Press and Drag first check that a hit test at the
 * object's centre reaches it, then send touches through the stage; text, slider and combo box
 * edits call the control's own user methods instead. Failures go through Fail, which stores the
 * message in m_LastFailure, and success does not clear it, so it tells of the latest failure
 * rather than the latest call. Press and Release share the held state and must be paired in that
 * order.
 */
#include "platform/ui/TestDriver.h"

#include <cmath>
#include <iostream>

#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Image.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/MovieClip.h"
#include "platform/ui/Object.h"
#include "platform/ui/RichText.h"
#include "platform/ui/ScrollPane.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Toolkit.h"

namespace platform::ui {

namespace {

// Prints whole values without a decimal point and trims the padding zeros std::to_string adds:
// 12.0 gives "12", while 12.5 becomes "12.500000" and then "12.5". The 1e9 bound keeps the cast
// within the range of long long, since casting a larger float than that type holds is undefined.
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
        // The empty path means the starting component itself. The cast only takes off the const
        // that the parameter added, so both branches return the same pointer type.
        return const_cast<Component*>(&from);
    }
    return from.GetChildByPath(path);
}

std::string TestDriver::PathOf(const Object* object) {
    std::string path;
    // Climbs to the root, putting each name in front: "closeBtn", then "bg.closeBtn", then
    // "window.bg.closeBtn". The loop stops at the object without a parent, so the root's own name
    // is left out and the result can be given back to Find.
    for (const Object* o = object; o != nullptr && o->parent() != nullptr; o = o->parent()) {
        path = path.empty() ? o->name() : o->name() + "." + path;
    }
    return path;
}

// Const so that the read methods can report too, which is why m_LastFailure is mutable. It calls
// Dump, so Dump must not report its own misses through here or the two would call each other
// without end.
TestDriver::Result TestDriver::Fail(std::string message) const {
    message += "\n" + Dump();
    m_LastFailure = message;
    if (m_EchoFailures) {
        std::cerr << "TestDriver: " << message << '\n';
    }
    // The message is moved out last, after it has been stored and echoed.
    return {false, std::move(message)};
}

TestDriver::Result TestDriver::Missing(std::string_view path) const {
    return Fail("no object at \"" + std::string(path) + "\"");
}

// The path must lead to an object, because the result of Find is used without a null check.
// Callers get here only after they have found the object and its kind did not fit.
TestDriver::Result TestDriver::WrongKind(std::string_view path, const char* wanted) const {
    const Object* object = Find(path);
    return Fail("\"" + std::string(path) + "\" is a " + object->KindName() + ", not a " + wanted);
}

TestDriver::Result TestDriver::Reachable(std::string_view path, engine::Vec2& centre) const {
    const Object* object = Find(path);
    if (object == nullptr) {
        return Missing(path);
    }
    return Reachable(object, "\"" + std::string(path) + "\"", centre);
}

// Sets centre, in root units, only once the object has proved visible; on the hidden failure it is
// left as it was.
TestDriver::Result TestDriver::Reachable(const Object* object, const std::string& label,
                                         engine::Vec2& centre) const {
    if (!object->EffectiveVisible()) {
        return Fail(label + " is hidden");
    }
    // Half the size is the centre in the object's own space: a 100 by 40 object gives (50, 20),
    // which is then mapped to the root.
    centre = object->LocalToRoot({object->width() / 2, object->height() / 2});
    const Object* hit = m_Toolkit.GetStage().HitTest(centre);
    // The hit is often a part inside the target, such as the icon of a button, so a hit on any
    // descendant counts. A hit on a parent or a sibling does not, since the climb from there never
    // meets the target.
    for (const Object* o = hit; o != nullptr; o = o->parent()) {
        if (o == object) {
            return {};
        }
    }
    // The root gets its own wording because PathOf returns an empty string for it, which would
    // leave the message naming nothing.
    return Fail(label + " is not reached at its centre (" + Number(centre.x) + ", " +
                Number(centre.y) + "): " +
                (hit == nullptr             ? std::string("nothing is hit")
                 : hit->parent() == nullptr ? std::string("the root is hit instead")
                                            : "\"" + PathOf(hit) + "\" is hit instead"));
}

// Works on the object rather than a path, so that list rows can be tapped as well; the label
// serves only the failure message. The centre stays in root units here because TapAt does the
// conversion to screen points.
TestDriver::Result TestDriver::TapObject(const Object* object, const std::string& label) {
    engine::Vec2 centre;
    if (Result reached = Reachable(object, label, centre); !reached) {
        return reached;
    }
    return TapAt(centre.x, centre.y);
}

engine::Vec2 TestDriver::ToScreen(engine::Vec2 rootPoint) const {
    return m_Toolkit.GetStage().RootToScreen(rootPoint);
}

TestDriver::Result TestDriver::Tap(std::string_view path) {
    const Object* object = Find(path);
    if (object == nullptr) {
        return Missing(path);
    }
    return TapObject(object, "\"" + std::string(path) + "\"");
}

TestDriver::Result TestDriver::FireClick(std::string_view path) {
    Object* object = Find(path);
    if (object == nullptr) {
        return Missing(path);
    }
    // The centre is only the position handed to the click. Nothing checks visibility or runs a hit
    // test, so a covered object gets the click too.
    const engine::Vec2 centre = object->LocalToRoot({object->width() / 2, object->height() / 2});
    m_Toolkit.GetStage().Click(*object, kTouchId, ToScreen(centre));
    return {};
}

TestDriver::Result TestDriver::Press(std::string_view path) {
    // Touches here share one id, so a second press on top of a held one could not be told apart
    // from it.
    if (m_Pressed) {
        return Fail("a press is still held; Release it first");
    }
    engine::Vec2 centre;
    if (Result reached = Reachable(path, centre); !reached) {
        return reached;
    }
    const engine::Vec2 screen = ToScreen(centre);
    m_Pressed = true;
    // The screen point is kept because Release takes no path: the finger lifts where it went down,
    // even if the object has since moved or gone.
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
    // Only the starting point is tested. What lies along the way or under the end point does not
    // matter to the result.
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
        // The fraction is worked out afresh for each step instead of adding up small offsets, so
        // the last one is exactly 1 and the drag ends at the full (dx, dy) without rounding drift.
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

// Records the failure itself and returns null, so callers hand back m_LastFailure instead of
// calling Fail again, which would append a second dump. The dynamic_cast also accepts kinds
// derived from T. The template is defined in this source file, so its uses have to stay here.
template <class T>
T* TestDriver::InspectAs(std::string_view path, const char* wanted) const {
    Object* object = Find(path);
    if (object == nullptr) {
        Missing(path);
        return nullptr;
    }
    T* typed = dynamic_cast<T*>(object);
    if (typed == nullptr) {
        WrongKind(path, wanted);
    }
    return typed;
}

Object* TestDriver::Find(std::string_view listPath, int index) {
    List* list = InspectAs<List>(listPath, "list");
    if (list == nullptr) {
        return nullptr;
    }
    // The message gives the count, not the highest index: with 5 items, index 5 fails with "has no
    // item 5 of 5" and 4 is the last valid one.
    if (index < 0 || index >= list->numItems()) {
        Fail("\"" + std::string(listPath) + "\" has no item " + std::to_string(index) + " of " +
             std::to_string(list->numItems()));
        return nullptr;
    }
    // Scrolling has to come before the lookup below, because a virtual list need not have a row
    // for an item out of view. It also means that this lookup can move the list.
    if (list->isVirtual()) {
        list->ScrollToView(index);
    }
    // Item and child indexes are separate numberings, so the item index must be converted before
    // it is used to fetch a child.
    Object* row = list->GetChildAt(list->ItemIndexToChildIndex(index));
    if (row == nullptr) {
        Fail("\"" + std::string(listPath) + "\" has no row for item " + std::to_string(index));
    }
    return row;
}

TestDriver::Result TestDriver::Type(std::string_view path, std::string text) {
    TextInput* input = InspectAs<TextInput>(path, "input");
    if (input == nullptr) {
        return {false, m_LastFailure};
    }
    // A finger cannot type into an input that takes no touch, nor into one under such a parent.
    for (const Object* at = input; at != nullptr; at = at->parent()) {
        if (!at->touchable()) {
            return Fail("\"" + std::string(path) + "\" is not touchable");
        }
    }
    // A named local, so the scope lasts until the method returns and covers the edit; an unnamed
    // temporary would end on this very line.
    Object::DispatchScope dispatch;
    input->UserType(std::move(text));
    return {};
}

TestDriver::Result TestDriver::Slide(std::string_view path, float value) {
    Slider* slider = InspectAs<Slider>(path, "slider");
    if (slider == nullptr) {
        return {false, m_LastFailure};
    }
    Object::DispatchScope dispatch;
    // The value is passed on as given; this method applies no range of its own.
    slider->UserSetValue(value);
    return {};
}

TestDriver::Result TestDriver::Choose(std::string_view path, int index) {
    ComboBox* combo = InspectAs<ComboBox>(path, "comboBox");
    if (combo == nullptr) {
        return {false, m_LastFailure};
    }
    // The size is cast to int so that both sides of the comparison are signed. The check comes
    // first so that UserSelect is given only indexes of existing items.
    if (index < 0 || index >= static_cast<int>(combo->items().size())) {
        return Fail("\"" + std::string(path) + "\" has no item " + std::to_string(index) + " of " +
                    std::to_string(combo->items().size()));
    }
    Object::DispatchScope dispatch;
    combo->UserSelect(index);
    return {};
}

TestDriver::Result TestDriver::TapItem(std::string_view listPath, int index) {
    // This lookup may scroll a virtual list, so the centre is computed afterwards, inside
    // TapObject, from the row's new place.
    const Object* row = Find(listPath, index);
    if (row == nullptr) {
        return {false, m_LastFailure};
    }
    return TapObject(row,
                     "item " + std::to_string(index) + " of \"" + std::string(listPath) + "\"");
}

ScrollPane* TestDriver::PaneOf(std::string_view path) const {
    Component* component = InspectAs<Component>(path, "component");
    if (component == nullptr) {
        return nullptr;
    }
    // No early return is needed: the failure is recorded and the null pane is what the last line
    // returns.
    if (component->scrollPane() == nullptr) {
        Fail("\"" + std::string(path) + "\" does not scroll");
    }
    return component->scrollPane();
}

TestDriver::Result TestDriver::Scroll(std::string_view path, float dy) {
    ScrollPane* pane = PaneOf(path);
    if (pane == nullptr) {
        return {false, m_LastFailure};
    }
    // The move is relative: from 120, a dy of -50 asks for 70. No limits are applied here.
    pane->SetPosY(pane->posY() + dy);
    return {};
}

TestDriver::Result TestDriver::ScrollToBottom(std::string_view path) {
    ScrollPane* pane = PaneOf(path);
    if (pane == nullptr) {
        return {false, m_LastFailure};
    }
    pane->ScrollBottom();
    return {};
}

// Find plus a recorded failure on a miss. The readers below turn null into a neutral value such as
// 0 or false, so a width of 0 can mean a missing object; Find on the same path tells the two apart
// without recording anything.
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
    // The object's own position as stored, not mapped to the root as the tap centres are.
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

namespace {

// What the object shows as text, when it is a kind that shows one.
const std::string* ShownText(const Object& object) {
    // Returns a pointer into the object, to be read before the object changes or goes away. Null
    // means a kind without text, which callers tell apart from a text that is empty.
    if (const auto* field = dynamic_cast<const TextField*>(&object)) {
        return &field->text();
    }
    if (const auto* label = dynamic_cast<const Label*>(&object)) {
        return &label->title();
    }
    if (const auto* combo = dynamic_cast<const ComboBox*>(&object)) {
        return &combo->title();
    }
    return nullptr;
}

}  // namespace

std::string TestDriver::Text(std::string_view path) const {
    const Object* object = Inspect(path);
    if (object == nullptr) {
        return {};
    }
    if (const std::string* text = ShownText(*object)) {
        return *text;
    }
    WrongKind(path, "text, label or combo box");
    return {};
}

std::string TestDriver::PlainText(std::string_view path) const {
    // A dynamic_cast of null yields null, so a missing path also falls through to Text, which then
    // records the failure once.
    if (const auto* rich = dynamic_cast<const RichText*>(Find(path))) {
        return rich->PlainText();
    }
    return Text(path);
}

int TestDriver::Page(std::string_view path, std::string_view controller) const {
    const Component* component = InspectAs<Component>(path, "component");
    if (component == nullptr) {
        return -1;
    }
    const Controller* found = component->GetController(controller);
    if (found == nullptr) {
        Fail("\"" + std::string(path) + "\" has no controller \"" + std::string(controller) + "\"");
        return -1;
    }
    return found->selectedIndex();
}

std::string TestDriver::Url(std::string_view path) const {
    const Object* object = Inspect(path);
    // An empty result can mean a failure or simply no URL; Texture stops on both.
    if (object == nullptr) {
        return {};
    }
    if (const auto* label = dynamic_cast<const Label*>(object)) {
        return label->icon();
    }
    if (const auto* clip = dynamic_cast<const MovieClip*>(object)) {
        return clip->src();
    }
    if (const auto* image = dynamic_cast<const Image*>(object)) {
        return image->src();
    }
    if (const auto* loader = dynamic_cast<const Loader*>(object)) {
        return loader->url();
    }
    WrongKind(path, "label, button, image, loader or movie clip");
    return {};
}

std::string TestDriver::Texture(std::string_view path) const {
    const std::string url = Url(path);
    // Url returns empty for a missing object, so past this check the path is known to lead to one
    // and the object can be dereferenced below.
    if (url.empty()) {
        return {};
    }
    const Object* object = Find(path);
    const engine::Texture2D* texture = nullptr;
    if (const auto* loader = dynamic_cast<const Loader*>(object)) {
        texture = loader->texture();  // a loader may show a texture handed to it, not an item
    } else if (const PackageItem* item = m_Toolkit.GetPackages().Resolve(*object, url)) {
        texture = item->GetTexture();
    }
    return texture != nullptr ? texture->GetName() : std::string();
}

int TestDriver::NumItems(std::string_view path) const {
    const List* list = InspectAs<List>(path, "list");
    // Uses -1 for failure because 0 is a valid answer for an empty list.
    return list != nullptr ? list->numItems() : -1;
}

int TestDriver::Selected(std::string_view path) const {
    const Object* object = Inspect(path);
    if (object == nullptr) {
        return -1;
    }
    if (const auto* list = dynamic_cast<const List*>(object)) {
        return list->selectedIndex();
    }
    if (const auto* combo = dynamic_cast<const ComboBox*>(object)) {
        return combo->selectedIndex();
    }
    if (const auto* button = dynamic_cast<const Button*>(object)) {
        // For a button these are flags, not positions: 0 means not selected, while for a list it
        // means the first item.
        return button->selected() ? 1 : 0;
    }
    WrongKind(path, "list, combo box or button");
    return -1;
}

std::vector<Transition::PlayRecord> TestDriver::TransitionPlays(std::string_view path,
                                                                std::string_view name) const {
    const Component* component = InspectAs<Component>(path, "component");
    if (component == nullptr) {
        return {};
    }
    const Transition* transition = component->GetTransition(name);
    if (transition == nullptr) {
        Fail("\"" + std::string(path) + "\" has no transition \"" + std::string(name) + "\"");
        return {};
    }
    // Returned by value, so the caller holds a snapshot that later plays do not alter. An empty
    // result means either no plays or a recorded failure.
    return transition->PlayLog();
}

bool TestDriver::IsTweening(std::string_view path) const {
    const Object* object = Inspect(path);
    return object != nullptr && m_Toolkit.GetTweens().IsTweening(object);
}

const std::vector<Sounds::Play>& TestDriver::SoundLog() const {
    // Unlike TransitionPlays, this hands out a reference to the log itself; copy it to compare the
    // state before and after an action.
    return m_Toolkit.GetSounds().Log();
}

std::string TestDriver::Dump(std::string_view path) const {
    const Object* object = Find(path);
    if (object == nullptr) {
        // The miss is written into the text rather than reported through Missing, which would lead
        // back here by way of Fail.
        return "(no object at \"" + std::string(path) + "\")\n";
    }
    std::string out;
    DumpInto(*object, 0, out);
    return out;
}

// Writes one line per object, parent before children, indented two spaces per level. A text at
// depth 1 may read "  title [text] 10,20 100x30.5 hidden".
void TestDriver::DumpInto(const Object& object, int depth, std::string& out) const {
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += (object.name().empty() ? "(unnamed)" : object.name()) + " [" + object.KindName() + "]";
    out += " " + Number(object.x()) + "," + Number(object.y()) + " " + Number(object.width()) +
           "x" + Number(object.height());
    // "hidden" means the object's own flag is off; "not shown" means the flag is on but something
    // else hides it, as with a child of a hidden window.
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
    if (const std::string* text = ShownText(object); text != nullptr && !text->empty()) {
        out += " \"" + *text + "\"";
    }
    // Controllers belong on the component's own line, so they are written before the line break:
    // "tab=1(open)" is page index 1, named "open".
    if (const Component* component = object.AsComponent()) {
        for (int i = 0; i < component->numControllers(); ++i) {
            const Controller* c = component->GetControllerAt(i);
            out += " " + c->name() + "=" + std::to_string(c->selectedIndex());
            if (!c->selectedPage().empty()) {
                out += "(" + c->selectedPage() + ")";
            }
        }
    }
    out += '\n';
    // Children come after the line break, since each starts a line of its own.
    if (const Component* component = object.AsComponent()) {
        for (int i = 0; i < component->numChildren(); ++i) {
            DumpInto(*component->GetChildAt(i), depth + 1, out);
        }
    }
}

}  // namespace platform::ui
