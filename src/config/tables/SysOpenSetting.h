#pragma once
#include <cstdint>

#include "config/TableSchema.h"

namespace game {

// The conditions under which one feature opens.
struct SysOpenSetting {
    int32_t id = 0;
    int32_t opencup = 0;
    int32_t finishguide = 0;
    int32_t finishquestid = 0;
};

// Read from "SysOpenSetting.bytes", keyed by "Id".
const TableSchema<SysOpenSetting>& SysOpenSettingSchema();

// What the feature-open test knows of the client player.
struct SysOpenPlayer {
    int32_t cup = 0;
    bool guideFinished = false;
    int32_t mainLineQuestID = 0;
};

// Why a feature is or is not open. CupShort lets the caller show the UI text "sysopencup" with
// the row's "OpenCup".
enum class SysOpenResult { Open, Closed, CupShort };

// A feature is open when it has a row, there is a client player (player not null) and every
// condition the row sets holds: at least "OpenCup" cups, the tutorial finished, a main-line quest
// id above "FinishQuestID". The cups are checked first.
SysOpenResult CheckSysOpen(const SysOpenSetting* row, const SysOpenPlayer* player);

}  // namespace game
