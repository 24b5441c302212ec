#pragma once
#include <cstdint>

#include "config/TableSchema.h"

namespace game {

// A kind of team competition: whether it is in use, its team size, its ranking's top score and its
// opening rule.
struct CompeteTypeSetting {
    int32_t typeid_ = 0;  // "typeid" is taken by the language
    int32_t enable = 0;
    int32_t autojoin = 0;
    int32_t requirecupvalue = 0;
    int32_t maxmembercount = 0;
    int32_t toprankmaxvalue = 0;
    int32_t endtimetype = 0;
    int32_t endtimeparam1 = 0;
    int32_t endtimeparam2 = 0;
};

// Read from "CompeteTypeSetting.bytes", keyed by "TypeId".
const TableSchema<CompeteTypeSetting>& CompeteTypeSettingSchema();

// The error shown when a closed competition is asked for with a message.
constexpr int32_t COMPETE_CLOSED_ERROR = 110;

// What the opening rules of a competition type read besides its row.
struct CompeteOpenState {
    int32_t dailyCount = 0;        // the player's battles of the kind today
    int32_t dailyLimit = 0;        // the game setting cskBaseImpactDailyLimitCount
    bool joined = false;           // the player has joined the competition
    int64_t seasonFinishTime = 0;  // Unix seconds
    int64_t serverTime = 0;        // Unix seconds, on the server's clock
    int64_t teamEndTime = 0;       // the end of the joined team's run, Unix seconds
    int64_t nextDayBegin = 0;      // the start of the next local day, Unix seconds
};

// The seconds left in the current cycle of a competition cut into cycles of cycleSeconds that
// end at the season's end and every whole number of cycles before it: from just above 0 up to
// a whole cycle. 0 once the season has ended, and when the cycle has no length (nothing would
// ever be open).
int64_t CompeteCycleRemaining(int64_t seasonFinishTime, int64_t serverTime, int64_t cycleSeconds);

// Whether the competition is open. Daily ("EndTimeType" 1): while today's count is below the
// limit, and always for a player who has joined. Season cycles (2): while more than
// "EndTimeParam2" seconds remain in the current cycle of "EndTimeParam1" + "EndTimeParam2"
// seconds, and never from the season's end on. Any other rule: always.
bool IsCompeteOpen(const CompeteTypeSetting& type, const CompeteOpenState& state);

// When the competition next opens or closes, in Unix seconds on the server's clock. Daily: the
// end of the team's run for a player who has joined, else the next day's start. Season cycles:
// the end of the current cycle's open part while it is open, else the cycle's end, where the
// next one opens; 0 from the season's end on and for a cycle without length. Any other rule: 0.
int64_t CompeteNextChangeTime(const CompeteTypeSetting& type, const CompeteOpenState& state);

}  // namespace game
