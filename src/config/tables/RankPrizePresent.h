#pragma once
#include <cstdint>

#include "config/TableSchema.h"

namespace game {

// The prize of one rank band of one leaderboard.
struct RankPrizePresent {
    int32_t presentid = 0;
    int32_t rankgenre = 0;
    int32_t presenttype = 0;
    int32_t minrank = 0;
    int32_t maxrank = 0;
    int32_t gold = 0;
    int32_t money = 0;
    int32_t droptype1 = 0;
    int32_t dropparam1 = 0;
    int32_t dropcount1 = 0;
    int32_t droptype2 = 0;
    int32_t dropparam2 = 0;
    int32_t dropcount2 = 0;
};

// Read from "RankPrizePresent.bytes", keyed by "PresentID".
const TableSchema<RankPrizePresent>& RankPrizePresentSchema();

// Whether the band is shown as a single rank: a band of one rank among ranks 1 to 3.
inline bool IsSingleRankBand(const RankPrizePresent& prize) {
    return prize.minrank >= 1 && prize.minrank <= 3 && prize.maxrank == prize.minrank;
}

}  // namespace game
