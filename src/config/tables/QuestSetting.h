#pragma once
#include <cstdint>
#include <string>

#include "config/TableSchema.h"

namespace game {

// A quest of the quest window, the challenge and the lobby tracker: its reward and its condition.
struct QuestSetting {
    int32_t questid = 0;
    int32_t usetype = 0;
    int32_t starlv = 0;
    int32_t dayreset = 0;
    int32_t weekreset = 0;
    int32_t presentid = 0;
    int32_t achievetype = 0;
    int32_t achieveparam = 0;
    int32_t achievecount = 0;
};

// Read from "QuestSetting.bytes", keyed by "QuestID".
const TableSchema<QuestSetting>& QuestSettingSchema();

// The achievement type whose quest text also names the card quality of "AchieveParam"
// (satBattleCardQuality).
constexpr int32_t QUEST_ACHIEVE_CARD_QUALITY = 58;

// The UI text key of the quest's goal: "quest_ach" and the achievement type, for the card-quality
// type followed by "_" and "AchieveParam".
std::string QuestAchieveTextKey(const QuestSetting& quest);
// Whether the player's count reaches the progress the quest needs.
bool IsQuestComplete(const QuestSetting& quest, int32_t count);

}  // namespace game
