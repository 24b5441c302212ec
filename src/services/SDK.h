#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "services/ChatWrapper.h"

namespace platform::ui {
struct Font;
}

namespace game {

// The game's single door to the outside services: crash reporter, publisher bridge, analytics,
// chat service (through ChatWrapper), HTTP requests and the stored settings. Features never call
// those services directly: the wrapper checks arguments, logs a failed check naming the operation
// and answers false. What it needs of the game above it (the client player, the version and
// game-server sessions, the windows, the sound) comes through ClientWorld and SdkHost. Main thread
// only.
class SDK {
public:
    using FontCallback = std::function<void(const platform::ui::Font* font, bool isDefault)>;
    using MsgSecCheckCallback = std::function<void(int32_t code)>;
    using ShowVideoCallback = std::function<void(int32_t code)>;
    using WebGLCallBack = std::function<void(int32_t code)>;
    using IMSDKMessage = ChatWrapper::IMSDKMessage;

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
    // The content check of the chat service, answered before it returns: 0 accepts the text (the
    // service's default for every text), any other value flags it.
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

    // A share request or a placement of the game-club button, as a test reads it back.
    struct ShareCall {
        int32_t shareParam = 0;
        int32_t type = 0;
        bool operator==(const ShareCall&) const = default;
    };
    struct ClubButton {
        int32_t left = 0;
        int32_t top = 0;
        int32_t width = 0;
        int32_t height = 0;
        bool operator==(const ClubButton&) const = default;
    };

    // Services of other platforms, without effect here; the share requests and the game-club
    // button are recorded (the share's callback is never called).
    void ReportToOnTutorialFinishLog() {}
    void UIShare(int32_t shareParam, int32_t type, const WebGLCallBack&) {
        m_ShareCalls.push_back({shareParam, type});
    }
    void OpenCustomerServiceConversation() {}
    // Nothing to quit here; the requests are counted so that a test sees the player's choice.
    void ExitGame() { ++m_ExitGameRequests; }
    void ShowGameClubButton(int32_t left, int32_t top, int32_t width, int32_t height) {
        m_GameClubButton = ClubButton{left, top, width, height};
        m_GameClubButtonShown = true;
    }
    void HiddenGameClubButton() { m_GameClubButtonShown = false; }
    int32_t GetGameClubData(int32_t) const { return 0; }
    std::string GetWXVersion() const { return ""; }

    // Chat service: the features call these names; the work and the login state are
    // m_ChatWrapper's (see ChatWrapper for what each does).
    void IMSDKLogout() { m_ChatWrapper.IMSDKLogout(); }
    void IMSDKLogin(uint32_t roleID, uint32_t serverID, const std::string& userSig) {
        m_ChatWrapper.IMSDKLogin(roleID, serverID, userSig);
    }
    bool IMSDKGroupJoinSocial() { return m_ChatWrapper.IMSDKGroupJoinSocial(); }
    bool IMSDKGroupQuitSocial() { return m_ChatWrapper.IMSDKGroupQuitSocial(); }
    bool IMSDKMsgSendMessageTextWorld(uint32_t type, const std::string& text) {
        return m_ChatWrapper.IMSDKMsgSendMessageTextWorld(type, text);
    }
    bool IMSDKMsgSendMessageTextSocial(uint32_t type, const std::string& text) {
        return m_ChatWrapper.IMSDKMsgSendMessageTextSocial(type, text);
    }
    bool IMSDKMsgSendMessageTextSingle(uint32_t uRoleID, uint32_t serverID,
                                       const std::string& text) {
        return m_ChatWrapper.IMSDKMsgSendMessageTextSingle(uRoleID, serverID, text);
    }
    bool IMSDKSingleMsgGetMsgList(uint32_t uRoleID, uint32_t serverID,
                                  const IMSDKMessage* lastMessage) {
        return m_ChatWrapper.IMSDKSingleMsgGetMsgList(uRoleID, serverID, lastMessage);
    }
    bool IMSDKSingleMsgClearHistoryMessage(uint32_t uRoleID, uint32_t serverID) {
        return m_ChatWrapper.IMSDKSingleMsgClearHistoryMessage(uRoleID, serverID);
    }

