#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class List;
class Object;
class TextField;
}  // namespace platform::ui

namespace game {

// The friend invitation window: the milestones of the invitation rewards, each needing more
// invited players. It shows the current milestone as a row of slots, one per invitation still
// needed since the previous milestone, filled with the players invited so far; its main button
// claims a reached milestone and otherwise asks the platform to share an invitation.
class UIInviteFriendPanel : public UIBasePanel {
public:
    // The share type of a game invitation.
    static constexpr int32_t kShareInvite = 1;
    // The reward box: a rebate, with its collect button.
    static constexpr int32_t kBoxRebate = 1;

    UIInviteFriendPanel() : UIBasePanel(UI_WND::WT_InviteFriendPanel) {}

    void Init() override;
    void OnShow() override;
    void OnNotifyUI(int32_t evt) override;

    void RefreshPanel();
    void OnInviteBtnClick();

    // The milestone's slots and the players counted toward it.
    std::vector<std::string> GetReportTexts() const override;

    int32_t _showRebateID = 0;
    int32_t _beginIndex = 0;
    int32_t _curCount = 0;
    platform::ui::List* _inviteList = nullptr;
    platform::ui::TextField* _inviteValue = nullptr;

private:
    void OnSlotRender(int index, platform::ui::Object* item);
    bool CanClaim() const;
};

}  // namespace game
