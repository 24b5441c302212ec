/*
 * Describes the CompeteRewardSetting table by pairing column names with row members.
 */
#include "config/tables/CompeteRewardSetting.h"

namespace game {

const TableSchema<CompeteRewardSetting>& CompeteRewardSettingSchema() {
    // The two extra items are bound column by column to separate members, not as groups, so a
    // third would need three new members and three new lines here. The key is Id alone, so the
    // schema does not make a pair of TypeId and Rank unique.
    static const TableSchema<CompeteRewardSetting> schema{
        "Id",
        {
            col::Int("Id", &CompeteRewardSetting::id),
            col::Int("TypeId", &CompeteRewardSetting::typeid_),
            col::Int("Rank", &CompeteRewardSetting::rank),
            col::Int("Gold", &CompeteRewardSetting::gold),
            col::Int("Money", &CompeteRewardSetting::money),
            col::Int("DropType1", &CompeteRewardSetting::droptype1),
            col::Int("DropParam1", &CompeteRewardSetting::dropparam1),
            col::Int("DropCount1", &CompeteRewardSetting::dropcount1),
            col::Int("DropType2", &CompeteRewardSetting::droptype2),
            col::Int("DropParam2", &CompeteRewardSetting::dropparam2),
            col::Int("DropCount2", &CompeteRewardSetting::dropcount2),
        }};
    return schema;
}

}  // namespace game
