#pragma once
#include <cstdint>

namespace game {

// What players and NPCs of the battle scene share: level, model, speed and reach. It grows with
// the scene's movement and presentation.
class Character {
public:
    Character() = default;
    virtual ~Character() = default;
    Character(const Character&) = delete;
    Character& operator=(const Character&) = delete;

    int32_t m_Level = 0;
    int32_t m_ModelID = 0;
    int32_t m_MoveSpeed = 0;
    int32_t m_TouchRange = 0;
};

}  // namespace game
