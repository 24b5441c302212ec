#pragma once
#include <cstdint>
#include <vector>

#include "core/LogicDef.h"

namespace game {

// Shows the server's skills: casts become bullets and cast effects, hits become hit effects,
// beams, head-bar flashes and camera shakes, and an NPC's prepared cast queues its hit effect
// for a number of logic frames. Owned by the world, which advances the queue once per logic
// frame. Missing rows, characters or models show nothing.
class SkillRepresent {
public:
    // One queued hit effect; records are reused once free, never removed.
    struct DelaySkillTag {
        uint32_t m_CasterID = 0;
        int32_t m_DelayFrame = 0;
        bool m_IsRemove = true;
        int32_t m_SkillID = 0;
        uint32_t m_TargetID = 0;
    };

    virtual ~SkillRepresent() = default;
    virtual bool Init();
    virtual void UnInit();
    // Counts the queued hits down by one logic frame and shows those that are due.
    void Activate();

    void OnCastSkill(uint32_t casterID, int32_t skillID, LogicDef::TARGET_TYPE targetType,
                     uint32_t param1, uint32_t param2);
    // isHit and isCrit change nothing in what is shown.
    void OnSkillHitTarget(uint32_t casterID, uint32_t targetID, int32_t skillID, bool isHit,
                          bool isCrit);
    // The extra bullet of a chain skill.
    void OnSkillApplyBullet(uint32_t casterID, uint32_t targetID, int32_t skillID);
    // An NPC prepares a cast: its hit effect is queued, sooner for a faster NPC.
    void OnCastSkillClient(uint32_t casterID, uint32_t targetID, int32_t skillID);
    // The caster's cast ended: its queued hits never show.
    void OnCancelSkillClient(uint32_t casterID);
    void PlayDelayTags(uint32_t casterID, uint32_t targetID, int32_t delayFrame, int32_t skillID);

    std::vector<DelaySkillTag> m_DelayTags;
};

}  // namespace game
