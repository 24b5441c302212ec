/*
 * Passes the client's usage events to the analytics service through one shared object. Init starts
 * the service and makes CanReport() true; the property and event methods test it first, so before
 * Init, after UnInit or after StopSDK they do nothing. Public properties go to the service as a
 * whole set, while log properties gather here until ReportLog sends them with an event. Two
 * separate counters keep the login-flow steps in order.
 */
#include "services/DataAnalytics.h"

#include "core/Config.h"
#include "core/ZvLog.h"
#include "platform/engine/Clock.h"
#include "platform/sdk/AnalyticsService.h"
#include "services/SDK.h"

namespace game {

using platform::sdk::AnalyticsService;

DataAnalytics& DataAnalytics::Ins() {
    static DataAnalytics ins;
    return ins;
}

void DataAnalytics::Init() {
    if (m_IsInitSuccess) {
        return;
    }
    m_IsStopReport = false;
    m_PublicProperties = nlohmann::json::object();
    m_LogProperties = nlohmann::json::object();
    auto& clock = platform::engine::Clock::Instance();
    // The clock counts in milliseconds and the offset is asked for a time in seconds, hence the
    // division by 1000.
    AnalyticsService::Instance().Start(Config::DATA_ANALYTICS_APP_ID,
                                       Config::DATA_ANALYTICS_SERVER_URL, false,
                                       clock.UtcOffsetSeconds(clock.UnixMs() / 1000));
    // Must be set before InitPublicProperty(), which returns without sending anything while
    // CanReport() is false.
    m_IsInitSuccess = true;
    InitPublicProperty();
    AnalyticsService::Instance().EnableAutoTrack(true, true);
}

void DataAnalytics::UnInit() {
    if (!m_IsInitSuccess) {
        return;
    }
    // Empties the pending properties first, so that the logout event does not carry those of an
    // earlier event.
    ClearLogProperty();
    ReportLog("logout");
    ClearLoginID();
    auto& service = AnalyticsService::Instance();
    service.Shutdown();
    m_PublicProperties = nlohmann::json::object();
    service.ClearSuperProperties();
    // Cleared last: ClearLogProperty() and ReportLog() above need it to be true.
    m_IsInitSuccess = false;
}

void DataAnalytics::StopSDK() {
    if (!m_IsInitSuccess || m_IsStopReport) {
        return;
    }
    m_IsStopReport = true;
    AnalyticsService::Instance().SetTrackingStopped(true);
}

void DataAnalytics::SetLoginID(uint32_t roleID) {
    if (!m_IsInitSuccess || roleID == 0) {
        return;
    }
    AnalyticsService::Instance().Login(std::to_string(roleID));
    m_LoginSuccess = true;
}

// m_LoginSuccess pairs each Logout with an earlier Login, so a second call, or one without a
// login, does nothing.
void DataAnalytics::ClearLoginID() {
    if (!m_LoginSuccess) {
        return;
    }
    m_LoginSuccess = false;
    AnalyticsService::Instance().Logout();
}

// Replaces the whole object, so values set through SetPublicProperty() are lost and have to be set
// again.
void DataAnalytics::InitPublicProperty() {
    if (!CanReport()) {
        return;
    }
    m_PublicProperties = {{"distinct_id", AnalyticsService::Instance().GetDistinctId()},
                          {"product", Config::GetPRODUCT()},
                          {"version", Config::GetVERSION()},
                          {"server_id", int32_t{0}},
                          {"server_name", ""},
                          {"account", ""},
                          {"role_id", int32_t{0}}};
    AnalyticsService::Instance().SetSuperProperties(m_PublicProperties);
}

void DataAnalytics::SetPublicProperty(const std::string& key, const nlohmann::json& value) {
    if (!CanReport() || key.empty() || value.is_null()) {
        return;
    }
    m_PublicProperties[key] = value;
    AnalyticsService::Instance().SetSuperProperties(m_PublicProperties);
}

void DataAnalytics::AddLogProperty(const std::string& key, const nlohmann::json& value) {
    if (!CanReport() || key.empty() || value.is_null()) {
        return;
    }
    // The first value wins: a key can take a new one only after ClearLogProperty().
    if (m_LogProperties.contains(key)) {
        ZvLog::Error("data analytics log property already added: " + key);
        return;
    }
    m_LogProperties[key] = value;
}

void DataAnalytics::ClearLogProperty() {
    if (!CanReport()) {
        return;
    }
    m_LogProperties = nlohmann::json::object();
}

void DataAnalytics::ReportLog(const std::string& type) {
    if (!CanReport() || type.empty()) {
        return;
    }
    AnalyticsService::Instance().Track(type, m_LogProperties);
}

// The counter moves on only when the step was tracked. At 0, a call with index 1 is ignored; index
// 0 is tracked and makes the counter 1, after which a repeated index 0 is ignored.
void DataAnalytics::ReportFlowLogOnceBeforeAccount(int32_t index, const std::string& type) {
    if (index != m_ReportFlowLogOnceBeforeAccountIndex) {
        return;
    }
    if (_ReportFlowLogOnceBeforeAccount(type)) {
        ++m_ReportFlowLogOnceBeforeAccountIndex;
    }
}

bool DataAnalytics::_ReportFlowLogOnceBeforeAccount(const std::string& type) {
    if (!CanReport() || type.empty()) {
        return false;
    }
    std::string stored;
    SDK::Ins().GetCacheString(type, "", stored);
    // Any non-empty stored value marks the step as reported by this installation; the event type
    // itself is the cache key.
    if (!stored.empty()) {
        return false;
    }
    SDK::Ins().SetCacheString(type, "1");
    AnalyticsService::Instance().Track(type, nlohmann::json::object());
    return true;
}

void DataAnalytics::ReportFlowLogOnce(int32_t index, const std::string& type) {
    if (index != m_ReportFlowLogOnceIndex) {
        return;
    }
    if (_ReportFlowLogOnce(type)) {
        ++m_ReportFlowLogOnceIndex;
    }
}

bool DataAnalytics::_ReportFlowLogOnce(const std::string& type) {
    if (!CanReport() || type.empty()) {
        return false;
    }
    AnalyticsService::Instance().Track(type, nlohmann::json::object());
    return true;
}

}  // namespace game
