/*
 * Looks up a named part of a component, sets one property on it and does nothing when the part is
 * not found. TableUrl builds the picture addresses that are then handed to SetUrl.
 */
#include "ui/widgets/UIComFill.h"

#include "platform/ui/Controller.h"
#include "platform/ui/Loader.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"

namespace game::UIComFill {

std::string TableUrl(std::string_view prefix, std::span<const char* const> table, int32_t index) {
    std::string url(prefix);
    // The lower bound is tested before the cast, as a negative index would turn into a huge
    // unsigned one. With four entries, index 1 gives the first, 4 the last, and 0 or 5 the bare
    // prefix.
    if (index >= 1 && static_cast<size_t>(index) <= table.size()) {
        url += table[index - 1];
    }
    return url;
}

void SetUrl(const platform::ui::Component* com, std::string_view loader, const std::string& url) {
    if (auto* found = UIBind::Child<platform::ui::Loader>(com, loader)) {
        UrlLog::Check(url);
        found->SetURL(url);
    }
}

void SetText(const platform::ui::Component* com, std::string_view field, const std::string& text) {
    if (auto* found = UIBind::Child<platform::ui::TextField>(com, field)) {
        found->SetText(text);
    }
}

void SetVisible(const platform::ui::Component* com, std::string_view child, bool visible) {
    if (auto* found = UIBind::Child<platform::ui::Object>(com, child)) {
        found->SetVisible(visible);
    }
}

void SetPage(const platform::ui::Component* com, std::string_view controller, int page) {
    if (platform::ui::Controller* found = UIBind::Ctrl(com, controller)) {
        found->SetSelectedIndex(page);
    }
}

}  // namespace game::UIComFill
