#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"
#include "ui/shared/ShownTexture.h"

namespace platform::ui {
class Button;
class Component;
class Controller;
class List;
class Loader;
class Object;
}  // namespace platform::ui

namespace game {

struct RebateSetting;

// The seven-day gold card: a ladder of daily rewards in two columns, a free one per day for
// everyone and a richer one per day unlocked by buying the gold card; a paid reward may be a card
// the player chooses.
class UISevendaysGoldPanel : public UIBasePanel {
public:
    static constexpr int32_t SEVENDAYS_TOP_BG = 309;
    static constexpr float kRefreshDelay = 0.05f;

    UISevendaysGoldPanel();

    void Init() override;
    void OnShow() override;
    void OnHide() override;
    void UnInit() override;
    void OnNotifyUI(int32_t evt) override;
    std::vector<std::string> GetReportTexts() const override;

    // 0 not claimable, 1 claimable, 2 claimed (free and paid rewards alike).
    static int32_t RebateState(int32_t rebateID);
    // Whether the package that unlocks the paid reward can still be bought.
    static bool IsPackageBuyable(const RebateSetting& rebate);
    void RefreshPanel();
    void RenderRow(int index, platform::ui::Object* obj);
    void OnFreeClick(int32_t rebateID);
    void OnPaidClick(int32_t rebateID);
    void OnBuyClick();

    std::vector<int32_t> _freeRebateIDs;
    std::vector<int32_t> _redeemRebateIDs;
    platform::ui::Button* _closeBtn = nullptr;
    platform::ui::List* _list = nullptr;
    platform::ui::Button* _buyBtn = nullptr;

private:
    ShownTexture m_TopBg{SEVENDAYS_TOP_BG};
    platform::ui::Loader* m_TopBgLoader = nullptr;
    platform::ui::Controller* m_BuyCtrl = nullptr;
};

}  // namespace game
