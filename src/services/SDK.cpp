#include "services/SDK.h"

#include "core/ZvLog.h"
#include "services/DataAnalytics.h"
#include "services/WebRequestManager.h"

namespace game {

SDK& SDK::Ins() {
    static SDK ins;
    return ins;
}

void SDK::Init() {
    WebRequestManager::Ins().Init();
    DataAnalytics::Ins().Init();
}

void SDK::UnInit() {
    DataAnalytics::Ins().UnInit();
    WebRequestManager::Ins().UnInit();
}

void SDK::GetFont(bool isPreLoad, const FontCallback& cb) {
    if (isPreLoad || !cb) {
        return;
    }
    cb(nullptr, true);
    cb(nullptr, false);
}

void SDK::Login() { ZvLog::Info("SDK Login"); }

}  // namespace game
