#pragma once
#include <cstdint>
#include <string>

#include "config/TableSchema.h"

namespace game {

// One type of timed chest: its quality, opening time, contents, icon and texts.
struct RandomBoxSetting {
    int32_t id = 0;
    int32_t showquality = 0;
    int32_t unlocktime = 0;
    int32_t presentid = 0;
    std::string iconname;
    int32_t name = 0;
    int32_t desc = 0;
};

// Read from "RandomBoxSetting.bytes", keyed by "Id".
const TableSchema<RandomBoxSetting>& RandomBoxSettingSchema();

// The quality shown for a chest type; a type without a row counts as quality 4.
inline int32_t RandomBoxQuality(const RandomBoxSetting* box) {
    return box ? box->showquality : 4;
}
// The UI text key of a quality's label: "RandomBoxQuality" followed by the number.
std::string RandomBoxQualityTextKey(int32_t quality);
// The chest's icon in the avatar package; a type without a row shows the first chest.
std::string RandomBoxIcon(const RandomBoxSetting* box);
// The opening time in whole minutes, a begun minute counting as a whole one.
int32_t RandomBoxUnlockMinutes(const RandomBoxSetting& box);

}  // namespace game
