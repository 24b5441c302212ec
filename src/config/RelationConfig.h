#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "config/LoadSettingCallBack.h"

namespace game {

// The relation of every pair of forces (1 ally, 0 neutral, -1 enemy), read from the square
// matrix "RelationInfo.bytes": one row and one header column per force id.
class RelationConfig {
public:
    // Empties the matrix, then registers "RelationInfo.bytes" with LoadData.
    void Init(std::vector<std::string>& nameList, std::vector<LoadSettingCallBack>& cbList);
    bool LoadData(const std::string& fileName, std::span<const uint8_t> asset);
    // 0 for a negative force, a force not below the number of row forces, or a missing pair.
    int32_t GetRelation(int32_t a, int32_t b) const;
    void UnInit() { m_Relations.clear(); }

    // Row force id -> column force id -> relation.
    std::unordered_map<int32_t, std::unordered_map<int32_t, int32_t>> m_Relations;
};

}  // namespace game
