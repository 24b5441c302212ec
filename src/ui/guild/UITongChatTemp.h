#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::ui {
class Button;
class Component;
class List;
class Object;
class TextField;
class TextInput;
}  // namespace platform::ui

namespace game {

// The guild home's chat tab: one time-ordered list of the guild's chat lines, member events and
// open room invitations, with the announcement; from it the player sends text and emoji lines,
// opens a battle or co-op room for the guild, joins another member's room and reaches the red
// packets.
class UITongChatTemp {
public:
    static constexpr float kSendCoolDown = 3.0f;
    static constexpr float kEmojiRowHeight = 172;
    static constexpr float kTextRowExtra = 112;
    static constexpr float kSysRowExtra = 50;
    // Where a text line's bubble stands: at the left for others, against the right for the
    // player's own.
    static constexpr float kLeftMsgX = 171;
    static constexpr float kLeftBgX = 149;
    static constexpr float kOwnMsgRight = 585;
    static constexpr float kOwnBgRight = 566;
    static constexpr float kMsgY = 67;
    static constexpr float kBgY = 53;
    static constexpr int32_t kErrorEmpty = 79;
    static constexpr int32_t kErrorTooFast = 80;
    static constexpr int32_t kGuildRoomUI = 2;
    static constexpr int32_t kBattleRoom = 0;
    static constexpr int32_t kCooperateRoom = 1;
    static constexpr const char* kFlaggedText = "使用非法字符";

    void Init(platform::ui::Component* temp);
    void UnInit() {}
    void RefreshInfo();
    void FrameLoop(float dt);
    void OnNotifyUI(int32_t evt);

    void RefreshChatMsgList();
    void RefreshAnnounce();
    void RefreshCollectRedPacket();
    void RefreshRoomInfo();
    void OnChatListRender(int index, platform::ui::Object* row);
    void OnSendMsgBtnClick();
    void OnEmojiClick(int32_t emoji);
    // The room number of an invitation's text, when it is one a join request can carry: decimal
    // digits only, within the request's 16 bits.
    static std::optional<int32_t> ParseRoomNumber(std::string_view text);

    platform::ui::Component* _myTemp = nullptr;
    platform::ui::List* _msgList = nullptr;
    platform::ui::Button* _sendBtn = nullptr;
    platform::ui::TextInput* _input = nullptr;
    platform::ui::Component* _emojiBox = nullptr;
    platform::ui::Button* _emojiBtn = nullptr;
    platform::ui::TextField* _announceLa = nullptr;
    platform::ui::Component* _operateBox = nullptr;
    platform::ui::Button* _collectRedBtn = nullptr;
    platform::ui::Button* _cancelBtn = nullptr;
    platform::ui::TextField* _passTime = nullptr;
    float _nextSendTime = 0.0f;
    bool _showCancelTime = false;

private:
    void SendLine(const std::string& line);
    void Toggle(platform::ui::Component* box, const char* transition);
    void RefreshChatMsg(platform::ui::Component* row, uint32_t speaker, const std::string& text);
    void RefreshRoomMsg(platform::ui::Component* row, uint32_t owner, uint32_t roomType,
                        const std::string& number);
    void RefreshSysMsg(platform::ui::Component* row, int32_t type, uint32_t memberID,
                       uint32_t operateID, int32_t time);
    // Side and name of a line by the speaker; true for another player's line.
    bool DrawSpeaker(platform::ui::Component* row, uint32_t speaker);
};

}  // namespace game
