#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "config/TableSchema.h"
#include "core/OrderedMap.h"

namespace game {

// The text keys of one first and one second part of random role names.
struct RandomRoleName {
    int32_t id = 0;
    int32_t firstname = 0;
    int32_t secondname = 0;
};

// Read from "RandomRoleName.bytes", keyed by "Id".
const TableSchema<RandomRoleName>& RandomRoleNameSchema();

// The ids the name generator draws from: 0 to RANDOM_ROLE_NAME_ID_COUNT - 1.
constexpr int32_t RANDOM_ROLE_NAME_ID_COUNT = 100;

// The text of a name-text key (the name texts of the language files).
using RoleNameText = std::function<std::string(int32_t key)>;

// The "FirstName" text of row firstID followed by the "SecondName" text of row secondID; a
// missing row gives an empty part.
std::string MakeRoleName(const OrderedMap<int32_t, RandomRoleName>& names, int32_t firstID,
                         int32_t secondID, const RoleNameText& nameText);
// A role name from two independent ids drawn with ZvRandom, first part first.
std::string MakeRandomRoleName(const OrderedMap<int32_t, RandomRoleName>& names,
                               const RoleNameText& nameText);

}  // namespace game
