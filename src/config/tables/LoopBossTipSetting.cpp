/*
 * Binds the boss slot columns to the row members.
 */
#include "config/tables/LoopBossTipSetting.h"

namespace game {

const TableSchema<LoopBossTipSetting>& LoopBossTipSettingSchema() {
    // Rows are keyed by slot, not by NpcID, so the schema lets one boss fill several slots. Tips
    // gathers into one vector.
    static const TableSchema<LoopBossTipSetting> schema{
        "Index",
        {
            col::Int("Index", &LoopBossTipSetting::index),
            col::Int("NpcID", &LoopBossTipSetting::npcid),
            col::Int("BossMaxLife", &LoopBossTipSetting::bossmaxlife),
            col::Text("BossIcon", &LoopBossTipSetting::bossicon),
            col::Int("Name", &LoopBossTipSetting::name),
            col::IntGroup("Tips", &LoopBossTipSetting::tips),
        }};
    return schema;
}

}  // namespace game
