#pragma once
#include <cstdint>

namespace game {

// What players and NPCs of the scene share. So far the level; position, movement and combat
// state join it with the scene.
class Character {
public:
    virtual ~Character() = default;

    int32_t m_Level = 0;
};

}  // namespace game
