#pragma once
// Reads of a list row's children. The driver's reads go by path, and list rows have no names,
// so a row's children are read from the row object itself; a missing child reads as "<none>"
// (or -1, or false), which no expectation matches by accident.
#include <string>
#include <string_view>

#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Loader.h"
#include "platform/ui/TextField.h"

namespace zvtest {

template <class T>
T* RowChild(const platform::ui::Object* row, std::string_view path) {
    const auto* com = dynamic_cast<const platform::ui::Component*>(row);
    return com != nullptr ? dynamic_cast<T*>(com->GetChildByPath(path)) : nullptr;
}

inline std::string RowUrl(const platform::ui::Object* row, std::string_view loader) {
    const auto* found = RowChild<platform::ui::Loader>(row, loader);
    return found != nullptr ? found->url() : "<none>";
}

inline std::string RowText(const platform::ui::Object* row, std::string_view field) {
    const auto* found = RowChild<platform::ui::TextField>(row, field);
    return found != nullptr ? found->text() : "<none>";
}

inline int RowPage(const platform::ui::Object* row, std::string_view controller) {
    const auto* com = dynamic_cast<const platform::ui::Component*>(row);
    const platform::ui::Controller* found =
        com != nullptr ? com->GetController<platform::ui::Controller>(controller) : nullptr;
    return found != nullptr ? found->selectedIndex() : -1;
}

inline bool RowVisible(const platform::ui::Object* row, std::string_view child) {
    const auto* found = RowChild<platform::ui::Object>(row, child);
    return found != nullptr && found->visible();
}

}  // namespace zvtest
