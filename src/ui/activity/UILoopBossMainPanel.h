#pragma once
#include <string>

#include "ui/core/UIBasePanel.h"

namespace game {

// The rotating event's boss window. So far only its chat button's title is built: the chat store
// puts the preview of the newest chat line there.
class UILoopBossMainPanel : public UIBasePanel {
public:
    UILoopBossMainPanel() : UIBasePanel(UI_WND::WT_LoopBossMainPanel) {}

    void ShowChatBtnMsg(const std::string& msg) override { m_ChatBtnTitle = msg; }

    // The chat button's title.
    std::string m_ChatBtnTitle;
};

}  // namespace game
