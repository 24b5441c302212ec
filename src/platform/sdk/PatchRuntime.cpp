/*
 * Keeps a process-wide list of byte buffers, each read from a stream given to Load, and hands out
 * copies under one mutex.
 */
#include "platform/sdk/PatchRuntime.h"

#include <iterator>

namespace platform::sdk {

PatchRuntime& PatchRuntime::Instance() {
    static PatchRuntime instance;
    return instance;
}

bool PatchRuntime::Load(std::istream& stream) {
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(stream),
                               std::istreambuf_iterator<char>()};
    if (stream.bad()) {
        return false;
    }
    // Locked only after reading, so a slow stream does not hold up other threads.
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Loaded.push_back(std::move(bytes));
    return true;
}

std::vector<std::vector<uint8_t>> PatchRuntime::Loaded() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Loaded;
}

void PatchRuntime::Reset() {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Loaded.clear();
}

}  // namespace platform::sdk
