#pragma once
#include <cstdint>
#include <string>

#include "core/Registered.h"

namespace game {

// The start-up and login steps of the application layer, as the layers below it trigger them:
// the publisher's login result, the server-list answer, the version server's answers, the gateway
// events and the re-login. The application's login flow registers itself for as long as it
// exists; without one, the triggers do nothing.
class LoginHooks : public Registered<LoginHooks> {
public:
    virtual ~LoginHooks() = default;

    // The publisher's login result and the server-list request's result.
    virtual void GetLoginToken(const std::string& token) = 0;
    virtual void GetWebRequestResultCallback(const std::string& account, const std::string& token,
                                             int32_t code, const std::string& msg) = 0;
    // The publisher switched or renewed the account.
    virtual void ReLogin() = 0;

    // The version server accepted product and version.
    virtual void CheckProductInfoSuccess() = 0;
    // The version server refused product or version: the start-up chain ends there.
    virtual void CheckProductInfoFailed() = 0;
    // Whether the version-server connection is pumped.
    virtual void SetNetUpdateToUpdate(bool update) = 0;
    // Asks the version server for the server's gateway.
    virtual void LoginServer(int32_t sid, const std::string& sName, bool showText) = 0;
    // The version server named the gateway.
    virtual void GetProductURLInfoSuccess() = 0;
    // Whether the account has played on a server before, as the server list said.
    virtual bool IsLoggedGame() const = 0;

    // The login step of a gateway event, and the cancel action of the queue notice.
    virtual void OnNotifyGatewayEvent(int32_t evt) = 0;
    virtual void GatewayOnCancelQueue() = 0;
    // The text of a key in the login language file; "" when it is absent.
    virtual std::string GetErrorMsg(const std::string& key) const = 0;
};

}  // namespace game
