#pragma once
#include <cstdint>
#include <functional>

namespace platform::ui {
class Button;
class Component;
}  // namespace platform::ui

namespace game {

class UIBasePanel;

// The frame the activity boards share: two tabs and the close buttons in the view's "bg", and
// the page switcher with its "left" and "right" buttons and its "page" text.
namespace ActivityRankFrame {

struct Tabs {
    platform::ui::Button* tab1 = nullptr;
    platform::ui::Button* tab2 = nullptr;
};

// Binds "bg.tab1" and "bg.tab2" (their "red" hidden once) to onTab with 0 and 1, and
// "bg.closeBtn" and "bg.backBtn" to hide the window.
Tabs Bind(UIBasePanel& window, const std::function<void(int32_t)>& onTab);
// Selects the first tab.
void SelectFirst(const Tabs& tabs);
// Binds the switcher's "left" and "right" to step by -1 and +1.
void BindPager(platform::ui::Component* page, const std::function<void(int32_t)>& step);
// The switcher shows with more than one page ("left" greyed on the first, "right" on the last)
// and hides otherwise; its text is "shown/total" either way.
void ShowPager(platform::ui::Component* page, int32_t showPage, int32_t totalPage);

}  // namespace ActivityRankFrame

}  // namespace game
