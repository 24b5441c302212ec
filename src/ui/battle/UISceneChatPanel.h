#pragma once
#include <cstdint>
#include <string>

#include "data/ChatData.h"
#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class Button;
class Component;
class List;
class Object;
class TextInput;
}  // namespace platform::ui

namespace game {

// The chat of the battle scene: the lines the players of this battle sent, newest at the bottom,
// with a count of the lines not yet seen while the player reads further up, and the player's own
// lines sent after the platform's content check. The lines and their counters belong to the
// chat store; the window keeps only what its unread button shows.
class UISceneChatPanel : public UIBasePanel {
public:
    static constexpr int32_t kEmptyError = 79;
    static constexpr const char* kRefusedText = "使用非法字符";
    UISceneChatPanel();

    void Init() override;
    void OnShow() override;
    void OnNotifyUI(int32_t evt) override;

    void RefreshInfo();
    void OnMsgListRender(int index, platform::ui::Object* item);
    void RefreshChatMsg(platform::ui::Component* item, uint32_t playerID, const std::string& text,
                        bool left);
    // n: the message number of the line being drawn.
    void RefreshUnReadCount(int32_t n);
    void OnMsgListScroll();
    void OnUnReadBtnClick();
    void OnSendBtnClick();

    platform::ui::TextInput* _input = nullptr;
    platform::ui::Button* _sendBtn = nullptr;
    platform::ui::List* _msgList = nullptr;
    platform::ui::Button* _unReadBtn = nullptr;
    int32_t _unReadBeginIndex = 0;
    int32_t _unReadCount = 0;
    const ChatMessageList* _curShowChatMsgList = nullptr;

private:
    bool IsBottom() const;
    void ScrollToBottom();
};

}  // namespace game
