#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/UIDef.h"

namespace game {

class UIBasePanel;

// The window classes by window id, in place of creating a window "of the named class": the
// window folders lie above the registry, so the application fills this table at start-up with
// the class of each id that is built. An id without a class is a bare window of its row.
class UIWndClassTable {
public:
    using Factory = std::function<std::unique_ptr<UIBasePanel>()>;

    // A later registration of an id replaces an earlier one.
    static void Register(UI_WND wnd, Factory factory);
    // Null when the id has no class.
    static const Factory* Find(UI_WND wnd);
    // The ids with a class, ascending.
    static std::vector<UI_WND> Ids();
    // Forgets every class (for tests).
    static void Clear();

    // The id's member name ("WT_RulePanel"); the number for an id outside the enumeration.
    static std::string MemberName(UI_WND wnd);
};

}  // namespace game
