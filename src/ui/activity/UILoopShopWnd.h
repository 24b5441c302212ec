#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class List;
class Object;
class TextField;
}  // namespace platform::ui

namespace game {

// The rotating event's coin shop: the goods of the current period kind with their item,
// quantity, price and sold-out state, and the player's amount of the period's coin. A good is
// bought through the purchase confirmation.
class UILoopShopWnd : public UIBasePanel {
public:
    static constexpr int32_t kRebateGroup = 123;
    // The purchase confirmation's kind for a reward bought for its cost.
    static constexpr int32_t kConfirmRebate = 1;

    UILoopShopWnd() : UIBasePanel(UI_WND::WT_LoopShopWnd) {}

    void Init() override;
    void OnShow() override;
    void OnNotifyUI(int32_t evt) override;

    // Reads the period kind and its goods again, then redraws.
    void RefreshPanel();
    void RefreshList();
    void OnGoodsRender(int index, platform::ui::Object* row);

    // The period kind and the coin.
    std::vector<std::string> GetReportTexts() const override;

    int32_t _recurIndex = 0;
    std::vector<int32_t> _rebateIDList;
    platform::ui::List* _list = nullptr;
    platform::ui::TextField* _currencyValue = nullptr;
};

}  // namespace game
