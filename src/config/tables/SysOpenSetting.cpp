/*
 * Reads the feature-opening rows and tests a player against one. A condition of 0 or less in a row
 * is not checked, so a row without conditions is open to any player.
 */
#include "config/tables/SysOpenSetting.h"

namespace game {

const TableSchema<SysOpenSetting>& SysOpenSettingSchema() {
    static const TableSchema<SysOpenSetting> schema{
        "Id",
        {
            col::Int("Id", &SysOpenSetting::id),
            col::Int("OpenCup", &SysOpenSetting::opencup),
            col::Int("FinishGuide", &SysOpenSetting::finishguide),
            col::Int("FinishQuestID", &SysOpenSetting::finishquestid),
        }};
    return schema;
}

SysOpenResult CheckSysOpen(const SysOpenSetting* row, const SysOpenPlayer* player) {
    if (!row || !player) {
        return SysOpenResult::Closed;
    }
    if (row->opencup > 0 && player->cup < row->opencup) {
        return SysOpenResult::CupShort;
    }
    if (row->finishguide > 0 && !player->guideFinished) {
        return SysOpenResult::Closed;
    }
    // An equal id still counts as unfinished: with "FinishQuestID" 10, a player at quest 10 is
    // refused and one at 11 passes.
    if (row->finishquestid > 0 && player->mainLineQuestID <= row->finishquestid) {
        return SysOpenResult::Closed;
    }
    return SysOpenResult::Open;
}

}  // namespace game
