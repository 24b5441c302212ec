#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class Button;
class Controller;
class TextField;
}  // namespace platform::ui

namespace game {

struct RebateSetting;

// The after-battle advert offer over the lobby: a rewarded video for a bonus after a win, or
// to win back the cups lost after a loss, with the day's videos left. Refusing it tells the
// server the offer is declined; closing it lets a waiting timed offer pop up.
class UIAfterBattleAd : public UIBasePanel {
public:
    static constexpr int kStateWin = 0;
    static constexpr int kStateLose = 1;

    UIAfterBattleAd() : UIBasePanel(UI_WND::WT_AfterBattleAd) {}

    void Init() override;
    void OnShow() override;
    void OnHide() override;
    // The result, the cups lost and the videos left.
    std::vector<std::string> GetReportTexts() const override;

    // Draws the offer of the last battle; declines it at once when there is none to make.
    void RefreshPanel();
    void OnSureBtnClick();
    // Sends the decline and hides the window.
    void OnCloseBtnClick();
    void OnBuyAdsBtn();
    // The advert reward of the last battle's result; 0 for none.
    static int32_t OfferedRebate();
    // "(left/limit)" of the reward's videos.
    static std::string VideosLeft(const RebateSetting& row, int32_t used);

    platform::ui::Button* _adBtn = nullptr;
    platform::ui::TextField* _adBtnCount = nullptr;
    platform::ui::TextField* _loseCount = nullptr;
    platform::ui::Button* _buyAdBtn = nullptr;
    platform::ui::Controller* _stateCtrl = nullptr;
};

}  // namespace game
