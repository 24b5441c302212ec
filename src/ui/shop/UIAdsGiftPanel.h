#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"
#include "ui/shared/ShownTexture.h"

namespace platform::ui {
class Button;
class Component;
class Controller;
class Graph;
class Image;
class List;
class Loader;
class ProgressBar;
class TextField;
}  // namespace platform::ui

namespace game {

class EngineObj;

// The advert gifts, one kind a tab: the seven-day box earned by the day's adverts with a mark
// per advert watched today, the online gifts released by time online and collected with one
// advert each, and the advert gifts paged one at a time with their progress.
class UIAdsGiftPanel : public UIBasePanel {
public:
    static constexpr int32_t kBgTexture = 49;
    static constexpr int kTabDays = 0;
    static constexpr int kTabNewbie = 1;
    static constexpr int kTabAdGift = 2;
    static constexpr int kDayCount = 7;
    static constexpr int32_t kDayAdverts = 10;
    static constexpr int32_t kErrDayBoxDone = 69;
    // "redState", the state of "getBtn".
    static constexpr int kRedClaimable = 0;
    static constexpr int kRedNotYet = 1;
    static constexpr int kRedClaimed = 2;

    UIAdsGiftPanel();
    ~UIAdsGiftPanel() override;

    void Init() override;
    void UnInit() override;
    void OnShow() override;
    void OnHide() override;
    void FrameLoop(float dt) override;
    void OnNotifyUI(int32_t evt) override;
    // The tab it opens on and its key text: the online gift and its time left, or the
    // seven-day box and today's adverts.
    std::vector<std::string> GetReportTexts() const override;

    void RefreshTab();
    void Refresh7Days();
    void RefreshNewbie();
    // The online gift's count-down by time seconds; time 0 only draws it.
    void RefreshTimeState(float time);
    // The count-down's text: the time left, or that the gift is released.
    static std::string OnlineGiftTimer(float secondsLeft);
    void RefreshADGifts();
    void ShowCardModel(int32_t cardID);
    void ClearModel();
    void OnTabClick(int tab);
    void OnDayColBtnClick();
    void OnDayItemBoxClick(int index);
    void OnTimeBtnClick();
    void OnAdsLBtnClick();
    void OnAdsRBtnClick();
    void OnGetBtnClick();
    void OnADGetBtnClick();
    int TabPage() const;

    std::array<platform::ui::Button*, kDayCount> _dayBtns{};
    float _showTimeSecond = 0;
    int32_t _curADIndex = 0;
    int32_t _maxADIndex = 0;
    int32_t _curAdRebateID = 0;
    std::unique_ptr<EngineObj> _showObj;

    platform::ui::Controller* _tabCtrl = nullptr;
    platform::ui::Controller* _newbieStateCtrl = nullptr;
    platform::ui::Controller* _redStateCtrl = nullptr;
    platform::ui::Button* _daysBtn = nullptr;
    platform::ui::Button* _newbieBtn = nullptr;
    platform::ui::Button* _adGiftBtn = nullptr;
    platform::ui::Button* _getBtn = nullptr;
    platform::ui::Button* _watchBtn = nullptr;
    platform::ui::Image* _noticeNewbie = nullptr;
    platform::ui::Loader* _adsBg = nullptr;
    platform::ui::List* _daysBar = nullptr;
    platform::ui::Button* _getBoxBtn = nullptr;
    platform::ui::List* _newbieItemList = nullptr;
    platform::ui::TextField* _timer = nullptr;
    platform::ui::ProgressBar* _missionBar = nullptr;
    platform::ui::Button* _leftBtn = nullptr;
    platform::ui::Button* _rightBtn = nullptr;
    platform::ui::Loader* _descBg = nullptr;
    platform::ui::Loader* _heroDescBg = nullptr;
    platform::ui::Loader* _careerBg = nullptr;
    platform::ui::Loader* _careerIcon = nullptr;
    platform::ui::Loader* _itemIcon = nullptr;
    platform::ui::Graph* _heroModel = nullptr;
    platform::ui::TextField* _heroName = nullptr;
    platform::ui::TextField* _heroDesc = nullptr;

private:
    ShownTexture _bgTexture{kBgTexture};
};

}  // namespace game
