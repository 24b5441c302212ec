#pragma once
#include <cstdint>

#include "config/TableSchema.h"

namespace game {

// One in-game shop: how many slots it shows and how often the player may refresh it.
struct ShopSetting {
    int32_t shopid = 0;
    int32_t shopboxcount = 0;
    int32_t dayresetcount = 0;
    int32_t dailyreset = 0;
    int32_t weeklyreset = 0;
    int32_t monthlyreset = 0;
};

// Read from "ShopSetting.bytes", keyed by "ShopID".
const TableSchema<ShopSetting>& ShopSettingSchema();

// Whether the player may still refresh the shop after `resetsToday` refreshes today; a count of
// 0 or less allows no manual refresh.
inline bool CanResetShop(const ShopSetting& shop, int32_t resetsToday) {
    return shop.dayresetcount > 0 && resetsToday < shop.dayresetcount;
}

}  // namespace game
