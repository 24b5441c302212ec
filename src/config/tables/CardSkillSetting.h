#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/TableSchema.h"

namespace game {

// One skill of one card: the card levels at which it gains a level and the texts and
// parameters of its description by skill level.
struct CardSkillSetting {
    int32_t id = 0;
    int32_t cardid = 0;
    int32_t skillindex = 0;
    std::vector<int32_t> cardlevel;
    int32_t usespdesc = 0;
    std::vector<float> levelparam1;
    std::vector<float> levelparam2;
    std::vector<float> levelparam3;
    std::vector<float> levelparam4;
    int32_t desc = 0;
    std::vector<int32_t> specialdesc;
};

// Read from "CardSkillSetting.bytes", keyed by "id".
const TableSchema<CardSkillSetting>& CardSkillSettingSchema();

// The skill level at a card level: 1 plus the number of the last step (entry greater than 0)
// that the card level reaches; entries of 0 are no steps.
int32_t CardSkillLevel(const CardSkillSetting& skill, int32_t cardLevel);
// Entry skillLevel of a parameter list in general number format, or "" when the list is
// shorter than the level.
std::string CardSkillLevelParam(const std::vector<float>& params, int32_t skillLevel);
// The text key of the description at a skill level in the card-skill texts: "Desc", or with
// "UseSpDesc" the entry of "SpecialDesc" at the level (its first entry for a level beyond the
// list; 0 when the list is empty).
int32_t CardSkillDescKey(const CardSkillSetting& skill, int32_t skillLevel);
// The description text at a skill level from the text that CardSkillDescKey names: a special
// description stands as it is; a format text gets placeholders {0} to {3} filled from the four
// parameter lists ("{{" and "}}" stand for braces; other placeholders stay as written).
std::string CardSkillDescText(const CardSkillSetting& skill, int32_t skillLevel,
                              std::string_view text);

}  // namespace game
