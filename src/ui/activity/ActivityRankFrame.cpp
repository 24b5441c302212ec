/*
 * Connects the controls that ranking windows have in common and keeps their look in step with the
 * page shown. Bind and BindPager attach click handlers that pass a tab index or a page step to the
 * caller's callback, so the caller keeps the current tab and page, and calls SelectFirst and
 * ShowPager to show them. Buttons a view lacks are skipped.
 */
#include "ui/activity/ActivityRankFrame.h"

#include <string>
#include <utility>

#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "ui/core/UIBasePanel.h"
#include "ui/core/UIBind.h"
#include "ui/widgets/UIComFill.h"

namespace game::ActivityRankFrame {

Tabs Bind(UIBasePanel& window, const std::function<void(int32_t)>& onTab) {
    using platform::ui::Button;
    Tabs tabs{UIBind::Child<Button>(window.m_View, "bg.tab1"),
              UIBind::Child<Button>(window.m_View, "bg.tab2")};
    for (auto [tab, index] : {std::pair{tabs.tab1, 0}, std::pair{tabs.tab2, 1}}) {
        if (tab == nullptr) {
            continue;
        }
        UIComFill::SetVisible(tab, "red", false);
        // The callback is copied into the handler, which outlives this call. Add stacks handlers,
        // so a second Bind on the same view would run onTab twice for one click.
        tab->onClick.Add([onTab, page = index] { onTab(page); });
    }
    for (const char* close : {"bg.closeBtn", "bg.backBtn"}) {
        if (auto* button = UIBind::Child<Button>(window.m_View, close)) {
            // The handler keeps a reference, so the window must outlive its buttons.
            button->onClick.Add([&window] { window.Hide(); });
        }
    }
    return tabs;
}

void SelectFirst(const Tabs& tabs) {
    if (tabs.tab1 != nullptr) {
        tabs.tab1->SetSelected(true);
    }
    if (tabs.tab2 != nullptr) {
        tabs.tab2->SetSelected(false);
    }
}

void BindPager(platform::ui::Component* page, const std::function<void(int32_t)>& step) {
    for (auto [name, by] : {std::pair{"left", -1}, std::pair{"right", 1}}) {
        if (auto* button = UIBind::Child<platform::ui::Button>(page, name)) {
            button->onClick.Add([step, delta = by] { step(delta); });
        }
    }
}

void ShowPager(platform::ui::Component* page, int32_t showPage, int32_t totalPage) {
    if (page != nullptr) {
        page->SetVisible(totalPage > 1);
        if (totalPage > 1) {
            if (auto* left = UIBind::Child<platform::ui::Button>(page, "left")) {
                // Page 1 of 3 greys only "left", page 2 neither, page 3 only "right".
                left->SetGrayed(showPage <= 1);
            }
            if (auto* right = UIBind::Child<platform::ui::Button>(page, "right")) {
                right->SetGrayed(showPage >= totalPage);
            }
        }
    }
    UIComFill::SetText(page, "page", std::to_string(showPage) + "/" + std::to_string(totalPage));
}

}  // namespace game::ActivityRankFrame
