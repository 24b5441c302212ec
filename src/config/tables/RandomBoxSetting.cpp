/*
 * Declares the columns of a chest type and turns its values into what the UI shows: a text key, an
 * icon address and a time in minutes.
 */
#include "config/tables/RandomBoxSetting.h"

namespace game {

const TableSchema<RandomBoxSetting>& RandomBoxSettingSchema() {
    static const TableSchema<RandomBoxSetting> schema{
        "Id",
        {
            col::Int("Id", &RandomBoxSetting::id),
            col::Int("ShowQuality", &RandomBoxSetting::showquality),
            col::Int("UnlockTime", &RandomBoxSetting::unlocktime),
            col::Int("PresentID", &RandomBoxSetting::presentid),
            col::Text("IconName", &RandomBoxSetting::iconname),
            col::Int("Name", &RandomBoxSetting::name),
            col::Int("Desc", &RandomBoxSetting::desc),
        }};
    return schema;
}

std::string RandomBoxQualityTextKey(int32_t quality) {
    return "RandomBoxQuality" + std::to_string(quality);
}

std::string RandomBoxIcon(const RandomBoxSetting* box) {
    return "ui://avatar/" + (box ? box->iconname : std::string("i_xt_chest1"));
}

int32_t RandomBoxUnlockMinutes(const RandomBoxSetting& box) {
    // Adding 59 before the division rounds up: 60 gives 1 and 61 gives 2. The sum is 64-bit
    // because a value near the 32-bit maximum would overflow.
    return box.unlocktime <= 0 ? 0 : static_cast<int32_t>((int64_t{box.unlocktime} + 59) / 60);
}

}  // namespace game
