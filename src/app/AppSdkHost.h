#pragma once
#include <cstdint>
#include <string>

#include "services/SdkHost.h"

namespace game {

// The outside services' view of the game: the version client's flags and the game-server
// session's server as they are when asked, the windows' error notice and pack names, the
// framework's sound and platform. It installs itself as the SdkHost for as long as it exists.
class AppSdkHost : public SdkHost {
public:
    AppSdkHost();
    ~AppSdkHost() override;
    AppSdkHost(const AppSdkHost&) = delete;
    AppSdkHost& operator=(const AppSdkHost&) = delete;

    bool IsAudit() const override;
    bool IsIOSRedeem() const override;
    uint32_t GetServerID() const override;
    std::string GetServerName() const override;
    void ShowError(const std::string& text) override;
    std::string GetRedeemName(uint32_t goodsID) const override;
    void SetMUTE(bool mute) override;
    void SetPlatform(platform::engine::RuntimePlatform platform) override;
};

}  // namespace game
