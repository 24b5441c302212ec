#pragma once
#include <cstdint>

#include "config/TableSchema.h"

namespace game {

// One change that a later card level brings to one of the card's skills.
struct UpSkillPreviewSetting {
    int32_t id = 0;
    int32_t cardid = 0;
    int32_t skillindex = 0;
    int32_t requirelevel = 0;
    int32_t desc = 0;
};

// Read from "UpSkillPreviewSetting.bytes", keyed by "id".
const TableSchema<UpSkillPreviewSetting>& UpSkillPreviewSettingSchema();

// Whether the change is still to come for a card at this level (the windows mark these rows).
inline bool IsPreviewAhead(const UpSkillPreviewSetting& preview, int32_t cardLevel) {
    return preview.requirelevel > cardLevel;
}

}  // namespace game
