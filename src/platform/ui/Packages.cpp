#include "platform/ui/Packages.h"

#include <algorithm>
#include <any>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <utility>

#include "platform/engine/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Graph.h"
#include "platform/ui/Group.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/MovieClip.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/RichText.h"
#include "platform/ui/ScrollPane.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Toolkit.h"
#include "platform/ui/Transition.h"

namespace platform::ui {

namespace {

// A word other than "horizontal" or "both" gives vertical, the same direction Build assumes when a
// scrolling component has no scroll key.
ScrollDirection DirectionOf(const std::string& scroll) {
    return scroll == "horizontal" ? ScrollDirection::Horizontal
           : scroll == "both"     ? ScrollDirection::Both
                                  : ScrollDirection::Vertical;
}

// A package name as a file name: letters, digits and underscores only.
bool IsPlainName(const std::string& name) {
    // The empty test is needed because all_of is true for an empty range. Dots and slashes do not
    // pass, so the name stays a single file name when AddBuiltIn puts it into a path.
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
}

// A JSON data value as the code reads it back: whole numbers as int32_t, texts as std::string,
// flags as bool, anything else as the JSON itself.
std::any DataValue(const nlohmann::json& value) {
    // The range is tested before the cast so that a number too big for int32_t is not cut short:
    // 3000000000 is above 2147483647 and falls through to the JSON return. 3.0 is a floating-point
    // number in JSON and falls through as well.
    if (value.is_number_integer() && value >= INT32_MIN && value <= INT32_MAX) {
        return static_cast<int32_t>(value.get<int64_t>());
    }
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_boolean()) {
        return value.get<bool>();
    }
    // The std::any then holds an nlohmann::json, so code reading back a fraction, array, object or
    // null has to cast to that type.
    return value;
}

// "#RRGGBB" or "#RRGGBBAA" (checked by the reader) as 0xRRGGBB, the alpha dropped.
uint32_t Rgb(const std::string& color) {
    // Skips the "#" and reads six digits: "#FF8000" gives 0xFF8000. std::stoul throws on text that
    // does not start with a hex digit, so the colour must have been checked before it gets here.
    return static_cast<uint32_t>(std::stoul(color.substr(1, 6), nullptr, 16));
}

// Keeps the alpha that Rgb drops and scales the channels to 0..1. "#FF800080" has 9 characters, so
// its last two digits give 128 / 255, about 0.5; the 7-character form gets an alpha of 1.
engine::Color ColorOf(const std::string& color) {
    uint32_t rgb = Rgb(color);
    float a = color.size() == 9 ? std::stoul(color.substr(7, 2), nullptr, 16) / 255.0f : 1.0f;
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, a};
}

// The extension an item names, made empty.
std::unique_ptr<Component> MakeExtension(const std::string& extends) {
    if (extends == "button") {
        return std::make_unique<Button>();
    }
    if (extends == "label") {
        return std::make_unique<Label>();
    }
    if (extends == "progressBar") {
        return std::make_unique<ProgressBar>();
    }
    if (extends == "slider") {
        return std::make_unique<Slider>();
    }
    if (extends == "comboBox") {
        return std::make_unique<ComboBox>();
    }
    // "component" ends here, and so does a word that matched none of the extensions above.
    return std::make_unique<Component>();
}

// The reader has checked the words.
TextAlign AlignOf(const std::string& align) {
    return align == "center"  ? TextAlign::Center
           : align == "right" ? TextAlign::Right
                              : TextAlign::Left;
}

TextVAlign VAlignOf(const std::string& valign) {
    return valign == "middle"   ? TextVAlign::Middle
           : valign == "bottom" ? TextVAlign::Bottom
                                : TextVAlign::Top;
}

// A word that matches none of these gives None, the unscaled choice.
LoaderFill FillOf(const std::string& fill) {
    return fill == "scale"              ? LoaderFill::Scale
           : fill == "scaleMatchHeight" ? LoaderFill::ScaleMatchHeight
           : fill == "scaleMatchWidth"  ? LoaderFill::ScaleMatchWidth
           : fill == "scaleFree"        ? LoaderFill::ScaleFree
           : fill == "scaleNoBorder"    ? LoaderFill::ScaleNoBorder
                                        : LoaderFill::None;
}

