#pragma once

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class Button;
class Slider;
}  // namespace platform::ui

namespace game {

// The player's device settings: the two volumes take effect while their sliders move, the
// power-saving and screen-effect options flip their flags at once, and everything is written to
// the device, with the power mode applied, when the window closes by any means.
class UISettingsPanel : public UIBasePanel {
public:
    UISettingsPanel() : UIBasePanel(UI_WND::WT_Settings) {}

    void Init() override;
    void OnShow() override;
    void OnHide() override;

    void OnBgMusicChanged();
    void OnEffectMusicChanged();
    void OnPowerBtnClick();
    void OnEffectBtnClick();
    void OnServerListBtnClick();
    // The channel button has no action.
    void OnChatBtnClick() {}

    platform::ui::Slider* _bgMusic = nullptr;
    platform::ui::Slider* _effectMusic = nullptr;
    platform::ui::Button* _powerBtn = nullptr;
    platform::ui::Button* _effectBtn = nullptr;
};

}  // namespace game
