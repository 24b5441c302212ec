/*
 * Covers a skill's path from card level to description: CardSkillLevel turns the card level into a
 * skill level, CardSkillDescKey names the text for it, and CardSkillDescText completes the text
 * that the caller looked up. Skill levels count from 1, so entry 0 of a list belongs to level 1.
 */
#include "config/tables/CardSkillSetting.h"

#include <array>
#include <cstddef>
#include <cstdio>
#include <string>

#include "config/TextFormat.h"

namespace game {

const TableSchema<CardSkillSetting>& CardSkillSettingSchema() {
    static const TableSchema<CardSkillSetting> schema{
        "id",
        {
            col::Int("id", &CardSkillSetting::id),
            col::Int("CardID", &CardSkillSetting::cardid),
            col::Int("SkillIndex", &CardSkillSetting::skillindex),
            col::IntGroup("CardLevel", &CardSkillSetting::cardlevel),
            col::Int("UseSpDesc", &CardSkillSetting::usespdesc),
            col::FloatList("LevelParam1", &CardSkillSetting::levelparam1),
            col::FloatList("LevelParam2", &CardSkillSetting::levelparam2),
            col::FloatList("LevelParam3", &CardSkillSetting::levelparam3),
            col::FloatList("LevelParam4", &CardSkillSetting::levelparam4),
            col::Int("Desc", &CardSkillSetting::desc),
            col::IntGroup("SpecialDesc", &CardSkillSetting::specialdesc),
        }};
    return schema;
}

int32_t CardSkillLevel(const CardSkillSetting& skill, int32_t cardLevel) {
    int32_t level = 1;
    for (std::size_t n = 0; n < skill.cardlevel.size(); ++n) {
        const int32_t step = skill.cardlevel[n];
        if (step > 0 && cardLevel >= step) {
            // Index 0 leads to level 2, since level 1 needs no step. The scan goes on to the end
            // and the last step reached wins: with {3, 0, 7}, card level 5 gives 2 and card level
            // 7 gives 4.
            level = static_cast<int32_t>(n) + 2;
        }
    }
    return level;
}

std::string CardSkillLevelParam(const std::vector<float>& params, int32_t skillLevel) {
    if (skillLevel < 1 || static_cast<std::size_t>(skillLevel) > params.size()) {
        return {};
    }
    // Seven significant digits, exponent with "E": the general format of 32-bit floats.
    char text[32];
    // 0.5 becomes "0.5" and 12500000 becomes "1.25E+07"; the longest such text fits well within
    // the buffer.
    std::snprintf(text, sizeof text, "%.7G", static_cast<double>(params[skillLevel - 1]));
    return text;
}

int32_t CardSkillDescKey(const CardSkillSetting& skill, int32_t skillLevel) {
    if (skill.usespdesc <= 0) {
        return skill.desc;
    }
    const auto& keys = skill.specialdesc;
    if (keys.empty()) {
        return 0;
    }
    // A level below 1 also falls back to the first text, so the index below stays in range.
    if (skillLevel < 1 || static_cast<std::size_t>(skillLevel) > keys.size()) {
        return keys.front();
    }
    return keys[skillLevel - 1];
}

std::string CardSkillDescText(const CardSkillSetting& skill, int32_t skillLevel,
                              std::string_view text) {
    // This must be the same test as in CardSkillDescKey, or a special text would be treated as a
    // format.
    if (skill.usespdesc > 0) {
        return std::string(text);
    }
    // The order fixes the placeholders: list 1 fills {0}, list 4 fills {3}. A list without an
    // entry for the level supplies an empty string.
    const std::array<std::string, 4> params{CardSkillLevelParam(skill.levelparam1, skillLevel),
                                            CardSkillLevelParam(skill.levelparam2, skillLevel),
                                            CardSkillLevelParam(skill.levelparam3, skillLevel),
                                            CardSkillLevelParam(skill.levelparam4, skillLevel)};
    return TextFormat::Fill(text, params);
}

}  // namespace game