// A key that was left out calls no setter, so the text object keeps its own default for it.
// MakeChild applies the common keys first, which means the box has its authored size before the
// text is set.
void ApplyTextKeys(TextField& t, const ObjectDesc& d) {
    if (d.font) {
        t.SetFont(*d.font);
    }
    if (d.fontSize) {
        t.SetFontSize(*d.fontSize);
    }
    if (d.color) {
        // Text takes a plain 0xRRGGBB, so an alpha in the key has no effect: "#FF000080" sets the
        // same colour as "#FF0000".
        t.SetColor(Rgb(*d.color));
    }
    if (d.align) {
        t.SetAlign(AlignOf(*d.align));
    }
    if (d.valign) {
        t.SetVAlign(VAlignOf(*d.valign));
    }
    if (d.autoSize) {
        t.SetAutoSize(*d.autoSize == "both"     ? AutoSize::Both
                      : *d.autoSize == "height" ? AutoSize::Height
                      : *d.autoSize == "shrink" ? AutoSize::Shrink
                                                : AutoSize::None);
    }
    if (d.singleLine) {
        t.SetSingleLine(*d.singleLine);
    }
    if (d.leading) {
        t.SetLeading(*d.leading);
    }
    if (d.templateVars) {
        t.SetTemplateVars(*d.templateVars);
    }
    // Last: the text lays out with the format above.
    if (d.text) {
        t.SetText(*d.text);
    }
}

// The authored values of an extension, then the overrides of the object that uses it.
void ApplyExtension(Component& c, const ItemDesc& item, const ObjectDesc* use) {
    // A nested component passes through here twice: Build calls with a null use for the item's own
    // values, then MakeChild calls again with the object that uses it. The second call sets the
    // item's values once more before the overrides, so the overrides must stay after them. The
    // casts are separate tests, not an else chain, so an object that is more than one of these
    // types gets the keys of each.
    if (auto* label = dynamic_cast<Label*>(&c)) {
        if (item.title) {
            label->SetTitle(*item.title);
        }
        if (item.icon) {
            label->SetIcon(*item.icon);
        }
        if (use != nullptr && use->title) {
            label->SetTitle(*use->title);
        }
        if (use != nullptr && use->icon) {
            label->SetIcon(*use->icon);
        }
    }
    if (auto* button = dynamic_cast<Button*>(&c)) {
        if (item.mode) {
            button->SetMode(*item.mode == "check"   ? ButtonMode::Check
                            : *item.mode == "radio" ? ButtonMode::Radio
                                                    : ButtonMode::Common);
        }
        if (use != nullptr && use->selected) {
            button->SetSelected(*use->selected);
        }
    }
    // Chooses between the using object's key and the item's own. With an item max of 100, a use
    // that says 50 gives 50 and a use without the key gives 100; if neither has it the result is
    // empty and the setter is not called.
    auto pick = [&](const std::optional<float>& own, std::optional<float> ObjectDesc::*key) {
        return use != nullptr && (use->*key) ? use->*key : own;
    };
    std::optional<float> min = pick(item.min, &ObjectDesc::min);
    std::optional<float> max = pick(item.max, &ObjectDesc::max);
    std::optional<float> value = pick(item.value, &ObjectDesc::value);
    if (auto* bar = dynamic_cast<ProgressBar*>(&c)) {
        if (item.titleType) {
            bar->SetTitleType(*item.titleType == "value"         ? ProgressTitleType::Value
                              : *item.titleType == "valueAndMax" ? ProgressTitleType::ValueAndMax
                              : *item.titleType == "max"         ? ProgressTitleType::Max
                                                                 : ProgressTitleType::Percent);
        }
        // The range goes in before the value, so SetValue runs against the final limits. If the
        // item has max 100 and the use has max 200 and value 150, max is already 200 when 150 is
        // set.
        if (min) {
            bar->SetMin(*min);
        }
        if (max) {
            bar->SetMax(*max);
        }
        if (value) {
            bar->SetValue(*value);
        }
    }
    // Same order as for the progress bar, with the whole-number rule set ahead of the range and
    // value so that it is in force when they arrive.
    if (auto* slider = dynamic_cast<Slider*>(&c)) {
        if (item.wholeNumbers) {
            slider->SetWholeNumbers(*item.wholeNumbers);
        }
        if (min) {
            slider->SetMin(*min);
        }
        if (max) {
            slider->SetMax(*max);
        }
        if (value) {
            slider->SetValue(*value);
        }
    }
    if (auto* combo = dynamic_cast<ComboBox*>(&c)) {
        // Two parallel lists: the title and the value at one index belong to the same entry, so
        // they must be filled together.
        std::vector<std::string> titles, values;
        for (const ComboItemDesc& entry : item.comboItems) {
            titles.push_back(entry.title);
            values.push_back(entry.value);
        }
        // An item without entries leaves the combo box's list untouched instead of setting an
        // empty one.
        if (!titles.empty()) {
            combo->SetItems(std::move(titles), std::move(values));
        }
        // Comes after SetItems because the index refers to the entries just set.
        if (use != nullptr && use->selectedIndex) {
            combo->SetSelectedIndex(*use->selectedIndex);
        }
    }
}

}  // namespace

