/*
 * Runs a chat backend inside the process: one ChatService holds the users online, groups and
 * history, and each ChatClient is a device talking to it. A client call changes the service under
 * m_Lock and gets back a code, plus any other clients to tell; the client then posts the callbacks
 * to the main thread once the lock is released. A client's m_UserId and its entry in m_Online
 * describe the same login, so they must change together under the lock. Callbacks posted before a
 * client is uninitialised or destroyed are dropped through its shared m_Alive flag.
 */
#include "platform/sdk/ChatService.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/engine/Clock.h"
#include "platform/engine/MainThread.h"

namespace platform::sdk {

ChatService& ChatService::Instance() {
    static ChatService service;
    return service;
}

void ChatService::SetSignatureCheck(SignatureCheck check) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_SignatureCheck = std::move(check);
}

void ChatService::SetSendPolicy(SendPolicy policy) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_SendPolicy = std::move(policy);
}

void ChatService::SetContentCheck(ContentCheck check) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_ContentCheck = std::move(check);
}

int32_t ChatService::CheckContent(const std::string& text) const {
    // The check is copied under the lock but called outside it, so it may call back into the
    // service without deadlock. With no check set, all content passes.
    ContentCheck check;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        check = m_ContentCheck;
    }
    return check ? check(text) : kChatOk;
}

bool ChatService::ExpireSignature(const std::string& userId) {
    ChatClient* client = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        auto it = m_Online.find(userId);
        if (it == m_Online.end()) {
            return false;
        }
        client = it->second;
    }
    // Logout takes m_Lock itself, so the lookup above has to release it first. The notice follows
    // the logout, so the client is already offline when its callback runs.
    Logout(client);
    client->OnNotice(true, "user sig expired");
    return true;
}

bool ChatService::KickOff(const std::string& userId, const std::string& reason) {
    ChatClient* client = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        auto it = m_Online.find(userId);
        if (it == m_Online.end()) {
            return false;
        }
        client = it->second;
    }
    // Same order as in ExpireSignature, but the notice goes to the kicked-offline callback.
    Logout(client);
    client->OnNotice(false, reason);
    return true;
}

std::vector<ChatMessage> ChatService::SentMessages() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Sent;
}

std::vector<std::string> ChatService::LoggedInUsers() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    std::vector<std::string> users;
    for (auto& [id, client] : m_Online) {
        users.push_back(id);
    }
    return users;
}

std::vector<std::string> ChatService::GroupMembers(const std::string& groupId) const {
    std::lock_guard<std::mutex> lock(m_Lock);
    auto it = m_Groups.find(groupId);
    if (it == m_Groups.end()) {
        return {};
    }
    return {it->second.begin(), it->second.end()};
}

void ChatService::Reset() {
    std::lock_guard<std::mutex> lock(m_Lock);
    // Clients stay attached and are only logged out; their ids must go along with m_Online. The
    // message counter is not reset, so ids given out later do not repeat earlier ones.
    for (ChatClient* client : m_Clients) {
        client->m_UserId.clear();
    }
    m_Online.clear();
    m_Groups.clear();
    m_History.clear();
    m_ClearedUpTo.clear();
    m_Sent.clear();
    m_SignatureCheck = nullptr;
    m_SendPolicy = nullptr;
    m_ContentCheck = nullptr;
}

void ChatService::Attach(ChatClient* client) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Clients.insert(client);
}

void ChatService::Detach(ChatClient* client) {
    // Logging out first removes the client from m_Online, which would otherwise keep a pointer to
    // a destroyed client. It must finish before the lock is taken below, as it locks too.
    Logout(client);
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Clients.erase(client);
}

// Hands back in kicked the client that lost its login, or null, and leaves the notice to the
// caller because the lock is held here.
int32_t ChatService::Login(ChatClient* client, const std::string& userId, const std::string& sig,
                           ChatClient*& kicked) {
    kicked = nullptr;
    std::lock_guard<std::mutex> lock(m_Lock);
    if (userId.empty() || sig.empty()) {
        return kChatInvalidArgument;
    }
    // The check runs with m_Lock held, so it must not call service methods that lock. Without a
    // check, a non-empty signature is enough.
    if (m_SignatureCheck ? !m_SignatureCheck(userId, sig) : false) {
        return kChatSignatureRefused;
    }
    // A client holds one login at a time: going from user "a" to user "b" frees "a" without a
    // notice.
    if (!client->m_UserId.empty() && client->m_UserId != userId) {
        m_Online.erase(client->m_UserId);
    }
    auto it = m_Online.find(userId);
    // If client A is online as "u1" and B logs in as "u1", A loses its id and is returned as
    // kicked, and the entry below then points to B. A repeated login on the same client kicks
    // nobody.
    if (it != m_Online.end() && it->second != client) {
        kicked = it->second;
        kicked->m_UserId.clear();
    }
    m_Online[userId] = client;
    client->m_UserId = userId;
    return kChatOk;
}

