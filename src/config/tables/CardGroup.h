#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "config/TableSchema.h"
#include "core/OrderedMap.h"

namespace game {

// One synergy group: its core card and skill, the occupation and count of the cards that
// make it, and its icon.
struct CardGroup {
    int32_t id = 0;
    int32_t cardid = 0;
    int32_t minstarlevel = 0;
    int32_t maxstarlevel = 0;
    int32_t applytype = 0;
    int32_t needocctype = 0;
    int32_t needocccount = 0;
    int32_t neednooccgroup = 0;
    int32_t cardskillindex = 0;
    int32_t buffid = 0;
    std::string icon;
    int32_t iconbg = 0;
};

// Read from "CardGroup.bytes", keyed by "Id".
const TableSchema<CardGroup>& CardGroupSchema();

// The skill of the core card whose text describes the group: skill 2 for groups from star
// level 4, skill 1 otherwise.
inline int32_t CardGroupDescSkillIndex(const CardGroup& group) {
    return group.minstarlevel == 4 ? 2 : 1;
}
// Groups that need no cards are ignored and show no count.
inline bool IsCardGroupCounted(const CardGroup& group) {
    return group.needocccount > 0;
}
// A change of a group without an icon is not shown.
inline bool IsCardGroupChangeShown(const CardGroup& group) {
    return !group.icon.empty();
}
// The icon background: background 1 or, for any other value, background 2.
std::string_view CardGroupIconBg(const CardGroup& group);
// The group that the skill of a core card belongs to: the first row in file order with that
// core card and skill index, or nullptr.
const CardGroup* FindCardGroup(const OrderedMap<int32_t, CardGroup>& groups, int32_t cardID,
                               int32_t skillIndex);

}  // namespace game
