#pragma once
#include <string>

#include "ui/core/UIBasePanel.h"

namespace game {

// The battle-room window, where a friend battle or co-op room waits for its players. So far only
// its chat button's title is built: the chat store puts the preview of the newest chat line there.
class UIBattleRoom : public UIBasePanel {
public:
    UIBattleRoom() : UIBasePanel(UI_WND::WT_BattleRoom) {}

    void ShowChatBtnMsg(const std::string& msg) override { m_ChatBtnTitle = msg; }

    // The chat button's title.
    std::string m_ChatBtnTitle;
};

}  // namespace game
