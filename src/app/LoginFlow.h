#pragma once
#include <cstdint>
#include <string>

#include "core/LoginHooks.h"

namespace game {

// The login orchestration, from the publisher's login result to the game server: the account's
// server list with its retries, the hand-over to the version server for the chosen server's
// gateway, the login step of every gateway event (verification, role creation, the queue, game
// login and its refusals) and the re-login. The layers below reach it through LoginHooks; the
// operations the rest of the game names (SDK.GetLoginToken, EventManager.OnNotifyGatewayEvent,
// LoginServerManager.LoginServer...) forward here. Main thread only.
class LoginFlow : public LoginHooks {
public:
    LoginFlow();
    ~LoginFlow() override;
    LoginFlow(const LoginFlow&) = delete;
    LoginFlow& operator=(const LoginFlow&) = delete;

    // The publisher's login result: a JSON object whose "uid" (the account) and "rd" (its login
    // credential) are non-empty texts. A good token becomes the gateway account and starts the
    // server-list request for the account, proven by its credential; any other shows the login
    // failure on the cover screen.
    void GetLoginToken(const std::string& token) override;
    // The server-list request's result: a body whose "code" reads "0" goes on to the server
    // list; a request that did not get through is repeated while retries are left; anything
    // else shows the server-list failure on the cover screen.
    void GetWebRequestResultCallback(const std::string& account, const std::string& token,
                                     int32_t code, const std::string& msg) override;
    // The sessions of the previous account end, the windows and stores start afresh and the
    // login begins again.
    void ReLogin() override;

    void CheckProductInfoSuccess() override;
    void CheckProductInfoFailed() override;
    void SetNetUpdateToUpdate(bool update) override;
    void LoginServer(int32_t sid, const std::string& sName, bool showText) override;
    void GetProductURLInfoSuccess() override;
    bool IsLoggedGame() const override;

    // Values 1 to 27 of the bus; the arguments are read from the bus.
    void OnNotifyGatewayEvent(int32_t evt) override;
    // Leaves the queue and goes back to the login window.
    void GatewayOnCancelQueue() override;
    std::string GetErrorMsg(const std::string& key) const override;

    // Retries left for the current server-list request.
    int32_t m_GetServerListInfoRetryCount = 0;

private:
    // A failure text of the login language file: shown with an OK box and as the login status.
    void ShowGatewayError(const std::string& text);
    void ShowQueueNotice(bool cancelGivesUpQueue);
};

}  // namespace game
