#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class Button;
class Component;
class ProgressBar;
class TextField;
}  // namespace platform::ui

namespace game {

// The draw milestones: the first five rewards of the milestone group on a track, how far the
// player has come, a claim on each, and shortcuts to the card draw and to a battle.
class UIDrawCards50 : public UIBasePanel {
public:
    static constexpr int kMilestoneCount = 5;
    static constexpr float kRefreshDelay = 0.05f;

    UIDrawCards50();

    void Init() override;
    void OnShow() override;
    void OnNotifyUI(int32_t evt) override;
    std::vector<std::string> GetReportTexts() const override;

    void RefreshPanel();
    // The last milestone reached (claimed once or claimable now), 1 to 5; 0 for none or
    // without a full group.
    static int32_t LastReached();
    void OnMilestoneClick(int32_t index);

    std::vector<platform::ui::Button*> _btns;
    std::vector<platform::ui::Component*> _dots;
    platform::ui::ProgressBar* _bar = nullptr;
    platform::ui::TextField* _curValue = nullptr;
    platform::ui::Button* _drawCardsBtn = nullptr;
    platform::ui::Button* _fightBtn = nullptr;
};

}  // namespace game
