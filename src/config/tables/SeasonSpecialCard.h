#pragma once
#include <cstdint>
#include <vector>

#include "config/TableSchema.h"
#include "core/OrderedMap.h"

namespace game {

// The cards that one ranking season features.
struct SeasonSpecialCard {
    int32_t seasonindex = 0;
    std::vector<int32_t> cardid;
    int32_t seasoncardid = 0;
};

// Read from "SeasonSpecialCard.bytes", keyed by "SeasonIndex".
const TableSchema<SeasonSpecialCard>& SeasonSpecialCardSchema();

// Whether the card is one of the season's special cards; a season without a row has none.
bool IsSpecialCardOfSeason(const OrderedMap<int32_t, SeasonSpecialCard>& seasons,
                           int32_t seasonIndex, int32_t cardID);
// The season's featured card; a season without a row takes the card of season 1, and 0 stands
// when that row is missing too.
int32_t FeaturedCardOfSeason(const OrderedMap<int32_t, SeasonSpecialCard>& seasons,
                             int32_t seasonIndex);
// The level at which the card windows treat a card: at least specialLevel for a special card of
// the season while the special level is switched on (isOpen not 0), its own level otherwise.
int32_t SeasonShownCardLevel(const OrderedMap<int32_t, SeasonSpecialCard>& seasons,
                             int32_t seasonIndex, int32_t cardID, int32_t cardLevel, int32_t isOpen,
                             int32_t specialLevel);

}  // namespace game