void ChatService::Logout(ChatClient* client) {
    std::lock_guard<std::mutex> lock(m_Lock);
    if (client->m_UserId.empty()) {
        return;
    }
    auto it = m_Online.find(client->m_UserId);
    // The entry is erased only if it still belongs to this client, so a login that has passed to
    // another client is not ended.
    if (it != m_Online.end() && it->second == client) {
        m_Online.erase(it);
    }
    client->m_UserId.clear();
}

int32_t ChatService::Join(ChatClient* client, const std::string& groupId) {
    std::lock_guard<std::mutex> lock(m_Lock);
    if (client->m_UserId.empty()) {
        return kChatNotLoggedIn;
    }
    if (groupId.empty()) {
        return kChatInvalidArgument;
    }
    // The first join creates the group. Membership is kept by user id, not by client, so it
    // survives a logout.
    m_Groups[groupId].insert(client->m_UserId);
    return kChatOk;
}

int32_t ChatService::Quit(ChatClient* client, const std::string& groupId) {
    std::lock_guard<std::mutex> lock(m_Lock);
    if (client->m_UserId.empty()) {
        return kChatNotLoggedIn;
    }
    auto it = m_Groups.find(groupId);
    if (it == m_Groups.end()) {
        return kChatGroupMissing;
    }
    // A group stays in the map after its last member quits, so another quit then gives
    // kChatNotGroupMember, not kChatGroupMissing.
    return it->second.erase(client->m_UserId) == 1 ? kChatOk : kChatNotGroupMember;
}

// Orders the two ids so that both sides share one history: ("bob", "al") and ("al", "bob") both
// give "al|bob".
std::string ChatService::PairKey(const std::string& a, const std::string& b) {
    return a < b ? a + "|" + b : b + "|" + a;
}

// Completes the message in place and lists in deliveries who should receive it; the caller passes
// them on after the lock is released. A message refused by group membership or policy is still
// numbered and recorded, whereas the early returns leave it without a new id.
int32_t ChatService::Send(ChatClient* client, ChatMessage& message,
                          std::vector<std::pair<ChatClient*, ChatMessage>>& deliveries) {
    std::lock_guard<std::mutex> lock(m_Lock);
    if (client->m_UserId.empty()) {
        return kChatNotLoggedIn;
    }
    if (message.m_ConvId.empty() || message.m_Elements.empty()) {
        return kChatInvalidArgument;
    }
    // The sender is whoever is logged in on this client, whatever the message claims.
    message.m_Sender = client->m_UserId;
    message.m_MsgId = "msg-" + std::to_string(m_NextMsgId);
    // The sequence number equals the number in the id: a counter at 7 gives "msg-7" and 7, then
    // moves to 8. History and Clear rely on it growing with each message.
    uint64_t seq = m_NextMsgId++;
    // Milliseconds are cut to whole seconds, so 1999 becomes 1.
    message.m_ServerTime = engine::Clock::Instance().UnixMs() / 1000;
    int32_t code = kChatOk;
    if (message.m_ConvType == ChatConvType::Group) {
        auto group = m_Groups.find(message.m_ConvId);
        if (group == m_Groups.end() || group->second.count(client->m_UserId) == 0) {
            code = kChatNotGroupMember;
        }
    }
    // The policy sees the sender, id and time already filled in, but not the final status. It runs
    // under m_Lock, so it must not call service methods that lock.
    if (code == kChatOk && m_SendPolicy) {
        code = m_SendPolicy(message);
    }
    // The status is set before the copies below are made, so the sent list, the history and the
    // deliveries all carry it.
    message.m_Status = code == kChatOk ? ChatMsgStatus::SendSucc : ChatMsgStatus::SendFail;
    m_Sent.push_back(message);
    // Only one-to-one messages are kept as history, except those meant for online users only. A
    // refused one is stored as sender-only, so the other side does not see it.
    if (message.m_ConvType == ChatConvType::C2C && !message.m_IsOnlineUserOnly) {
        m_History[PairKey(message.m_Sender, message.m_ConvId)].push_back(
            {seq, message, code != kChatOk});
    }
    if (code != kChatOk) {
        return code;
    }
    if (message.m_ConvType == ChatConvType::Group) {
        // The membership test above ensures that the group exists. Offline members are skipped,
        // and groups have no history to catch up from.
        for (const std::string& member : m_Groups[message.m_ConvId]) {
            auto online = m_Online.find(member);
            if (member != message.m_Sender && online != m_Online.end()) {
                deliveries.emplace_back(online->second, message);
            }
        }
    } else {
        auto online = m_Online.find(message.m_ConvId);
        // An offline receiver gets no delivery now and finds a stored message through History. A
        // message to oneself is not delivered back to the sending client.
        if (online != m_Online.end() && online->second != client) {
            deliveries.emplace_back(online->second, message);
        }
    }
    return kChatOk;
}

