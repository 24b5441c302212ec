#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class Button;
class Component;
class Controller;
class TextField;
class TextInput;
}  // namespace platform::ui

namespace game {

// The friend battle room: opens a private room of one queue and shows its number to invite
// others by (in chat or through the platform's share), or joins another player's room by its
// number. The room lives on the server; the battle store keeps the player's own, which closes
// whenever this window hides. The chat button carries the newest chat line and the unread mark
// of private chat.
class UIBattleRoom : public UIBasePanel {
public:
    // Views of "_showType".
    static constexpr int32_t kViewEntry = 1;
    static constexpr int32_t kViewCreated = 2;
    static constexpr int32_t kViewJoin = 3;
    static constexpr int32_t kViewRepeatEntry = 4;
    // The room UI type of rooms made here.
    static constexpr int32_t kRoomUIType = 1;
    // A number that names no room.
    static constexpr int32_t kRoomNumberError = 75;
    // Numbers up to this one name no room; numbers go out as 16 bits.
    static constexpr int32_t kHighestFreeNumber = 1110;
    static constexpr int32_t kHighestRoomNumber = 65535;
    // The chat window's layouts and tabs.
    static constexpr int32_t kChatLayoutSocial = 1;
    static constexpr int32_t kChatTabSocial = 2;
    static constexpr int32_t kChatLayoutActivity = 2;
    static constexpr int32_t kChatTabActivity = 3;

    UIBattleRoom();

    void Init() override;
    void OnShow() override;
    void OnHide() override;
    void OnNotifyUI(int32_t evt) override;

    void RefreshPanel();
    void RefreshChatBtnRed();
    void OnCreateBtnClick();
    void OnJoinBtnClick();
    void OnJoinRoomBtnClick();
    void OnShareBtnClick();
    void OnShareWeBtnClick();
    void OnChatBtnClick();
    void ShowChatBtnMsg(const std::string& msg) override;

    // The room number a typed text names: the whole text a decimal number above 1110 that fits
    // the 16 bits it is sent in; none otherwise.
    static std::optional<int32_t> ParseRoomNumber(std::string_view text);

    platform::ui::Component* _baseWnd = nullptr;
    platform::ui::TextField* _createRoom = nullptr;
    platform::ui::TextInput* _roomInput = nullptr;
    platform::ui::Button* _chatBtn = nullptr;
    platform::ui::Controller* _state = nullptr;
    platform::ui::Controller* _firstState = nullptr;
    platform::ui::Controller* _platform = nullptr;
    int32_t _showType = 0;
    int32_t _queueType = 0;
    // The chat button's title.
    std::string m_ChatBtnTitle;
};

}  // namespace game
