#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Vector3.h"
#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class Button;
class Controller;
class Graph;
class Loader;
class ProgressBar;
class TextField;
}  // namespace platform::ui

namespace game {

class EngineObj;

// The card draw: one card for gold, ten for gold or a draw ticket, the balances, the two draw
// milestones and the rules. A buy plays a short lead-in, then sends the draw and opens the pack
// opening show, which waits for the drawn cards.
class UIBuyCardPanel : public UIBasePanel {
public:
    static constexpr int32_t ONE_COST = 200;
    static constexpr int32_t TEN_COST = 1800;
    static constexpr int32_t kShopID = 1;
    static constexpr int32_t kGoldCostType = 2;
    static constexpr int32_t kRebate1 = 51;
    static constexpr int32_t kRebate2 = 52;
    static constexpr int32_t kRuleType = 3;
    static constexpr float kBuyDelay = 1.1f;
    // UI resources: the background picture and the three models.
    static constexpr int32_t kBgTexture = 30;
    static constexpr int32_t kEffectBgRes = 27;
    static constexpr int32_t kPackRes = 26;
    static constexpr int32_t kFlashRes = 29;
    static constexpr Vector3 kEffectBgPos{414.0f, -450.0f, 300.0f};
    static constexpr float kEffectBgScale = 350.0f;
    static constexpr Vector3 kPackPos{414.0f, -720.0f, 300.0f};
    static constexpr float kPackScale = 400.0f;
    // Pages of the view's controller "buy".
    static constexpr int kBuyIdle = 0;
    static constexpr int kBuyStarting = 1;
    // Pages of "draw" on "buy10".
    static constexpr int kDrawTicket = 1;
    static constexpr int kDrawGold = 2;

    UIBuyCardPanel();
    ~UIBuyCardPanel() override;

    void Init() override;
    void OnShow() override;
    void OnHide() override;
    void OnNotifyUI(int32_t evt) override;
    std::vector<std::string> GetReportTexts() const override;

    void RefreshBase();
    void RefreshBoxInfo();
    // 0 to 100 from the progress of the two milestones.
    static int32_t GetBarValue();
    void OnBuyBtnClick(bool isTen);
    void RequestBuy(bool isTen);
    // 1 the background and the pack, 2 also the flash of a starting purchase.
    void ShowModel(int32_t index);

    platform::ui::Loader* _bg = nullptr;
    platform::ui::TextField* _count1 = nullptr;
    platform::ui::TextField* _count2 = nullptr;
    platform::ui::ProgressBar* _coverBar = nullptr;
    platform::ui::Graph* _effectBg = nullptr;
    platform::ui::Graph* _effectObj = nullptr;
    platform::ui::Graph* _effectTop = nullptr;
    platform::ui::Button* _giftBox1 = nullptr;
    platform::ui::Button* _giftBox2 = nullptr;
    platform::ui::Button* _goldBtn = nullptr;
    platform::ui::Button* _moneyBtn = nullptr;
    platform::ui::Button* _currencyBtn = nullptr;
    platform::ui::Button* _oneBtn = nullptr;
    platform::ui::Button* _tenBtn = nullptr;
    platform::ui::Controller* _buyCtrl = nullptr;
    // "state" of "buy1"; "draw" and "state" of "buy10".
    platform::ui::Controller* _oneState = nullptr;
    platform::ui::Controller* _tenDraw = nullptr;
    platform::ui::Controller* _tenState = nullptr;

    std::unique_ptr<EngineObj> _effectBgObj;
    std::unique_ptr<EngineObj> _showObj;
    std::unique_ptr<EngineObj> _effectTopObj;

private:
    void RequestPendingBuy();
    void ReleaseModels();

    // The kind of the draw the lead-in runs for.
    bool _pendingIsTen = false;
    // References of the background picture taken by this window's shows.
    int32_t _bgLoads = 0;
};

}  // namespace game
