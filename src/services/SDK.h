#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/sdk/ChatService.h"

namespace platform::ui {
struct Font;
}

namespace game {

// The game's single door to the outside services: crash reporter, publisher bridge, analytics,
// chat service, HTTP requests and the stored settings. Features never call those services
// directly: the wrapper checks arguments, logs a failed check naming the operation and answers
// false. Main thread only.
class SDK {
public:
    using FontCallback = std::function<void(const platform::ui::Font* font, bool isDefault)>;
    using MsgSecCheckCallback = std::function<void(int32_t code)>;
    using ShowVideoCallback = std::function<void(int32_t code)>;
    using WebGLCallBack = std::function<void(int32_t code)>;
    using IMSDKMessage = platform::sdk::ChatMessage;

    // Messages in one page of one-to-one history.
    static constexpr uint32_t IM_SDK_SINGLE_MSG_GET_COUNT = 10;
    // Capacity of the buffer that receives a sent message's id.
    static constexpr std::size_t IM_SDK_MSG_ID_CAPACITY = 128;

    static SDK& Ins();
    SDK(const SDK&) = delete;
    SDK& operator=(const SDK&) = delete;

    // Starts the outside services in their order.
    void Init();
    // Stops them in the reverse order; safe to run twice and before Init.
    void UnInit();

    bool IsIOS() const;
    bool IsWindows() const;
    // The safe area and the screen, in pixels (y grows downwards, so the top is the smallest y).
    double GetScreenSafeAreaTop() const;
    double GetSafeAreaLeft() const;
    double GetScreenSafeAreaHeight() const;
    double GetScreenSafeAreaWidth() const;
    double GetScreenHeight() const;
    double GetScreenWidth() const;
    double GetWebGLScreenPixelRatio() const { return 1.0; }
    bool IsGlobalNewUser() const { return m_IsGlobalNewUser; }

    // Stored settings. The getters set value to the default first; an empty key answers false
    // and changes nothing.
    bool GetCacheInt(const std::string& key, int32_t defaultValue, int32_t& value) const;
    bool GetCacheString(const std::string& key, const std::string& defaultValue,
                        std::string& value) const;
    bool SetCacheInt(const std::string& key, int32_t value);
    bool SetCacheString(const std::string& key, const std::string& value);
    bool DeleteCacheKey(const std::string& key);

    // Hands the two built-in fonts to cb (the default one first); nothing on a preload.
    void GetFont(bool isPreLoad, const FontCallback& cb);
    // Whether payment is open (the version server's purchase flag).
    bool CanRedeem() const;
    // The client's own text check: accepts every text, answering 0 before it returns.
    void MsgSecCheck(const std::string& msg, const MsgSecCheckCallback& callback);

    // Asks the publisher to log the player in; the result comes to GetLoginToken.
    void Login();
    // The login steps of the publisher's answers, forwarded to the application's login flow
    // (LoginFlow), which does the work: the login result, the re-login, the server-list result.
    void GetLoginToken(const std::string& token);
    void ReLogin();
    void GetWebRequestResultCallback(const std::string& account, const std::string& token,
                                     int32_t code, const std::string& msg);

    // A purchase from the game server's pre-pay answer (amount in whole currency units). It
    // goes to the publisher only for the client player of this session's server.
    void Pay(const std::string& orderID, int32_t amount, uint32_t goodID, uint32_t serverID,
             const std::string& extendParam);
    // A rewarded video with the sound muted while it plays; the callback gets 0 once it was
    // watched to the end, NuvoSDK::VIDEO_REFUSED when the game refuses it, or the publisher's
    // code.
    void ShowVideo(int32_t goodID, const std::string& goodName, const ShowVideoCallback& callback);

    // The publisher's role reports; none is sent in review mode.
    void ReportToInitServiceLog(uint32_t roleID, const std::string& roleName, uint32_t level,
                                uint32_t serverID, const std::string& serverName);
    void ReportToCreateRoleLog(uint32_t roleID, const std::string& roleName, uint32_t serverID,
                               const std::string& serverName, uint32_t level);
    void ReportToLevelLog(uint32_t roleID, const std::string& roleName, uint32_t serverID,
                          const std::string& serverName, uint32_t level);
    // Only checks its arguments.
    void ReportToLoginRoleLog(uint32_t roleID, const std::string& roleName, uint32_t serverID,
                              const std::string& serverName, uint32_t level);
    void ReportToVipLevelLog(int32_t oldLevel, int32_t newLevel);
    void ReportToGateLog(const std::string& gateID, const std::string& gateName);
    void ReportToLogoutServerLog();

    // Services of other platforms, without effect here.
    void ReportToOnTutorialFinishLog() {}
    void UIShare(int32_t, int32_t, const WebGLCallBack&) {}
    void OpenCustomerServiceConversation() {}
    void ExitGame() {}
    void ShowGameClubButton(int32_t, int32_t, int32_t, int32_t) {}
    void HiddenGameClubButton() {}
    int32_t GetGameClubData(int32_t) const { return 0; }
    std::string GetWXVersion() const { return ""; }

    // Chat service.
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

    bool m_IsGlobalNewUser = false;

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
    SDK();
    void ResetIMSDKLoginState(bool removeRecvHandler);
    void AddReceivedSingleMsg(const IMSDKMessage& message);
    // Shared checks of the one-to-one operations; fills the receiver's user id.
    bool CheckSingleTarget(uint32_t uRoleID, uint32_t serverID, std::string& userID) const;

    std::unique_ptr<platform::sdk::ChatClient> m_IMSDK;
    IMSDKMessage m_IMSDKMessage;
    std::string m_IMSDKMessageID;
    std::optional<platform::sdk::ChatHistoryRequest> m_IMSDKHistoryRequest;
    // Fonts handed to callers stay loaded for the rest of the run.
    std::map<std::string, std::unique_ptr<platform::ui::Font>> m_Fonts;
};

}  // namespace game
