#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/battle/UIMatchWaitPanel.h"

namespace platform::ui {
class Controller;
class RichText;
}  // namespace platform::ui

namespace game {

// The wait of the ranked and co-operative queues (and of the rotating event's PvP): the queue's
// title, the unlocked scene buffs of the ranked queue or the day's two of any other, and a random
// tip at opening, after 4 s and after 8 s. Its frame's close button is hidden: cancel is the only
// way out.
class UISearchPanel : public UIMatchWaitPanel {
public:
    static constexpr int32_t kTipCount = 20;
    // The marker's centre with buffs listed and without.
    static constexpr int32_t kCenterX = 569;
    static constexpr int32_t kBuffCenterY = 175;
    static constexpr int32_t kNoBuffCenterY = 225;
    static constexpr float kFirstTipChange = 4.0f;
    static constexpr float kSecondTipChange = 8.0f;

    UISearchPanel();

    void Init() override;
    // The title, the timer and the tip the show request will draw.
    std::vector<std::string> GetReportTexts() const override;
    void RefreshPanel() override;
    void RandomShowTips();

    platform::ui::RichText* _tips = nullptr;
    platform::ui::Controller* _battleOrCoop = nullptr;
    platform::ui::Controller* _sceneBuff = nullptr;
    int32_t _showTipsIndex = 0;
    int32_t _centerX = kCenterX;
    int32_t _centerY = kNoBuffCenterY;
    int32_t _queueType = 0;

protected:
    int32_t CancelQueue() const override { return _queueType; }
    int32_t CenterX() const override { return _centerX; }
    int32_t CenterY() const override { return _centerY; }
    std::string ReportTitle() const override;
    void OnWaitShow() override;
    void OnWaitShown() override;
    void OnWaitStep() override;
    void FillEmptyBuffItem(int list, platform::ui::Component* item) override;

private:
    static std::string TitleKey(int32_t queue);
};

}  // namespace game
