#include "services/SdkHost.h"

namespace game {

namespace {

// The answers of the missing parts: no version client, no game-server session, no windows, no
// sound.
class NoSdkHost final : public SdkHost {
public:
    bool IsAudit() const override { return false; }
    bool IsIOSRedeem() const override { return false; }
    uint32_t GetServerID() const override { return 0; }
    std::string GetServerName() const override { return ""; }
    void ShowError(const std::string&) override {}
    std::string GetRedeemName(uint32_t) const override { return ""; }
    void SetMUTE(bool) override {}
    void SetPlatform(platform::engine::RuntimePlatform) override {}
};

}  // namespace

SdkHost& SdkHost::Ins() {
    static NoSdkHost none;
    return Get() != nullptr ? *Get() : none;
}

}  // namespace game
