#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class Component;
class Graph;
class Image;
class MovieClip;
class TextField;
class Transition;
}  // namespace platform::ui

namespace game {

// The tutorial, one step at a time: the screen darkened but for a round hole over the control
// to tap, a hand pointing at it and a tip. The tap area is the only way out of a step: the step
// is reported to the game server, the overlay hides at once and the step's own action runs (a
// deploy, a window, a button pressed), which often starts the next step.
class UIGuidePanel : public UIBasePanel {
public:
    // The hole's ring and the hand stand this far up and left of the hole's centre.
    static constexpr float kRingOffset = 53.0f;
    static constexpr float kHandOffsetX = 12.0f;
    static constexpr float kHandOffsetY = 43.0f;
    // The hand's move from its start to the hole, in seconds.
    static constexpr float kHandMoveSeconds = 0.3f;

    UIGuidePanel() : UIBasePanel(UI_WND::WT_GuidePanel) {}

    void Init() override;
    void OnShow() override;
    void OnNotifyUI(int32_t evt) override;
    std::vector<std::string> GetReportTexts() const override;

    void ShowGuide(int32_t guideID);
    // The window point that an alignment text and an offset name.
    std::pair<float, float> ComplateRealXY(const std::string& align, float x, float y) const;
    void ChangePos(const std::string& align, float x, float y, float radius);
    void ChangeTipPos(const std::string& align, float x, float y);
    // The tap that ends a step.
    void OnEventArenaClick();
    // The step's action.
    void OnFinishGuide(int32_t guideID);

    int32_t _curGuideID = -1;
    float _totalW = 0.0f;
    float _totalH = 0.0f;
    platform::ui::Component* _maskBox = nullptr;
    platform::ui::Graph* _area = nullptr;
    platform::ui::Graph* _mask = nullptr;
    platform::ui::Image* _cover = nullptr;
    platform::ui::MovieClip* _hand = nullptr;
    platform::ui::Component* _tipGroup = nullptr;
    platform::ui::TextField* _content = nullptr;
    platform::ui::Transition* _begin = nullptr;
    float _endX = 0.0f;
    float _endY = 0.0f;
};

}  // namespace game
