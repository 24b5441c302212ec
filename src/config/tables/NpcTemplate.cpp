/*
 * Describes which column fills which member of an NPC template row, with Id as the key.
 */
#include "config/tables/NpcTemplate.h"

namespace game {

const TableSchema<NpcTemplate>& NpcTemplateSchema() {
    // The local static is initialised once, on the first call, even when several threads arrive
    // together, so callers may hold on to the returned reference.
    static const TableSchema<NpcTemplate> schema{
        "Id",
        {
            col::Int("Id", &NpcTemplate::id),
            col::Int("MoveSpeed", &NpcTemplate::movespeed),
            col::Int("TouchRange", &NpcTemplate::touchrange),
            col::Int("RepresentID", &NpcTemplate::representid),
            col::Int("bIsSkillNpc", &NpcTemplate::bisskillnpc),
            col::Int("AttackSpeed", &NpcTemplate::attackspeed),
            col::Int("AttackRange", &NpcTemplate::attackrange),
            col::Int("SkillID_1", &NpcTemplate::skillid_1),
            col::Int("SkillID_2", &NpcTemplate::skillid_2),
            col::Int("SkillID_3", &NpcTemplate::skillid_3),
            col::Int("ActionIDOnBirth", &NpcTemplate::actionidonbirth),
        }};
    return schema;
}

}  // namespace game
