/*
 * Defines how season card rows are read and answers questions about them from a table the caller
 * passes in. The card level test goes through the special card test, which looks the season up.
 * Only the featured card lookup falls back to another season.
 */
#include "config/tables/SeasonSpecialCard.h"

#include <algorithm>

namespace game {

const TableSchema<SeasonSpecialCard>& SeasonSpecialCardSchema() {
    static const TableSchema<SeasonSpecialCard> schema{
        "SeasonIndex",
        {
            col::Int("SeasonIndex", &SeasonSpecialCard::seasonindex),
            col::IntGroup("CardID", &SeasonSpecialCard::cardid),
            col::Int("SeasonCardID", &SeasonSpecialCard::seasoncardid),
        }};
    return schema;
}

bool IsSpecialCardOfSeason(const OrderedMap<int32_t, SeasonSpecialCard>& seasons,
                           int32_t seasonIndex, int32_t cardID) {
    const SeasonSpecialCard* season = seasons.Find(seasonIndex);
    return season &&
           std::find(season->cardid.begin(), season->cardid.end(), cardID) != season->cardid.end();
}

int32_t FeaturedCardOfSeason(const OrderedMap<int32_t, SeasonSpecialCard>& seasons,
                             int32_t seasonIndex) {
    const SeasonSpecialCard* season = seasons.Find(seasonIndex);
    if (!season) {
        // Row 1 serves as the default for a season without a row, and its absence leads to 0
        // below.
        season = seasons.Find(1);
    }
    return season ? season->seasoncardid : 0;
}

int32_t SeasonShownCardLevel(const OrderedMap<int32_t, SeasonSpecialCard>& seasons,
                             int32_t seasonIndex, int32_t cardID, int32_t cardLevel, int32_t isOpen,
                             int32_t specialLevel) {
    if (isOpen != 0 && IsSpecialCardOfSeason(seasons, seasonIndex, cardID)) {
        // The maximum only ever raises a level: with specialLevel 9, a level 4 card shows 9 and a
        // level 11 card keeps 11.
        return std::max(cardLevel, specialLevel);
    }
    return cardLevel;
}

}  // namespace game
