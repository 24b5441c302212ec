#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/ChatData.h"
#include "ui/core/UIBasePanel.h"
#include "ui/shared/WindowLinks.h"

namespace platform::ui {
class Button;
class Component;
class List;
class Object;
class TextInput;
}  // namespace platform::ui

namespace game {

// The chat window: the private conversations, the world and social channels and the activity
// channel of the rotating event's boss rooms. It shows the chat store's lines of the chosen tab
// (text, emoji and battle-room invitations that another player's line lets the player join),
// follows new lines while it stands at the bottom, counts the unread ones while the player reads
// further up, and hands typed text and emoji to the store, which applies the cool-down, the day
// limit and the content check.
class UIChatPanel : public UIBasePanel, public ChatTabTarget {
public:
    enum Tab : int32_t { kPrivate = 0, kWorld = 1, kSocial = 2, kActivity = 3 };
    // Layouts: three tabs private, world, social; or two tabs private, activity.
    static constexpr int32_t kSocialLayout = 1;
    static constexpr int32_t kActivityLayout = 2;
    static constexpr int32_t kEmptyError = 79;
    static constexpr int32_t kNoPartnerError = 97;
    static constexpr int kEmojiCount = 5;
    // The pages of a row's "type" controller.
    static constexpr int kInviteType = 2;

    UIChatPanel() : UIBasePanel(UI_WND::WT_ChatPanel) {}

    void Init() override;
    void OnShow() override;
    void OnHide() override;
    void FrameLoop(float dt) override;
    void OnNotifyUI(int32_t evt) override;

    // Switches to the tab with that partner on the private tab (0 for none yet).
    void ChangeTab(int32_t tabIndex, uint32_t friendID, uint32_t friendServerID) override;
    void OnSendBtnClick();
    void RefreshTabInfo();
    void RefreshFriendList();
    void RefreshFriendMsgList();
    void OnMsgListRender(int index, platform::ui::Object* item);
    // n: the running number of the line being drawn.
    void RefreshUnReadCount(int32_t n);
    void OnMsgListScroll();
    void RefreshTabRed();
    void RefreshChatInput();
    void ProcessSendBtnTime();
    void SendEmoji(int32_t emoji);

    // The shown tab's title and the number of lines it shows.
    std::vector<std::string> GetReportTexts() const override;

    int32_t _showType = kSocialLayout;
    int32_t _tabIndex = kSocial;
    uint32_t _curShowFriendID = 0;
    uint32_t _curShowFriendServerID = 0;
    const ChatMessageList* _curShowChatMsgList = nullptr;
    int32_t _unReadBeginIndex = 0;
    int32_t _unReadCount = 0;
    int32_t _nextSendTime = 0;
    std::vector<uint32_t> _showFriendList;

    platform::ui::Component* _bg = nullptr;
    platform::ui::Component* _emjBox = nullptr;
    platform::ui::TextInput* _input = nullptr;
    platform::ui::Button* _emjBtn = nullptr;
    platform::ui::Button* _sendBtn = nullptr;
    platform::ui::List* _msgList = nullptr;
    platform::ui::List* _friendList = nullptr;
    platform::ui::Button* _tab1 = nullptr;
    platform::ui::Button* _tab2 = nullptr;
    platform::ui::Button* _tab3 = nullptr;
    platform::ui::Button* _unReadBtn = nullptr;

private:
    // A tab tap: the tab with the partner unchanged.
    void SelectTab(int32_t tabIndex);
    void OnFriendListRender(int index, platform::ui::Object* item);
    void OnFriendClick(int index);
    void FillInvitation(platform::ui::Component* item, const ChatMessage& line, bool own);
    void SetSendTitle(int32_t now);
    bool IsBottom() const;
    void ScrollToBottom();
    // The channel of a channel tab; false for the private tab.
    bool TabChannel(int32_t tab, CHAT_TYPE& channel) const;
    // The selected partner's conversation, null when none is selected or the store has none.
    SingleChatData* CurConversation() const;
};

}  // namespace game
