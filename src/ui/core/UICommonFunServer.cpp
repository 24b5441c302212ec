/*
 * Names a server by its own text, index 7 using "ServerName7", or else by the default format.
 */
#include "ui/core/UICommonFun.h"

namespace game {

std::string UICommonFun::GetServerName(int32_t serverIndex) {
    const std::string name = GetUIStr("ServerName" + std::to_string(serverIndex));
    if (!name.empty()) {
        return name;
    }
    return FormatStr(GetUIStr("defaultServerName"), serverIndex);
}

}  // namespace game
