/*
 * Delivers an event in one pass on the caller's stack: arguments, login step, listener, windows.
 * Each receiver is looked up when its turn comes and skipped if none is registered, so events can
 * fire before a login flow or window exists.
 */
#include "core/EventManager.h"

#include <string>

#include "core/EventListener.h"
#include "core/LoginHooks.h"
#include "core/WindowSink.h"
#include "core/ZvLog.h"

namespace game {

EventManager& EventManager::Inst() {
    static EventManager instance;
    // The comma expression gives the void call a value, so this static's one-time initialisation
    // installs the log sink once.
    static const bool routed = (InstallLogErrorEvents(), true);
    (void)routed;
    return instance;
}

void EventManager::InstallLogErrorEvents() {
    ZvLog::SetErrorEventSink([](const std::string& line) {
        EventManager::Inst().FireEvent(EVENT_TYPE_UI_LogError, 0, 0, 0, 0, 0, line);
    });
}

void EventManager::FireEvent(int32_t evt, int32_t arg1, int32_t arg2, int32_t arg3, int32_t arg4,
                             int32_t arg5, const std::string& argStr) {
    m_Arg1 = arg1;
    m_Arg2 = arg2;
    m_Arg3 = arg3;
    m_Arg4 = arg4;
    m_Arg5 = arg5;
    m_ArgStr = argStr;
    // Runs before the listener and windows, so they see the state the login step left.
    if (evt >= EVENT_TYPE_G_HandshakeResult && evt <= EVENT_TYPE_G_RoleDataError) {
        OnNotifyGatewayEvent(evt);
    }
    if (EventListener* listener = EventListener::Get()) {
        listener->OnEvent(evt);
    }
    if (WindowSink* windows = WindowSink::Get()) {
        windows->OnNotifyUI(evt);
    }
}

void EventManager::OnNotifyGatewayEvent(int32_t evt) {
    if (LoginHooks* flow = LoginHooks::Get()) {
        flow->OnNotifyGatewayEvent(evt);
    }
}

std::string EventManager::GetErrorMsg(const std::string& key) {
    const LoginHooks* flow = LoginHooks::Get();
    // Without a login flow the result equals that of an absent key.
    return flow != nullptr ? flow->GetErrorMsg(key) : "";
}

void EventManager::GatewayOnCancelQueue() {
    if (LoginHooks* flow = LoginHooks::Get()) {
        flow->GatewayOnCancelQueue();
    }
}

}  // namespace game
