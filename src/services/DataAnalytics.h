#pragma once
#include <cstdint>
#include <string>

namespace game {

// Reports the client's usage to the analytics service: super properties, the login-flow funnel
// and named events. Review mode stops all reporting for the rest of the run.
class DataAnalytics {
public:
    static DataAnalytics& Ins();
    DataAnalytics(const DataAnalytics&) = delete;
    DataAnalytics& operator=(const DataAnalytics&) = delete;

    void Init();
    void UnInit();
    void StopSDK();

    // A once-per-installation login-flow step.
    void ReportFlowLogOnceBeforeAccount(int32_t index, const std::string& type);
    // A once-per-run login-flow step.
    void ReportFlowLogOnce(int32_t index, const std::string& type);

    bool m_IsInitSuccess = false;
    bool m_IsStopReport = false;

private:
    DataAnalytics() = default;
};

}  // namespace game
