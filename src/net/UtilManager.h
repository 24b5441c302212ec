#pragma once
#include <cstdint>
#include <string>

#include "net/Guid.h"

namespace game {

// Holder of the run's session key, and the text form of IPv4 numbers from the servers.
// Main thread only.
class UtilManager {
public:
    static UtilManager* GetInstance();

    void Init() { m_Guid.Init(); }
    void UnInit() { m_Guid.UnInit(); }

    // The four bytes of ip in decimal joined by ".", lowest byte first; empty for 0.
    static std::string IPToString(uint32_t ip);

    Guid m_Guid;
};

}  // namespace game
