#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class Button;
class Image;
class List;
class Loader;
class TextField;
}  // namespace platform::ui

namespace game {

// What the rotating event's PvP and boss windows have alike: the background loader, the day's
// card group (cycled by "refreshBtn"), the count of the day's battles, the coin, the passport's
// notice, the fight button, the ways into the gift and shop windows, and the period's count-down.
class UILoopMainPanelBase : public UIBasePanel {
public:
    explicit UILoopMainPanelBase(UI_WND wndType) : UIBasePanel(wndType) {}

    void Init() override;
    void FrameLoop(float dt) override;
    // The coin, the notices and the period's end.
    void OnNotifyUI(int32_t evt) override;

    // Redraws the battle count, the fight button and the card list.
    virtual void RefreshList() = 0;
    virtual void OnFightBtnClick() = 0;
    virtual void RefreshCurrency() = 0;
    // The passport's notice.
    virtual void RefreshRed();

    int32_t _endTime = 0;
    std::vector<int32_t> _showCardList;
    platform::ui::Loader* _bg = nullptr;
    platform::ui::TextField* _battleCount = nullptr;
    platform::ui::TextField* _currencyValue = nullptr;
    platform::ui::Image* _redPass = nullptr;
    platform::ui::List* _cardList = nullptr;
    platform::ui::Button* _refreshBtn = nullptr;
    platform::ui::Button* _battleBtn = nullptr;
    platform::ui::TextField* _timeLeft = nullptr;

protected:
    // The view's button of that name with the action added to its clicks; null on a miss.
    platform::ui::Button* BindButton(const char* name, std::function<void()> action);
    // Starts the count-down to the period's end, as the window shows.
    void StartCountDown();
    // The day's cards into the list, the fight button greyed or not, and the count shown.
    void ShowDayCards(bool fightGrey, int32_t countLeft);
};

}  // namespace game
