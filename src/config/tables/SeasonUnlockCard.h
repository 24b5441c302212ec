#pragma once
#include <cstdint>
#include <vector>

#include "config/TableSchema.h"
#include "core/OrderedMap.h"

namespace game {

// A card that becomes available only with a later season, and what stands in for it
// until then.
struct SeasonUnlockCard {
    int32_t cardid = 0;
    int32_t unlockseasonindex = 0;
    std::vector<int32_t> replacecard;
};

// Read from "SeasonUnlockCard.bytes", keyed by "CardID".
const TableSchema<SeasonUnlockCard>& SeasonUnlockCardSchema();

// Whether the card is available in the season: a card without a row always is, others from
// their unlock season on.
bool IsCardAvailableInSeason(const OrderedMap<int32_t, SeasonUnlockCard>& unlocks, int32_t cardID,
                             int32_t seasonIndex);
// Puts in place of each card of the list that the season does not yet offer the first of its
// replacements that the list does not already hold, with a warning naming both; a card without
// such a replacement stays. Entries of 0 come from empty cells of the group and name no card.
void ReplaceUnavailableCards(const OrderedMap<int32_t, SeasonUnlockCard>& unlocks,
                             int32_t seasonIndex, std::vector<int32_t>& cards);

}  // namespace game
