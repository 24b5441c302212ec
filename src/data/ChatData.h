#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "services/ChatMessageSink.h"

namespace game {

// Chat channels; a channel's list is keyed by the value. Single is the private chat.
enum class CHAT_TYPE : uint32_t {
    World = 0,
    Social = 1,
    Scene = 2,
    Single = 3,
    Activity = 4,
};

// What a chat line carries: plain text, a room advertisement or a withdrawn one (the
// advertisement's type + 7).
enum class MSG_TYPE : int32_t {
    Msg = 0,
    Room1V1 = 1,
    RoomCooperate = 2,
    RoomBoss1 = 3,
    RoomBoss2 = 4,
    RoomBoss3 = 5,
    RoomBoss4 = 6,
    TimeOutBegin = 7,
    Room1V1TimeOut = 8,
    RoomCooperateTimeOut = 9,
    RoomBoss1TimeOut = 10,
    RoomBoss2TimeOut = 11,
    RoomBoss3TimeOut = 12,
    RoomBoss4TimeOut = 13,
};

// One chat line, taken from its object pool and given back to it.
struct ChatMessage {
    uint32_t playerID = 0;
    uint32_t serverID = 0;
    int32_t sendTime = 0;
    MSG_TYPE msgType = MSG_TYPE::Msg;
    // The advertised room; 0 for plain text.
    int32_t roomNum = 0;
    // The deck index an activity room advertisement carries.
    int32_t cardGroupIndex = 0;
    // Empty for a room advertisement.
    std::string message;
};

// Oldest first. Each line is owned by exactly one list, so it goes back to its pool once.
using ChatMessageList = std::deque<std::unique_ptr<ChatMessage>>;

// One private conversation.
struct SingleChatData {
    // The partner's history needs no fetch: it was fetched, or the conversation began this run.
    bool requestHistory = false;
    uint32_t serverID = 0;
    // How many messages the chat window has shown.
    int32_t showIndex = 0;
    // Messages received in this conversation since start-up.
    int32_t msgCount = 0;
    ChatMessageList msgList;
};

// The chat store: the lines of each channel since start-up, the private conversations, the
// counters behind the unread marks, the channels' send cool-down and the battle room the player
// advertises. Channel and private lines come from the chat service (it is the chat wrapper's
// sink while it exists), battle-scene lines from the game server.
class ChatData : public ChatMessageSink {
public:
    static constexpr int32_t DAY_CHAT_LIMIT_COUNT = 100;
    // The stored partner list.
    static constexpr const char kSinglePlayerListKey[] = "SinglePlayerList";
    // Seconds between two channel messages.
    static constexpr int32_t kSendWorldInterval = 20;
    // What ResizeMsgList keeps of each channel and each conversation.
    static constexpr std::size_t kMaxChannelMsgs = 100;
    static constexpr std::size_t kMaxSingleMsgs = 20;
    // The numbered errors.
    static constexpr int32_t kErrorSendCD = 80;
    static constexpr int32_t kErrorRoomShared = 95;
    static constexpr int32_t kErrorDayLimit = 96;

    ChatData();
    ~ChatData() override;
    ChatData(const ChatData&) = delete;
    ChatData& operator=(const ChatData&) = delete;

    // A channel line, an advertisement or a withdrawal; ignored without sender or text.
    void AddWorldMsg(uint32_t playerID, uint32_t serverID, int32_t sendTime, uint32_t chatType,
                     const std::string& msg) override;
    // A private line, received, sent or from a history page; ignored without sender, receiver
    // or text.
    void AddSingleMsg(uint32_t playerID, uint32_t serverID, uint32_t receiveID,
                      uint32_t receiveServerID, int32_t sendTime, const std::string& msg) override;
    // A battle-scene line from the game server, or an emoji shown over its sender.
    void AddSceneMsg(uint32_t playerID, uint32_t serverID, const std::string& msg);

    void SendWorldMsg(CHAT_TYPE chatType, const std::string& msg, bool ignodeCD);
    void SendSingleMsg(uint32_t playerID, uint32_t serverID, const std::string& msg);
    void ShareCreateRoom(CHAT_TYPE chatType, int32_t type, int32_t roomNum, int32_t cardGroupIndex);
    void ShareDelRoom(CHAT_TYPE chatType);

    void BeginSingleChat(uint32_t playerID, uint32_t serverID);
    void RequestSingleHistory(uint32_t playerID);
    void RemoveAllSingleMsg(uint32_t playerID);

    // Null when the channel has no list.
    const ChatMessageList* GetMsgList(CHAT_TYPE chatType) const;
    int32_t GetMsgCount(CHAT_TYPE chatType) const;
    int32_t GetMsgShowIndex(CHAT_TYPE chatType) const;
    void SetMsgShowIndex(CHAT_TYPE chatType, int32_t index);
    bool IsShowSingleChatRed() const;
    bool IsShowSingleChatRed(uint32_t playerID) const;

    // Keeps the newest 100 lines of each channel and 20 of each conversation; counters and read
    // positions stay.
    void ResizeMsgList();
    void ClearSceneMsgList();
    // The lists, conversations, counters and read positions go; the cool-down too.
    void ClearData();
    void LoadClientData();
    void SaveClientData();

    std::map<uint32_t, ChatMessageList> m_AllChatDatas;
    std::map<uint32_t, SingleChatData> m_SingleChatDatas;
    // Lines received per channel since start-up; trimming never lowers them.
    std::map<uint32_t, int32_t> m_AllMsgCounts;
    std::map<uint32_t, int32_t> m_AllMsgShowIndexs;
    // The battle room advertised now; 0 for none.
    int32_t m_ShareRoomNum = 0;
    // Unix second from which the next channel message may be sent.
    int32_t m_NextSendWorldTime = 0;
    // A scene line arrived while the scene chat window was hidden.
    bool m_IsShowSceneChatNotice = false;

private:
    // A line from the pool with every field written.
    static std::unique_ptr<ChatMessage> NewMessage(uint32_t playerID, uint32_t serverID,
                                                   int32_t sendTime, std::string_view msg);
    static void ReturnAll(ChatMessageList& list);
    static void TrimFront(ChatMessageList& list, std::size_t keep);
    // Reads the advertisement markup of msg into line; false when it is not a valid one of a
    // known type.
    static bool ReadNewRoom(std::string_view msg, ChatMessage& line);
    static void ApplyDelRoom(std::string_view msg, ChatMessageList& list);
    // The preview goes to the chat buttons of the channel's windows that exist.
    static void ShowPreview(CHAT_TYPE chatType, const ChatMessage& line, const std::string& msg);
    // The content check's answers: an accepted text goes to the chat service, a refused one shows
    // its notice.
    void OnWorldMsgChecked(int32_t code, uint32_t channel, const std::string& msg);
    void OnSingleMsgChecked(int32_t code, uint32_t playerID, uint32_t serverID,
                            const std::string& msg);
    SingleChatData& NewConversation(uint32_t playerID, uint32_t serverID, bool requestHistory);
};

}  // namespace game