// The hooks object is made once and handed to the packages as they are added. The row factory
// below is a static setting of List and can outlive this object, which is why its lambda captures
// nothing.
Packages::Packages() : m_Hooks(std::make_shared<ReleaseHooks>()) {
    // Lists made in code take their rows from the live toolkit's packages, never from one that
    // may be gone by the time a row is made.
    List::SetDefaultRowFactory([](const std::string& url) -> std::unique_ptr<Object> {
        Toolkit* toolkit = Toolkit::Inst();
        return toolkit != nullptr ? toolkit->GetPackages().CreateObjectFromURL(url) : nullptr;
    });
}

Packages::~Packages() {
    // The hooks may point into a game already gone: the packages go without them.
    m_Hooks.reset();
    // Destroys the packages directly, without going through Remove, after the hooks have been let
    // go.
    m_Packages.clear();
}

// The returned package stays owned by this object; the pointer is good until the package is
// removed. The empty last argument says there is no built-in folder, while AddBuiltIn passes a
// folder and an empty loader.
Package* Packages::Add(std::string_view bytes, const std::string& name, LoadAssetFn loadAsset) {
    return AddParsed(bytes, name, std::move(loadAsset), {});
}

Package* Packages::AddBuiltIn(const std::string& name) {
    // Checked before a path is formed, so a name such as "a/b" is refused without touching the
    // file system.
    if (!IsPlainName(name)) {
        m_LastError = "\"" + name + "\" is not a package name";
        return nullptr;
    }
    std::string folder = engine::Application::Instance().GetDataPath() + "/ui";
    std::string path = folder + "/" + name + "_fui.json";
    // Binary mode keeps the bytes as they are on disk, with no newline translation on platforms
    // that do it.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        m_LastError = "no built-in package \"" + name + "\" (" + path + ")";
        return nullptr;
    }
    // The extra parentheses around the first iterator matter: without them the line would declare
    // a function instead of reading the file.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return AddParsed(bytes, name, {}, std::move(folder));
}

Package* Packages::AddParsed(std::string_view bytes, const std::string& name, LoadAssetFn loadAsset,
                             std::string builtInFolder) {
    // Refused before parsing, so a second add under a name already present leaves the first
    // package as it was. On both failure paths here the list is unchanged and the last error says
    // why.
    if (GetPackage(name) != nullptr) {
        m_LastError = "package \"" + name + "\" is already added";
        return nullptr;
    }
    PackageReader reader;
    std::optional<PackageDesc> desc = reader.Read(bytes, name);
    if (!desc) {
        m_LastError = reader.LastError();
        return nullptr;
    }
    m_LastError.clear();
    // The list holds unique_ptrs, so a Package keeps its address when the vector grows, and
    // pointers returned by earlier adds remain good.
    m_Packages.push_back(std::make_unique<Package>(std::move(*desc), std::move(loadAsset), m_Hooks,
                                                   std::move(builtInFolder)));
    return m_Packages.back().get();
}

Package* Packages::GetPackage(const std::string& name) const {
    for (const std::unique_ptr<Package>& package : m_Packages) {
        if (package->Name() == name) {
            return package.get();
        }
    }
    return nullptr;
}

// An unknown name is ignored. After a removal, pointers to the package from Add or GetPackage no
// longer point at a live object.
void Packages::Remove(const std::string& name) {
    auto it = std::find_if(m_Packages.begin(), m_Packages.end(),
                           [&](const std::unique_ptr<Package>& p) { return p->Name() == name; });
    if (it == m_Packages.end()) {
        return;
    }
    // Out of the list first: a hook that looks the package up finds it gone.
    std::unique_ptr<Package> package = std::move(*it);
    // The move left a null entry behind, and GetPackage dereferences the entries it walks. The
    // entry must therefore be erased before the package is destroyed, since a hook may look
    // packages up at that moment.
    m_Packages.erase(it);
    package.reset();
}

void Packages::RemoveAll() {
    // Starts from the back, so the last package added goes first. The list is tested afresh on
    // each pass because Remove changes it. The name may live inside the package being removed, so
    // Remove must not read it once the package is gone.
    while (!m_Packages.empty()) {
        Remove(m_Packages.back()->Name());
    }
}

void Packages::SetTextureDestroyHook(std::function<void(const engine::Texture2D&)> hook) {
    // Writes into the hooks object that AddParsed hands to packages, instead of replacing that
    // object with a new one; a replacement would not reach a package that was given the earlier
    // one.
    m_Hooks->texture = std::move(hook);
}

void Packages::SetSoundDestroyHook(std::function<void(const engine::AudioClip&)> hook) {
    m_Hooks->sound = std::move(hook);
}

