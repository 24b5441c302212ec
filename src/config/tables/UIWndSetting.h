#pragma once
#include <cstdint>
#include <string>

#include "config/TableSchema.h"

namespace game {

// The definition of one window: its UI package and component, layer, modal and queue
// behaviour and how long it may stay hidden before it is destroyed.
struct UIWndSetting {
    int32_t wndtype = 0;
    std::string comname;
    std::string package;
    int32_t layer = 0;
    int32_t destorytime = 0;
    int32_t showani = 0;
    int32_t isfullscreen = 0;
    int32_t ismodal = 0;
    int32_t modalclose = 0;
    int32_t isqueuewnd = 0;
    int32_t isbatching = 0;
};

// Read from "UIWndSetting.bytes", keyed by "WndType".
const TableSchema<UIWndSetting>& UIWndSettingSchema();

}  // namespace game
