#pragma once
#include <cstdint>
#include <string>

#include "config/TableSchema.h"

namespace game {

// A pet: its cup bonus by count, its model and icon, and its five reward tiers by count (1, 5, 10,
// 15 and 20).
struct PetSetting {
    int32_t petid = 0;
    int32_t baseaddcup = 0;
    int32_t leveladdcup = 0;
    int32_t npcid = 0;
    std::string iconname;
    int32_t droprate1 = 0;
    int32_t droprate5 = 0;
    int32_t droprate10 = 0;
    int32_t droprate15 = 0;
    int32_t droprate20 = 0;
    int32_t droptype1 = 0;
    int32_t dropparam1 = 0;
    int32_t dropcount1 = 0;
    int32_t droptype5 = 0;
    int32_t dropparam5 = 0;
    int32_t dropcount5 = 0;
    int32_t droptype10 = 0;
    int32_t dropparam10 = 0;
    int32_t dropcount10 = 0;
    int32_t droptype15 = 0;
    int32_t dropparam15 = 0;
    int32_t dropcount15 = 0;
    int32_t droptype20 = 0;
    int32_t dropparam20 = 0;
    int32_t dropcount20 = 0;
    int32_t name = 0;
    int32_t desc = 0;
    int32_t dropdesc = 0;
};

// Read from "PetSetting.bytes", keyed by "PetID".
const TableSchema<PetSetting>& PetSettingSchema();

// The count from which a pet's cup bonus stops growing and its last reward tier begins.
constexpr int32_t PET_MAX_COUNT = 20;

// The reward of one tier: drop type, parameter and count.
struct PetTierReward {
    int32_t droptype = 0;
    int32_t dropparam = 0;
    int32_t dropcount = 0;
    bool operator==(const PetTierReward&) const = default;
};

// The cup bonus at a count: "BaseAddCup" plus "LevelAddCup" for every count above 1, counted up
// to PET_MAX_COUNT (a count below 1 adds nothing).
int32_t PetCupBonus(const PetSetting& pet, int32_t count);
// The tier a count falls in: 1 (counts below 5), 5, 10, 15 or 20 (counts of 20 and more).
int32_t PetDropTier(int32_t count);
// The chance, per 10,000, of the reward of the count's tier.
int32_t PetDropRate(const PetSetting& pet, int32_t count);
// The reward of the count's tier.
PetTierReward GetPetTierReward(const PetSetting& pet, int32_t count);

}  // namespace game
