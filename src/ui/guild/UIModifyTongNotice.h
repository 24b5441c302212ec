#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class TextInput;
}  // namespace platform::ui

namespace game {

// The guild announcement a manager writes. Every member reads it, so it passes the content
// check before it is sent; a refused text stays in the window.
class UIModifyTongNotice : public UIBasePanel {
public:
    UIModifyTongNotice() : UIBasePanel(UI_WND::WT_ModifyTongNotice) {}

    void Init() override;
    void OnShow() override;

    void OnOkBtnClick();

    std::vector<std::string> GetReportTexts() const override;

    platform::ui::TextInput* _input = nullptr;
};

}  // namespace game
