#pragma once
#include <cstdint>

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class Component;
class TextField;
}  // namespace platform::ui

namespace game {

// The game's announcement (first show parameter 1, from the lobby) or the login notice (2, from
// the login window), in the rule window's frame whose height follows the text.
class UIAnnouncePanel : public UIBasePanel {
public:
    static constexpr int32_t kAnnounce = 1;
    static constexpr int32_t kLoginNotice = 2;

    UIAnnouncePanel() : UIBasePanel(UI_WND::WT_AnnouncePanel) {}

    void Init() override;
    void OnShow() override;
    // Another type keeps the texts the window had.
    void RefreshDesc(int32_t type);

    platform::ui::Component* _bg = nullptr;
    platform::ui::Component* _descCom = nullptr;
    platform::ui::TextField* _desc = nullptr;
    platform::ui::TextField* _title = nullptr;
};

}  // namespace game