PackageItem* Packages::GetItemByURL(std::string_view url) const {
    std::string package, item;
    if (!PackageReader::SplitUrl(url, package, item)) {
        return nullptr;
    }
    return GetItem(package, item);
}

PackageItem* Packages::GetItem(const std::string& package, const std::string& item) const {
    Package* found = GetPackage(package);
    return found == nullptr ? nullptr : found->GetItem(item);
}

PackageItem* Packages::Resolve(const Object& from, std::string_view url) const {
    if (url.starts_with("ui://")) {
        return GetItemByURL(url);
    }
    // A bare name has no scheme and no path: nothing of it could name a place elsewhere.
    if (url.empty() || url.find_first_of(":/\\") != std::string_view::npos) {
        return nullptr;
    }
    for (const Object* at = &from; at != nullptr; at = at->parent()) {
        const Component* component = at->AsComponent();
        // Components without a package name are passed over, so one made in code does not hide the
        // package of its parent. The search stops at the first component that has a name: if that
        // package lacks the item the result is null, and parents further up are not tried.
        if (component != nullptr && !component->packageName().empty()) {
            return GetItem(component->packageName(), std::string(url));
        }
    }
    return nullptr;
}

// Uses the toolkit that is live at the time of the call, and gives null when there is none.
PackageItem* ResolveItem(const Object& from, std::string_view url) {
    Toolkit* toolkit = Toolkit::Inst();
    return toolkit != nullptr ? toolkit->GetPackages().Resolve(from, url) : nullptr;
}

PackageItem* ResolveItem(const Object& from, std::string_view url, PackageItem::Kind kind) {
    PackageItem* item = ResolveItem(from, url);
    return item != nullptr && item->GetKind() == kind ? item : nullptr;
}

// An image and a movie clip both count as pictures here; an item of another kind is treated as if
// it were not found.
PackageItem* ResolvePicture(const Object& from, std::string_view url) {
    PackageItem* item = ResolveItem(from, url);
    if (item == nullptr || (item->GetKind() != PackageItem::Kind::Image &&
                            item->GetKind() != PackageItem::Kind::MovieClip)) {
        return nullptr;
    }
    return item;
}

// Instantiates component descriptions: each object key is applied through the kinds' setters.
class Packages::Builder {
public:
    // One builder serves one CreateObject call, including everything nested in it, so its error
    // belongs to that call alone.
    explicit Builder(Packages& packages) : m_Packages(packages) {}

    const std::string& Error() const { return m_Error; }

