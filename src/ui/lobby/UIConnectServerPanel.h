#pragma once
#include <cstdint>

#include "ui/core/UIBasePanel.h"

namespace game {

// The reconnect window, opened by the game-server session when it finds itself lost in the
// game. It runs a reconnect step once a second for a few checks, then offers a retry and a
// restart of the whole login; as soon as the session is valid again it hides itself, sends the
// request parked while the session was down and lets the stores ask for what they still miss.
class UIConnectServerPanel : public UIBasePanel {
public:
    // Checks run while the count is at most this.
    static constexpr int32_t kMaxCheckCount = 3;

    UIConnectServerPanel() : UIBasePanel(UI_WND::WT_ConnectServerPanel) {}

    void FrameLoop(float dt) override;
    void OnClickRetry();
    void OnClickRestart();

    bool m_ButtonsShown = false;
    bool m_CheckPlanned = false;
    int32_t m_CheckCount = 0;
    // Unix second of the next check.
    uint32_t m_NextCheckTime = 0;

    // The session shows the window on every reconnect step; a show of the shown window does
    // nothing, so only the first show of a stay starts the checks.
    void OnShow() override;

private:
    void PlanCheck(int32_t count, uint32_t delay);
};

}  // namespace game
