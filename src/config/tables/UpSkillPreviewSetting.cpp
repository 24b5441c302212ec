/*
 * Supplies the column layout for skill preview rows. The key column is written "id" in lower case,
 * unlike the "Id" of several other tables, and "Desc" is bound as a number.
 */
#include "config/tables/UpSkillPreviewSetting.h"

namespace game {

const TableSchema<UpSkillPreviewSetting>& UpSkillPreviewSettingSchema() {
    static const TableSchema<UpSkillPreviewSetting> schema{
        "id",
        {
            col::Int("id", &UpSkillPreviewSetting::id),
            col::Int("CardID", &UpSkillPreviewSetting::cardid),
            col::Int("SkillIndex", &UpSkillPreviewSetting::skillindex),
            col::Int("RequireLevel", &UpSkillPreviewSetting::requirelevel),
            col::Int("Desc", &UpSkillPreviewSetting::desc),
        }};
    return schema;
}

}  // namespace game
