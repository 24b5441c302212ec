/*
 * Supplies the column layout for shop rows, built on the first call and shared by later ones. The
 * refresh limit that CanResetShop compares against comes from the "DayResetCount" column bound
 * here.
 */
#include "config/tables/ShopSetting.h"

namespace game {

const TableSchema<ShopSetting>& ShopSettingSchema() {
    static const TableSchema<ShopSetting> schema{
        "ShopID",
        {
            col::Int("ShopID", &ShopSetting::shopid),
            col::Int("ShopBoxCount", &ShopSetting::shopboxcount),
            col::Int("DayResetCount", &ShopSetting::dayresetcount),
            col::Int("DailyReset", &ShopSetting::dailyreset),
            col::Int("WeeklyReset", &ShopSetting::weeklyreset),
            col::Int("MonthlyReset", &ShopSetting::monthlyreset),
        }};
    return schema;
}

}  // namespace game
