#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/sdk/PublisherBridge.h"

namespace game {

// The game's end of the platform bridge to the publisher's account, payment and advertisement
// SDK: each operation makes one call by name with its arguments in the bridge's order, and the
// one live object is the receiver to which the bridge returns its later results by name. At most
// one login and one video request are pending at a time. Main thread only.
class NuvoSDK {
public:
    using GetLoginResultCallback = std::function<void(const std::string& token)>;
    using VideoResultCallback = std::function<void(int32_t code)>;

    // The game's own refusal of a rewarded video, also given for a result that cannot be read.
    static constexpr int32_t VIDEO_REFUSED = 5;

    static NuvoSDK* Ins() { return _Ins; }

    // Creates the receiver object; while one lives, a second stays away.
    static void Init();
    // Destroys the receiver object; safe to run twice.
    static void UnInit();

    // Asks the publisher to log in; the token (empty: no login now) comes to the callback.
    static void Login(GetLoginResultCallback callback);
    // Hands a purchase to the publisher; the role and server values are checked, not passed.
    static void Pay(const std::string& orderID, uint32_t goodID, const std::string& goodName,
                    int32_t amount, uint32_t roleID, const std::string& roleName, uint32_t serverID,
                    const std::string& serverName, uint32_t level, const std::string& extendParam);
    static void InitServiceLog(uint32_t roleID, const std::string& roleName, int32_t level,
                               uint32_t serverID, const std::string& serverName);
    static void CreateRoleLog(uint32_t roleID, const std::string& roleName, int32_t level,
                              uint32_t serverID, const std::string& serverName);
    static void RoleUpLevelLog(int32_t level);
    static void RoleUpVipLevelLog(int32_t oldLevel, int32_t newLevel);
    static void RoleUpGateLog(const std::string& gateID, const std::string& gateName);
    static void RoleEventLog(const std::string& type, const std::string& name,
                             const std::string& param);
    static void LogoutServer();
    // Plays a rewarded video; its result code (0: watched to the end) comes to the callback.
    static void ShowVideo(bool volumeOn, VideoResultCallback callback);

    // The publisher's other services.
    static void Logout();
    static void ChangeAccount();
    static void ShowFloatMenu();
    static void HideFloatMenu();
    static void UserCenter();
    static void ExitGame();
    static void Has3rdExitView();
    static void OpenZCChat();
    static int32_t PostZCUnReadMessage();
    static std::string GetProductID();
    static std::string GetPlatform();
    static std::string GetDeviceId();

    // Results the bridge delivers by name, each with one text.
    void LoginResultCallback(const std::string& token);
    // The publisher's own screens switched or renewed the account; the text is not read.
    void ReLoginResultCallback(const std::string& text);
    void ShowVideoResultCallback(const std::string& code);

    static GetLoginResultCallback m_GetLoginResultCallback;
    static VideoResultCallback m_ShowVideoResultCallback;

    NuvoSDK(const NuvoSDK&) = delete;
    NuvoSDK& operator=(const NuvoSDK&) = delete;
    ~NuvoSDK();

private:
    NuvoSDK() = default;
    // The bridge's delivery of one result by name.
    void OnBridgeMessage(const std::string& name, const std::string& text);

    static NuvoSDK* _Ins;
    // The scene object that carries the receiver component.
    static std::unique_ptr<NuvoSDK> s_Object;
};

}  // namespace game
