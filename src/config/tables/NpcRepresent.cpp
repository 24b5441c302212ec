/*
 * Ties the NpcRepresent fields to their columns in a schema that lives until the program ends.
 * Scale is the one float column; the key and the other numbers are 32-bit integers.
 */
#include "config/tables/NpcRepresent.h"

namespace game {

const TableSchema<NpcRepresent>& NpcRepresentSchema() {
    static const TableSchema<NpcRepresent> schema{
        "id",
        {
            col::Int("id", &NpcRepresent::id),
            col::Int("HeadHeight", &NpcRepresent::headheight),
            col::Int("AniMoveSpeed", &NpcRepresent::animovespeed),
            col::Text("path", &NpcRepresent::path),
            col::Text("UIPath", &NpcRepresent::uipath),
            col::Int("EnableDir", &NpcRepresent::enabledir),
            col::Float("Scale", &NpcRepresent::scale),
        }};
    return schema;
}

}  // namespace game
