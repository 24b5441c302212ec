/*
 * Turns the JSON text of a package description into a PackageDesc, or into one error text that
 * names the place of the first fault. Read parses the bytes and ReadPackage walks down through the
 * Read functions, which wrap each JSON object in a Members that checks types and refuses unknown
 * keys. References between parts are left to CrossCheck, which runs once the whole description is
 * read. Errors travel as a thrown ReadError up to Read, which stores the text in m_LastError.
 */
#include "platform/ui/PackageReader.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <set>
#include <unordered_map>
#include <utility>

namespace platform::ui {

namespace {

using Json = nlohmann::json;

// Thrown inside the reader only; Read turns it into LastError.
struct ReadError {
    std::string what;
};

// Being noreturn, it lets a caller go on after a failed check without a return of its own, as Need
// does before it dereferences its pointer.
[[noreturn]] void Throw(std::string what) {
    throw ReadError{std::move(what)};
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Builds the position of a list entry: "Main", "items" and 2 give "Main.items[2]".
std::string At(const std::string& where, std::string_view member, size_t index) {
    return where + "." + std::string(member) + "[" + std::to_string(index) + "]";
}

// One JSON object being read: every member must be taken, and errors name where they are.
class Members {
public:
    // Keeps a reference to the value, so the parsed document must outlive this object.
    Members(const Json& value, std::string where) : m_Value(value), m_Where(std::move(where)) {
        if (!value.is_object()) {
            Throw(m_Where + ": expected an object");
        }
    }

    const std::string& Where() const { return m_Where; }
    // With a member the text reads like "Main.items[0] (logo).width: missing"; an empty member
    // leaves the dot out and blames the object as a whole.
    [[noreturn]] void Fail(std::string_view member, const std::string& what) const {
        Throw(m_Where + (member.empty() ? "" : "." + std::string(member)) + ": " + what);
    }

    // Taking a member also marks it as known for Finish. A member that holds JSON null counts as
    // present, so the type checks below refuse it instead of treating it as left out.
    const Json* Take(std::string_view member) {
        auto it = m_Value.find(member);
        if (it == m_Value.end()) {
            return nullptr;
        }
        m_Taken.insert(std::string(member));
        return &*it;
    }
    const Json& Need(std::string_view member) {
        const Json* value = Take(member);
        if (value == nullptr) {
            Fail(member, "missing");
        }
        return *value;
    }

    // The typed readers get a value that was already taken and use the member name just for the
    // error text. That way they also check the entries of a list under the list's name.
    std::string Text(std::string_view member, const Json& value) const {
        if (!value.is_string()) {
            Fail(member, "expected a text");
        }
        return value.get<std::string>();
    }
    float Number(std::string_view member, const Json& value) const {
        if (!value.is_number()) {
            Fail(member, "expected a number");
        }
        double number = value.get<double>();
        // The value is tested as a double, because converting one beyond float's range is
        // undefined: 1e39 is a finite double but is refused here.
        if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
            Fail(member, "expected a finite number");
        }
        return static_cast<float>(number);
    }
    // Accepts JSON integers that fit in 32 bits. A number written with a fraction, even 3.0, is
    // stored as floating point and refused.
    int32_t Whole(std::string_view member, const Json& value) const {
        if (!value.is_number_integer()) {
            Fail(member, "expected a whole number");
        }
        // The parser stores non-negative integers as unsigned. They are compared unsigned because
        // a huge one would wrap when read as int64_t: 18446744073709551615 would become -1 and
        // pass the range test.
        if (value.is_number_unsigned()) {
            if (value.get<uint64_t>() > static_cast<uint64_t>(INT32_MAX)) {
                Fail(member, "number out of range");
            }
            return static_cast<int32_t>(value.get<uint64_t>());
        }
        int64_t number = value.get<int64_t>();
        if (number < INT32_MIN || number > INT32_MAX) {
            Fail(member, "number out of range");
        }
        return static_cast<int32_t>(number);
    }
    bool Flag(std::string_view member, const Json& value) const {
        if (!value.is_boolean()) {
            Fail(member, "expected true or false");
        }
        return value.get<bool>();
    }
    template <size_t N>
    std::array<float, N> Numbers(std::string_view member, const Json& value) const {
        // The length must match exactly: for N = 2, [1] and [1, 2, 3] both fail.
        if (!value.is_array() || value.size() != N) {
            Fail(member, "expected " + std::to_string(N) + " numbers");
        }
        std::array<float, N> out{};
        for (size_t i = 0; i < N; ++i) {
            out[i] = Number(member, value[i]);
        }
        return out;
    }
    // Hands the same value back, so a range-for can check the list and walk it in one expression.
    const Json& List(std::string_view member, const Json& value) const {
        if (!value.is_array()) {
            Fail(member, "expected a list");
        }
        return value;
    }

    // Optional members by kind.
    void Get(std::string_view member, std::optional<std::string>& out) {
        // When the member is absent, out stays as it was. An empty optional therefore means "not
        // given" and stays distinct from a given empty text, 0 or false.
        if (const Json* v = Take(member)) {
            out = Text(member, *v);
        }
    }
    void Get(std::string_view member, std::optional<float>& out) {
        if (const Json* v = Take(member)) {
            out = Number(member, *v);
        }
    }
    void Get(std::string_view member, std::optional<int32_t>& out) {
        if (const Json* v = Take(member)) {
            out = Whole(member, *v);
        }
    }
    void Get(std::string_view member, std::optional<bool>& out) {
        if (const Json* v = Take(member)) {
            out = Flag(member, *v);
        }
    }
    // N comes from the type of out, so the field in the description decides how many numbers the
    // file must hold.
    template <size_t N>
    void Get(std::string_view member, std::optional<std::array<float, N>>& out) {
        if (const Json* v = Take(member)) {
            out = Numbers<N>(member, *v);
        }
    }
    // A text member that must be one of the given words.
    void Word(std::string_view member, std::optional<std::string>& out,
              std::initializer_list<std::string_view> words) {
        // Leaving the member out is allowed here; callers that need it, such as ReadRelation, test
        // the optional themselves.
        Get(member, out);
        if (out && std::find(words.begin(), words.end(), *out) == words.end()) {
            Fail(member, "unknown value " + Quoted(*out));
        }
    }
    void Color(std::string_view member, std::optional<std::string>& out) {
        Get(member, out);
        if (!out) {
            return;
        }
        const std::string& c = *out;
        // Length 7 is '#' with six digits and length 9 is '#' with eight: "#FF8000" passes, "#F80"
        // has 4 characters and fails. The length is tested first, so an empty text never reaches
        // c[0] or begin() + 1.
        bool ok = (c.size() == 7 || c.size() == 9) && c[0] == '#' &&
                  std::all_of(c.begin() + 1, c.end(), [](char ch) {
                      return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') ||
                             (ch >= 'A' && ch <= 'F');
                  });
        if (!ok) {
            Fail(member, "expected a colour #RRGGBB or #RRGGBBAA");
        }
    }

    // Reads each entry of an optional list member.
    template <class F>
    void Each(std::string_view member, F&& read) {
        // An absent list reads as no entries. The position handed to read counts from 0, so the
        // second child is reported as "children[1]".
        if (const Json* list = Take(member)) {
            size_t i = 0;
            for (const Json& entry : List(member, *list)) {
                read(entry, At(m_Where, member, i++));
            }
        }
    }

    // Every member must have been taken ("//" comments aside).
    void Finish() const {
        // Must come after the last Take, since a key not taken by then counts as unknown. This
        // also catches a key that belongs to another type, such as "src" on a text object, because
        // the readers take just the keys of the type at hand.
        for (auto it = m_Value.begin(); it != m_Value.end(); ++it) {
            if (it.key() != "//" && !m_Taken.contains(it.key())) {
                Fail("", "unknown key " + Quoted(it.key()));
            }
        }
    }

private:
    const Json& m_Value;
    std::string m_Where;
    std::set<std::string, std::less<>> m_Taken;
};

// "where (label)" when the object carries a text under key, so errors name the item or child.
std::string Labelled(const Json& value, const std::string& where, const char* key) {
    // Runs before Members has checked the value, so anything that is not an object, or has no text
    // under key, keeps the plain position and leaves the error to the reader that follows.
    if (value.is_object()) {
        auto it = value.find(key);
        if (it != value.end() && it->is_string()) {
            return where + " (" + it->get<std::string>() + ")";
        }
    }
    return where;
}

// Item ids end "ui://pkg/<id>" URLs.
bool IsItemId(const std::string& id) {
    // SplitUrl refuses a URL with a second slash after the package name, so an id with a slash
    // could not be reached through one.
    return !id.empty() && id.find('/') == std::string::npos;
}

RelationDesc ReadRelation(const Json& value, const std::string& where) {
    Members m(value, where);
    RelationDesc out;
    std::optional<std::string> target, type;
    m.Word("target", target, {"parent", "root"});
    m.Word("type", type, {"size", "width", "height"});
    // Word treats both as optional, so their presence is checked here; when both are absent the
    // error names target.
    if (!target || !type) {
        m.Fail(!target ? "target" : "type", "missing");
    }
    out.target = *target;
    out.type = *type;
    m.Finish();
    return out;
}

DisplayDesc ReadDisplay(const Json& value, const std::string& where) {
    Members m(value, where);
    DisplayDesc out;
    // The name is just read here. The item's controllers may not be complete yet, so
    // CheckComponent looks it up later.
    out.controller = m.Text("controller", m.Need("controller"));
    for (const Json& page : m.List("pages", m.Need("pages"))) {
        int32_t index = m.Whole("pages", page);
        if (index < 0) {
            m.Fail("pages", "expected page indexes of 0 or more");
        }
        out.pages.push_back(index);
    }
    m.Finish();
    return out;
}

// No key is required, so an empty object is a valid row with nothing set.
ListRowDesc ReadListRow(const Json& value, const std::string& where) {
    Members m(value, where);
    ListRowDesc out;
    m.Get("name", out.name);
    m.Get("url", out.url);
    m.Get("title", out.title);
    m.Get("icon", out.icon);
    m.Finish();
    return out;
}

// Must agree with the branches in ReadObject. "group" has none and takes just the common keys; a
// new type added here without a branch would have its own keys refused by Finish.
constexpr std::array<std::string_view, 10> kObjectTypes = {
    "image", "loader", "text",      "richtext",  "input",
    "graph", "group",  "movieclip", "component", "list"};

// The keys shared by text, richtext and input objects. It leaves Finish to ReadObject, which may
// still take more, such as "prompt" for an input.
void ReadTextKeys(Members& m, ObjectDesc& out) {
    m.Get("text", out.text);
    m.Get("font", out.font);
    m.Get("fontSize", out.fontSize);
    m.Color("color", out.color);
    m.Word("align", out.align, {"left", "center", "right"});
    m.Word("valign", out.valign, {"top", "middle", "bottom"});
    m.Word("autoSize", out.autoSize, {"none", "both", "height", "shrink"});
    m.Get("singleLine", out.singleLine);
    m.Get("leading", out.leading);
    m.Get("templateVars", out.templateVars);
    // A size that is not given passes; 0 and negative sizes are refused.
    if (out.fontSize && *out.fontSize <= 0) {
        m.Fail("fontSize", "expected a size above 0");
    }
}

ObjectDesc ReadObject(const Json& value, const std::string& where) {
    // The label is read ahead of the name check, so even an error about another key shows which
    // child it concerns.
    Members m(value, Labelled(value, where, "name"));
    ObjectDesc out;
    out.name = m.Text("name", m.Need("name"));
    if (out.name.find('.') != std::string::npos) {
        m.Fail("name", "a name with a dot cannot be found by its path");
    }
    out.type = m.Text("type", m.Need("type"));
    if (std::find(kObjectTypes.begin(), kObjectTypes.end(), out.type) == kObjectTypes.end()) {
        m.Fail("type", "unknown type " + Quoted(out.type));
    }
    m.Get("x", out.x);
    m.Get("y", out.y);
    m.Get("width", out.width);
    m.Get("height", out.height);
    m.Get("pivot", out.pivot);
    m.Get("anchor", out.anchor);
    m.Get("scale", out.scale);
    m.Get("rotation", out.rotation);
    m.Get("alpha", out.alpha);
    m.Get("visible", out.visible);
    m.Get("touchable", out.touchable);
    m.Get("grayed", out.grayed);
    m.Get("group", out.group);
    if (const Json* display = m.Take("display")) {
        out.display = ReadDisplay(*display, m.Where() + ".display");
    }
    m.Each("relations", [&](const Json& v, const std::string& at) {
        out.relations.push_back(ReadRelation(v, at));
    });
    // Taken over as JSON, with no check of its shape or contents.
    if (const Json* data = m.Take("data")) {
        out.data = *data;
    }
    // From here on the keys depend on the type. A key must be taken in the branch of its type, or
    // Finish refuses the object.
    const std::string& t = out.type;
    if (t == "image") {
        m.Get("src", out.src);
        m.Color("color", out.color);
        if (!out.src) {
            m.Fail("src", "missing");
        }
    } else if (t == "loader") {
        m.Get("url", out.url);
        m.Word(
            "fill", out.fill,
            {"none", "scale", "scaleMatchHeight", "scaleMatchWidth", "scaleFree", "scaleNoBorder"});
        m.Word("align", out.align, {"left", "center", "right"});
        m.Word("valign", out.valign, {"top", "middle", "bottom"});
    } else if (t == "text" || t == "richtext" || t == "input") {
        ReadTextKeys(m, out);
        if (t == "input") {
            m.Get("prompt", out.prompt);
        }
    } else if (t == "graph") {
        m.Word("shape", out.shape, {"empty", "rect", "ellipse"});
        m.Color("fillColor", out.fillColor);
        m.Get("lineSize", out.lineSize);
        m.Color("lineColor", out.lineColor);
        m.Get("draggable", out.draggable);
    } else if (t == "movieclip") {
        m.Get("src", out.src);
        m.Get("playing", out.playing);
        m.Get("frame", out.frame);
        if (!out.src) {
            m.Fail("src", "missing");
        }
    } else if (t == "component") {
        // Unlike an image or movie clip, a component child may leave src out; CheckComponent and
        // Visit then pass over it.
        m.Get("src", out.src);
        m.Get("title", out.title);
        m.Get("icon", out.icon);
        m.Get("selected", out.selected);
        m.Get("value", out.value);
        m.Get("min", out.min);
        m.Get("max", out.max);
        m.Get("selectedIndex", out.selectedIndex);
    } else if (t == "list") {
        m.Get("defaultItem", out.defaultItem);
        m.Word("layout", out.layout, {"column", "row", "flowHorizontal", "flowVertical"});
        m.Get("lineGap", out.lineGap);
        m.Get("columnGap", out.columnGap);
        m.Get("lineCount", out.lineCount);
        m.Get("columnCount", out.columnCount);
        m.Word("selectionMode", out.selectionMode, {"single", "none", "multiple"});
        m.Word("overflow", out.overflow, {"visible", "hidden", "scroll"});
        m.Word("scroll", out.scroll, {"vertical", "horizontal", "both"});
        m.Get("virtual", out.isVirtual);
        m.Get("loop", out.loop);
        m.Each("items", [&](const Json& v, const std::string& at) {
            out.items.push_back(ReadListRow(v, at));
        });
    }
    m.Finish();
    return out;
}

ControllerDesc ReadController(const Json& value, const std::string& where) {
    Members m(value, where);
    ControllerDesc out;
    out.name = m.Text("name", m.Need("name"));
    for (const Json& page : m.List("pages", m.Need("pages"))) {
        out.pages.push_back(m.Text("pages", page));
    }
    if (const Json* selected = m.Take("selected")) {
        out.selected = m.Whole("selected", *selected);
        // With three pages, 0 to 2 are valid. A controller with an empty page list accepts an
        // index of 0 or more, and without the key the field keeps its default.
        if (out.selected < 0 || (!out.pages.empty() && out.selected >= int32_t(out.pages.size()))) {
            m.Fail("selected", "no such page");
        }
    }
    m.Finish();
    return out;
}

TransitionDesc ReadTransition(const Json& value, const std::string& where) {
    Members m(value, where);
    TransitionDesc out;
    out.name = m.Text("name", m.Need("name"));
    m.Get("duration", out.duration);
    if (out.duration && *out.duration < 0) {
        m.Fail("duration", "expected 0 or more seconds");
    }
    size_t i = 0;
    for (const Json& key : m.List("items", m.Need("items"))) {
        // Each key frame gets its own Members, so its unknown keys are reported at its own place,
        // such as "transitions[0].items[3]".
        Members k(key, At(m.Where(), "items", i++));
        TransitionItemDesc item;
        item.time = k.Number("time", k.Need("time"));
        if (item.time < 0) {
            k.Fail("time", "expected 0 or more seconds");
        }
        // Whether a child has this name is checked in CheckComponent, after the children have been
        // read.
        item.target = k.Text("target", k.Need("target"));
        std::optional<std::string> type;
        k.Word("type", type,
               {"alpha", "xy", "scale", "rotation", "visible", "controller", "sound"});
        if (!type) {
            k.Fail("type", "missing");
        }
        item.type = *type;
        // Must be present, but stays JSON: its form is not compared with the type here.
        item.value = k.Need("value");
        if (const Json* tween = k.Take("tween")) {
            item.tween = k.Flag("tween", *tween);
        }
        k.Finish();
        out.items.push_back(std::move(item));
    }
    m.Finish();
    return out;
}

// Reads a required width or height; 0 is allowed, a negative size is not.
float Size(Members& m, std::string_view member) {
    float size = m.Number(member, m.Need(member));
    if (size < 0) {
        m.Fail(member, "expected a size of 0 or more");
    }
    return size;
}

ItemDesc ReadItem(const Json& value, const std::string& where) {
    Members m(value, Labelled(value, where, "id"));
    ItemDesc out;
    out.id = m.Text("id", m.Need("id"));
    out.type = m.Text("type", m.Need("type"));
    if (out.type != "image" && out.type != "movieclip" && out.type != "component") {
        m.Fail("type", "unknown type " + Quoted(out.type));
    }
    out.width = Size(m, "width");
    out.height = Size(m, "height");
    // A component does not take this key, so its texture stays empty and CrossCheck skips the
    // texture lookup for it.
    if (out.type == "image" || out.type == "movieclip") {
        out.texture = m.Text("texture", m.Need("texture"));
    }
    if (out.type == "image") {
        m.Get("scale9", out.scale9);
    } else if (out.type == "movieclip") {
        out.frames = m.Whole("frames", m.Need("frames"));
        out.interval = m.Number("interval", m.Need("interval"));
        // At least one frame is required, while an interval of 0 seconds is accepted below.
        if (out.frames < 1) {
            m.Fail("frames", "expected 1 or more frames");
        }
        if (out.interval < 0) {
            m.Fail("interval", "expected 0 or more seconds");
        }
    } else {
        std::optional<std::string> extends;
        m.Word("extends", extends,
               {"component", "button", "label", "progressBar", "slider", "comboBox"});
        // Without the key the item is a plain component, so the field holds one of the six words
        // from here on.
        out.extends = extends.value_or("component");
        m.Get("opaque", out.opaque);
        m.Word("overflow", out.overflow, {"visible", "hidden", "scroll"});
        m.Word("scroll", out.scroll, {"vertical", "horizontal", "both"});
        m.Word("fitContent", out.fitContent, {"none", "height", "both"});
        m.Get("mask", out.mask);
        m.Get("reversedMask", out.reversedMask);
        m.Each("controllers", [&](const Json& v, const std::string& at) {
            out.controllers.push_back(ReadController(v, at));
        });
        m.Each("transitions", [&](const Json& v, const std::string& at) {
            out.transitions.push_back(ReadTransition(v, at));
        });
        m.Each("children", [&](const Json& v, const std::string& at) {
            out.children.push_back(ReadObject(v, at));
        });
        // As with object types, each kind of component takes its own extra keys, so "mode" on a
        // slider fails in Finish.
        const std::string& e = out.extends;
        if (e == "button") {
            m.Word("mode", out.mode, {"common", "check", "radio"});
            m.Get("title", out.title);
            m.Get("icon", out.icon);
        } else if (e == "progressBar" || e == "slider") {
            m.Get("min", out.min);
            m.Get("max", out.max);
            m.Get("value", out.value);
            if (e == "progressBar") {
                m.Word("titleType", out.titleType, {"percent", "value", "valueAndMax", "max"});
            } else {
                m.Get("wholeNumbers", out.wholeNumbers);
            }
        } else if (e == "comboBox") {
            m.Each("items", [&](const Json& row, const std::string& at) {
                // Both texts are required in each row, unlike the rows of a list object, where
                // they are optional.
                Members r(row, at);
                ComboItemDesc combo;
                combo.title = r.Text("title", r.Need("title"));
                combo.value = r.Text("value", r.Need("value"));
                r.Finish();
                out.comboItems.push_back(std::move(combo));
            });
        }
    }
    m.Finish();
    return out;
}

// The checks across items: sources, masks, groups, gears, transition targets and src cycles.
class CrossCheck {
public:
    explicit CrossCheck(const PackageDesc& desc) : m_Desc(desc) {
        // Stores pointers into desc, which must stay unchanged while this object lives. Sounds are
        // not entered, so a src that names a sound is reported as naming no item.
        for (const ItemDesc& item : desc.items) {
            m_Items.emplace(item.id, &item);
        }
    }

