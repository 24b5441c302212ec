/*
 * Declares the columns of a reward package, whose items are spread over three parallel integer
 * groups, and answers which item stands for the package and which cards may be chosen from it.
 */
#include "config/tables/PresentSetting.h"

namespace game {

const TableSchema<PresentSetting>& PresentSettingSchema() {
    static const TableSchema<PresentSetting> schema{
        "PresentID",
        {
            col::Int("PresentID", &PresentSetting::presentid),
            col::Int("ShowRandomDrop", &PresentSetting::showrandomdrop),
            col::IntGroup("DropType", &PresentSetting::droptype),
            col::IntGroup("DropParam", &PresentSetting::dropparam),
            col::IntGroup("DropCount", &PresentSetting::dropcount),
            col::Int("CanSelectAllCard", &PresentSetting::canselectallcard),
            col::Int("SelectCardQuality", &PresentSetting::selectcardquality),
            col::Int("SelectCardCount", &PresentSetting::selectcardcount),
            col::Text("UIShowSweepCard", &PresentSetting::uishowsweepcard),
        }};
    return schema;
}

bool PresentFaceItem(const PresentSetting& present, DropItem& item) {
    // Entry 0 is read from all three groups below, so this test has to come first; on false, item
    // keeps its old value.
    if (CommonLength(present.droptype, present.dropparam, present.dropcount) == 0) {
        return false;
    }
    item = {present.droptype[0], present.dropparam[0], present.dropcount[0]};
    return true;
}

bool CanChoosePresentCard(const PresentSetting& present, int32_t quality, bool owned) {
    if (present.canselectallcard == 0 && !owned) {
        return false;
    }
    // A quality of 0 or less sets no filter. Otherwise the match is exact: with 3, a card of
    // quality 4 is refused.
    return present.selectcardquality <= 0 || quality == present.selectcardquality;
}

}  // namespace game