    // Works in an order the later steps rely on: the empty object with its size and source,
    // controllers, children, then groups and displays, transitions, extension values and the mask.
    // A failure at any depth returns null, and the part built so far is destroyed with its
    // unique_ptr.
    std::unique_ptr<Component> Build(const PackageItem& item, int depth) {
        const ItemDesc* desc = item.Description();
        Package* package = item.Owner();
        if (desc == nullptr || package == nullptr) {
            return Fail("ui://" + (package ? package->Name() : std::string()) + "/" + item.Name() +
                        " is not a component of an added package");
        }
        std::string url = "ui://" + package->Name() + "/" + item.Name();
        // CreateObject starts at depth 1 and each nested component or list row adds one; a depth
        // equal to the limit is still built. The reader does not check sources in other packages,
        // so two packages could contain each other, and this test ends that recursion.
        if (depth > kMaxNesting) {
            return Fail(url + ": components nest deeper than " + std::to_string(kMaxNesting));
        }
        std::unique_ptr<Component> component = MakeExtension(desc->extends);
        component->SetSize(desc->width, desc->height);
        // Records the package name that Resolve looks for when something inside this component
        // uses a bare name.
        component->SetSource(package->Name(), item.Name());
        if (desc->opaque) {
            // An authored key wins. Without one, extensions such as button and slider are made
            // opaque, while a plain component or a label keeps its own default.
            component->SetOpaque(*desc->opaque);
        } else if (desc->extends != "component" && desc->extends != "label") {
            component->SetOpaque(true);
        }
        if (desc->overflow) {
            component->SetOverflow(*desc->overflow == "scroll"   ? Overflow::Scroll
                                   : *desc->overflow == "hidden" ? Overflow::Hidden
                                                                 : Overflow::Visible);
        }
        // An overflow that was left out compares unequal to "scroll", so no separate test is
        // needed. The pane is built on the component itself, which keeps its address when the
        // unique_ptr is returned.
        if (desc->overflow == "scroll") {
            component->SetScrollPane(std::make_unique<ScrollPane>(*component))
                ->SetDirection(DirectionOf(desc->scroll.value_or("vertical")));
        }
        for (const ControllerDesc& c : desc->controllers) {
            auto controller = std::make_unique<Controller>(c.name, c.pages, c.selected);
            // A raw pointer back to the component. It remains good after the return because moving
            // the unique_ptr does not move the object.
            controller->SetOwner(component.get());
            component->AddController(std::move(controller));
        }
        // No child is skipped: it is either added or the whole build fails. The loop below depends
        // on this to match children with their descriptions by index.
        for (const ObjectDesc& child : desc->children) {
            std::unique_ptr<Object> made = MakeChild(*package, child, depth);
            if (made == nullptr) {
                return nullptr;
            }
            Object* placed = component->AddChild(std::move(made));
            // Applied after AddChild, so the child is already part of the component when it is
            // tied to it.
            ApplyRelations(*placed, child, *component);
        }
        // A second pass, because a child may name a group that stands later in the list and did
        // not exist when the child was made. It pairs the child at index i with description i, so
        // AddChild has to keep the authored order.
        for (int i = 0; i < component->numChildren(); ++i) {
            Object* child = component->GetChildAt(i);
            const ObjectDesc& d = desc->children[i];
            if (d.group) {
                // The cast gives null when the named child is not a Group, and SetGroup then
                // receives that null.
                child->SetGroup(dynamic_cast<Group*>(component->GetChild(*d.group)));
            }
            if (d.display) {
                Controller* controller = component->GetController(d.display->controller);
                // A display tied to a controller the component lacks fails the whole build, with
                // the child's name in the message.
                if (controller == nullptr) {
                    return Fail(url + ": " + d.name + ": display names no controller \"" +
                                d.display->controller + "\"");
                }
                child->SetDisplay({controller, {d.display->pages.begin(), d.display->pages.end()}});
            }
        }
        for (const TransitionDesc& t : desc->transitions) {
            std::unique_ptr<Transition> transition = MakeTransition(url, t);
            if (transition == nullptr) {
                return nullptr;
            }
            transition->SetOwner(component.get());
            component->AddTransition(std::move(transition));
        }
        // Null because only the item's own values are known here. If the component is a child of
        // another, MakeChild adds that child's overrides once Build has returned.
        ApplyExtension(*component, *desc, nullptr);
        // The mask is one of the component's own children, looked up by name, so this has to
        // follow the loop that adds them.
        if (desc->mask) {
            component->SetMask(component->GetChild(*desc->mask),
                               desc->reversedMask.value_or(false));
        }
        if (desc->fitContent) {
            component->SetFitContent(*desc->fitContent == "both"     ? FitContent::Both
                                     : *desc->fitContent == "height" ? FitContent::Height
                                                                     : FitContent::None);
        }
        return component;
    }

private:
    // Keeps the first message: the innermost failure reports first, and callers further out cannot
    // replace it. The nullptr_t result converts to whichever unique_ptr type the calling method
    // returns.
    std::nullptr_t Fail(std::string error) {
        if (m_Error.empty()) {
            m_Error = std::move(error);
        }
        return nullptr;
    }

    // The item a src names: an id of the package it is written in, or a "ui://" URL.
    const PackageItem* Source(const Package& package, const std::string& src) const {
        // A bare id is looked up in the package whose description contains it, with no walk up the
        // parents as in Resolve.
        if (src.starts_with("ui://")) {
            return m_Packages.GetItemByURL(src);
        }
        return package.GetItem(src);
    }

    // Turns the JSON value of each key into the typed fields of a TransitionItem. The shape is
    // tested before the value is read, because get throws on a value of the wrong type; one bad
    // key drops the whole transition and fails the build.
    std::unique_ptr<Transition> MakeTransition(const std::string& url, const TransitionDesc& t) {
        auto transition = std::make_unique<Transition>(t.name);
        if (t.duration) {
            transition->SetDuration(*t.duration);
        }
        for (const TransitionItemDesc& key : t.items) {
            TransitionItem item;
            item.time = key.time;
            item.target = key.target;
            item.tween = key.tween;
            const nlohmann::json& v = key.value;
            bool ok = true;
            if (key.type == "alpha" || key.type == "rotation") {
                item.type =
                    key.type == "alpha" ? TransitionAction::Alpha : TransitionAction::Rotation;
                ok = v.is_number();
                item.value[0] = ok ? v.get<float>() : 0;
            } else if (key.type == "xy" || key.type == "scale") {
                item.type = key.type == "xy" ? TransitionAction::XY : TransitionAction::Scale;
                // The array and size tests come first so that v[0] and v[1] exist when they are
                // read. [10, 20] passes; [10] and [10, "a"] do not.
                ok = v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number();
                if (ok) {
                    item.value = {v[0].get<float>(), v[1].get<float>()};
                }
            } else if (key.type == "visible") {
                item.type = TransitionAction::Visible;
                ok = v.is_boolean();
                item.visible = ok && v.get<bool>();
            } else if (key.type == "controller") {
                // {"controller": name, "page": index}
                item.type = TransitionAction::Controller;
                // Two entries with both names present leave no room for an extra key:
                // {"controller": "tab", "page": 1} passes, a third entry fails. The contains tests
                // must come before the lookups, since [] on a const JSON object requires the key
                // to exist.
                ok = v.is_object() && v.size() == 2 && v.contains("controller") &&
                     v["controller"].is_string() && v.contains("page") &&
                     v["page"].is_number_integer();
                if (ok) {
                    item.controller = v["controller"].get<std::string>();
                    item.page = v["page"].get<int>();
                }
            } else {
                // Takes whatever type the branches above did not, so a new transition type needs
                // its own branch before this one.
                item.type = TransitionAction::Sound;
                ok = v.is_string();
                item.sound = ok ? v.get<std::string>() : std::string();
            }
            if (!ok) {
                const char* article = key.type == "alpha" ? "an " : "a ";
                return Fail(url + ": transition \"" + t.name + "\": " + article + key.type +
                            " key with the value " + v.dump());
            }
            transition->AddItem(std::move(item));
        }
        return transition;
    }