    // Goes over the items twice. The first pass resolves the src of each child and reports a bad
    // one with its full position, so the cycle search after it can follow sources that are known
    // to resolve.
    void Run() {
        for (size_t i = 0; i < m_Desc.items.size(); ++i) {
            const ItemDesc& item = m_Desc.items[i];
            std::string where = "items[" + std::to_string(i) + "] (" + item.id + ")";
            if (!item.texture.empty() && std::find(m_Desc.textures.begin(), m_Desc.textures.end(),
                                                   item.texture) == m_Desc.textures.end()) {
                Throw(where + ".texture: " + Quoted(item.texture) +
                      " is not a texture of the package");
            }
            CheckComponent(item, where);
        }
        for (const ItemDesc& item : m_Desc.items) {
            // The path starts empty for each item, while m_Done carries over, so parts already
            // walked are not walked again.
            std::vector<const ItemDesc*> path;
            Visit(item, path);
        }
    }

private:
    // The local item a src names: its own id, or a "ui://" URL into this package. Null for
    // another package's URL.
    const ItemDesc* Local(const std::string& src, const std::string& where) const {
        std::string package, name = src;
        if (src.starts_with("ui://")) {
            if (!PackageReader::SplitUrl(src, package, name)) {
                Throw(where + ".src: " + Quoted(src) + " is not a ui://package/item URL");
            }
            if (package != m_Desc.name) {
                return nullptr;
            }
        }
        auto it = m_Items.find(name);
        if (it == m_Items.end()) {
            Throw(where + ".src: " + Quoted(src) + " names no item of package " +
                  Quoted(m_Desc.name));
        }
        return it->second;
    }

