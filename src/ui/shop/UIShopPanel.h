#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class Button;
class List;
}  // namespace platform::ui

namespace game {

class UIShopTab1;
class UIShopTab2;
class UIShopTab3;

// The shop: a frame with the login-day fund, the cup pass and the store tabs, the player's money
// and gold, a red dot on each tab button; events go to the tab shown, and the store tab's
// count-downs keep running whichever tab is shown.
class UIShopPanel : public UIBasePanel {
public:
    enum ShowTabType : int32_t { invalid = 0, goldFund = 1, cupFund = 2, giftShop = 3, end = 4 };
    // Pages of the view's controller "tab".
    static constexpr int kFundPage = 0;
    static constexpr int kCupPage = 1;
    static constexpr int kStorePage = 2;
    static constexpr float kScrollDelay = 0.05f;
    // A sync's redraw is told this long after the last sync of a burst.
    static constexpr float kTellDelay = 0.05f;

    UIShopPanel();
    ~UIShopPanel() override;

    void Init() override;
    void UnInit() override;
    void OnShow() override;
    void FrameLoop(float dt) override;
    void OnNotifyUI(int32_t evt) override;

    void RefreshInfo();
    void RefreshBase();
    void RefreshRed();
    // 0.05 s later the store tab glides to its top or its bottom; a second request within that
    // time only restarts the wait.
    void Tab2ScrollToTop();
    void Tab2ScrollToEnd();

    // The tab shown, the money and gold, and the store's sections shown.
    std::vector<std::string> GetReportTexts() const override;

    int TabPage() const;

    platform::ui::Button* _moneyBtn = nullptr;
    platform::ui::Button* _goldBtn = nullptr;
    platform::ui::List* _tabBtnList = nullptr;
    std::unique_ptr<UIShopTab3> _tabFund;
    std::unique_ptr<UIShopTab1> _tab1;
    std::unique_ptr<UIShopTab2> _tab2;

private:
    void ScrollTab2Top();
    void ScrollTab2End();
    // The log line of the money, the gold and the tab dots as drawn after a sync.
    void TellRedrawn();
};

}  // namespace game
