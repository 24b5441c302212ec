#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace platform::sdk {

// Codes the chat service answers with; 0 is success.
enum ChatCode : int32_t {
    kChatOk = 0,
    kChatNotInitialised = 6013,
    kChatNotLoggedIn = 6014,
    kChatInvalidArgument = 6017,
    kChatNotGroupMember = 10007,
    kChatGroupMissing = 10010,
    kChatSignatureRefused = 70001,
    kChatSendRefused = 80001,
};

enum class ChatConvType { C2C = 1, Group = 2 };
enum class ChatMsgStatus { Sending = 1, SendSucc = 2, SendFail = 3 };

// One text element of a message.
struct ChatElement {
    std::string m_Text;
};

struct ChatMessage {
    std::string m_MsgId;
    std::string m_Sender;
    // The group id for group messages, the receiver's user id for one-to-one messages.
    std::string m_ConvId;
    ChatConvType m_ConvType = ChatConvType::C2C;
    // Unix seconds stamped by the service.
    int64_t m_ServerTime = 0;
    ChatMsgStatus m_Status = ChatMsgStatus::Sending;
    bool m_NeedReadReceipt = false;
    bool m_IsExcludedFromUnreadCount = false;
    // Delivered to the members online now and never stored.
    bool m_IsOnlineUserOnly = false;
    std::vector<ChatElement> m_Elements;
};

// A page of stored one-to-one history.
struct ChatHistoryRequest {
    uint32_t m_Count = 20;
    // Older messages first, from the service's store (the only source the stand-in has).
    bool m_Backward = true;
    // Start after this message; from the newest when absent.
    std::optional<ChatMessage> m_LastMessage;
};

class ChatClient;

// The in-process chat service: it knows the logged-in users, the groups and the stored
// one-to-one history, and routes every message to the clients it is meant for. Tests script it
// (a signature check, refused sends, expiry and kick-off) and read what was sent.
class ChatService {
public:
    using SignatureCheck = std::function<bool(const std::string& userId, const std::string& sig)>;
    using SendPolicy = std::function<int32_t(const ChatMessage& message)>;
    using ContentCheck = std::function<int32_t(const std::string& text)>;

    static ChatService& Instance();

    // Which signatures log in; by default any non-empty one.
    void SetSignatureCheck(SignatureCheck check);
    // The code a send gets; by default 0.
    void SetSendPolicy(SendPolicy policy);
    // The verdict of the content check on a text a player is about to send: 0 accepts it, any
    // other value flags it. By default every text is accepted.
    void SetContentCheck(ContentCheck check);
    int32_t CheckContent(const std::string& text) const;
    // The signature of a logged-in user ran out: its client gets the expiry notice and is
    // logged out. False when nobody is logged in under the id.
    bool ExpireSignature(const std::string& userId);
    // The service drops a logged-in user with the given reason.
    bool KickOff(const std::string& userId, const std::string& reason);

    // Every message the service accepted or refused, in order.
    std::vector<ChatMessage> SentMessages() const;
    std::vector<std::string> LoggedInUsers() const;
    std::vector<std::string> GroupMembers(const std::string& groupId) const;
    // Forgets users, groups, history and policies (test teardown). Clients stay attached but
    // logged out.
    void Reset();

private:
    friend class ChatClient;
    ChatService() = default;

    void Attach(ChatClient* client);
    void Detach(ChatClient* client);
    int32_t Login(ChatClient* client, const std::string& userId, const std::string& sig,
                  ChatClient*& kicked);
    void Logout(ChatClient* client);
    int32_t Join(ChatClient* client, const std::string& groupId);
    int32_t Quit(ChatClient* client, const std::string& groupId);
    int32_t Send(ChatClient* client, ChatMessage& message,
                 std::vector<std::pair<ChatClient*, ChatMessage>>& deliveries);
    int32_t History(ChatClient* client, const std::string& convId,
                    const ChatHistoryRequest& request, std::vector<ChatMessage>& page);
    int32_t Clear(ChatClient* client, const std::string& convId);
    static std::string PairKey(const std::string& a, const std::string& b);

    mutable std::mutex m_Lock;
    std::set<ChatClient*> m_Clients;
    std::map<std::string, ChatClient*> m_Online;
    std::map<std::string, std::set<std::string>> m_Groups;
    struct StoredMessage {
        uint64_t m_Seq = 0;
        ChatMessage m_Message;
        // A refused message stays in its sender's history only.
        bool m_SenderOnly = false;
    };
    // One-to-one history by user pair; each user's view starts after its last clear.
    std::map<std::string, std::vector<StoredMessage>> m_History;
    std::map<std::string, uint64_t> m_ClearedUpTo;
    std::vector<ChatMessage> m_Sent;
    SignatureCheck m_SignatureCheck;
    SendPolicy m_SendPolicy;
    ContentCheck m_ContentCheck;
    uint64_t m_NextMsgId = 1;
};

// One application's handle on the chat service, as the chat SDK offers it. Every answer and
// notice is delivered later on the main thread (through the engine's main-thread queue); once
// the client is shut down or destroyed, answers still queued are dropped.
class ChatClient {
public:
    using Callback = std::function<void(int32_t code, const std::string& desc)>;
    using SendCallback =
        std::function<void(int32_t code, const std::string& desc, const ChatMessage& message)>;
    using HistoryCallback = std::function<void(int32_t code, const std::string& desc,
                                               const std::vector<ChatMessage>* messages)>;
    using RecvCallback = std::function<void(const std::vector<ChatMessage>& messages)>;
    using NoticeCallback = std::function<void(const std::string& text)>;

    ChatClient();
    ~ChatClient();
    ChatClient(const ChatClient&) = delete;
    ChatClient& operator=(const ChatClient&) = delete;

    // 0 when the application id is not 0 and both folders exist or could be created.
    int32_t Init(uint64_t appId, const std::string& configDir, const std::string& logDir);
    // Logs out, forgets every handler and drops answers not yet delivered.
    void UnInit();
    bool IsInit() const { return m_Init; }

    void Login(const std::string& userId, const std::string& userSig, Callback cb);
    void JoinGroup(const std::string& groupId, const std::string& requestText, Callback cb);
    void QuitGroup(const std::string& groupId, Callback cb);
    // Sends the message to the conversation; the service stamps sender, time and id. msgId
    // receives the service's id of the message.
    void SendMessage(const ChatMessage& message, const std::string& convId, ChatConvType convType,
                     std::string& msgId, SendCallback cb);
    void GetHistory(const std::string& convId, ChatConvType convType,
                    const ChatHistoryRequest& request, HistoryCallback cb);
    void ClearHistory(const std::string& convId, ChatConvType convType, Callback cb);

    void AddRecvNewMsgCallback(RecvCallback cb);
    void RemoveRecvNewMsgCallback();
    void SetUserSigExpiredCallback(NoticeCallback cb);
    void SetKickedOfflineCallback(NoticeCallback cb);

    const std::string& GetLoginUserId() const { return m_UserId; }

private:
    friend class ChatService;

    // Queues fn for the main thread unless the client is gone or shut down by then.
    void Deliver(std::function<void()> fn);
    void OnRecv(const ChatMessage& message);
    void OnNotice(bool expired, const std::string& text);

    // Shared with queued answers; cleared when the client shuts down.
    std::shared_ptr<bool> m_Alive;
    bool m_Init = false;
    std::string m_UserId;
    RecvCallback m_Recv;
    NoticeCallback m_SigExpired;
    NoticeCallback m_KickedOffline;
};

}  // namespace platform::sdk