    void CheckComponent(const ItemDesc& item, const std::string& where) {
        // All names are collected before the checks, so a child may refer to a group that comes
        // later in the list. Children may share a name, as the set just answers whether one
        // exists.
        std::set<std::string> names, groups;
        for (const ObjectDesc& child : item.children) {
            names.insert(child.name);
            if (child.type == "group") {
                groups.insert(child.name);
            }
        }
        std::set<std::string> controllers;
        for (const ControllerDesc& c : item.controllers) {
            // A display refers to its controller by name, so a second one with that name would be
            // ambiguous.
            if (!controllers.insert(c.name).second) {
                Throw(where + ": duplicate controller " + Quoted(c.name));
            }
        }
        if (item.mask && !names.contains(*item.mask)) {
            Throw(where + ".mask: " + Quoted(*item.mask) + " is not a child");
        }
        for (size_t i = 0; i < item.children.size(); ++i) {
            const ObjectDesc& child = item.children[i];
            std::string at = At(where, "children", i) + " (" + child.name + ")";
            if (child.src) {
                if (const ItemDesc* target = Local(*child.src, at)) {
                    std::string wanted = child.type == "component" ? "component" : child.type;
                    // The item must be of the child's type: an image child whose src names a movie
                    // clip fails. ReadObject takes src just for image, movieclip and component,
                    // which are also the three item types.
                    if (target->type != wanted) {
                        Throw(at + ".src: " + Quoted(*child.src) + " is a " + target->type +
                              ", not a " + wanted);
                    }
                }
            }
            // The name must belong to a child of type "group"; another child with that name is not
            // enough.
            if (child.group && !groups.contains(*child.group)) {
                Throw(at + ".group: " + Quoted(*child.group) + " is not a group of " +
                      Quoted(item.id));
            }
            if (child.display) {
                auto c = std::find_if(
                    item.controllers.begin(), item.controllers.end(),
                    [&](const ControllerDesc& d) { return d.name == child.display->controller; });
                if (c == item.controllers.end()) {
                    Throw(at + ".display: " + Quoted(child.display->controller) +
                          " is not a controller of " + Quoted(item.id));
                }
            }
        }
        for (const TransitionDesc& t : item.transitions) {
            for (const TransitionItemDesc& key : t.items) {
                // Compared as a whole with the names of the item's direct children, so a path to a
                // deeper object does not match.
                if (!names.contains(key.target)) {
                    Throw(where + ": transition " + Quoted(t.name) + " targets " +
                          Quoted(key.target) + ", which is not a child");
                }
            }
        }
    }

