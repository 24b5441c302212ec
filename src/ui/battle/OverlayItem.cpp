/*
 * Creates a component from a loaded package and hands it to the view, which then owns it.
 */
#include "ui/battle/OverlayItem.h"

#include <memory>
#include <string>
#include <utility>

#include "platform/ui/Component.h"
#include "platform/ui/Packages.h"
#include "platform/ui/Toolkit.h"
#include "ui/core/UIBind.h"

namespace game {

platform::ui::Component* AddOverlayItem(platform::ui::Component* view, const char* package,
                                        const char* item) {
    platform::ui::Toolkit* toolkit = platform::ui::Toolkit::Inst();
    // An unloaded package ends here quietly, before creation, so only an item missing from a
    // loaded package gets reported.
    if (toolkit == nullptr || view == nullptr ||
        toolkit->GetPackages().GetPackage(package) == nullptr) {
        return nullptr;
    }
    std::unique_ptr<platform::ui::Component> made =
        toolkit->GetPackages().CreateObject(package, item);
    if (made == nullptr) {
        UIBind::ReportMiss(view, std::string(package) + "/" + item, "component");
        return nullptr;
    }
    made->SetName(item);
    made->SetTouchable(false);
    // Ownership moves to the view; callers must not delete the returned pointer.
    return view->AddChild(std::move(made));
}

}  // namespace game
