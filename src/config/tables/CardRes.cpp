/*
 * Declares the layout of a card's asset row: the integer key and a group of texts gathered into
 * one vector.
 */
#include "config/tables/CardRes.h"

namespace game {

const TableSchema<CardRes>& CardResSchema() {
    static const TableSchema<CardRes> schema{"CardID",
                                             {
                                                 col::Int("CardID", &CardRes::cardid),
                                                 col::TextGroup("Res", &CardRes::res),
                                             }};
    return schema;
}

}  // namespace game
