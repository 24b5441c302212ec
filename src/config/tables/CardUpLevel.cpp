/*
 * Provides the schema for the upgrade rows: quality and level, the costs, and the three stat
 * rates. The rates are in ten-thousandths, as the card stat functions divide by 10000, so 12500
 * means 1.25 times the base.
 */
#include "config/tables/CardUpLevel.h"

namespace game {

const TableSchema<CardUpLevel>& CardUpLevelSchema() {
    static const TableSchema<CardUpLevel> schema{
        "id",
        {
            col::Int("id", &CardUpLevel::id),
            col::Int("Quality", &CardUpLevel::quality),
            col::Int("Level", &CardUpLevel::level),
            col::Int("RequireMoney", &CardUpLevel::requiremoney),
            col::Int("RequireStone", &CardUpLevel::requirestone),
            col::Int("RequireSelfCount", &CardUpLevel::requireselfcount),
            col::Int("AddAttackRate", &CardUpLevel::addattackrate),
            col::Int("AddShieldRate", &CardUpLevel::addshieldrate),
            col::Int("AddLifeRate", &CardUpLevel::addliferate),
        }};
    return schema;
}

}  // namespace game
