/*
 * Binds the LevelData columns to the row members, using the player level itself as the row key.
 */
#include "config/tables/LevelData.h"

namespace game {

const TableSchema<LevelData>& LevelDataSchema() {
    static const TableSchema<LevelData> schema{
        "Level",
        {
            col::Int("Level", &LevelData::level),
            col::Int("Experience", &LevelData::experience),
            col::Int("MoveSpeedBase", &LevelData::movespeedbase),
            col::Int("TouchRange", &LevelData::touchrange),
        }};
    return schema;
}

}  // namespace game
