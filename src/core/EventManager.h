#pragma once
#include <cstdint>
#include <string>

#include "core/EventType.h"

namespace game {

// The event bus: a handler, store or the world changes its state and fires an event; the bus
// keeps the arguments where listeners read them, runs the login step of a gateway event (in the
// application's login flow, through LoginHooks) and hands the event to the registered
// EventListener and then to the window side (WindowSink), which passes it to the shown windows.
// Delivery is synchronous and re-entrant: an event fired by a listener is delivered completely,
// and the outer delivery then reads the newer arguments. Main thread only.
class EventManager {
public:
    // The one bus, created on first use; creating it routes error log lines onto it.
    static EventManager& Inst();
    EventManager(const EventManager&) = delete;
    EventManager& operator=(const EventManager&) = delete;

    void FireEvent(int32_t evt, int32_t arg1 = 0, int32_t arg2 = 0, int32_t arg3 = 0,
                   int32_t arg4 = 0, int32_t arg5 = 0, const std::string& argStr = "");

    // The login step that belongs to a gateway event (values 1 to 27).
    void OnNotifyGatewayEvent(int32_t evt);
    // The text of a key in the login language file; "" when it is absent.
    static std::string GetErrorMsg(const std::string& key);
    // Cancel action of the queue notice: leaves the queue and goes back to the login window.
    static void GatewayOnCancelQueue();

    // Makes ZvLog fire every error line as EVENT_TYPE_UI_LogError on this bus.
    static void InstallLogErrorEvents();

    int32_t m_Arg1 = 0;
    int32_t m_Arg2 = 0;
    int32_t m_Arg3 = 0;
    int32_t m_Arg4 = 0;
    int32_t m_Arg5 = 0;
    std::string m_ArgStr;

private:
    EventManager() = default;
};

}  // namespace game
