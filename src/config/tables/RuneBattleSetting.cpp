/*
 * Builds the RuneBattleSetting schema on the first call through the RoundBattleSchema template and
 * returns it afterwards.
 */
#include "config/tables/RuneBattleSetting.h"

#include "config/tables/BattleRound.h"

namespace game {

const TableSchema<RuneBattleSetting>& RuneBattleSettingSchema() {
    static const TableSchema<RuneBattleSetting> schema = RoundBattleSchema<RuneBattleSetting>();
    return schema;
}

}  // namespace game
