/*
 * Connects the game's roles to the chat client: it builds chat user ids from role and server
 * numbers, logs in, joins the social group and passes messages to the ChatMessageSink. The order
 * is Init, IMSDKLogin, then the login reply, which starts the group join; world messages can be
 * sent only after the join reply, one-to-one messages right after the login reply. Requests return
 * at once and their results arrive in the callback methods. Sent messages reach the sink only when
 * the client confirms them. The login flags and the ids of the logged-in role are shared by nearly
 * all of these steps.
 */
#include "services/ChatWrapper.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "core/Config.h"
#include "core/LogicDef.h"
#include "core/ZvLog.h"
#include "platform/engine/Application.h"
#include "services/ChatMessageSink.h"
#include "services/SdkHost.h"

namespace game {

using platform::engine::Application;
using platform::sdk::ChatConvType;
using platform::sdk::ChatMsgStatus;

namespace {

// Succeeds only if all count characters are digits and the number fits 32 bits; signs and spaces
// are refused. The caller must make sure that pos + count lies within the text. value can be
// changed even on failure: "1a" writes 1 and returns false, so callers read into locals or ignore
// it.
bool ReadUInt32(const std::string& text, std::size_t pos, std::size_t count, uint32_t& value) {
    const char* begin = text.data() + pos;
    const char* end = begin + count;
    auto [last, ec] = std::from_chars(begin, end, value);
    return ec == std::errc() && last == end;
}

}  // namespace

ChatWrapper::ChatWrapper() : m_IMSDK(std::make_unique<platform::sdk::ChatClient>()) {
    // Both send methods write to m_Elements[0] of this one reused message, so the element must
    // exist before the first send.
    m_IMSDKMessage.m_Elements.resize(1);
    m_IMSDKMessageID.reserve(IM_SDK_MSG_ID_CAPACITY);
}

void ChatWrapper::Init() {
    std::string userData = Application::Instance().GetPersistentDataPath();
    // Created even if the settings below turn out wrong. UnInit removes it, and without it
    // IMSDKSingleMsgGetMsgList refuses.
    m_IMSDKHistoryRequest = platform::sdk::ChatHistoryRequest{};
    m_IMSDKHistoryRequest->m_Count = IM_SDK_SINGLE_MSG_GET_COUNT;
    m_IMSDKHistoryRequest->m_Backward = true;
    uint64_t appId = 0;
    std::string appIdText = Config::GetIM_SDK_APP_ID();
    const char* appIdEnd = appIdText.data() + appIdText.size();
    auto [appIdLast, appIdError] = std::from_chars(appIdText.data(), appIdEnd, appId);
    // The whole text must be a number: "12x" stops before the end and is refused, as are an empty
    // text and 0.
    bool chatSettingsOk = appIdError == std::errc() && appIdLast == appIdEnd && appId != 0;
    if (!chatSettingsOk) {
        ZvLog::Error("im sdk app id (IM_SDK_APP_ID) is not a number above 0: " + appIdText);
    }
    // The chat folders are named below the user data folder; a setting may not lead out of it.
    const std::pair<const char*, std::string> chatDirs[] = {
        {"IM_SDK_CONFIG_DIR", Config::GetIM_SDK_CONFIG_DIR()},
        {"IM_SDK_LOG_DIR", Config::GetIM_SDK_LOG_DIR()},
    };
    for (const auto& [name, dir] : chatDirs) {
        std::filesystem::path path(dir);
        // Any ".." part is refused, even in "a/../b", which would stay below the folder. The loop
        // goes on after a bad entry, so each wrong folder gets its own log line.
        if (path.is_absolute() ||
            std::find(path.begin(), path.end(), std::filesystem::path("..")) != path.end()) {
            ZvLog::Error(std::string("im sdk folder (") + name +
                         ") is not below the user data folder: " + dir);
            chatSettingsOk = false;
        }
    }
    // With a wrong setting the client is not initialized at all. The caller is not told of either
    // failure; both only reach the log.
    if (chatSettingsOk && m_IMSDK->Init(appId, userData + "/" + chatDirs[0].second,
                                        userData + "/" + chatDirs[1].second) != 0) {
        ZvLog::Error("im sdk init error!");
    }
}

void ChatWrapper::UnInit() {
    // Has to come first: quitting needs the login success flag, which is cleared below, and a
    // client that is still initialized.
    IMSDKGroupQuitSocial();
    m_IsIMSDKLogin = false;
    m_IsAddIMSDKRecvNewMsg = false;
    m_LoginUserID.clear();
    m_LoginUserRoleID = 0;
    m_LoginUserServerID = 0;
    // Clearing the two callback flags makes the next IMSDKLogin set those callbacks again, which a
    // plain logout does not need.
    m_IsSetUserSigExpiredCallback = false;
    m_IsSetKickedOfflineCallback = false;
    m_ISIMSDKLoginSuccess = false;
    m_IMSDKHistoryRequest.reset();
    m_IMSDK->RemoveRecvNewMsgCallback();
    m_IMSDK->UnInit();
}

void ChatWrapper::IMSDKLogout() {
    // Quit before the reset: the reset clears the login success flag, and IMSDKGroupQuitSocial
    // does nothing without it.
    IMSDKGroupQuitSocial();
    ResetIMSDKLoginState(true);
}

// Builds the user type, the server padded to 6 digits and the role padded to 10: type 1, server 12
// and role 345 give "10000120000000345". GetRoleIDForIMSDKLoginUserID relies on these widths, so a
// server number must have at most 6 digits to be read back. Role 0 means no role and leaves the id
// empty.
bool ChatWrapper::GenerateIMSDKLoginUserID(uint32_t roleID, uint32_t serverID,
                                           std::string& loginUserID) const {
    loginUserID.clear();
    if (roleID == 0) {
        return false;
    }
    // The same choice applies to the ids of other players, because CheckSingleTarget builds them
    // here too: an audit client addresses others under the audit user type.
    bool audit = SdkHost::Ins().IsAudit();
    uint32_t userType =
        audit ? Config::GetIM_SDK_LOGIN_USER_TYPE_AUDIT() : Config::GetIM_SDK_LOGIN_USER_TYPE();
    // Three 32-bit numbers take at most 10 digits each, so 30 characters and the end mark fit.
    char buffer[48];
    std::snprintf(buffer, sizeof(buffer), "%u%06u%010u", userType, serverID, roleID);
    loginUserID = buffer;
    return true;
}

// Reads the id from its end, since the user type in front has no fixed width: the last 10
// characters are the role, the 6 before them the server. In "10000120000000345" that gives role
// 345 and server 12, and the leading "1" is not looked at. On failure both results are 0.
bool ChatWrapper::GetRoleIDForIMSDKLoginUserID(const std::string& userID, uint32_t& roleID,
                                               uint32_t& serverID) {
    roleID = 0;
    serverID = 0;
    // The two fields take 16 characters; a shorter id would make the positions below wrap around.
    if (userID.size() <= 15) {
        return false;
    }
    uint32_t role = 0;
    uint32_t server = 0;
    if (!ReadUInt32(userID, userID.size() - 10, 10, role) ||
        !ReadUInt32(userID, userID.size() - 16, 6, server)) {
        return false;
    }
    // Handed over only when both fields were read, so a caller never sees a role without its
    // server.
    roleID = role;
    serverID = server;
    return true;
}

// Puts the channel type in front as two digits, so type 5 and "hi" become "05hi".
// ParseIMSDKMessage undoes it.
bool ChatWrapper::GenerateIMSDKMessage(uint32_t type, const std::string& text,
                                       std::string& message) {
    message.clear();
    if (type >= 100 || text.empty()) {
        return false;
    }
    // Room for two digits and the end mark, which is enough only because types from 100 up were
    // refused above.
    char digits[3];
    std::snprintf(digits, sizeof(digits), "%02u", type);
    message = digits + text;
    return true;
}

bool ChatWrapper::ParseIMSDKMessage(const std::string& message, uint32_t& type, std::string& text) {
    type = 0;
    text.clear();
    uint32_t value = 0;
    // Exactly two digits are taken, so "123" is type 12 with the text "3". A message of two digits
    // alone is accepted and gives an empty text.
    if (message.size() < 2 || !ReadUInt32(message, 0, 2, value)) {
        return false;
    }
    type = value;
    text = message.substr(2);
    return true;
}

// Names the channels that IMSDKRecvNewMsgCallback refuses from players. A new channel meant for
// the server alone must be added here, because a number not listed counts as open to players.
bool ChatWrapper::IsServerOnlyChatType(uint32_t type) {
    using T = LogicDef::CHARACTER_CHAT_TYPE;
    switch (static_cast<T>(type)) {
        case T::LocalSys:
        case T::GlobalSys:
        case T::GmMessage:
        case T::GmAnnounce:
        case T::TongSys:
        case T::SystemAnnounce:
        case T::ScrollScreenAnnounce:
        case T::ColorWorldSystemAnnounce:
            return true;
        default:
            return false;
    }
}

// Clears the login so that IMSDKLogin accepts a new attempt. A failed login passes false and keeps
// the receive callback with its flag, so the next attempt does not add it a second time. The flag
// and the callback must change together.
void ChatWrapper::ResetIMSDKLoginState(bool removeRecvHandler) {
    m_IsIMSDKLogin = false;
    m_ISIMSDKLoginSuccess = false;
    m_LoginUserID.clear();
    m_LoginUserRoleID = 0;
    m_LoginUserServerID = 0;
    if (removeRecvHandler) {
        m_IsAddIMSDKRecvNewMsg = false;
        m_IMSDK->RemoveRecvNewMsgCallback();
    }
}

// Ignored while a login is pending or in place. m_IsIMSDKLogin covers both states, while
// m_ISIMSDKLoginSuccess is set only by a good reply; the other methods check the latter.
void ChatWrapper::IMSDKLogin(uint32_t roleID, uint32_t serverID, const std::string& userSig) {
    if (roleID == 0 || userSig.empty() || m_IsIMSDKLogin) {
        return;
    }
    // Set before the request goes out, so a second call cannot start another login while the reply
    // is awaited.
    m_IsIMSDKLogin = true;
    if (roleID != m_LoginUserRoleID) {
        m_LoginUserRoleID = roleID;
        m_LoginUserServerID = serverID;
        GenerateIMSDKLoginUserID(roleID, serverID, m_LoginUserID);
    }
    if (m_LoginUserID.empty()) {
        ZvLog::Error("im sdk login error: " + std::to_string(roleID));
        ResetIMSDKLoginState(false);
        return;
    }
    if (!m_IsAddIMSDKRecvNewMsg) {
        m_IsAddIMSDKRecvNewMsg = true;
        // This and the other callbacks capture this, so the wrapper must stay alive and in place
        // for as long as the client may call them.
        m_IMSDK->AddRecvNewMsgCallback([this](const std::vector<IMSDKMessage>& messages) {
            IMSDKRecvNewMsgCallback(messages);
        });
    }
    if (!m_IsSetUserSigExpiredCallback) {
        m_IsSetUserSigExpiredCallback = true;
        m_IMSDK->SetUserSigExpiredCallback(
            [this](const std::string& text) { IMSDKUserSigExpiredCallback(text); });
    }
    if (!m_IsSetKickedOfflineCallback) {
        m_IsSetKickedOfflineCallback = true;
        m_IMSDK->SetKickedOfflineCallback(
            [this](const std::string& text) { IMSDKKickedOfflineCallback(text); });
    }
    m_IMSDK->Login(m_LoginUserID, userSig, [this](int32_t code, const std::string& desc) {
        IMSDKLoginCallback(code, desc);
    });
}

void ChatWrapper::IMSDKLoginCallback(int32_t code, const std::string&) {
    if (code != 0) {
        ZvLog::Error("im sdk login error: " + std::to_string(code));
        ResetIMSDKLoginState(false);
        return;
    }
    m_IsIMSDKLogin = true;
    m_ISIMSDKLoginSuccess = true;
    // A join is possible only from here on, because it checks the success flag set just above.
    IMSDKGroupJoinSocial();
}

bool ChatWrapper::IMSDKGroupJoinSocial() {
    if (!m_ISIMSDKLoginSuccess) {
        ZvLog::Info("im sdk not log.");
        return false;
    }
    m_IMSDK->JoinGroup(Config::GetIM_SDK_GROUP_SOCIAL_ID(), "",
                       [this](int32_t code, const std::string& desc) {
                           IMSDKGroupSocialJoinCallback(code, desc);
                       });
    return true;
}

// Only a good reply opens world sending. A failed join is logged and leaves the login as it is, so
// one-to-one messages still work.
void ChatWrapper::IMSDKGroupSocialJoinCallback(int32_t code, const std::string& desc) {
    if (code == 0) {
        m_IsIMSDKGroupSocialJoin = true;
        return;
    }
    ZvLog::Error("im sdk group social join callback error: " + std::to_string(code) +
                 ", desc: " + desc);
}

bool ChatWrapper::IMSDKGroupQuitSocial() {
    if (!m_ISIMSDKLoginSuccess) {
        ZvLog::Info("im sdk not log.");
        return false;
    }
    // Cleared without waiting for the reply, so world messages are refused from now on even if
    // quitting fails.
    m_IsIMSDKGroupSocialJoin = false;
    m_IMSDK->QuitGroup(Config::GetIM_SDK_GROUP_SOCIAL_ID(),
                       [this](int32_t code, const std::string& desc) {
                           IMSDKGroupSocialQuitCallback(code, desc);
                       });
    return true;
}

void ChatWrapper::IMSDKGroupSocialQuitCallback(int32_t code, const std::string& desc) {
    if (code != 0) {
        ZvLog::Error("im sdk group social quit callback error: " + std::to_string(code) +
                     ", desc: " + desc);
    }
}

bool ChatWrapper::IMSDKMsgSendMessageTextWorld(uint32_t type, const std::string& text) {
    return IMSDKMsgSendMessageTextSocial(type, text);
}

bool ChatWrapper::IMSDKMsgSendMessageTextSocial(uint32_t type, const std::string& text) {
    // These are the same conditions as in GenerateIMSDKMessage, so its result needs no check
    // below.
    if (type >= 100 || text.empty()) {
        return false;
    }
    if (!m_ISIMSDKLoginSuccess || !m_IsIMSDKGroupSocialJoin) {
        ZvLog::Info("im sdk not join group social.");
        return false;
    }
    std::string message;
    GenerateIMSDKMessage(type, text, message);
    std::string groupId = Config::GetIM_SDK_GROUP_SOCIAL_ID();
    // The message object is shared with the one-to-one send and keeps its old values, so each send
    // must set every field in which the two differ.
    m_IMSDKMessage.m_ConvId = groupId;
    m_IMSDKMessage.m_Sender = m_LoginUserID;
    m_IMSDKMessage.m_ConvType = ChatConvType::Group;
    m_IMSDKMessage.m_NeedReadReceipt = false;
    m_IMSDKMessage.m_IsExcludedFromUnreadCount = false;
    m_IMSDKMessage.m_IsOnlineUserOnly = true;
    m_IMSDKMessage.m_Elements[0].m_Text = message;
    m_IMSDKMessageID.clear();
    m_IMSDK->SendMessage(m_IMSDKMessage, groupId, ChatConvType::Group, m_IMSDKMessageID,
                         [this](int32_t code, const std::string& desc, const IMSDKMessage& sent) {
                             IMSDKMsgSendMessageTextSocialCallback(code, desc, sent);
                         });
    return true;
}

void ChatWrapper::IMSDKMsgSendMessageTextSocialCallback(int32_t code, const std::string& desc,
                                                        const IMSDKMessage& message) {
    if (code != 0) {
        ZvLog::Error("im sdk send msg text social callback error: " + std::to_string(code) +
                     ", desc: " + desc);
        return;
    }
    // The text comes back with its two-digit prefix and is split again, so the sink gets the type
    // and the bare text. The sender is the role logged in when the reply arrives.
    for (const auto& element : message.m_Elements) {
        uint32_t type = 0;
        std::string text;
        if (!ParseIMSDKMessage(element.m_Text, type, text)) {
            ZvLog::Info("im sdk send msg text social callback parse error: " + element.m_Text);
            continue;
        }
        if (ChatMessageSink* chat = ChatMessageSink::Get()) {
            chat->AddWorldMsg(m_LoginUserRoleID, m_LoginUserServerID,
                              static_cast<int32_t>(message.m_ServerTime), type, text);
        }
    }
}

// The common gate of the one-to-one requests: needs a confirmed login and a role other than 0 and
// the player's own, then builds that role's chat user id. Joining the group is not needed.
bool ChatWrapper::CheckSingleTarget(uint32_t uRoleID, uint32_t serverID,
                                    std::string& userID) const {
    if (!m_ISIMSDKLoginSuccess) {
        ZvLog::Info("im sdk not log.");
        return false;
    }
    if (uRoleID == 0 || uRoleID == m_LoginUserRoleID) {
        return false;
    }
    return GenerateIMSDKLoginUserID(uRoleID, serverID, userID);
}

bool ChatWrapper::IMSDKMsgSendMessageTextSingle(uint32_t uRoleID, uint32_t serverID,
                                                const std::string& text) {
    if (text.empty()) {
        return false;
    }
    std::string receiver;
    if (!CheckSingleTarget(uRoleID, serverID, receiver)) {
        return false;
    }
    m_IMSDKMessage.m_ConvId = receiver;
    m_IMSDKMessage.m_Sender = m_LoginUserID;
    m_IMSDKMessage.m_ConvType = ChatConvType::C2C;
    m_IMSDKMessage.m_NeedReadReceipt = false;
    m_IMSDKMessage.m_IsExcludedFromUnreadCount = true;
    m_IMSDKMessage.m_IsOnlineUserOnly = false;
    // Sent without a type prefix, unlike world messages; the receiving side therefore passes the
    // text on unparsed.
    m_IMSDKMessage.m_Elements[0].m_Text = text;
    m_IMSDKMessageID.clear();
    m_IMSDK->SendMessage(m_IMSDKMessage, receiver, ChatConvType::C2C, m_IMSDKMessageID,
                         [this](int32_t code, const std::string& desc, const IMSDKMessage& sent) {
                             IMSDKMsgSendMessageTextSingleCallback(code, desc, sent);
                         });
    return true;
}

void ChatWrapper::IMSDKMsgSendMessageTextSingleCallback(int32_t code, const std::string& desc,
                                                        const IMSDKMessage& message) {
    if (code != 0) {
        ZvLog::Error("im sdk send msg text single callback error: " + std::to_string(code) +
                     ", desc: " + desc);
        return;
    }
    uint32_t receiverID = 0;
    uint32_t receiverServerID = 0;
    // The conversation id of a one-to-one message is the receiver's user id, as set when sending.
    // If it cannot be read, both numbers are 0 and the message is still passed on.
    GetRoleIDForIMSDKLoginUserID(message.m_ConvId, receiverID, receiverServerID);
    for (const auto& element : message.m_Elements) {
        if (ChatMessageSink* chat = ChatMessageSink::Get()) {
            chat->AddSingleMsg(m_LoginUserRoleID, m_LoginUserServerID, receiverID, receiverServerID,
                               static_cast<int32_t>(message.m_ServerTime), element.m_Text);
        }
    }
}

// Shared by live messages and fetched history. Ids that do not have the role form become 0, and
// the message goes to the sink all the same.
void ChatWrapper::AddReceivedSingleMsg(const IMSDKMessage& message) {
    uint32_t senderID = 0;
    uint32_t senderServerID = 0;
    uint32_t receiverID = 0;
    uint32_t receiverServerID = 0;
    GetRoleIDForIMSDKLoginUserID(message.m_Sender, senderID, senderServerID);
    GetRoleIDForIMSDKLoginUserID(message.m_ConvId, receiverID, receiverServerID);
    ChatMessageSink* chat = ChatMessageSink::Get();
    for (const auto& element : message.m_Elements) {
        if (chat != nullptr) {
            chat->AddSingleMsg(senderID, senderServerID, receiverID, receiverServerID,
                               static_cast<int32_t>(message.m_ServerTime), element.m_Text);
        }
    }
}

void ChatWrapper::IMSDKRecvNewMsgCallback(const std::vector<IMSDKMessage>& messages) {
    // The group listened to has its own setting, apart from the one used for joining and sending.
    // Group messages with another conversation id are dropped.
    std::string worldGroup = Config::GetIM_SDK_RECV_GROUP_SOCIAL_ID();
    for (const auto& message : messages) {
        uint32_t senderID = 0;
        uint32_t senderServerID = 0;
        // False for senders whose id does not end in 16 digits; their role and server stay 0 and
        // they may use the server-only channels.
        bool fromRole = GetRoleIDForIMSDKLoginUserID(message.m_Sender, senderID, senderServerID);
        if (message.m_ConvType == ChatConvType::Group && message.m_ConvId == worldGroup) {
            for (const auto& element : message.m_Elements) {
                uint32_t type = 0;
                std::string text;
                if (!ParseIMSDKMessage(element.m_Text, type, text)) {
                    // Skips only this element; the others in the same message are still handled.
                    continue;
                }
                // Any player can put any two digits in front of a text; the server's and the
                // game masters' channels are only believed from senders that are not roles.
                if (fromRole && IsServerOnlyChatType(type)) {
                    ZvLog::Warning("im sdk recv msg dropped: channel type " + std::to_string(type) +
                                   " from player " + message.m_Sender);
                    continue;
                }
                if (ChatMessageSink* chat = ChatMessageSink::Get()) {
                    chat->AddWorldMsg(senderID, senderServerID,
                                      static_cast<int32_t>(message.m_ServerTime), type, text);
                }
            }
        } else if (message.m_ConvType == ChatConvType::C2C &&
                   !message.m_ConvId.starts_with("admin")) {
            AddReceivedSingleMsg(message);
        }
    }
}

// True means only that the request went out. The messages arrive later in
// IMSDKSingleMsgGetMsgListCallback and go to the sink, not to the caller.
bool ChatWrapper::IMSDKSingleMsgGetMsgList(uint32_t uRoleID, uint32_t serverID,
                                           const IMSDKMessage* lastMessage) {
    std::string receiver;
    if (!CheckSingleTarget(uRoleID, serverID, receiver) || !m_IMSDKHistoryRequest) {
        return false;
    }
    if (lastMessage != nullptr) {
        m_IMSDKHistoryRequest->m_LastMessage = *lastMessage;
    }
    m_IMSDK->GetHistory(
        receiver, ChatConvType::C2C, *m_IMSDKHistoryRequest,
        [this](int32_t code, const std::string& desc, const std::vector<IMSDKMessage>* messages) {
            IMSDKSingleMsgGetMsgListCallback(code, desc, messages);
        });
    return true;
}

void ChatWrapper::IMSDKSingleMsgGetMsgListCallback(int32_t code, const std::string& desc,
                                                   const std::vector<IMSDKMessage>* messages) {
    if (code != 0) {
        ZvLog::Error("im sdk single msg get msg list callback error: " + std::to_string(code) +
                     ", desc: " + desc);
        return;
    }
    // A null list is logged, while an empty one passes silently through the loop below.
    if (messages == nullptr) {
        ZvLog::Info("im sdk single msg get msg list callback msgs is null.");
        return;
    }
    for (const auto& message : *messages) {
        // The history can also hold messages with another status; these are left out.
        if (message.m_Status == ChatMsgStatus::SendSucc) {
            AddReceivedSingleMsg(message);
        }
    }
}

// Asks the client to clear the conversation. The sink is not told, so messages already handed to
// it are not affected by this call.
bool ChatWrapper::IMSDKSingleMsgClearHistoryMessage(uint32_t uRoleID, uint32_t serverID) {
    std::string receiver;
    if (!CheckSingleTarget(uRoleID, serverID, receiver)) {
        return false;
    }
    m_IMSDK->ClearHistory(receiver, ChatConvType::C2C,
                          [this](int32_t code, const std::string& desc) {
                              IMSDKSingleMsgClearHistoryMessageCallback(code, desc);
                          });
    return true;
}

void ChatWrapper::IMSDKSingleMsgClearHistoryMessageCallback(int32_t code, const std::string& desc) {
    if (code != 0) {
        ZvLog::Error("im sdk single msg clear history callback error: " + std::to_string(code) +
                     ", desc: " + desc);
    }
}

void ChatWrapper::IMSDKUserSigExpiredCallback(const std::string&) {
    // Before a confirmed login there is no session to end, and a reset here would clear the flag
    // of a login still pending.
    if (!m_ISIMSDKLoginSuccess) {
        return;
    }
    ZvLog::Info("im sdk sig expored, please relogin.");
    // The quit must come before the reset, which clears the flag it checks. After the reset,
    // IMSDKLogin accepts a fresh signature and adds the receive callback again.
    IMSDKGroupQuitSocial();
    ResetIMSDKLoginState(true);
}

// Unlike the expiry callback, this resets even without a confirmed login; the quit then only
// writes a log line.
void ChatWrapper::IMSDKKickedOfflineCallback(const std::string& text) {
    ZvLog::Info("im sdk kicked off, please relogin: " + text);
    IMSDKGroupQuitSocial();
    ResetIMSDKLoginState(true);
}

}  // namespace game
