#pragma once
// An outside-services host with fixed answers: purchases on or off, the session's server, a pack
// name for every pack; it shows and switches nothing. And the publisher service started for one
// scope.
#include <cstdint>
#include <string>

#include "services/NuvoSDK.h"
#include "services/SdkHost.h"

namespace zvtest {

class FixedSdkHost : public game::SdkHost {
public:
    FixedSdkHost() { Register(this); }
    ~FixedSdkHost() override { Unregister(this); }
    FixedSdkHost(const FixedSdkHost&) = delete;
    FixedSdkHost& operator=(const FixedSdkHost&) = delete;

    bool IsAudit() const override { return false; }
    bool IsIOSRedeem() const override { return m_Redeem; }
    uint32_t GetServerID() const override { return m_ServerID; }
    std::string GetServerName() const override { return m_ServerName; }
    void ShowError(const std::string&) override {}
    std::string GetRedeemName(uint32_t) const override { return m_RedeemName; }
    void SetMUTE(bool) override {}
    void SetPlatform(platform::engine::RuntimePlatform) override {}

    bool m_Redeem = true;
    uint32_t m_ServerID = 1;
    std::string m_ServerName = "s1";
    std::string m_RedeemName = "pack";
};

// The publisher service as the program starts it, so that a rewarded video's result comes back;
// stopped at the end of the scope unless it was already running.
class PublisherServiceScope {
public:
    PublisherServiceScope() : m_Started(game::NuvoSDK::Ins() == nullptr) { game::NuvoSDK::Init(); }
    ~PublisherServiceScope() {
        if (m_Started) {
            game::NuvoSDK::UnInit();
        }
    }
    PublisherServiceScope(const PublisherServiceScope&) = delete;
    PublisherServiceScope& operator=(const PublisherServiceScope&) = delete;

private:
    bool m_Started;
};

}  // namespace zvtest
