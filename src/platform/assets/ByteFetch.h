#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform::assets {

// The bytes of one file of a typed load, read (and parsed when they are JSON) by a worker; the
// main thread waits on it or polls it.
struct ByteFetch {
    std::mutex m_Lock;
    std::condition_variable m_Ready;
    bool m_Done = false;
    bool m_Ok = false;
    bool m_Remote = false;
    std::string m_Error;
    std::vector<uint8_t> m_Bytes;
    // Discarded when the bytes are not JSON.
    nlohmann::json m_Doc;

    bool IsDone() {
        std::lock_guard<std::mutex> lock(m_Lock);
        return m_Done;
    }
};

}  // namespace platform::assets
