#pragma once
#include <atomic>
#include <mutex>
#include <string>
#include <unordered_map>

namespace platform::assets {

// How many unreleased handles hold an asset of each address, and how many loads are under way.
// Shared by the asset system and its handles so that a handle outliving the system stays safe.
struct HeldCounts {
    void Add(const std::string& address, int delta) {
        std::lock_guard<std::mutex> lock(m_Lock);
        int& count = m_Held[address];
        count += delta;
        if (count <= 0) {
            m_Held.erase(address);
        }
    }
    int Get(const std::string& address) const {
        std::lock_guard<std::mutex> lock(m_Lock);
        auto it = m_Held.find(address);
        return it == m_Held.end() ? 0 : it->second;
    }
    int Total() const {
        std::lock_guard<std::mutex> lock(m_Lock);
        int total = 0;
        for (const auto& [address, count] : m_Held) {
            total += count;
        }
        return total;
    }
    void BeginOperation() { ++m_Pending; }
    void EndOperation() { --m_Pending; }

    mutable std::mutex m_Lock;
    std::unordered_map<std::string, int> m_Held;
    std::atomic<int> m_Pending{0};
};

}  // namespace platform::assets
