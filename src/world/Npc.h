#pragma once
#include <cstdint>
#include <string>

#include "world/Character.h"

namespace game {

struct NpcTemplate;

// A non-player character of the battle scene: a card unit, a tower, a scene box, a skill NPC or
// a missile (an NPC whose object type the server sets to Missile). Filled from its NPC template
// when it is created.
class Npc : public Character {
public:
    bool Init() override;
    void UnInit() override;
    // One logic frame; a missile that has arrived deletes itself at its end.
    void Activate() override;

    uint8_t m_CardID = 0;
    int32_t m_CardLevel = 0;
    bool m_DisableOnBirth = false;
    uint32_t m_Employer = 0;
    int32_t m_HeadHeight = 0;
    bool m_IsSkillNpc = false;
    std::string m_Name;
    bool m_NeedRemove = false;
    // The template row it was filled from; owned by the configuration.
    const NpcTemplate* m_NpcTemplate = nullptr;
    int32_t m_PosIndex = 0;
    int32_t m_StarLevel = 0;
    int32_t m_TemplateID = 0;
    float m_DelayShowHeadNameTime = 0.0f;
};

}  // namespace game
