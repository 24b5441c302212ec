#pragma once
#include <cstdint>

#include "ui/lobby/UIProfileBase.h"

namespace platform::ui {
class Button;
class Object;
}  // namespace platform::ui

namespace game {

// Another player's profile: the summary from the role cache, the record and the deck fetched
// from the player's server, the relation actions (black list, private chat, friend) and, opened
// from a guild member list, the leader's and officers' guild actions, each with its
// confirmation.
class UIFetchPlayer : public UIProfileBase {
public:
    // Show parameter 1: opened from a guild member list, which offers the guild actions.
    static constexpr int32_t kFetchFromTongList = 2;
    // Guild groups of the promote and demote actions.
    static constexpr int32_t kGroupMember = 0;
    static constexpr int32_t kGroupElder = 3;
    // The delay that folds a run of blacklist syncs into one redraw, in seconds.
    static constexpr float kRefreshDelay = 0.05f;

    UIFetchPlayer();

    void Init() override;
    void OnShow() override;
    void OnNotifyUI(int32_t evt) override;

    void RefreshCacheInfo();
    void RefreshFetchInfo();
    void CardListOnRender(int index, platform::ui::Object* item);

    void OnBlackBtnClick();
    void OnChatBtnClick();
    void OnFriendBtnClick();
    void OnMasterBtnClick();
    void OnUpGroupBtnClick();
    void OnKickOutBtnClick();
    void fnAddBlackList();
    void fnChangeMaster();
    void fnUpGroupMember();
    void fnUpGroupElder();
    void fnKickout();

    platform::ui::Button* _blackBtn = nullptr;
    platform::ui::Button* _chatBtn = nullptr;
    platform::ui::Button* _friendBtn = nullptr;
    platform::ui::Button* _masterBtn = nullptr;
    platform::ui::Button* _upGroupBtn = nullptr;
    platform::ui::Button* _kickoutBtn = nullptr;
    int32_t _fetchType = 0;
    uint32_t _showPlayerID = 0;

private:
    bool IsSelf() const;
    void RefreshRelationBtns();
    void RefreshTongBtns();
    // The confirmation of a guild action, naming the player as the name field shows it.
    void ConfirmTongAction(const char* key, void (UIFetchPlayer::*action)());
};

}  // namespace game
