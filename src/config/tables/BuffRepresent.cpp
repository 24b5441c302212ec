/*
 * Ties the key and the two effect texts of a buff's row to their fields, through a single schema
 * object.
 */
#include "config/tables/BuffRepresent.h"

namespace game {

const TableSchema<BuffRepresent>& BuffRepresentSchema() {
    static const TableSchema<BuffRepresent> schema{
        "RepresentID",
        {
            col::Int("RepresentID", &BuffRepresent::representid),
            col::Text("EffectPath", &BuffRepresent::effectpath),
            col::Text("DieEffect", &BuffRepresent::dieeffect),
        }};
    return schema;
}

}  // namespace game
