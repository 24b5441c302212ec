#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "config/TableSchema.h"
#include "config/tables/DropItem.h"

namespace game {

// The items that one guild rank band brings into the guild auction.
struct AuctionDropSetting {
    int32_t id = 0;
    int32_t minrank = 0;
    int32_t maxrank = 0;
    std::vector<int32_t> droptype;
    std::vector<int32_t> dropparam;
    std::vector<int32_t> dropcount;
    std::vector<int32_t> amount;
};

// Read from "AuctionDropSetting.bytes", keyed by "Id".
const TableSchema<AuctionDropSetting>& AuctionDropSettingSchema();

// One item of an auction band with the amount its preview shows.
struct AuctionDropItem {
    DropItem item;
    int32_t amount = 0;
    bool operator==(const AuctionDropItem&) const = default;
};
// The band's items: item n is entry n of each of the four groups, as far as all four reach.
std::vector<AuctionDropItem> AuctionDropItems(const AuctionDropSetting& drop);

// How a preview shows an amount in ten-thousandths: from 10000 on a sure drop of the rounded-up
// number of items, below it one item with the chance in whole percent ("50%").
struct AuctionDropShown {
    int32_t count = 0;
    // Empty for a sure drop.
    std::string rate;
    bool operator==(const AuctionDropShown&) const = default;
};
AuctionDropShown ShowAuctionAmount(int32_t amount);

}  // namespace game
