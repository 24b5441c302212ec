/*
 * Sends each written line to stderr, the log file, a bounded list of recent lines and the
 * subscribers. One mutex guards all of that state, and Write holds it for everything except
 * calling the receivers. The severity goes to the recent list and the receivers, while stderr and
 * the file get the bare text.
 */
#include "platform/engine/EngineLog.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "platform/engine/Time.h"

namespace platform::engine {

EngineLog& EngineLog::Instance() {
    static EngineLog log;
    return log;
}

void EngineLog::Write(Severity severity, const std::string& text) {
    std::vector<Receiver> receivers;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (m_Echo) {
            std::cerr << text << '\n';
        }
        if (m_File.is_open()) {
            m_File << text << '\n';
            m_File.flush();
        }
        m_Recent.push_back({severity, text, Time::GetFrameCount()});
        while (m_Recent.size() > kRecentMax) {
            m_Recent.pop_front();
        }
        for (auto& r : m_Receivers) {
            // Copied under the lock, so a receiver may subscribe or unsubscribe during its call
            // without disturbing the loop below.
            receivers.push_back(r.second);
        }
    }
    // Outside the lock: a receiver may write again.
    for (auto& r : receivers) {
        r(severity, text);
    }
}

bool EngineLog::SetLogFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_File.is_open()) {
        m_File.close();
    }
    if (path.empty()) {
        return true;
    }
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) {
        // A folder error lands in ec instead of throwing; if the file then cannot be opened, the
        // result is false.
        std::filesystem::create_directories(parent, ec);
    }
    m_File.open(path, std::ios::app);
    return m_File.is_open();
}

void EngineLog::SetEcho(bool echo) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Echo = echo;
}

int EngineLog::Subscribe(Receiver receiver) {
    std::lock_guard<std::mutex> lock(m_Lock);
    int id = m_NextId++;
    m_Receivers.emplace_back(id, std::move(receiver));
    return id;
}

void EngineLog::Unsubscribe(int id) {
    std::lock_guard<std::mutex> lock(m_Lock);
    // A Write that has already copied its receivers can still call this one afterwards, so what it
    // captures must outlive such a call.
    std::erase_if(m_Receivers, [id](const auto& r) { return r.first == id; });
}

std::vector<EngineLog::Line> EngineLog::Recent() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return {m_Recent.begin(), m_Recent.end()};
}

// Lines already pushed out by the cap or cleared are not counted.
std::size_t EngineLog::Count(const std::string& text) const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return static_cast<std::size_t>(std::count_if(
        m_Recent.begin(), m_Recent.end(), [&text](const Line& line) { return line.text == text; }));
}

void EngineLog::ClearRecent() {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Recent.clear();
}

}  // namespace platform::engine
