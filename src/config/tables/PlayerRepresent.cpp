/*
 * Maps the two columns of a player model row, an integer id that is the key and a text path, in
 * one schema shared by all callers.
 */
#include "config/tables/PlayerRepresent.h"

namespace game {

const TableSchema<PlayerRepresent>& PlayerRepresentSchema() {
    static const TableSchema<PlayerRepresent> schema{"id",
                                                     {
                                                         col::Int("id", &PlayerRepresent::id),
                                                         col::Text("path", &PlayerRepresent::path),
                                                     }};
    return schema;
}

}  // namespace game
