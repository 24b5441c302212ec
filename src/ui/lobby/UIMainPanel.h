#pragma once
#include <string>

#include "ui/battle/UIBattleManager.h"
#include "ui/core/UIBasePanel.h"

namespace game {

// The lobby window. So far only its chat button's title is built: the chat store puts the
// preview of the newest chat line there; and the lobby fight runs behind it while it is shown.
class UIMainPanel : public UIBasePanel {
public:
    UIMainPanel() : UIBasePanel(UI_WND::WT_Main) {}

    void OnShow() override {
        UIBasePanel::OnShow();
        UIBattleManager::Ins().BeginBattle();
    }
    void OnHide() override {
        UIBasePanel::OnHide();
        UIBattleManager::Ins().EndBattle();
    }

    void ShowChatBtnMsg(const std::string& msg) override { m_ChatBtnTitle = msg; }

    // The chat button's title.
    std::string m_ChatBtnTitle;
};

}  // namespace game
