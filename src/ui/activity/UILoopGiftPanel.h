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

// The rotating event's paid gift boxes of the current period kind: each box's main item, the
// card chosen for it where the box lets the player choose one, its price or sold-out state and
// its purchase limit.
class UILoopGiftPanel : public UIBasePanel {
public:
    static constexpr int32_t kRedeemGroup = 22;
    static constexpr int32_t kLastRowStyle = 3;
    static constexpr int32_t kNoCardChosenError = 106;
    // The reward box's kind for a present id.
    static constexpr int32_t kAwardsBoxPresent = 3;

    UILoopGiftPanel() : UIBasePanel(UI_WND::WT_LoopGiftPanel) {}

    void Init() override;
    void OnShow() override;
    void OnNotifyUI(int32_t evt) override;

    // Reads the period kind and its boxes again, then redraws.
    void RefreshPanel();
    void RefreshList();
    void OnBoxRender(int index, platform::ui::Object* row);
    void OnBuyBtnClick(int32_t redeemID);

    // The period kind and the boxes shown.
    std::vector<std::string> GetReportTexts() const override;

    int32_t _recurIndex = 0;
    std::vector<int32_t> _showRedeemList;
    platform::ui::List* _list = nullptr;
};

}  // namespace game
