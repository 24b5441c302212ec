/*
 * Keeps the settings as a JSON object in memory and mirrors it to one file. Opening a path loads
 * and checks the whole file; getters then answer from memory, and a change rewrites the complete
 * file through SaveLocked. Public methods take m_Lock, and the helpers ending in Locked expect it
 * to be held already, since the mutex is not recursive.
 */
#include "platform/engine/StoredSettings.h"

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

#include "platform/engine/Application.h"
#include "platform/engine/EngineLog.h"

namespace platform::engine {

namespace {

void ReportError(const std::string& text) {
    EngineLog::Instance().Write(EngineLog::Severity::Error, text);
}

// GetInt returns 32 bits, so 2147483648 is turned down here, as are fractions, booleans, nulls and
// nested values.
bool IsStorable(const nlohmann::json& value) {
    if (value.is_string()) {
        return true;
    }
    if (value.is_number_integer()) {
        int64_t v = value.get<int64_t>();
        return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
    }
    return false;
}

}  // namespace

StoredSettings& StoredSettings::Instance() {
    static StoredSettings store;
    std::string path = Application::Instance().GetPersistentDataPath() + "/" + kFileName;
    std::lock_guard<std::mutex> lock(store.m_Lock);
    // An unchanged path skips the read, so edits made to the file from outside are not picked up
    // while the store stays bound to it.
    if (store.m_Path != path) {
        store.OpenLocked(path);
    }
    return store;
}

bool StoredSettings::Open(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_Lock);
    return OpenLocked(path);
}

bool StoredSettings::OpenLocked(const std::string& path) {
    m_Path = path;
    m_Values = nlohmann::json::object();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        return true;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ReportError("stored settings: cannot read " + path);
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    // The last argument turns parse exceptions off; malformed text comes back as a discarded value
    // instead.
    nlohmann::json parsed = nlohmann::json::parse(text.str(), nullptr, false);
    bool damaged = parsed.is_discarded() || !parsed.is_object();
    if (!damaged) {
        for (auto it = parsed.begin(); it != parsed.end(); ++it) {
            // One bad entry condemns the whole file: with a = 1 and b = 2.5, a is not kept either.
            if (it.key().empty() || !IsStorable(it.value())) {
                damaged = true;
                break;
            }
        }
    }
    if (damaged) {
        ReportError("stored settings: damaged file " + path + " replaced by an empty store");
        // The file has to be moved away before saving, because SaveLocked would rename the empty
        // store over it.
        std::filesystem::rename(path, path + ".damaged", ec);
        SaveLocked();
        return false;
    }
    m_Values = std::move(parsed);
    return true;
}

std::string StoredSettings::GetPath() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Path;
}

bool StoredSettings::SaveLocked() {
    // A store without a path lives in memory only, and its changes count as saved.
    if (m_Path.empty()) {
        return true;
    }
    std::error_code ec;
    std::filesystem::path target(m_Path);
    if (target.has_parent_path()) {
        std::filesystem::create_directories(target.parent_path(), ec);
    }
    // The temporary file sits in the target's folder so that the rename stays within one file
    // system, and the process id keeps two processes from writing to the same one.
    std::string temp = m_Path + ".tmp." + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        // Texts that are not UTF-8 are stored with replacement characters rather than lost.
        out << m_Values.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        // Flushing brings a write error such as a full disk into the stream state before the
        // check; the close in the destructor would hide it.
        out.flush();
        if (!out) {
            ReportError("stored settings: cannot write " + temp);
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    // The stream is closed by now, so the rename publishes complete contents; if it fails, the
    // previous file is still in place.
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        ReportError("stored settings: cannot replace " + m_Path + ": " + ec.message());
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

bool StoredSettings::HasKey(const std::string& key) const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return !key.empty() && m_Values.contains(key);
}

int32_t StoredSettings::GetInt(const std::string& key, int32_t defaultValue) const {
    std::lock_guard<std::mutex> lock(m_Lock);
    auto it = m_Values.find(key);
    if (key.empty() || it == m_Values.end() || !it->is_number_integer()) {
        return defaultValue;
    }
    return it->get<int32_t>();
}

std::string StoredSettings::GetString(const std::string& key,
                                      const std::string& defaultValue) const {
    std::lock_guard<std::mutex> lock(m_Lock);
    auto it = m_Values.find(key);
    // The type check must come before the conversion, because get would throw on a stored integer.
    if (key.empty() || it == m_Values.end() || !it->is_string()) {
        return defaultValue;
    }
    return it->get<std::string>();
}

bool StoredSettings::SetInt(const std::string& key, int32_t value) {
    if (key.empty()) {
        return false;
    }
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Values[key] = value;
    return SaveLocked();
}

bool StoredSettings::SetString(const std::string& key, const std::string& value) {
    if (key.empty()) {
        return false;
    }
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Values[key] = value;
    return SaveLocked();
}

bool StoredSettings::DeleteKey(const std::string& key) {
    if (key.empty()) {
        return false;
    }
    std::lock_guard<std::mutex> lock(m_Lock);
    // Deleting an absent key succeeds without rewriting the file.
    if (m_Values.erase(key) == 0) {
        return true;
    }
    return SaveLocked();
}

void StoredSettings::DeleteAll() {
    std::lock_guard<std::mutex> lock(m_Lock);
    // The file itself stays and then holds an empty object; a failed write shows only in the log.
    m_Values = nlohmann::json::object();
    SaveLocked();
}

}  // namespace platform::engine
