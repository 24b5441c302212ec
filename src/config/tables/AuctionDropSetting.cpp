/*
 * Describes the auction drop columns, turns a row's four parallel groups into a list of items and
 * works out how an amount is displayed.
 */
#include "config/tables/AuctionDropSetting.h"

#include <cstddef>

namespace game {

const TableSchema<AuctionDropSetting>& AuctionDropSettingSchema() {
    static const TableSchema<AuctionDropSetting> schema{
        "Id",
        {
            col::Int("Id", &AuctionDropSetting::id),
            col::Int("MinRank", &AuctionDropSetting::minrank),
            col::Int("MaxRank", &AuctionDropSetting::maxrank),
            col::IntGroup("DropType", &AuctionDropSetting::droptype),
            col::IntGroup("DropParam", &AuctionDropSetting::dropparam),
            col::IntGroup("DropCount", &AuctionDropSetting::dropcount),
            col::IntGroup("Amount", &AuctionDropSetting::amount),
        }};
    return schema;
}

std::vector<AuctionDropItem> AuctionDropItems(const AuctionDropSetting& drop) {
    std::vector<AuctionDropItem> items(
        CommonLength(drop.droptype, drop.dropparam, drop.dropcount, drop.amount));
    // The size is the length all four groups share, so no index runs past a shorter one: lengths
    // 3, 3, 2 and 3 give two items.
    for (std::size_t n = 0; n < items.size(); ++n) {
        items[n] = {{drop.droptype[n], drop.dropparam[n], drop.dropcount[n]}, drop.amount[n]};
    }
    return items;
}

// 25000 gives 34999 / 10000 = 3 items and no rate; 5000 gives one item at "50%". The percentage is
// cut, not rounded, so 199 shows "1%".
AuctionDropShown ShowAuctionAmount(int32_t amount) {
    constexpr int64_t kSure = 10000;
    AuctionDropShown shown;
    // Taken in 64 bits, so the rounding up cannot overflow near the top of the range.
    shown.count = static_cast<int32_t>((int64_t{amount} + kSure - 1) / kSure);
    if (amount < kSure) {
        shown.rate = std::to_string(amount / 100) + "%";
    }
    return shown;
}

}  // namespace game
