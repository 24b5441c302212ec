#include "services/DataAnalytics.h"

namespace game {

DataAnalytics& DataAnalytics::Ins() {
    static DataAnalytics ins;
    return ins;
}

void DataAnalytics::Init() { m_IsInitSuccess = true; }
void DataAnalytics::UnInit() { m_IsInitSuccess = false; }
void DataAnalytics::StopSDK() { m_IsStopReport = true; }

void DataAnalytics::ReportFlowLogOnceBeforeAccount(int32_t, const std::string&) {}
void DataAnalytics::ReportFlowLogOnce(int32_t, const std::string&) {}

}  // namespace game
