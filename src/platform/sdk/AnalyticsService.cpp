/*
 * Records analytics events in memory and as JSON lines in a log file, through one process-wide
 * instance. Start loads or makes the distinct id and opens the log; Track then merges the super
 * properties into the event, stamps it with ids and time, and stores it. Methods that touch state
 * hold m_Lock, and calls such as Login and Track are noted in m_Calls even when they have no
 * effect.
 */
#include "platform/sdk/AnalyticsService.h"

#include <filesystem>
#include <random>
#include <system_error>

#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/EngineLog.h"

namespace platform::sdk {

namespace {

std::string NewDistinctId() {
    std::random_device device;
    // Two device draws fill the high and low halves of the 64-bit seed.
    std::mt19937_64 random((static_cast<uint64_t>(device()) << 32) ^ device());
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) {
        // The low four bits pick one hex digit, so 10 gives 'a'; 32 rounds make a 32-character id.
        id += kHex[random() & 15];
    }
    return id;
}

}  // namespace

AnalyticsService& AnalyticsService::Instance() {
    static AnalyticsService service;
    return service;
}

bool AnalyticsService::Start(const std::string& projectId, const std::string& serverUrl,
                             bool enableLog, int32_t utcOffsetSeconds) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Calls.push_back("Start " + projectId + " " + serverUrl + (enableLog ? " log" : " nolog"));
    std::string folder = engine::Application::Instance().GetPersistentDataPath();
    std::error_code ec;
    // The error code is not looked at; a folder that could not be made shows up when the log fails
    // to open.
    std::filesystem::create_directories(folder, ec);
    std::string idPath = folder + "/" + kIdFileName;
    // getline leaves the string untouched when the file did not open, so the id of an earlier
    // start has to be cleared first.
    m_DistinctId.clear();
    {
        std::ifstream in(idPath);
        std::getline(in, m_DistinctId);
    }
    // A missing file and an empty first line both count as a new installation.
    m_NewInstallation = m_DistinctId.empty();
    if (m_NewInstallation) {
        m_DistinctId = NewDistinctId();
        std::ofstream out(idPath, std::ios::trunc);
        out << m_DistinctId << '\n';
    }
    // Closing a stream with no open file sets its fail state; clearing it keeps the test below
    // about this open alone.
    m_Log.close();
    m_Log.clear();
    m_Log.open(folder + "/" + kLogFileName, std::ios::app);
    // A log that cannot be opened does not fail the start: events are still kept in m_Events.
    if (!m_Log) {
        engine::EngineLog::Instance().Write(
            engine::EngineLog::Severity::Error,
            "analytics: cannot open " + folder + "/" + kLogFileName);
    }
    m_UtcOffsetSeconds = utcOffsetSeconds;
    m_Started = true;
    m_Stopped = false;
    return true;
}

bool AnalyticsService::IsStarted() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Started;
}

std::string AnalyticsService::GetDistinctId() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_DistinctId;
}

void AnalyticsService::Login(const std::string& accountId) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Calls.push_back("Login " + accountId);
    // The account is taken only while started; an earlier login leaves just its entry in m_Calls.
    if (m_Started) {
        m_AccountId = accountId;
    }
}

void AnalyticsService::Logout() {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Calls.push_back("Logout");
    m_AccountId.clear();
}

void AnalyticsService::SetSuperProperties(const nlohmann::json& properties) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Calls.push_back("SetSuperProperties");
    // Anything but an object is ignored, which keeps m_SuperProperties fit for the merge in
    // TrackLocked.
    if (m_Started && !m_Stopped && properties.is_object()) {
        m_SuperProperties = properties;
    }
}

void AnalyticsService::ClearSuperProperties() {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Calls.push_back("ClearSuperProperties");
    m_SuperProperties = nlohmann::json::object();
}

void AnalyticsService::Track(const std::string& name, const nlohmann::json& properties) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Calls.push_back("Track " + name);
    TrackLocked(name, properties);
}

// The caller must hold m_Lock, as Track and EnableAutoTrack do; locking again here would deadlock,
// since std::mutex is not recursive.
void AnalyticsService::TrackLocked(const std::string& name, const nlohmann::json& properties) {
    if (!m_Started || m_Stopped || name.empty()) {
        return;
    }
    Event event;
    event.m_Name = name;
    event.m_Properties = m_SuperProperties;
    if (properties.is_object()) {
        // Equal keys take the event's value: a super property level 1 and an event property level
        // 2 give level 2.
        event.m_Properties.update(properties);
    }
    event.m_DistinctId = m_DistinctId;
    event.m_AccountId = m_AccountId;
    event.m_TimeMs = engine::Clock::Instance().UnixMs();
    nlohmann::json line = {{"event", event.m_Name},
                           {"distinct_id", event.m_DistinctId},
                           {"account_id", event.m_AccountId},
                           {"time_ms", event.m_TimeMs},
                           {"zone_offset_s", m_UtcOffsetSeconds},
                           {"properties", event.m_Properties}};
    if (m_Log) {
        // Invalid UTF-8 is replaced, where dump would otherwise throw. The flush after it keeps
        // finished lines from waiting in the stream's buffer.
        m_Log << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        m_Log.flush();
    }
    m_Events.push_back(std::move(event));
}

void AnalyticsService::EnableAutoTrack(bool installs, bool crashes) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Calls.push_back(std::string("EnableAutoTrack") + (installs ? " installs" : "") +
                      (crashes ? " crashes" : ""));
    // The flag falls with the first call that asks for installs, so repeating the call adds no
    // second install event.
    if (installs && m_NewInstallation) {
        m_NewInstallation = false;
        TrackLocked(kInstallEvent, nlohmann::json::object());
    }
}

void AnalyticsService::SetTrackingStopped(bool stopped) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Calls.push_back(stopped ? "SetTrackStatus stop" : "SetTrackStatus normal");
    m_Stopped = stopped;
}

void AnalyticsService::Shutdown() {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Calls.push_back("Shutdown");
    // Account, super properties and recorded events survive a shutdown, so a later Start goes on
    // with them.
    m_Started = false;
    m_Log.close();
}

std::vector<AnalyticsService::Event> AnalyticsService::Events() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Events;
}

std::vector<std::string> AnalyticsService::Calls() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Calls;
}

nlohmann::json AnalyticsService::SuperProperties() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_SuperProperties;
}

std::string AnalyticsService::AccountId() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_AccountId;
}

bool AnalyticsService::IsTrackingStopped() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Stopped;
}

void AnalyticsService::ResetRecorded() {
    std::lock_guard<std::mutex> lock(m_Lock);
    // The distinct id and the new-installation flag are left alone here; the next Start sets both.
    m_Started = false;
    m_Stopped = false;
    m_Log.close();
    m_AccountId.clear();
    m_SuperProperties = nlohmann::json::object();
    m_Events.clear();
    m_Calls.clear();
}

}  // namespace platform::sdk
