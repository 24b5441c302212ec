/*
 * Reads the table of cards tied to a season and swaps cards that are not yet available out of a
 * list. The swap edits the caller's list in place and relies on the availability test to pick
 * which entries to change.
 */
#include "config/tables/SeasonUnlockCard.h"

#include <algorithm>
#include <string>

#include "core/ZvLog.h"

namespace game {

const TableSchema<SeasonUnlockCard>& SeasonUnlockCardSchema() {
    static const TableSchema<SeasonUnlockCard> schema{
        "CardID",
        {
            col::Int("CardID", &SeasonUnlockCard::cardid),
            col::Int("UnlockSeasonIndex", &SeasonUnlockCard::unlockseasonindex),
            col::IntGroup("ReplaceCard", &SeasonUnlockCard::replacecard),
        }};
    return schema;
}

bool IsCardAvailableInSeason(const OrderedMap<int32_t, SeasonUnlockCard>& unlocks, int32_t cardID,
                             int32_t seasonIndex) {
    const SeasonUnlockCard* unlock = unlocks.Find(cardID);
    return !unlock || seasonIndex >= unlock->unlockseasonindex;
}

void ReplaceUnavailableCards(const OrderedMap<int32_t, SeasonUnlockCard>& unlocks,
                             int32_t seasonIndex, std::vector<int32_t>& cards) {
    for (int32_t& card : cards) {
        if (IsCardAvailableInSeason(unlocks, card, seasonIndex)) {
            continue;
        }
        // Find cannot return null here, because a card without a row counts as available and was
        // skipped above.
        for (int32_t replacement : unlocks.Find(card)->replacecard) {
            if (replacement != 0 &&
                std::find(cards.begin(), cards.end(), replacement) == cards.end()) {
                ZvLog::Warning(std::to_string(card) + " need replace..." + " replace =>" +
                               std::to_string(replacement));
                // This writes into the list, so later searches see it: if 5 and 7 are both locked
                // with replacements 9 and 8, 5 becomes 9 and 7 takes 8.
                card = replacement;
                break;
            }
        }
    }
}

}  // namespace game
