#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/ChatService.h"

namespace game {

// The game's end of the chat service: the chat login of the current role, the world group, the
// world and one-to-one texts with their history, and the service's notices. It checks arguments
// and state before each call and hands what arrives to the registered ChatMessageSink (the chat
// store). Main thread only.
class ChatWrapper {
public:
    using IMSDKMessage = platform::sdk::ChatMessage;

    // Messages in one page of one-to-one history.
    static constexpr uint32_t IM_SDK_SINGLE_MSG_GET_COUNT = 10;
    // Capacity of the buffer that receives a sent message's id.
    static constexpr std::size_t IM_SDK_MSG_ID_CAPACITY = 128;

    ChatWrapper();
    ChatWrapper(const ChatWrapper&) = delete;
    ChatWrapper& operator=(const ChatWrapper&) = delete;

    // Starts the chat client; a failure is logged and the start-up goes on.
    void Init();
    // Leaves the world group and stops the client; safe to run twice and before Init.
    void UnInit();

    // Leaves the world group and forgets the chat login (the role it belonged to is gone).
    void IMSDKLogout();
    void IMSDKLogin(uint32_t roleID, uint32_t serverID, const std::string& userSig);
    bool IMSDKGroupJoinSocial();
    bool IMSDKGroupQuitSocial();
    bool IMSDKMsgSendMessageTextWorld(uint32_t type, const std::string& text);
    bool IMSDKMsgSendMessageTextSocial(uint32_t type, const std::string& text);
    bool IMSDKMsgSendMessageTextSingle(uint32_t uRoleID, uint32_t serverID,
                                       const std::string& text);
    bool IMSDKSingleMsgGetMsgList(uint32_t uRoleID, uint32_t serverID,
                                  const IMSDKMessage* lastMessage);
    bool IMSDKSingleMsgClearHistoryMessage(uint32_t uRoleID, uint32_t serverID);

    // The chat user id: user type, server id in at least 6 digits, role id in 10 digits.
    bool GenerateIMSDKLoginUserID(uint32_t roleID, uint32_t serverID,
                                  std::string& loginUserID) const;
    static bool GetRoleIDForIMSDKLoginUserID(const std::string& userID, uint32_t& roleID,
                                             uint32_t& serverID);
    // The world text: the channel type in 2 digits, then the text.
    static bool GenerateIMSDKMessage(uint32_t type, const std::string& text, std::string& message);
    static bool ParseIMSDKMessage(const std::string& message, uint32_t& type, std::string& text);

    // What the chat service calls back.
    void IMSDKLoginCallback(int32_t code, const std::string& desc);
    void IMSDKGroupSocialJoinCallback(int32_t code, const std::string& desc);
    void IMSDKGroupSocialQuitCallback(int32_t code, const std::string& desc);
    void IMSDKMsgSendMessageTextSocialCallback(int32_t code, const std::string& desc,
                                               const IMSDKMessage& message);
    void IMSDKMsgSendMessageTextSingleCallback(int32_t code, const std::string& desc,
                                               const IMSDKMessage& message);
    void IMSDKSingleMsgGetMsgListCallback(int32_t code, const std::string& desc,
                                          const std::vector<IMSDKMessage>* messages);
    void IMSDKSingleMsgClearHistoryMessageCallback(int32_t code, const std::string& desc);
    void IMSDKRecvNewMsgCallback(const std::vector<IMSDKMessage>& messages);
    void IMSDKUserSigExpiredCallback(const std::string& text);
    void IMSDKKickedOfflineCallback(const std::string& text);

    // Whether a world channel type is one that only the game server or game masters send.
    static bool IsServerOnlyChatType(uint32_t type);

    bool m_IsIMSDKLogin = false;
    bool m_ISIMSDKLoginSuccess = false;
    bool m_IsIMSDKGroupSocialJoin = false;
    bool m_IsAddIMSDKRecvNewMsg = false;
    bool m_IsSetUserSigExpiredCallback = false;
    bool m_IsSetKickedOfflineCallback = false;
    std::string m_LoginUserID;
    uint32_t m_LoginUserRoleID = 0;
    uint32_t m_LoginUserServerID = 0;

private:
    void ResetIMSDKLoginState(bool removeRecvHandler);
    void AddReceivedSingleMsg(const IMSDKMessage& message);
    // Shared checks of the one-to-one operations; fills the receiver's user id.
    bool CheckSingleTarget(uint32_t uRoleID, uint32_t serverID, std::string& userID) const;

    std::unique_ptr<platform::sdk::ChatClient> m_IMSDK;
    IMSDKMessage m_IMSDKMessage;
    std::string m_IMSDKMessageID;
    std::optional<platform::sdk::ChatHistoryRequest> m_IMSDKHistoryRequest;
};

}  // namespace game
