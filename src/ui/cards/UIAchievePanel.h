#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class List;
class Object;
}  // namespace platform::ui

namespace game {

// The rewards of the achievement points: the group's never-claimed rewards first, the claimed
// ones after, each with the points it needs, its items and its claim button. A claim redraws
// the rows in place; the order is rebuilt on the next show.
class UIAchievePanel : public UIBasePanel {
public:
    static constexpr float kRefreshDelay = 0.05f;

    UIAchievePanel() : UIBasePanel(UI_WND::WT_AchievePoint) {}

    void Init() override;
    void OnShow() override;
    void OnNotifyUI(int32_t evt) override;

    void BuildList();
    void RefreshRows();
    void FillRow(platform::ui::Object* row);

    // The rewards listed and how many of them can be claimed now.
    std::vector<std::string> GetReportTexts() const override;

    std::vector<int32_t> _showRebateList;
    platform::ui::List* _acList = nullptr;
};

}  // namespace game
