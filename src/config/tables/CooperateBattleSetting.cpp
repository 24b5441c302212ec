/*
 * Builds the table's schema once through the RoundBattleSchema template instead of listing its
 * columns here.
 */
#include "config/tables/CooperateBattleSetting.h"

#include "config/tables/BattleRound.h"

namespace game {

const TableSchema<CooperateBattleSetting>& CooperateBattleSettingSchema() {
    static const TableSchema<CooperateBattleSetting> schema =
        RoundBattleSchema<CooperateBattleSetting>();
    return schema;
}

}  // namespace game
