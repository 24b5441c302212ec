#pragma once
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/engine/EngineLog.h"
#include "platform/engine/Player.h"

namespace platform::engine {

// What happened and vanished (animation requests, sounds played), kept for tests to read: the
// newest EngineLog::kRecentMax entries of the live player. A new player starts with an empty one.
// Main thread only.
template <class T>
class History {
public:
    void Add(T entry) {
        Sync();
        m_Entries.push_back(std::move(entry));
        if (m_Entries.size() > EngineLog::kRecentMax) {
            m_Entries.pop_front();
        }
    }
    std::vector<T> Get() {
        Sync();
        return {m_Entries.begin(), m_Entries.end()};
    }
    void Clear() { m_Entries.clear(); }

private:
    void Sync() {
        Player* player = Player::Current();
        uint64_t run = player != nullptr ? player->GetRunId() : 0;
        if (run != m_Run) {
            m_Run = run;
            m_Entries.clear();
        }
    }

    std::deque<T> m_Entries;
    uint64_t m_Run = 0;
};

}  // namespace platform::engine