int32_t ChatService::History(ChatClient* client, const std::string& convId,
                             const ChatHistoryRequest& request, std::vector<ChatMessage>& page) {
    std::lock_guard<std::mutex> lock(m_Lock);
    const std::string& self = client->m_UserId;
    if (self.empty()) {
        return kChatNotLoggedIn;
    }
    std::string key = PairKey(self, convId);
    // The cleared mark is kept per viewer, so one user's clearing does not hide the conversation
    // from the other.
    uint64_t cleared = m_ClearedUpTo.count(self + "#" + key) ? m_ClearedUpTo[self + "#" + key] : 0;
    // The pointers lead into m_History and stay valid because the lock is held and nothing is
    // added to it before the page is copied.
    std::vector<const StoredMessage*> visible;
    for (const StoredMessage& stored : m_History[key]) {
        if (stored.m_Seq > cleared && (!stored.m_SenderOnly || stored.m_Message.m_Sender == self)) {
            visible.push_back(&stored);
        }
    }
    // Positions in time order; a page walks away from the last message it was given.
    auto start = static_cast<std::ptrdiff_t>(visible.size());
    // Both starts lie one step outside the list, so that the first step lands on the newest
    // message going backward or on index 0 going forward.
    if (!request.m_Backward) {
        start = -1;
    }
    // An unknown last message leaves the start as it is, which gives the first page again.
    if (request.m_LastMessage) {
        for (std::size_t i = 0; i < visible.size(); ++i) {
            if (visible[i]->m_Message.m_MsgId == request.m_LastMessage->m_MsgId) {
                start = static_cast<std::ptrdiff_t>(i);
            }
        }
    }
    std::ptrdiff_t step = request.m_Backward ? -1 : 1;
    // With five visible messages and a count of 2, the first backward page starts at 5 and takes
    // indexes 4 and 3; passing message 3 as the last one then gives 2 and 1. Backward pages
    // therefore run from newest to oldest.
    for (std::ptrdiff_t i = start + step;
         i >= 0 && i < static_cast<std::ptrdiff_t>(visible.size()) && page.size() < request.m_Count;
         i += step) {
        page.push_back(visible[static_cast<std::size_t>(i)]->m_Message);
    }
    return kChatOk;
}

int32_t ChatService::Clear(ChatClient* client, const std::string& convId) {
    std::lock_guard<std::mutex> lock(m_Lock);
    const std::string& self = client->m_UserId;
    if (self.empty()) {
        return kChatNotLoggedIn;
    }
    std::string key = PairKey(self, convId);
    const auto& stored = m_History[key];
    // Nothing is deleted: the last sequence number becomes the mark. With 3, 5 and 8 stored the
    // mark is 8, so History hides all three from this user and shows a later 9.
    m_ClearedUpTo[self + "#" + key] = stored.empty() ? 0 : stored.back().m_Seq;
    return kChatOk;
}

ChatClient::ChatClient() : m_Alive(std::make_shared<bool>(true)) {
    ChatService::Instance().Attach(this);
}

ChatClient::~ChatClient() {
    *m_Alive = false;
    // The flag is already false here, so callbacks still waiting will not touch the destroyed
    // client.
    ChatService::Instance().Detach(this);
}

int32_t ChatClient::Init(uint64_t appId, const std::string& configDir, const std::string& logDir) {
    if (appId == 0 || configDir.empty() || logDir.empty()) {
        return kChatInvalidArgument;
    }
    // Creation errors are not looked at one by one; the directory test below decides, so folders
    // that exist already pass.
    std::error_code ec;
    std::filesystem::create_directories(configDir, ec);
    std::filesystem::create_directories(logDir, ec);
    if (!std::filesystem::is_directory(configDir, ec) ||
        !std::filesystem::is_directory(logDir, ec)) {
        return kChatInvalidArgument;
    }
    // After UnInit a fresh flag is made instead of setting the old one to true, because that would
    // revive callbacks posted before UnInit.
    if (!*m_Alive) {
        m_Alive = std::make_shared<bool>(true);
    }
    m_Init = true;
    return kChatOk;
}

void ChatClient::UnInit() {
    ChatService::Instance().Logout(this);
    *m_Alive = false;
    m_Init = false;
    m_Recv = nullptr;
    m_SigExpired = nullptr;
    m_KickedOffline = nullptr;
}

// Posts fn with its own share of the alive flag, which is tested when fn runs, not when it is
// posted. After UnInit the flag is false, so anything posted before the next Init is dropped.
void ChatClient::Deliver(std::function<void()> fn) {
    engine::MainThread::Instance().Post([alive = m_Alive, fn = std::move(fn)] {
        if (*alive) {
            fn();
        }
    });
}

