#include "services/WebRequestManager.h"

#include "platform/engine/Application.h"

namespace game {

WebRequestManager& WebRequestManager::Ins() {
    static WebRequestManager ins;
    return ins;
}

void WebRequestManager::Init() {}
void WebRequestManager::UnInit() {}

void WebRequestManager::SetApplicationBackgroundLoadingPriority(bool high) {
    using platform::engine::Application;
    using platform::engine::ThreadPriority;
    Application::Instance().SetBackgroundLoadingPriority(high ? ThreadPriority::High
                                                              : ThreadPriority::BelowNormal);
}

}  // namespace game
