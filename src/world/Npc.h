#pragma once
#include <cstdint>

#include "world/Character.h"

namespace game {

struct NpcTemplate;

// A non-player character of the battle scene (card unit, tower, pet, boss), filled from its NPC
// template when it is created.
class Npc : public Character {
public:
    uint32_t m_ID = 0;
    int32_t m_TemplateID = 0;
    bool m_IsSkillNpc = false;
    // The template row it was filled from; owned by the configuration.
    const NpcTemplate* m_NpcTemplate = nullptr;
};

}  // namespace game
