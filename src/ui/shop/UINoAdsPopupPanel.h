#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class Button;
class Component;
class Object;
}  // namespace platform::ui

namespace game {

// The offer of the paid pack that removes advertisements: its bonus item and its price, or the
// bought mark once it can no longer be bought.
class UINoAdsPopupPanel : public UIBasePanel {
public:
    static constexpr int32_t kRedeemID = 26;

    UINoAdsPopupPanel() : UIBasePanel(UI_WND::WT_NoAdsPopupPanel) {}

    void Init() override;
    void OnShow() override;
    void OnNotifyUI(int32_t evt) override;

    void RefreshInfo();
    void OnBuyBtnClick();

    // The price, or "finish" once bought.
    std::vector<std::string> GetReportTexts() const override;

    platform::ui::Component* _dropItem1 = nullptr;
    platform::ui::Component* _dropItem2 = nullptr;
    platform::ui::Button* _buyBtn = nullptr;
    platform::ui::Object* _finish = nullptr;
};

}  // namespace game