    bool GenerateIMSDKLoginUserID(uint32_t roleID, uint32_t serverID,
                                  std::string& loginUserID) const {
        return m_ChatWrapper.GenerateIMSDKLoginUserID(roleID, serverID, loginUserID);
    }
    static bool GetRoleIDForIMSDKLoginUserID(const std::string& userID, uint32_t& roleID,
                                             uint32_t& serverID) {
        return ChatWrapper::GetRoleIDForIMSDKLoginUserID(userID, roleID, serverID);
    }
    static bool GenerateIMSDKMessage(uint32_t type, const std::string& text, std::string& message) {
        return ChatWrapper::GenerateIMSDKMessage(type, text, message);
    }
    static bool ParseIMSDKMessage(const std::string& message, uint32_t& type, std::string& text) {
        return ChatWrapper::ParseIMSDKMessage(message, type, text);
    }
    static bool IsServerOnlyChatType(uint32_t type) {
        return ChatWrapper::IsServerOnlyChatType(type);
    }

    void IMSDKLoginCallback(int32_t code, const std::string& desc) {
        m_ChatWrapper.IMSDKLoginCallback(code, desc);
    }
    void IMSDKGroupSocialJoinCallback(int32_t code, const std::string& desc) {
        m_ChatWrapper.IMSDKGroupSocialJoinCallback(code, desc);
    }
    void IMSDKGroupSocialQuitCallback(int32_t code, const std::string& desc) {
        m_ChatWrapper.IMSDKGroupSocialQuitCallback(code, desc);
    }
    void IMSDKMsgSendMessageTextSocialCallback(int32_t code, const std::string& desc,
                                               const IMSDKMessage& message) {
        m_ChatWrapper.IMSDKMsgSendMessageTextSocialCallback(code, desc, message);
    }
    void IMSDKMsgSendMessageTextSingleCallback(int32_t code, const std::string& desc,
                                               const IMSDKMessage& message) {
        m_ChatWrapper.IMSDKMsgSendMessageTextSingleCallback(code, desc, message);
    }
    void IMSDKSingleMsgGetMsgListCallback(int32_t code, const std::string& desc,
                                          const std::vector<IMSDKMessage>* messages) {
        m_ChatWrapper.IMSDKSingleMsgGetMsgListCallback(code, desc, messages);
    }
    void IMSDKSingleMsgClearHistoryMessageCallback(int32_t code, const std::string& desc) {
        m_ChatWrapper.IMSDKSingleMsgClearHistoryMessageCallback(code, desc);
    }
    void IMSDKRecvNewMsgCallback(const std::vector<IMSDKMessage>& messages) {
        m_ChatWrapper.IMSDKRecvNewMsgCallback(messages);
    }
    void IMSDKUserSigExpiredCallback(const std::string& text) {
        m_ChatWrapper.IMSDKUserSigExpiredCallback(text);
    }
    void IMSDKKickedOfflineCallback(const std::string& text) {
        m_ChatWrapper.IMSDKKickedOfflineCallback(text);
    }

    bool m_IsGlobalNewUser = false;
    // How often ExitGame was asked for.
    int32_t m_ExitGameRequests = 0;
    // Every UIShare since the last UnInit, the oldest first.
    std::vector<ShareCall> m_ShareCalls;
    // The game-club button's last placement and whether it stands now.
    ClubButton m_GameClubButton;
    bool m_GameClubButtonShown = false;

    // The chat service's wrapper, with the chat login's state.
    ChatWrapper m_ChatWrapper;

private:
    SDK();

    // Fonts handed to callers stay loaded for the rest of the run.
    std::map<std::string, std::unique_ptr<platform::ui::Font>> m_Fonts;
};

}  // namespace game
