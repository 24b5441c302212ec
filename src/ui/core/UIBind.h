#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/ui/Component.h"

namespace platform::ui {
class Button;
class ComboBox;
class Graph;
class Group;
class Label;
class List;
class MovieClip;
class ProgressBar;
class RichText;
class Slider;
class TextField;
class TextInput;
}  // namespace platform::ui

namespace game {

// One thing a window's code asked of its layout and did not get: where it looked (package and
// component), the child, controller or transition it named and the kind it wanted.
struct BindMiss {
    std::string package;
    std::string component;
    std::string child;
    std::string kind;
    bool operator==(const BindMiss&) const = default;
};

// Every bind miss since the last Clear, in order; the window check fails on any entry.
// Main thread only.
class BindLog {
public:
    // Logs the miss as an error line and keeps it.
    static void Record(BindMiss miss);
    static const std::vector<BindMiss>& Entries();
    static void Clear();
};

// Every "ui://" URL set on a loader or icon that names no item of the loaded packages. The
// packages are asked through a hook so that this log does not depend on how they are held.
// Main thread only.
class UrlLog {
public:
    // Whether the package holds an item of that name.
    using ItemCheck = std::function<bool(std::string_view package, std::string_view item)>;
    static void SetItemCheck(ItemCheck check);

    // Records a "ui://" URL that names no item and returns false for it. A URL with an empty
    // item name ("ui://avatar/") shows nothing on purpose and passes, as does any text that is
    // no "ui://" URL and every URL while no check is installed.
    static bool Check(std::string_view url);
    static const std::vector<std::string>& Entries();
    static void Clear();
};

// Finding a window's children, controllers and transitions once, when it binds its layout. A
// miss is recorded in the BindLog and yields null; the window runs on without that control.
namespace UIBind {

// The kind's name as the toolkit calls it, for the miss's log line.
template <class T>
constexpr const char* KindName() {
    namespace ui = platform::ui;
    if constexpr (std::is_same_v<T, ui::Button>)
        return "button";
    else if constexpr (std::is_same_v<T, ui::Label>)
        return "label";
    else if constexpr (std::is_same_v<T, ui::ProgressBar>)
        return "progressBar";
    else if constexpr (std::is_same_v<T, ui::Slider>)
        return "slider";
    else if constexpr (std::is_same_v<T, ui::ComboBox>)
        return "comboBox";
    else if constexpr (std::is_same_v<T, ui::List>)
        return "list";
    else if constexpr (std::is_same_v<T, ui::Component>)
        return "component";
    else if constexpr (std::is_same_v<T, ui::TextInput>)
        return "input";
    else if constexpr (std::is_same_v<T, ui::RichText>)
        return "richtext";
    else if constexpr (std::is_same_v<T, ui::TextField>)
        return "text";
    else if constexpr (std::is_same_v<T, ui::Graph>)
        return "graph";
    else if constexpr (std::is_same_v<T, ui::Group>)
        return "group";
    else if constexpr (std::is_same_v<T, ui::MovieClip>)
        return "movieclip";
    else
        return "object";
}

// Records a miss under the package and component that from (or its nearest ancestor with a
// source) was created from.
void ReportMiss(const platform::ui::Component* from, std::string_view child, std::string_view kind);

// The child at the dot-separated path under from, when it is a T.
template <class T>
T* Child(const platform::ui::Component* from, std::string_view path) {
    platform::ui::Object* found = from != nullptr ? from->GetChildByPath(path) : nullptr;
    T* typed = dynamic_cast<T*>(found);
    if (typed == nullptr) {
        ReportMiss(from, path, KindName<T>());
    }
    return typed;
}

platform::ui::Controller* Ctrl(const platform::ui::Component* from, std::string_view name);
platform::ui::Transition* Trans(const platform::ui::Component* from, std::string_view name);

}  // namespace UIBind

}  // namespace game