    // Components and groups leave their object in the variable and get the common keys at the end;
    // the other kinds apply them inside their branch, where the order matters, and return
    // directly. A null result means Fail has already recorded the reason.
    std::unique_ptr<Object> MakeChild(const Package& package, const ObjectDesc& d, int depth) {
        std::unique_ptr<Object> object;
        // Null with no src key is not yet an error: a component without one becomes an empty
        // container, while images and movie clips are refused by IsKind.
        const PackageItem* source = d.src ? Source(package, *d.src) : nullptr;
        if (d.src && source == nullptr) {
            return Fail("ui://" + package.Name() + ": " + d.name + ": src " + "\"" + *d.src +
                        "\" names no item of an added package");
        }
        if (d.type == "component") {
            if (source != nullptr) {
                if (source->GetKind() != PackageItem::Kind::Component) {
                    return Fail("ui://" + package.Name() + ": " + d.name + ": src \"" + *d.src +
                                "\" is not a component");
                }
                std::unique_ptr<Component> built = Build(*source, depth + 1);
                if (built == nullptr) {
                    return nullptr;
                }
                // Build has succeeded, so the source is known to have a description. This call
                // lays the child's title, value and similar keys over the item's.
                ApplyExtension(*built, *source->Description(), &d);
                object = std::move(built);
            } else {
                object = std::make_unique<Component>();
            }
        } else if (d.type == "list") {
            return MakeList(package, d, depth);
        } else if (d.type == "group") {
            object = std::make_unique<Group>();
        } else if (d.type == "text" || d.type == "richtext" || d.type == "input") {
            std::unique_ptr<TextField> text;
            if (d.type == "richtext") {
                text = std::make_unique<RichText>();
            } else if (d.type == "input") {
                auto input = std::make_unique<TextInput>();
                if (d.prompt) {
                    input->SetPromptText(*d.prompt);
                }
                text = std::move(input);
            } else {
                text = std::make_unique<TextField>();
            }
            // Position and size first, so the text is laid out in its authored box.
            ApplyCommon(*text, d);
            ApplyTextKeys(*text, d);
            return text;
        } else if (d.type == "graph") {
            auto graph = std::make_unique<Graph>();
            ApplyCommon(*graph, d);
            // Read after ApplyCommon, so the shape is drawn at the authored size. Without a shape
            // key nothing is drawn and the graph is just an area of that size.
            float w = graph->width(), h = graph->height();
            engine::Color fill = d.fillColor ? ColorOf(*d.fillColor) : engine::Color::White();
            if (d.shape && *d.shape == "rect") {
                // Without line keys the rectangle has a line size of 0. An ellipse is drawn from
                // its size and fill alone, so line keys do not affect it.
                graph->DrawRect(w, h, d.lineSize.value_or(0),
                                d.lineColor ? ColorOf(*d.lineColor) : engine::Color::Black(), fill);
            } else if (d.shape && *d.shape == "ellipse") {
                graph->DrawEllipse(w, h, fill);
            }
            return graph;
        } else if (d.type == "image") {
            // Has to come before the source is used below: it also catches a child with no src,
            // whose source is null.
            if (!IsKind(package, d, source, PackageItem::Kind::Image)) {
                return nullptr;
            }
            auto image = std::make_unique<Image>();
            // The item's size goes in first because ApplyCommon falls back to the size the object
            // already has. For a 64 by 32 item, a child that gives only width 100 ends up 100 by
            // 32.
            image->SetSize(source->Width(), source->Height());
            // A full URL, so the picture does not depend on which component the child ends up in.
            image->SetSrc(UrlOf(*source));
            ApplyCommon(*image, d);
            if (d.color) {
                image->SetColor(ColorOf(*d.color));
            }
            return image;
        } else if (d.type == "loader") {
            auto loader = std::make_unique<Loader>();
            ApplyCommon(*loader, d);
            if (d.fill) {
                loader->SetFill(FillOf(*d.fill));
            }
            if (d.align) {
                loader->SetAlign(AlignOf(*d.align));
            }
            if (d.valign) {
                loader->SetVAlign(VAlignOf(*d.valign));
            }
            // Kept as authored: it resolves when shown, from the packages added by then.
            if (d.url) {
                loader->SetURL(*d.url);
            }
            return loader;
        } else if (d.type == "movieclip") {
            if (!IsKind(package, d, source, PackageItem::Kind::MovieClip)) {
                return nullptr;
            }
            auto clip = std::make_unique<MovieClip>();
            clip->SetSize(source->Width(), source->Height());
            clip->SetSrc(UrlOf(*source));
            // The frame count and timing come from the item and are set before the child's own
            // starting frame and playing state.
            clip->SetFrames(source->Frames());
            clip->SetInterval(source->Interval());
            ApplyCommon(*clip, d);
            if (d.frame) {
                clip->SetFrame(*d.frame);
            }
            if (d.playing) {
                clip->SetPlaying(*d.playing);
            }
            return clip;
        }
        if (object == nullptr) {
            // Reached when the type matched no branch, since the component and group branches set
            // the object or return.
            return Fail("ui://" + package.Name() + ": " + d.name + ": no kind \"" + d.type + "\"");
        }
        ApplyCommon(*object, d);
        return object;
    }

