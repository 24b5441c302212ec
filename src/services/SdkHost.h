#pragma once
#include <cstdint>
#include <string>

#include "core/Registered.h"
#include "platform/engine/Application.h"

namespace game {

// What the outside services read of the layers above them and ask of them: the version server's
// review and purchase flags, the game-server session's server, the error notice and the packs'
// names of the windows, the sound's mute switch and the framework's platform. The application
// installs one for as long as it exists; without one, Ins() answers as if each part were missing.
class SdkHost : public Registered<SdkHost> {
public:
    virtual ~SdkHost() = default;

    // The version server's review mode and purchase flag.
    virtual bool IsAudit() const = 0;
    virtual bool IsIOSRedeem() const = 0;
    // The server of the game-server session.
    virtual uint32_t GetServerID() const = 0;
    virtual std::string GetServerName() const = 0;
    // Shows a ready text as an error notice.
    virtual void ShowError(const std::string& text) = 0;
    // The display name of a purchasable pack.
    virtual std::string GetRedeemName(uint32_t goodsID) const = 0;
    virtual void SetMUTE(bool mute) = 0;
    virtual void SetPlatform(platform::engine::RuntimePlatform platform) = 0;

    // The installed host; without one, a host that is not in review, cannot redeem, has server 0
    // named "", shows nothing, names no pack and switches nothing.
    static SdkHost& Ins();
};

}  // namespace game
