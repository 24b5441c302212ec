#pragma once
#include <cstdint>

#include "core/LogicDef.h"

namespace game {

// The client's copy of the scene the client player is in: its map and kind. The regions, tiles
// and objects join it as the scene messages are read.
class Scene {
public:
    // Forgets the scene's map; the world returns the scene to its pool afterwards.
    void UnInit() {
        m_MapID = 0;
        m_Type = LogicDef::MAP_TYPE::emtInvalid;
    }

    uint32_t m_MapID = 0;
    LogicDef::MAP_TYPE m_Type = LogicDef::MAP_TYPE::emtInvalid;
};

}  // namespace game
