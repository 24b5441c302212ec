#pragma once
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace game {

// Reports the client's usage to the analytics service: super properties, the login-flow funnel
// and named events. Review mode stops all reporting for the rest of the run. Main thread only.
class DataAnalytics {
public:
    static DataAnalytics& Ins();
    DataAnalytics(const DataAnalytics&) = delete;
    DataAnalytics& operator=(const DataAnalytics&) = delete;

    void Init();
    void UnInit();
    // Review mode: nothing more is reported in this run.
    void StopSDK();

    void SetLoginID(uint32_t roleID);
    void ClearLoginID();

    // Back to the start values, then sent.
    void InitPublicProperty();
    // Sets one super property and sends the whole set; an empty key or a null value does nothing.
    void SetPublicProperty(const std::string& key, const nlohmann::json& value);
    // Adds one pending event property; a key already pending is refused and logged.
    void AddLogProperty(const std::string& key, const nlohmann::json& value);
    void ClearLogProperty();
    // Tracks the event with the pending properties, which stay pending.
    void ReportLog(const std::string& type);

    // A once-per-installation login-flow step, reported only as the next expected one.
    void ReportFlowLogOnceBeforeAccount(int32_t index, const std::string& type);
    bool _ReportFlowLogOnceBeforeAccount(const std::string& type);
    // A once-per-run login-flow step, reported only as the next expected one.
    void ReportFlowLogOnce(int32_t index, const std::string& type);
    bool _ReportFlowLogOnce(const std::string& type);

    bool m_IsInitSuccess = false;
    bool m_IsStopReport = false;
    bool m_LoginSuccess = false;
    int32_t m_ReportFlowLogOnceBeforeAccountIndex = 0;
    int32_t m_ReportFlowLogOnceIndex = 0;
    nlohmann::json m_PublicProperties = nlohmann::json::object();
    nlohmann::json m_LogProperties = nlohmann::json::object();

private:
    DataAnalytics() = default;
    bool CanReport() const { return m_IsInitSuccess && !m_IsStopReport; }
};

}  // namespace game
