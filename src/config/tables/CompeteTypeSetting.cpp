/*
 * Defines the competition type table and the timing rules that work on its rows. IsCompeteOpen and
 * CompeteNextChangeTime choose the rule by endtimetype, and for season cycles both take the
 * remaining time from CompeteCycleRemaining, so they agree on where a cycle opens and closes. They
 * keep no state: the caller passes counts and times in.
 */
#include "config/tables/CompeteTypeSetting.h"

#include "core/LogicDef.h"

namespace game {

const TableSchema<CompeteTypeSetting>& CompeteTypeSettingSchema() {
    static const TableSchema<CompeteTypeSetting> schema{
        "TypeId",
        {
            col::Int("TypeId", &CompeteTypeSetting::typeid_),
            col::Int("Enable", &CompeteTypeSetting::enable),
            col::Int("AutoJoin", &CompeteTypeSetting::autojoin),
            col::Int("RequireCupValue", &CompeteTypeSetting::requirecupvalue),
            col::Int("MaxMemberCount", &CompeteTypeSetting::maxmembercount),
            col::Int("TopRankMaxValue", &CompeteTypeSetting::toprankmaxvalue),
            col::Int("EndTimeType", &CompeteTypeSetting::endtimetype),
            col::Int("EndTimeParam1", &CompeteTypeSetting::endtimeparam1),
            col::Int("EndTimeParam2", &CompeteTypeSetting::endtimeparam2),
        }};
    return schema;
}

int64_t CompeteCycleRemaining(int64_t seasonFinishTime, int64_t serverTime, int64_t cycleSeconds) {
    const int64_t left = seasonFinishTime - serverTime;
    if (left <= 0 || cycleSeconds <= 0) {
        return 0;
    }
    // Cycles are counted back from the season's end, so the remainder is the time left in the
    // current one: 250 seconds left with cycles of 100 gives 50.
    const int64_t inCycle = left % cycleSeconds;
    // A remainder of 0 is the first second of a new cycle: 200 left gives 100, not 0, which
    // callers read as ended.
    return inCycle == 0 ? cycleSeconds : inCycle;
}

bool IsCompeteOpen(const CompeteTypeSetting& type, const CompeteOpenState& state) {
    switch (static_cast<LogicDef::COMPETE_END_TIME_TYPE>(type.endtimetype)) {
        case LogicDef::COMPETE_END_TIME_TYPE::ceetDailyTimeset:
            return state.dailyCount < state.dailyLimit || state.joined;
        case LogicDef::COMPETE_END_TIME_TYPE::ceetSeasonSlice: {
            // Widening the first operand makes the sum 64-bit, so two large parameters cannot
            // overflow.
            const int64_t cycle = int64_t{type.endtimeparam1} + type.endtimeparam2;
            const int64_t remaining =
                CompeteCycleRemaining(state.seasonFinishTime, state.serverTime, cycle);
            // The first test keeps an ended season closed even if EndTimeParam2 is negative.
            return remaining > 0 && remaining > type.endtimeparam2;
        }
        default:
            return true;
    }
}

int64_t CompeteNextChangeTime(const CompeteTypeSetting& type, const CompeteOpenState& state) {
    switch (static_cast<LogicDef::COMPETE_END_TIME_TYPE>(type.endtimetype)) {
        case LogicDef::COMPETE_END_TIME_TYPE::ceetDailyTimeset:
            return state.joined ? state.teamEndTime : state.nextDayBegin;
        case LogicDef::COMPETE_END_TIME_TYPE::ceetSeasonSlice: {
            const int64_t cycle = int64_t{type.endtimeparam1} + type.endtimeparam2;
            const int64_t remaining =
                CompeteCycleRemaining(state.seasonFinishTime, state.serverTime, cycle);
            if (remaining <= 0) {
                return 0;
            }
            const int64_t cycleEnd = state.serverTime + remaining;
            // With parameters 70 and 30 and 50 seconds remaining, the change comes in 20 seconds,
            // when the open part ends; with exactly 30 remaining it is already closed and the
            // cycle's end is returned.
            return remaining > type.endtimeparam2 ? cycleEnd - type.endtimeparam2 : cycleEnd;
        }
        default:
            return 0;
    }
}

}  // namespace game
