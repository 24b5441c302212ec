#pragma once

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class TextInput;
}

namespace game {

// Takes a gift code and sends it to the game server exactly as typed; the window stays open for
// the next code, and a code typed while the session is down goes out once it is back.
class UIRedeemCode : public UIBasePanel {
public:
    UIRedeemCode() : UIBasePanel(UI_WND::WT_RedeemCode) {}

    void Init() override;
    void OnShow() override;
    void OnOkBtnClick();

    platform::ui::TextInput* _input = nullptr;
};

}  // namespace game
