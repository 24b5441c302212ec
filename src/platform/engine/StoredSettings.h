#pragma once
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace platform::engine {

// The engine's persistent key-value store: integers and texts under non-empty keys, kept as one
// JSON object in a file of the user data folder. Every change is written at once (to a temporary
// file renamed over the old one), so a crash never leaves half a file and nothing has to flush.
// A damaged file is reported on the engine's error channel, kept beside the store with the
// extension ".damaged" and replaced by an empty store. Safe to use from any thread.
class StoredSettings {
public:
    static constexpr const char kFileName[] = "settings.json";

    // The store of the current user data folder (Application::GetPersistentDataPath); it follows
    // the folder when that changes.
    static StoredSettings& Instance();

    // A store bound to no file until Open.
    StoredSettings() = default;
    StoredSettings(const StoredSettings&) = delete;
    StoredSettings& operator=(const StoredSettings&) = delete;

    // Binds the store to a file and reads it; a missing file is an empty store. False when the
    // file was damaged (it is then set aside and replaced) or cannot be read.
    bool Open(const std::string& path);
    std::string GetPath() const;

    bool HasKey(const std::string& key) const;
    // The stored value, or the default when the key is absent or holds the other kind.
    int32_t GetInt(const std::string& key, int32_t defaultValue) const;
    std::string GetString(const std::string& key, const std::string& defaultValue) const;
    // False for an empty key or when the file cannot be written (the value is kept in memory).
    bool SetInt(const std::string& key, int32_t value);
    bool SetString(const std::string& key, const std::string& value);
    bool DeleteKey(const std::string& key);
    void DeleteAll();

private:
    bool OpenLocked(const std::string& path);
    bool SaveLocked();

    mutable std::mutex m_Lock;
    std::string m_Path;
    nlohmann::json m_Values = nlohmann::json::object();
};

}  // namespace platform::engine