    // Depth-first over the local component sources; an item met again on its own path is a
    // cycle. Each item is finished once.
    void Visit(const ItemDesc& item, std::vector<const ItemDesc*>& path) {
        // An item used from several places is walked once. When A uses B and C and both use D, the
        // second visit to D ends here.
        if (m_Done.contains(&item)) {
            return;
        }
        // The path holds the items between the start and this one. If A uses B, B uses C and C
        // uses B, the path is A, B, C; the chain starts at the first B and reads "B -> C -> B".
        if (std::find(path.begin(), path.end(), &item) != path.end()) {
            std::string chain;
            auto from = std::find(path.begin(), path.end(), &item);
            for (auto it = from; it != path.end(); ++it) {
                chain += (*it)->id + " -> ";
            }
            Throw("src cycle: " + chain + item.id);
        }
        path.push_back(&item);
        for (const ObjectDesc& child : item.children) {
            // Images and movie clips have no children that could lead back, so just component
            // sources are followed.
            if (child.type == "component" && child.src) {
                if (const ItemDesc* target = Local(*child.src, item.id)) {
                    Visit(*target, path);
                }
            }
        }
        // Taken off once its children are walked, so the path holds just ancestors and an item
        // reached over two branches is not taken for a cycle.
        path.pop_back();
        m_Done.insert(&item);
    }

