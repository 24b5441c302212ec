/*
 * Answers the outside services by asking the current network clients on each call, and passes
 * their requests on to the windows and the framework, holding no state of its own.
 */
#include "app/AppSdkHost.h"

#include "framework/ESound.h"
#include "framework/Setting.h"
#include "net/NetClient.h"
#include "net/NetUpdate.h"
#include "ui/core/UICommonFun.h"

namespace game {

AppSdkHost::AppSdkHost() {
    Register(this);
}

AppSdkHost::~AppSdkHost() {
    Unregister(this);
}

bool AppSdkHost::IsAudit() const {
    // Until a version client exists the answer is false, so the services may ask at any point of
    // the start-up.
    return NetUpdate::Ins() != nullptr && NetUpdate::Ins()->m_IsAudit;
}

bool AppSdkHost::IsIOSRedeem() const {
    return NetUpdate::Ins() != nullptr && NetUpdate::Ins()->m_IsIOSRedeem;
}

uint32_t AppSdkHost::GetServerID() const {
    // Without a game-server client the server is 0 here and its name below is empty.
    return NetClient::Ins() != nullptr ? NetClient::Ins()->m_ServerID : 0;
}

std::string AppSdkHost::GetServerName() const {
    return NetClient::Ins() != nullptr ? NetClient::Ins()->m_ServerName : "";
}

void AppSdkHost::ShowError(const std::string& text) {
    UICommonFun::ShowError(text);
}

std::string AppSdkHost::GetRedeemName(uint32_t goodsID) const {
    return UICommonFun::GetRedeemName(goodsID);
}

void AppSdkHost::SetMUTE(bool mute) {
    ESound::SetMUTE(mute);
}

void AppSdkHost::SetPlatform(platform::engine::RuntimePlatform platform) {
    Setting::platform = platform;
}

}  // namespace game