    static std::string UrlOf(const PackageItem& item) {
        return "ui://" + item.Owner()->Name() + "/" + item.Name();
    }

    // Whether a child's source is an item of the kind its type shows (the reader checks this
    // for sources of its own package; other packages are only known now).
    bool IsKind(const Package& package, const ObjectDesc& d, const PackageItem* source,
                PackageItem::Kind kind) {
        // MakeChild has already refused a src that finds nothing, so a null source here means the
        // key was left out, and the message shows an empty src.
        if (source == nullptr || source->GetKind() != kind) {
            Fail("ui://" + package.Name() + ": " + d.name + ": src \"" + d.src.value_or("") +
                 "\" is not " + (kind == PackageItem::Kind::Image ? "an image" : "a movieclip"));
            return false;
        }
        return true;
    }

    std::unique_ptr<List> MakeList(const Package& package, const ObjectDesc& d, int depth) {
        auto list = std::make_unique<List>();
        // Rows made later (from the default item or a URL) come from the same packages.
        list->SetRowFactory([packages = &m_Packages](const std::string& rowUrl) {
            // The lambda holds the Packages object, not this builder, which is gone once
            // CreateObject returns; the packages must therefore outlive the list's use of it. Such
            // a row is a fresh creation: its depth starts at 1 again and it writes the last error.
            return std::unique_ptr<Object>(packages->CreateObjectFromURL(rowUrl));
        });
        ApplyCommon(*list, d);
        if (d.defaultItem) {
            list->SetDefaultItem(*d.defaultItem);
        }
        // Without a layout the rows run the way the list scrolls.
        if (d.layout || d.scroll == "horizontal") {
            const std::string layout = d.layout.value_or("row");
            list->SetLayout(layout == "row"              ? ListLayout::Row
                            : layout == "flowHorizontal" ? ListLayout::FlowHorizontal
                            : layout == "flowVertical"   ? ListLayout::FlowVertical
                                                         : ListLayout::Column);
        }
        if (d.lineGap) {
            list->SetLineGap(*d.lineGap);
        }
        if (d.columnGap) {
            list->SetColumnGap(*d.columnGap);
        }
        if (d.lineCount) {
            list->SetLineCount(*d.lineCount);
        }
        if (d.columnCount) {
            list->SetColumnCount(*d.columnCount);
        }
        if (d.selectionMode) {
            list->SetSelectionMode(*d.selectionMode == "none"       ? ListSelectionMode::None
                                   : *d.selectionMode == "multiple" ? ListSelectionMode::Multiple
                                                                    : ListSelectionMode::Single);
        }
        if (d.scroll) {
            list->SetScrollDirection(DirectionOf(*d.scroll));
        }
        // Scrolling is switched on through the list's own call, not through SetOverflow; the
        // direction has been set just above.
        if (d.overflow == "scroll") {
            list->EnableScroll();
        } else if (d.overflow) {
            list->SetOverflow(*d.overflow == "hidden" ? Overflow::Hidden : Overflow::Visible);
        }
        for (const ListRowDesc& row : d.items) {
            // The row's own url wins over the default item. Authored rows are built now, unlike
            // rows made through the factory, so the package they come from must already be added.
            std::string rowUrl = row.url.value_or(d.defaultItem.value_or(std::string()));
            const PackageItem* source = Source(package, rowUrl);
            if (source == nullptr || source->GetKind() != PackageItem::Kind::Component) {
                return Fail("ui://" + package.Name() + ": " + d.name + ": row \"" + rowUrl +
                            "\" names no component of an added package");
            }
            std::unique_ptr<Component> made = Build(*source, depth + 1);
            if (made == nullptr) {
                return nullptr;
            }
            if (row.name) {
                made->SetName(*row.name);
            }
            // Title and icon take effect on rows that are labels; other components are added
            // without them.
            if (auto* label = dynamic_cast<Label*>(made.get())) {
                if (row.title) {
                    label->SetTitle(*row.title);
                }
                if (row.icon) {
                    label->SetIcon(*row.icon);
                }
            }
            list->AddItem(std::move(made));
        }
        // Comes after the authored rows are in. Loop implies virtual, so it is tested first and
        // the virtual key makes no difference when loop is true.
        if (d.loop.value_or(false)) {
            list->SetVirtualAndLoop();
        } else if (d.isVirtual.value_or(false)) {
            list->SetVirtual();
        }
        return list;
    }

