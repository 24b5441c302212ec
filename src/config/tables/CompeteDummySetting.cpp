/*
 * Describes the CompeteDummySetting table by pairing column names with row members.
 */
#include "config/tables/CompeteDummySetting.h"

namespace game {

const TableSchema<CompeteDummySetting>& CompeteDummySettingSchema() {
    // Name and GuildName are bound as integers, so a row holds numbers for them and not the text
    // to display.
    static const TableSchema<CompeteDummySetting> schema{
        "Id",
        {
            col::Int("Id", &CompeteDummySetting::id),
            col::Int("TypeId", &CompeteDummySetting::typeid_),
            col::Int("Name", &CompeteDummySetting::name),
            col::Int("GuildName", &CompeteDummySetting::guildname),
            col::Int("HeadIndex", &CompeteDummySetting::headindex),
            col::Int("HeadBoxIndex", &CompeteDummySetting::headboxindex),
        }};
    return schema;
}

}  // namespace game
