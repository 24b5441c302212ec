#pragma once
#include <cstdint>
#include <string>

#include "config/TableSchema.h"
#include "config/tables/DropItem.h"

namespace game {

// One reward that the player claims once its condition is met, possibly for a cost.
struct RebateSetting {
    int32_t rebateid = 0;
    int32_t group = 0;
    int32_t enable = 0;
    int32_t presentid = 0;
    int32_t achievetype = 0;
    int32_t achieveparam = 0;
    int32_t achievecount = 0;
    int32_t limitcount = 0;
    int32_t recuractivityreset = 0;
    int32_t recuractivityindex = 0;
    int32_t dailyreset = 0;
    int32_t weeklyreset = 0;
    int32_t monthlyreset = 0;
    int32_t seasonreset = 0;
    int32_t costtype = 0;
    int32_t costparam = 0;
    int32_t costcount = 0;
    int32_t desc = 0;
};

// Read from "RebateSetting.bytes", keyed by "RebateID".
const TableSchema<RebateSetting>& RebateSettingSchema();

// The type of condition claimed by watching a rewarded advertisement.
constexpr int32_t REBATE_ACHIEVE_AD = 11;
// The type of condition that also needs a pack bought first.
constexpr int32_t REBATE_ACHIEVE_PACK = 81;

// Whether the reward is offered; windows that list rewards leave the others out.
inline bool IsRebateOffered(const RebateSetting& rebate) {
    return rebate.enable > 0;
}
// Whether a reward claimed `claimed` times counts as collected; a limit of 0 or less never does.
inline bool IsRebateCollected(const RebateSetting& rebate, int32_t claimed) {
    return rebate.limitcount > 0 && claimed >= rebate.limitcount;
}
inline bool IsAdRebate(const RebateSetting& rebate) {
    return rebate.achievetype == REBATE_ACHIEVE_AD;
}
// The pack that must have been bought at least once before the reward is claimed, or 0.
inline int32_t RebateRequiredRedeem(const RebateSetting& rebate) {
    return rebate.achievetype == REBATE_ACHIEVE_PACK && rebate.achieveparam > 0
               ? rebate.achieveparam
               : 0;
}
// What claiming costs, for the shared cost test.
inline DropItem RebateCost(const RebateSetting& rebate) {
    return {rebate.costtype, rebate.costparam, rebate.costcount};
}
// The UI text key of a reward group's label: "rebate_group" followed by the number.
std::string RebateGroupTextKey(int32_t group);

}  // namespace game
