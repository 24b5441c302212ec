/*
 * Binds the DummyBattleSetting columns to the row members in one shared schema; Name is read as an
 * integer, so the row carries no display text.
 */
#include "config/tables/DummyBattleSetting.h"

namespace game {

const TableSchema<DummyBattleSetting>& DummyBattleSettingSchema() {
    static const TableSchema<DummyBattleSetting> schema{
        "Id",
        {
            col::Int("Id", &DummyBattleSetting::id),
            col::Int("ShowCup", &DummyBattleSetting::showcup),
            col::Int("HeadIndex", &DummyBattleSetting::headindex),
            col::Int("HeadBoxIndex", &DummyBattleSetting::headboxindex),
            col::Int("Name", &DummyBattleSetting::name),
        }};
    return schema;
}

}  // namespace game
