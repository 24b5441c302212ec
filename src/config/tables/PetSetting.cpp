/*
 * Declares the columns of a pet row and works out what owning a number of that pet is worth. The
 * cup bonus grows with each count up to a cap, while the drop rate and reward change only at fixed
 * tiers. Both drop lookups first turn the count into a tier and then pick the fields with that
 * suffix.
 */
#include "config/tables/PetSetting.h"

#include <algorithm>

namespace game {

const TableSchema<PetSetting>& PetSettingSchema() {
    static const TableSchema<PetSetting> schema{
        "PetID",
        {
            col::Int("PetID", &PetSetting::petid),
            col::Int("BaseAddCup", &PetSetting::baseaddcup),
            col::Int("LevelAddCup", &PetSetting::leveladdcup),
            col::Int("NpcID", &PetSetting::npcid),
            col::Text("iconName", &PetSetting::iconname),
            col::Int("DropRate1", &PetSetting::droprate1),
            col::Int("DropRate5", &PetSetting::droprate5),
            col::Int("DropRate10", &PetSetting::droprate10),
            col::Int("DropRate15", &PetSetting::droprate15),
            col::Int("DropRate20", &PetSetting::droprate20),
            col::Int("DropType1", &PetSetting::droptype1),
            col::Int("DropParam1", &PetSetting::dropparam1),
            col::Int("DropCount1", &PetSetting::dropcount1),
            col::Int("DropType5", &PetSetting::droptype5),
            col::Int("DropParam5", &PetSetting::dropparam5),
            col::Int("DropCount5", &PetSetting::dropcount5),
            col::Int("DropType10", &PetSetting::droptype10),
            col::Int("DropParam10", &PetSetting::dropparam10),
            col::Int("DropCount10", &PetSetting::dropcount10),
            col::Int("DropType15", &PetSetting::droptype15),
            col::Int("DropParam15", &PetSetting::dropparam15),
            col::Int("DropCount15", &PetSetting::dropcount15),
            col::Int("DropType20", &PetSetting::droptype20),
            col::Int("DropParam20", &PetSetting::dropparam20),
            col::Int("DropCount20", &PetSetting::dropcount20),
            col::Int("Name", &PetSetting::name),
            col::Int("Desc", &PetSetting::desc),
            col::Int("DropDesc", &PetSetting::dropdesc),
        }};
    return schema;
}

int32_t PetCupBonus(const PetSetting& pet, int32_t count) {
    // The count is held to 1 to 20 before the subtraction, so steps runs from 0 to 19. With a base
    // of 10 and 2 per level, count 5 gives 10 + 2 * 4 = 18, and 20 or more gives 48. The 64-bit
    // type of steps widens the whole sum.
    const int64_t steps = int64_t{std::clamp(count, 1, PET_MAX_COUNT)} - 1;
    // Wraps like the 32-bit sum it stands for, should the table hold absurd values.
    return static_cast<int32_t>(pet.baseaddcup + pet.leveladdcup * steps);
}

int32_t PetDropTier(int32_t count) {
    // The highest tier is tested first and the first one reached wins: count 12 misses 20 and 15
    // and returns 10. In ascending order it would stop at 5.
    for (int32_t tier : {20, 15, 10, 5}) {
        if (count >= tier) {
            return tier;
        }
    }
    return 1;
}

int32_t PetDropRate(const PetSetting& pet, int32_t count) {
    // The labels have to match the values PetDropTier returns; a tier added only there would end
    // in the default and use the rate of tier 1.
    switch (PetDropTier(count)) {
        case 20:
            return pet.droprate20;
        case 15:
            return pet.droprate15;
        case 10:
            return pet.droprate10;
        case 5:
            return pet.droprate5;
        default:
            return pet.droprate1;
    }
}

PetTierReward GetPetTierReward(const PetSetting& pet, int32_t count) {
    // Goes through the same tier choice as PetDropRate, so a count's rate and reward carry the
    // same suffix.
    switch (PetDropTier(count)) {
        case 20:
            return {pet.droptype20, pet.dropparam20, pet.dropcount20};
        case 15:
            return {pet.droptype15, pet.dropparam15, pet.dropcount15};
        case 10:
            return {pet.droptype10, pet.dropparam10, pet.dropcount10};
        case 5:
            return {pet.droptype5, pet.dropparam5, pet.dropcount5};
        default:
            return {pet.droptype1, pet.dropparam1, pet.dropcount1};
    }
}

}  // namespace game
