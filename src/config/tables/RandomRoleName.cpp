/*
 * Declares the columns of the name parts and builds role names from them. The random version only
 * draws two row ids and leaves the lookup and joining to MakeRoleName, which gives the same name
 * for the same ids and texts.
 */
#include "config/tables/RandomRoleName.h"

#include "core/ZvRandom.h"

namespace game {

const TableSchema<RandomRoleName>& RandomRoleNameSchema() {
    static const TableSchema<RandomRoleName> schema{
        "Id",
        {
            col::Int("Id", &RandomRoleName::id),
            col::Int("FirstName", &RandomRoleName::firstname),
            col::Int("SecondName", &RandomRoleName::secondname),
        }};
    return schema;
}

std::string MakeRoleName(const OrderedMap<int32_t, RandomRoleName>& names, int32_t firstID,
                         int32_t secondID, const RoleNameText& nameText) {
    std::string name;
    // The lookups are independent, so a missing row drops only its own part; with both missing,
    // the name is empty.
    if (const RandomRoleName* first = names.Find(firstID)) {
        name += nameText(first->firstname);
    }
    if (const RandomRoleName* second = names.Find(secondID)) {
        name += nameText(second->secondname);
    }
    return name;
}

std::string MakeRandomRoleName(const OrderedMap<int32_t, RandomRoleName>& names,
                               const RoleNameText& nameText) {
    // Separate statements fix the order of the draws; as call arguments, their order would be
    // unspecified.
    const auto firstID = static_cast<int32_t>(ZvRandom::Random(RANDOM_ROLE_NAME_ID_COUNT));
    const auto secondID = static_cast<int32_t>(ZvRandom::Random(RANDOM_ROLE_NAME_ID_COUNT));
    return MakeRoleName(names, firstID, secondID, nameText);
}

}  // namespace game
