/*
 * Declares the columns of a purchasable pack and decides whether it is open for a role. The window
 * is counted from the start of the role's creation day on the server clock, so the hour of
 * creation does not matter.
 */
#include "config/tables/RedeemSetting.h"

namespace game {

const TableSchema<RedeemSetting>& RedeemSettingSchema() {
    static const TableSchema<RedeemSetting> schema{
        "RedeemID",
        {
            col::Int("RedeemID", &RedeemSetting::redeemid),
            col::Int("Group", &RedeemSetting::group),
            col::Int("PresentID", &RedeemSetting::presentid),
            col::Int("LimitCount", &RedeemSetting::limitcount),
            col::Int("Price", &RedeemSetting::price),
            col::Int("FirstDoubleGold", &RedeemSetting::firstdoublegold),
            col::Int("RecurActivityReset", &RedeemSetting::recuractivityreset),
            col::Int("RecurActivityIndex", &RedeemSetting::recuractivityindex),
            col::Int("DailyReset", &RedeemSetting::dailyreset),
            col::Int("WeeklyReset", &RedeemSetting::weeklyreset),
            col::Int("MonthlyReset", &RedeemSetting::monthlyreset),
            col::Int("SeasonReset", &RedeemSetting::seasonreset),
            col::Int("GroupReset", &RedeemSetting::groupreset),
            col::Int("OpenDay", &RedeemSetting::openday),
            col::Int("LastDay", &RedeemSetting::lastday),
            col::Int("Desc", &RedeemSetting::desc),
        }};
    return schema;
}

int64_t DayStart(int64_t time, int32_t utcOffset) {
    constexpr int64_t DAY = 86400;
    const int64_t local = time + utcOffset;
    int64_t intoDay = local % DAY;
    // The remainder takes the sign of the dividend, so a local time of -1 gives -1, which becomes
    // 86399.
    if (intoDay < 0) {
        intoDay += DAY;
    }
    // Subtracting from time rather than local keeps the result in UTC: time 90000 with offset 3600
    // is 7200 into the day and gives 82800.
    return time - intoDay;
}

bool IsRedeemOpen(const RedeemSetting& redeem, int64_t createTime, int32_t utcOffset, int64_t now) {
    if (redeem.openday <= 0 && redeem.lastday <= 0) {
        return true;
    }
    // With offset 0, creation at 90000, OpenDay 1 and LastDay 2, the window runs from 172800 to
    // 345600.
    const int64_t open = DayStart(createTime, utcOffset) + int64_t{redeem.openday} * 86400;
    const int64_t close = open + int64_t{redeem.lastday} * 86400;
    return now >= open && now <= close;
}

}  // namespace game
