#pragma once
#include <cstdint>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform::sdk {

// The analytics SDK. Each tracked event becomes one JSON line in "analytics.jsonl" of the user
// data folder (the place a real SDK queues events before sending them to its receiver) and is
// recorded for tests, together with every call made to the SDK.
class AnalyticsService {
public:
    static constexpr const char kLogFileName[] = "analytics.jsonl";
    // Holds the installation's distinct id.
    static constexpr const char kIdFileName[] = "analytics.id";
    static constexpr const char kInstallEvent[] = "ta_app_install";

    struct Event {
        std::string m_Name;
        // The super properties merged with the event's own (the event's win).
        nlohmann::json m_Properties;
        std::string m_DistinctId;
        std::string m_AccountId;
        int64_t m_TimeMs = 0;
    };

    static AnalyticsService& Instance();

    // Starts the SDK in the current user data folder; the distinct id is made on the first start
    // of an installation and kept in its file.
    bool Start(const std::string& projectId, const std::string& serverUrl, bool enableLog,
               int32_t utcOffsetSeconds);
    bool IsStarted() const;
    std::string GetDistinctId() const;
    void Login(const std::string& accountId);
    void Logout();
    // Replaces the properties sent with every event.
    void SetSuperProperties(const nlohmann::json& properties);
    void ClearSuperProperties();
    void Track(const std::string& name, const nlohmann::json& properties);
    // Installs are tracked once per installation, at the next start that finds no id file.
    void EnableAutoTrack(bool installs, bool crashes);
    // A stopped SDK drops every event until it is started again.
    void SetTrackingStopped(bool stopped);
    void Shutdown();

    // What tests read.
    std::vector<Event> Events() const;
    std::vector<std::string> Calls() const;
    nlohmann::json SuperProperties() const;
    std::string AccountId() const;
    bool IsTrackingStopped() const;
    // Forgets what was recorded and shuts down (test teardown).
    void ResetRecorded();

private:
    AnalyticsService() = default;
    void TrackLocked(const std::string& name, const nlohmann::json& properties);

    mutable std::mutex m_Lock;
    bool m_Started = false;
    bool m_Stopped = false;
    bool m_NewInstallation = false;
    int32_t m_UtcOffsetSeconds = 0;
    std::string m_DistinctId;
    std::string m_AccountId;
    nlohmann::json m_SuperProperties = nlohmann::json::object();
    std::ofstream m_Log;
    std::vector<Event> m_Events;
    std::vector<std::string> m_Calls;
};

}  // namespace platform::sdk
