/*
 * Supplies the column layout of the synergy groups and two helpers on their rows: the choice of an
 * icon background and a search by core card and skill.
 */
#include "config/tables/CardGroup.h"

namespace game {

const TableSchema<CardGroup>& CardGroupSchema() {
    static const TableSchema<CardGroup> schema{
        "Id",
        {
            col::Int("Id", &CardGroup::id),
            col::Int("CardID", &CardGroup::cardid),
            col::Int("MinStarLevel", &CardGroup::minstarlevel),
            col::Int("MaxStarLevel", &CardGroup::maxstarlevel),
            col::Int("ApplyType", &CardGroup::applytype),
            col::Int("NeedOccType", &CardGroup::needocctype),
            col::Int("NeedOccCount", &CardGroup::needocccount),
            col::Int("NeedNoOccGroup", &CardGroup::neednooccgroup),
            col::Int("CardSkillIndex", &CardGroup::cardskillindex),
            col::Int("BuffID", &CardGroup::buffid),
            col::Text("Icon", &CardGroup::icon),
            col::Int("IconBg", &CardGroup::iconbg),
        }};
    return schema;
}

// The view refers to a string literal, so it stays valid after the group is gone.
std::string_view CardGroupIconBg(const CardGroup& group) {
    return group.iconbg == 1 ? "ui://main/i_buff_di1" : "ui://main/i_buff_di2";
}

const CardGroup* FindCardGroup(const OrderedMap<int32_t, CardGroup>& groups, int32_t cardID,
                               int32_t skillIndex) {
    // The map is keyed by "Id", so card and skill have to be searched row by row. The result
    // points into groups and lasts no longer than its row there.
    for (const auto& [id, group] : groups) {
        if (group.cardid == cardID && group.cardskillindex == skillIndex) {
            return &group;
        }
    }
    return nullptr;
}

}  // namespace game
