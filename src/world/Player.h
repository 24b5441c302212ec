#pragma once
#include <cstdint>
#include <string>

#include "world/Character.h"

namespace game {

// A player of the scene, the client's own or another; registered in the world under its id.
class Player : public Character {
public:
    uint32_t m_ID = 0;
    std::string m_NickName;
};

}  // namespace game