    // Shared by the child kinds. A missing position becomes 0, 0, whereas a missing width or
    // height keeps what the object has, so callers with a natural size must set it before calling.
    // Other keys call their setter only when present.
    static void ApplyCommon(Object& o, const ObjectDesc& d) {
        o.SetName(d.name);
        o.SetXY(d.x.value_or(0), d.y.value_or(0));
        o.SetSize(d.width.value_or(o.width()), d.height.value_or(o.height()));
        if (d.pivot) {
            // Anchor is read together with the pivot and has no effect without one.
            o.SetPivot((*d.pivot)[0], (*d.pivot)[1], d.anchor.value_or(false));
        }
        if (d.scale) {
            o.SetScale((*d.scale)[0], (*d.scale)[1]);
        }
        if (d.rotation) {
            o.SetRotation(*d.rotation);
        }
        if (d.alpha) {
            o.SetAlpha(*d.alpha);
        }
        if (d.visible) {
            o.SetVisible(*d.visible);
        }
        if (d.touchable) {
            o.SetTouchable(*d.touchable);
        }
        if (d.grayed) {
            o.SetGrayed(*d.grayed);
        }
        if (d.draggable) {
            o.SetDraggable(*d.draggable);
        }
        if (d.data) {
            o.SetData(DataValue(*d.data));
        }
    }

    // "root" means the root of the toolkit live at build time; another target word means the
    // component being built. A type other than width or height ties both.
    static void ApplyRelations(Object& o, const ObjectDesc& d, Component& parent) {
        for (const RelationDesc& r : d.relations) {
            Object* target = &parent;
            if (r.target == "root") {
                Toolkit* toolkit = Toolkit::Inst();
                target = toolkit != nullptr ? &toolkit->GetRoot() : nullptr;
            }
            o.AddRelation(target, r.type == "width"    ? RelationType::Width
                                  : r.type == "height" ? RelationType::Height
                                                       : RelationType::Size);
        }
    }

    // A reference is enough because the builder is a local of CreateObject and does not outlive
    // the call.
    Packages& m_Packages;
    std::string m_Error;
};

// The caller owns the result. Packages keeps no record of it, so later calls build separate
// objects.
std::unique_ptr<Component> Packages::CreateObject(const std::string& package,
                                                  const std::string& item) {
    PackageItem* found = GetItem(package, item);
    if (found == nullptr) {
        m_LastError = "ui://" + package + "/" + item + " names no item of an added package";
        return nullptr;
    }
    Builder builder(*this);
    std::unique_ptr<Component> made = builder.Build(*found, 1);
    // Set on success too: the builder's error is then empty, which clears a message left by an
    // earlier call.
    m_LastError = builder.Error();
    return made;
}

// Checks only the form of the URL; an unknown package or item is reported by CreateObject.
std::unique_ptr<Component> Packages::CreateObjectFromURL(std::string_view url) {
    std::string package, item;
    if (!PackageReader::SplitUrl(url, package, item)) {
        m_LastError = "\"" + std::string(url) + "\" is not a ui://package/item URL";
        return nullptr;
    }
    return CreateObject(package, item);
}

}  // namespace platform::ui
