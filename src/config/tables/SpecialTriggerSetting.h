#pragma once
#include <cstdint>

#include "config/TableSchema.h"

namespace game {

// One timed special offer: what it is tied to and the reward or pack it offers.
struct SpecialTriggerSetting {
    int32_t triggeid = 0;
    int32_t triggetcondition = 0;
    int32_t triggetparam1 = 0;
    int32_t triggetparam2 = 0;
    int32_t triggertime = 0;
    int32_t triggertype = 0;
    int32_t triggertypeid = 0;
};

// Read from "SpecialTriggerSetting.bytes", keyed by "TriggeID".
const TableSchema<SpecialTriggerSetting>& SpecialTriggerSettingSchema();

// Whether the offer is tied to the card "TriggetParam1", whose model and name the window shows.
inline bool IsCardTrigger(const SpecialTriggerSetting& trigger) {
    return trigger.triggetcondition == 1;
}
// Whether "TriggerTypeID" names a reward claimed through an advertisement (RebateSetting)
// rather than a pack to buy (RedeemSetting).
inline bool IsRebateTrigger(const SpecialTriggerSetting& trigger) {
    return trigger.triggertype == 1;
}

}  // namespace game