void ChatClient::Login(const std::string& userId, const std::string& userSig, Callback cb) {
    int32_t code = kChatNotInitialised;
    ChatClient* kicked = nullptr;
    if (m_Init) {
        code = ChatService::Instance().Login(this, userId, userSig, kicked);
    }
    // The service has returned and released its lock. The other client hears of the loss through
    // its own Deliver, under its own alive flag.
    if (kicked != nullptr) {
        kicked->OnNotice(false, "logged in on another device");
    }
    if (cb) {
        Deliver([cb = std::move(cb), code] { cb(code, code == kChatOk ? "" : "login refused"); });
    }
}

void ChatClient::JoinGroup(const std::string& groupId, const std::string&, Callback cb) {
    int32_t code = m_Init ? ChatService::Instance().Join(this, groupId) : kChatNotInitialised;
    if (cb) {
        Deliver([cb = std::move(cb), code] { cb(code, code == kChatOk ? "" : "join refused"); });
    }
}

void ChatClient::QuitGroup(const std::string& groupId, Callback cb) {
    int32_t code = m_Init ? ChatService::Instance().Quit(this, groupId) : kChatNotInitialised;
    if (cb) {
        Deliver([cb = std::move(cb), code] { cb(code, code == kChatOk ? "" : "quit refused"); });
    }
}

void ChatClient::SendMessage(const ChatMessage& message, const std::string& convId,
                             ChatConvType convType, std::string& msgId, SendCallback cb) {
    // Works on a copy, since Send fills in sender, id, time and status; the callback gets that
    // completed copy.
    ChatMessage sent = message;
    sent.m_ConvId = convId;
    sent.m_ConvType = convType;
    std::vector<std::pair<ChatClient*, ChatMessage>> deliveries;
    int32_t code =
        m_Init ? ChatService::Instance().Send(this, sent, deliveries) : kChatNotInitialised;
    // The id is known when this call returns, before the callback runs. If Send refused early, it
    // is whatever id the passed message carried.
    msgId = sent.m_MsgId;
    // Receivers' messages are posted before the sender's own callback.
    for (auto& [receiver, copy] : deliveries) {
        receiver->OnRecv(copy);
    }
    if (cb) {
        Deliver([cb = std::move(cb), code, sent = std::move(sent)] {
            cb(code, code == kChatOk ? "" : "send refused", sent);
        });
    }
}

void ChatClient::GetHistory(const std::string& convId, ChatConvType convType,
                            const ChatHistoryRequest& request, HistoryCallback cb) {
    std::vector<ChatMessage> page;
    int32_t code = kChatNotInitialised;
    if (m_Init) {
        // Groups have no stored history, so asking for one is an invalid argument.
        code = convType == ChatConvType::C2C
                   ? ChatService::Instance().History(this, convId, request, page)
                   : kChatInvalidArgument;
    }
    if (cb) {
        Deliver([cb = std::move(cb), code, page = std::move(page)] {
            // The page lives in the posted function, so the pointer is good only during the
            // callback; keep a copy to use it later. On failure it is null.
            cb(code, code == kChatOk ? "" : "history refused", code == kChatOk ? &page : nullptr);
        });
    }
}

void ChatClient::ClearHistory(const std::string& convId, ChatConvType convType, Callback cb) {
    int32_t code = kChatNotInitialised;
    if (m_Init) {
        code = convType == ChatConvType::C2C ? ChatService::Instance().Clear(this, convId)
                                             : kChatInvalidArgument;
    }
    if (cb) {
        Deliver([cb = std::move(cb), code] { cb(code, code == kChatOk ? "" : "clear refused"); });
    }
}

void ChatClient::AddRecvNewMsgCallback(RecvCallback cb) {
    m_Recv = std::move(cb);
}
void ChatClient::RemoveRecvNewMsgCallback() {
    m_Recv = nullptr;
}
void ChatClient::SetUserSigExpiredCallback(NoticeCallback cb) {
    m_SigExpired = std::move(cb);
}
void ChatClient::SetKickedOfflineCallback(NoticeCallback cb) {
    m_KickedOffline = std::move(cb);
}

void ChatClient::OnRecv(const ChatMessage& message) {
    // m_Recv is read when the posted function runs, so a callback removed in the meantime gets
    // nothing and a replacement gets the message. It receives a list holding this one message.
    Deliver([this, message] {
        if (m_Recv) {
            m_Recv({message});
        }
    });
}

void ChatClient::OnNotice(bool expired, const std::string& text) {
    Deliver([this, expired, text] {
        // The flag chooses between the two notices; as in OnRecv, the callback set at run time is
        // the one called.
        const NoticeCallback& cb = expired ? m_SigExpired : m_KickedOffline;
        if (cb) {
            cb(text);
        }
    });
}

}  // namespace platform::sdk
