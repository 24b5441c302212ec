#pragma once
#include <cstdint>

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class Button;
class Group;
}  // namespace platform::ui

namespace game {

// The reconnect window, opened by the game-server session when it finds itself lost in the
// game. It runs a reconnect step once a second for a few checks, then offers a retry and a
// restart of the whole login; as soon as the session is valid again it hides itself, sends the
// request parked while the session was down and lets the stores ask for what they still miss.
class UIConnectServerPanel : public UIBasePanel {
public:
    // A due check finds the series over once the count is above this.
    static constexpr int32_t kMaxCheckCount = 3;

    UIConnectServerPanel() : UIBasePanel(UI_WND::WT_ConnectServerPanel) {}

    void Init() override;
    // The session shows the window on every reconnect step; a show of the shown window does
    // nothing, so only the first show of a stay starts the checks.
    void OnShow() override;
    void FrameLoop(float dt) override;
    // One check of the series when it is due, or the series' end.
    void CheckConnect();
    void OnRetryBtnClick();
    void OnRestartBtnClick();

    platform::ui::Group* m_ConnectGroup = nullptr;
    platform::ui::Button* m_RestartBtn = nullptr;
    platform::ui::Button* m_RetryBtn = nullptr;
    // Unix second at which the next check is due; 0 or less: none scheduled.
    int32_t m_NextCheckConnectTime = 0;
    int32_t m_CheckCount = 5;

private:
    void ShowButtons(bool show);
    void StartSeries(int32_t count, int32_t delay);
};

}  // namespace game
