#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "config/TableSchema.h"
#include "config/tables/DropItem.h"

namespace game {

// One reward package: its items, an optional card of the player's choice and how the
// windows show it.
struct PresentSetting {
    int32_t presentid = 0;
    int32_t showrandomdrop = 0;
    std::vector<int32_t> droptype;
    std::vector<int32_t> dropparam;
    std::vector<int32_t> dropcount;
    int32_t canselectallcard = 0;
    int32_t selectcardquality = 0;
    int32_t selectcardcount = 0;
    std::string uishowsweepcard;
};

// Read from "PresentSetting.bytes", keyed by "PresentID".
const TableSchema<PresentSetting>& PresentSettingSchema();

// The package's items: item n is entry n of each of the three groups, as far as all three
// reach.
inline std::vector<DropItem> PresentItems(const PresentSetting& present) {
    return DropItems(present.droptype, present.dropparam, present.dropcount);
}
// The package's first item, which windows show as its face; false when it has none.
bool PresentFaceItem(const PresentSetting& present, DropItem& item);
// Whether the reward window shows the items as possible random drops rather than as granted.
inline bool IsPresentRandomDrop(const PresentSetting& present) {
    return present.showrandomdrop == 1;
}
// Whether the package also grants copies of one card that the player chooses; such a package
// cannot be claimed before the card has been chosen.
inline bool HasPresentCardChoice(const PresentSetting& present) {
    return present.selectcardcount > 0;
}
inline bool CanClaimPresent(const PresentSetting& present, bool cardChosen) {
    return !HasPresentCardChoice(present) || cardChosen;
}
// Whether a card of the given quality, owned or not, may be chosen.
bool CanChoosePresentCard(const PresentSetting& present, int32_t quality, bool owned);
// Whether the chest window adds the entry named by "UIShowSweepCard" to the item list.
inline bool HasPresentSweepEntry(const PresentSetting& present) {
    return !present.uishowsweepcard.empty();
}

}  // namespace game
