#pragma once
#include <cstdint>
#include <vector>

#include "config/TableSchema.h"
#include "core/OrderedMap.h"

namespace game {

// One run of consecutive rows of a round-by-round battle table that share a round: the round's
// candidate battles, in file order.
struct BattleRoundRun {
    int32_t round = 0;
    std::vector<int32_t> battleIDs;
    bool operator==(const BattleRoundRun&) const = default;
};

// The columns of the round-by-round battle tables (co-operative and rune battles), which share
// their layout and differ only in the texts their keys name.
template <class R>
TableSchema<R> RoundBattleSchema() {
    return {"BattleID",
            {
                col::Int("BattleID", &R::battleid),
                col::Int("Round", &R::round),
                col::Int("BossMaxLife", &R::bossmaxlife),
                col::Int("NpcID1", &R::npcid1),
                col::Text("BossIcon", &R::bossicon),
                col::Int("Name", &R::name),
                col::IntGroup("Tips", &R::tips),
            }};
}

// The runs of a round-by-round battle table in file order. A round's rows are meant to stand
// together; a round split by another yields a run each time it appears, and whoever picks per
// round lets the later run replace the earlier one.
template <class R>
std::vector<BattleRoundRun> CollectRoundRuns(const OrderedMap<int32_t, R>& rows) {
    std::vector<BattleRoundRun> runs;
    for (const auto& [id, row] : rows) {
        if (runs.empty() || runs.back().round != row.round) {
            runs.push_back({row.round, {}});
        }
        runs.back().battleIDs.push_back(row.battleid);
    }
    return runs;
}

}  // namespace game
