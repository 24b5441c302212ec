#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class RichText;
class TextField;
}  // namespace platform::ui

namespace game {

// The loading window over a scene change: the percentage the world reports, a tip for the map
// being loaded, and a reconnect link for a lost connection. It closes when the player has
// entered the new scene.
class UILoadingPanel : public UIBasePanel {
public:
    // The view fades in over this many seconds.
    static constexpr float kFadeTime = 0.2f;

    UILoadingPanel() : UIBasePanel(UI_WND::WT_LoadingPanel) {}

    void Init() override;
    void OnShow() override;
    void OnNotifyUI(int32_t evt) override;
    void RefreshPercent(int32_t percent);
    void RefreshTip();
    // Offers the reconnect link with the disconnection text.
    void ShowReconnect();
    void OnReconBtnClick();
    void DelayHide();

    // The tip and the percentage the latest show puts up.
    std::vector<std::string> GetReportTexts() const override;

    platform::ui::TextField* m_Percent = nullptr;
    platform::ui::TextField* m_Tips = nullptr;
    platform::ui::TextField* m_DisConDesc = nullptr;
    platform::ui::RichText* m_ReConBtn = nullptr;
    int32_t m_CurPercent = 0;
    int32_t m_LoadMapID = 0;
};

}  // namespace game
