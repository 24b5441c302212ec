#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class Button;
class Loader;
class TextField;
}  // namespace platform::ui

namespace game {

// The purchase confirmation: one thing bought with an in-game price (goods of a shop box, or a
// reward with a cost), shown with its icon, name, count, quality and description and its price
// on the buy button; the button buys it and the window closes whatever the answer.
class UIShopConfirmPanel : public UIBasePanel {
public:
    static constexpr int32_t kShowReward = 1;
    static constexpr int32_t kShowGoods = 2;

    UIShopConfirmPanel() : UIBasePanel(UI_WND::WT_ShopConfirmPanel) {}

    void Init() override;
    void OnShow() override;

    void RefreshShopInfo();
    void RefreshRebateInfo();
    void RefreshItemInfo(int32_t dropType, int32_t dropParam, int32_t dropCount);
    void RefreshCostInfo(int32_t costType, int32_t costParam, int32_t costCount);
    void OnBuyBtnClick();

    // The confirmed item and its price.
    std::vector<std::string> GetReportTexts() const override;

    int32_t _showType = 0;
    int32_t _shopID = 0;
    int32_t _boxIndex = 0;
    int32_t _rebateID = 0;
    platform::ui::TextField* _name = nullptr;
    platform::ui::TextField* _quantity = nullptr;
    platform::ui::TextField* _desc = nullptr;
    platform::ui::Loader* _icon = nullptr;
    platform::ui::Button* _buyBtn = nullptr;
};

}  // namespace game
