#pragma once
#include <string>

#include "ui/core/UIBasePanel.h"

namespace game {

// The lobby window. So far only its chat button's title is built: the chat store puts the
// preview of the newest chat line there.
class UIMainPanel : public UIBasePanel {
public:
    UIMainPanel() : UIBasePanel(UI_WND::WT_Main) {}

    void ShowChatBtnMsg(const std::string& msg) override { m_ChatBtnTitle = msg; }

    // The chat button's title.
    std::string m_ChatBtnTitle;
};

}  // namespace game
