#pragma once
#include <cstdint>

#include "config/TableSchema.h"

namespace game {

// One pack that the player buys: its contents, price, purchase limit and the days it
// is open.
struct RedeemSetting {
    int32_t redeemid = 0;
    int32_t group = 0;
    int32_t presentid = 0;
    int32_t limitcount = 0;
    int32_t price = 0;
    int32_t firstdoublegold = 0;
    int32_t recuractivityreset = 0;
    int32_t recuractivityindex = 0;
    int32_t dailyreset = 0;
    int32_t weeklyreset = 0;
    int32_t monthlyreset = 0;
    int32_t seasonreset = 0;
    int32_t groupreset = 0;
    int32_t openday = 0;
    int32_t lastday = 0;
    int32_t desc = 0;
};

// Read from "RedeemSetting.bytes", keyed by "RedeemID".
const TableSchema<RedeemSetting>& RedeemSettingSchema();

// Whether the pack is open at `now` for a role created at `createTime` (Unix seconds, server
// time) on a clock `utcOffset` seconds ahead of UTC: always when "OpenDay" and "LastDay" are
// both 0 or less; otherwise from the start of the creation day plus "OpenDay" days up to that
// moment plus "LastDay" days, both ends included.
bool IsRedeemOpen(const RedeemSetting& redeem, int64_t createTime, int32_t utcOffset, int64_t now);
// The start of the day that holds `time` on that clock.
int64_t DayStart(int64_t time, int32_t utcOffset);
// Whether a pack bought `bought` times is sold out; a limit of 0 or less never is.
inline bool IsRedeemSoldOut(const RedeemSetting& redeem, int32_t bought) {
    return redeem.limitcount > 0 && bought >= redeem.limitcount;
}

}  // namespace game
