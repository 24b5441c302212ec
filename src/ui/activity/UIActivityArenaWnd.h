#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"
#include "ui/shared/ShownTexture.h"

namespace platform::ui {
class Button;
class Component;
class List;
class Loader;
class Object;
class TextField;
}  // namespace platform::ui

namespace game {

// The arena: while a slot of the ten-card arena deck is empty, the player picks one of three
// offered cards for it; with the deck full, the run view shows wins, losses and the next reward
// step of the run, and the battle button collects a reached step or joins the arena queue. The
// run itself lives in the activity store; the window mirrors it.
class UIActivityArenaWnd : public UIBasePanel {
public:
    static constexpr int32_t kRebateGroup = 113;
    static constexpr int32_t kBgTexture = 111;
    static constexpr int32_t kArenaQueue = 6;
    static constexpr int32_t kRulePage = 11;
    static constexpr int32_t kArenaShop = 5;
    // The store tab of the shop, where the monthly card is sold.
    static constexpr int32_t kShopStoreTab = 3;
    static constexpr int32_t kLossesUsedError = 99;
    static constexpr int32_t kClosedError = 100;
    static constexpr int32_t kResetUsedError = 102;

    UIActivityArenaWnd() : UIBasePanel(UI_WND::WT_ActivityArenaWnd) {}

    void Init() override;
    void UnInit() override;
    void OnShow() override;
    void OnHide() override;
    void OnNotifyUI(int32_t evt) override;

    // The level a card is shown at: 1 when not owned; a season special card at least at the
    // season's level; never above the arena's cap.
    static int32_t GetCardShowLevel(int32_t cardID);
    // The owned card's skin in use; 0 for a card not owned.
    static int32_t GetCardShowSkin(int32_t cardID);

    void RefreshInfo();
    void RefreshSelectInfo();
    void RefreshBattleInfo();
    void UseCardsListRender(int index, platform::ui::Object* row);
    void OnCardClick(int32_t cardID);
    void OnUseBtnClick(int32_t cardID);
    void OnBattleBtnClick();
    void OnMonthBtnClick();

    // The pick slot with the picked classes, or the run's wins and losses.
    std::vector<std::string> GetReportTexts() const override;

    int32_t _curSelectIndex = -1;
    int32_t _curShowRebateID = 0;
    std::array<int32_t, 9> _occCounts{};
    std::array<platform::ui::Component*, 3> _cardComs{};
    std::array<platform::ui::Button*, 3> _useBtns{};
    platform::ui::Loader* _bgPic = nullptr;
    platform::ui::List* _useCards = nullptr;
    platform::ui::TextField* _cardCount = nullptr;
    platform::ui::TextField* _cardGroup = nullptr;
    platform::ui::TextField* _winCount = nullptr;
    platform::ui::Button* _battleBtn = nullptr;
    platform::ui::List* _dropList1 = nullptr;
    platform::ui::List* _dropList2 = nullptr;
    platform::ui::Button* _monthBtn = nullptr;
    platform::ui::Button* _shopBtn = nullptr;
    platform::ui::Button* _rewardBtn = nullptr;

private:
    ShownTexture _bgTexture{kBgTexture};
};

}  // namespace game
