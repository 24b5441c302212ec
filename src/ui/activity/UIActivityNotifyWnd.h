#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"
#include "ui/shared/ShownTexture.h"

namespace platform::ui {
class Button;
class Loader;
class TextField;
}  // namespace platform::ui

namespace game {

// The announcement of one of the two team competitions: its figure, the time to its next opening
// or its end, and the ways to join it (or go to it) and to read its rules. Shown with p1 = the
// competition type; any other value hides it again at once.
class UIActivityNotifyWnd : public UIBasePanel {
public:
    static constexpr int32_t BASE_RES_ID = 313;
    static constexpr int32_t RACING_RES_ID = 314;
    static constexpr float _TIME_REFRESH_INTERVAL = 1.0f;

    UIActivityNotifyWnd() : UIBasePanel(UI_WND::WT_ActivityNotifyWnd) {}

    void Init() override;
    void UnInit() override;
    void OnShow() override;
    void OnHide() override;
    void OnNotifyUI(int32_t evt) override;
    void FrameLoop(float dt) override;

    void RefreshPanel();
    void RefreshTimeCD(float dt, bool force);
    void OnJoinClick();

    // The competition type and the title with its time left.
    std::vector<std::string> GetReportTexts() const override;

    int32_t _showCompeteType = 0;
    float _nextTimeCDRefresh = 0;
    platform::ui::Loader* _char = nullptr;
    platform::ui::TextField* _timer = nullptr;

private:
    // Each figure gives back only what this window loaded of it, so a show that loads nothing
    // releases nothing, and the figure the team window shares is never released twice.
    ShownTexture _baseFigure{BASE_RES_ID};
    ShownTexture _racingFigure{RACING_RES_ID};
};

}  // namespace game
