#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class Button;
class List;
class Object;
}  // namespace platform::ui

namespace game {

// An in-game shop paid with an activity currency: the rune shop (4) or the arena shop (5), the
// player's amount of that currency, and each purchase led through the purchase confirmation.
// The rune shop's later boxes stay locked until the player's best rune round reaches them.
class UIActivityShopPanel : public UIBasePanel {
public:
    static constexpr int32_t kRuneShop = 4;
    static constexpr int32_t kArenaShop = 5;
    static constexpr int kRuneIconPage = 6;
    static constexpr int kArenaIconPage = 7;
    static constexpr int32_t kErrLocked = 92;

    UIActivityShopPanel() : UIBasePanel(UI_WND::WT_ActivityShopPanel) {}

    void Init() override;
    void OnShow() override;
    void OnNotifyUI(int32_t evt) override;

    void RefreshShop();
    void OnBuyShopItemClick(int32_t boxIndex);
    // The best rune round a box needs; 0 for a box that is never locked.
    int32_t LockLevel(int32_t boxIndex) const;

    // The currency shown and the locked boxes.
    std::vector<std::string> GetReportTexts() const override;

    int32_t _showShopID = 0;
    platform::ui::Button* _currencyBtn = nullptr;
    platform::ui::List* _list = nullptr;

private:
    void OnListRender(int index, platform::ui::Object* row);
};

}  // namespace game
