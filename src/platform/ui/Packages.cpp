#include "platform/ui/Packages.h"

#include <algorithm>
#include <any>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <utility>

#include "platform/engine/Application.h"
#include "platform/ui/Component.h"
#include "platform/ui/Group.h"
#include "platform/ui/Toolkit.h"

namespace platform::ui {

namespace {

// A package name as a file name: letters, digits and underscores only.
bool IsPlainName(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
}

// A JSON data value as the code reads it back: whole numbers as int32_t, texts as std::string,
// flags as bool, anything else as the JSON itself.
std::any DataValue(const nlohmann::json& value) {
    if (value.is_number_integer() && value >= INT32_MIN && value <= INT32_MAX) {
        return static_cast<int32_t>(value.get<int64_t>());
    }
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_boolean()) {
        return value.get<bool>();
    }
    return value;
}

}  // namespace

Packages::Packages() : m_Hooks(std::make_shared<ReleaseHooks>()) {}

Packages::~Packages() {
    // The hooks may point into a game already gone: the packages go without them.
    m_Hooks.reset();
    m_Packages.clear();
}

Package* Packages::Add(std::string_view bytes, const std::string& name, LoadAssetFn loadAsset) {
    return AddParsed(bytes, name, std::move(loadAsset), {});
}

Package* Packages::AddBuiltIn(const std::string& name) {
    if (!IsPlainName(name)) {
        m_LastError = "\"" + name + "\" is not a package name";
        return nullptr;
    }
    std::string folder = engine::Application::Instance().GetDataPath() + "/ui";
    std::string path = folder + "/" + name + "_fui.json";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        m_LastError = "no built-in package \"" + name + "\" (" + path + ")";
        return nullptr;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return AddParsed(bytes, name, {}, std::move(folder));
}

Package* Packages::AddParsed(std::string_view bytes, const std::string& name, LoadAssetFn loadAsset,
                             std::string builtInFolder) {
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

void Packages::Remove(const std::string& name) {
    auto it = std::find_if(m_Packages.begin(), m_Packages.end(),
                           [&](const std::unique_ptr<Package>& p) { return p->Name() == name; });
    if (it == m_Packages.end()) {
        return;
    }
    // Out of the list first: a hook that looks the package up finds it gone.
    std::unique_ptr<Package> package = std::move(*it);
    m_Packages.erase(it);
    package.reset();
}

void Packages::RemoveAll() {
    while (!m_Packages.empty()) {
        Remove(m_Packages.back()->Name());
    }
}

void Packages::SetTextureDestroyHook(std::function<void(const engine::Texture2D&)> hook) {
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

// Instantiates component descriptions: each object key is applied through the kinds' setters.
class Packages::Builder {
public:
    explicit Builder(const Packages& packages) : m_Packages(packages) {}

    const std::string& Error() const { return m_Error; }

    std::unique_ptr<Component> Build(const PackageItem& item, int depth) {
        const ItemDesc* desc = item.Description();
        Package* package = item.Owner();
        if (desc == nullptr || package == nullptr) {
            return Fail("ui://" + (package ? package->Name() : std::string()) + "/" + item.Name() +
                        " is not a component of an added package");
        }
        std::string url = "ui://" + package->Name() + "/" + item.Name();
        if (depth > kMaxNesting) {
            return Fail(url + ": components nest deeper than " + std::to_string(kMaxNesting));
        }
        auto component = std::make_unique<Component>();
        component->SetSize(desc->width, desc->height);
        component->SetSource(package->Name(), item.Name());
        if (desc->opaque) {
            component->SetOpaque(*desc->opaque);
        } else if (desc->extends != "component" && desc->extends != "label") {
            component->SetOpaque(true);
        }
        if (desc->overflow) {
            component->SetOverflow(*desc->overflow == "scroll"   ? Overflow::Scroll
                                   : *desc->overflow == "hidden" ? Overflow::Hidden
                                                                 : Overflow::Visible);
        }
        for (const ObjectDesc& child : desc->children) {
            std::unique_ptr<Object> made = MakeChild(*package, child, depth);
            if (made == nullptr) {
                return nullptr;
            }
            Object* placed = component->AddChild(std::move(made));
            ApplyRelations(*placed, child, *component);
        }
        for (int i = 0; i < component->numChildren(); ++i) {
            Object* child = component->GetChildAt(i);
            const ObjectDesc& d = desc->children[i];
            if (d.group) {
                child->SetGroup(dynamic_cast<Group*>(component->GetChild(*d.group)));
            }
        }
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
    std::nullptr_t Fail(std::string error) {
        if (m_Error.empty()) {
            m_Error = std::move(error);
        }
        return nullptr;
    }

    // The item a src names: an id of the package it is written in, or a "ui://" URL.
    const PackageItem* Source(const Package& package, const std::string& src) const {
        if (src.starts_with("ui://")) {
            return m_Packages.GetItemByURL(src);
        }
        return package.GetItem(src);
    }

    std::unique_ptr<Object> MakeChild(const Package& package, const ObjectDesc& d, int depth) {
        std::unique_ptr<Object> object;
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
                object = Build(*source, depth + 1);
                if (object == nullptr) {
                    return nullptr;
                }
            } else {
                object = std::make_unique<Component>();
            }
        } else if (d.type == "list") {
            object = std::make_unique<Component>();
        } else if (d.type == "group") {
            object = std::make_unique<Group>();
        } else {
            object = std::make_unique<Object>();
            if (source != nullptr) {
                object->SetSize(source->Width(), source->Height());
            }
        }
        ApplyCommon(*object, d);
        return object;
    }

    static void ApplyCommon(Object& o, const ObjectDesc& d) {
        o.SetName(d.name);
        o.SetXY(d.x.value_or(0), d.y.value_or(0));
        o.SetSize(d.width.value_or(o.width()), d.height.value_or(o.height()));
        if (d.pivot) {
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

    const Packages& m_Packages;
    std::string m_Error;
};

std::unique_ptr<Component> Packages::CreateObject(const std::string& package,
                                                  const std::string& item) {
    PackageItem* found = GetItem(package, item);
    if (found == nullptr) {
        m_LastError = "ui://" + package + "/" + item + " names no item of an added package";
        return nullptr;
    }
    Builder builder(*this);
    std::unique_ptr<Component> made = builder.Build(*found, 1);
    m_LastError = builder.Error();
    return made;
}

std::unique_ptr<Component> Packages::CreateObjectFromURL(std::string_view url) {
    std::string package, item;
    if (!PackageReader::SplitUrl(url, package, item)) {
        m_LastError = "\"" + std::string(url) + "\" is not a ui://package/item URL";
        return nullptr;
    }
    return CreateObject(package, item);
}

}  // namespace platform::ui