    const PackageDesc& m_Desc;
    std::unordered_map<std::string, const ItemDesc*> m_Items;
    std::set<const ItemDesc*> m_Done;
};

PackageDesc ReadPackage(const Json& doc, const std::string& expectedName) {
    // Tested ahead of Members to give a clearer error for a document that is a list or a single
    // value.
    if (!doc.is_object()) {
        Throw("not a ui-package description: expected a JSON object");
    }
    Members m(doc, Labelled(doc, "package", "name"));
    const Json* schema = m.Take("schema");
    // Checked before the other keys, so a document in another format is reported as that and not
    // as a missing or unknown key.
    if (schema == nullptr || !schema->is_string() || *schema != PackageReader::kSchema) {
        Throw("wrong schema: expected \"ui-package/1\"");
    }
    PackageDesc out;
    out.name = m.Text("name", m.Need("name"));
    // The name must equal the one the caller asked for, since Local uses it to tell its own URLs
    // from those of other packages.
    if (out.name != expectedName) {
        Throw("package name " + Quoted(out.name) + " differs from " + Quoted(expectedName));
    }
    // Shared by sounds and items because Package finds both through one name map. Texture names
    // stay out, so an item may have the same name as a texture.
    std::set<std::string> ids;
    // Textures and sounds may be left out, but "items" must be there, even if it is an empty list.
    if (const Json* textures = m.Take("textures")) {
        for (const Json& t : m.List("textures", *textures)) {
            std::string texture = m.Text("textures", t);
            if (texture.empty()) {
                m.Fail("textures", "empty texture name");
            }
            // Package keeps one item per texture name to link images to, so a name may appear
            // once.
            if (std::find(out.textures.begin(), out.textures.end(), texture) !=
                out.textures.end()) {
                m.Fail("textures", "duplicate texture " + Quoted(texture));
            }
            out.textures.push_back(std::move(texture));
        }
    }
    m.Each("sounds", [&](const Json& value, const std::string& at) {
        Members sm(value, at);
        SoundDesc sound;
        sound.id = sm.Text("id", sm.Need("id"));
        sound.asset = sm.Text("asset", sm.Need("asset"));
        sm.Finish();
        // Finish has already passed, so this judges complete values; the empty member makes the
        // error name the sound entry itself.
        if (!IsItemId(sound.id) || sound.asset.empty()) {
            sm.Fail("", "an id that cannot end a ui:// URL, or an empty asset");
        }
        if (!ids.insert(sound.id).second) {
            Throw("duplicate item id " + Quoted(sound.id));
        }
        out.sounds.push_back(std::move(sound));
    });
    size_t i = 0;
    for (const Json& item : m.List("items", m.Need("items"))) {
        // The index has moved on after this line, which is why the error below uses i - 1.
        ItemDesc desc = ReadItem(item, At(out.name, "items", i++));
        if (!IsItemId(desc.id)) {
            Throw(At(out.name, "items", i - 1) + ".id: " + Quoted(desc.id) +
                  " cannot end a ui:// URL");
        }
        if (!ids.insert(desc.id).second) {
            Throw("duplicate item id " + Quoted(desc.id));
        }
        out.items.push_back(std::move(desc));
    }
    m.Finish();
    // Runs last because references may point forward to items read later. The checker holds
    // pointers into out and is gone at the end of this statement, before out is returned.
    CrossCheck(out).Run();
    return out;
}

}  // namespace

bool PackageReader::SplitUrl(std::string_view url, std::string& package, std::string& item) {
    constexpr std::string_view kPrefix = "ui://";
    if (!url.starts_with(kPrefix)) {
        return false;
    }
    std::string_view rest = url.substr(kPrefix.size());
    size_t slash = rest.find('/');
    // The package part must not be empty, and there must be exactly one slash after the prefix.
    if (slash == std::string_view::npos || slash == 0 ||
        rest.find('/', slash + 1) != std::string_view::npos) {
        return false;
    }
    package = std::string(rest.substr(0, slash));
    item = std::string(rest.substr(slash + 1));
    return true;
}

std::optional<PackageDesc> PackageReader::Read(std::string_view bytes,
                                               const std::string& expectedName) {
    // Cleared first, so after a successful read no text from an earlier failure remains.
    m_LastError.clear();
    // With exceptions switched off, bad syntax comes back as a discarded value, which is told
    // apart from a valid document with wrong contents.
    Json doc = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (doc.is_discarded()) {
        m_LastError = "not JSON";
        return std::nullopt;
    }
    try {
        return ReadPackage(doc, expectedName);
    } catch (const ReadError& error) {
        // ReadError does not derive from std::exception, so it needs its own handler; its text
        // already names the place.
        m_LastError = error.what;
    } catch (const std::exception& error) {
        // Catches what the JSON or standard library throws during the walk, so such an error also
        // ends as an empty result with a text.
        m_LastError = std::string("unreadable description: ") + error.what();
    }
    return std::nullopt;
}

}  // namespace platform::ui
