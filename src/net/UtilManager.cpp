/*
 * Creates the shared UtilManager on first use and formats IPv4 numbers as text.
 */
#include "net/UtilManager.h"

#include <memory>

namespace game {

UtilManager* UtilManager::GetInstance() {
    static std::unique_ptr<UtilManager> instance = std::make_unique<UtilManager>();
    return instance.get();
}

std::string UtilManager::IPToString(uint32_t ip) {
    if (ip == 0) {
        return {};
    }
    std::string text;
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            text += '.';
        }
        text += std::to_string((ip >> (8 * i)) & 0xFFu);
    }
    return text;
}

}  // namespace game
