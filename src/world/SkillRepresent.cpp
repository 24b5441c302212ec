/*
 * Turns skill events, which name characters by id, into bullets, effects, head-bar animations and
 * camera shakes. Each handler looks up the skill row and the characters anew and shows only what
 * the row's cast mode and effect type call for. Casts and hits are shown at once, while an NPC's
 * prepared hit waits in m_DelayTags until Activate has counted it down or a cancel frees it. Freed
 * records stay in the vector for the next hit to use.
 */
#include "world/SkillRepresent.h"

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/UICommonRequests.h"
#include "core/ZvMath.h"
#include "world/BulletManager.h"
#include "world/EffectManager.h"
#include "world/World.h"

namespace game {

namespace {

using CastMode = LogicDef::SSKILL_CAST_MODE;
using EffectKind = LogicDef::SkillEffectType;

// Skills that shake the camera at every hit.
constexpr int32_t kShakeSkillA = 997;
constexpr int32_t kShakeSkillB = 999;
constexpr int32_t kShakePower = 7;
// Static effects stand on the ground.
constexpr float kGroundZ = 2048.0f;

// Null while there is no configuration as well as for an unknown id, so one test by the caller
// covers both.
const Skill* SkillRow(int32_t skillID) {
    const ConfigManager* config = ConfigManager::Inst;
    return config != nullptr && config->m_Configs ? config->m_Configs->GetSkill(skillID) : nullptr;
}

Character* Find(uint32_t id) {
    const World* world = World::Current();
    return world != nullptr ? world->GetCharacter(id) : nullptr;
}

EffectManager* Effects() {
    World* world = World::Current();
    return world != nullptr ? world->m_EffectMgr.get() : nullptr;
}

bool HasDisplay(const Character& c) {
    return c.m_RLObj && c.m_RLObj->RLCharacter() != nullptr;
}

CastMode ModeOf(const Skill& row) {
    return static_cast<CastMode>(row.castmode);
}

// Area skills around the caster keep the caster's facing for their cast effect.
bool KeepsCasterFacing(CastMode mode) {
    return mode == CastMode::Sector || mode == CastMode::Rect || mode == CastMode::CasterArea ||
           mode == CastMode::CasterSingle;
}

// A targetID of 0 goes with a shot at a point; destX and destY are logic coordinates in both
// cases.
void FireBullet(Character& caster, int32_t skillID, const Skill& row, uint32_t targetID,
                int32_t destX, int32_t destY) {
    World* world = World::Current();
    if (world != nullptr && world->m_BulletMgr) {
        world->m_BulletMgr->AddBullet(&caster, skillID, row.bulletid, targetID, destX, destY, 0);
    }
}

// The hit effect standing at the target's display, facing away from the caster.
void StaticHitEffect(const Character& caster, const Character& target, const Skill& row) {
    if (EffectManager* effects = Effects()) {
        // The direction comes from the logic positions, while the effect is placed at the target's
        // display position, m_RLX to m_RLZ.
        const int32_t dir = ZvMath::GetDirection(caster.m_X, caster.m_Y, target.m_X, target.m_Y);
        effects->NewStaticEffect(row.hiteffect, target.m_RLX, target.m_RLY, target.m_RLZ,
                                 static_cast<float>(dir), false);
    }
}

// The hit effect on the target's model, unless its cool-down still runs.
void HitEffectOnModel(Character& target, const std::string& effectName) {
    EffectManager* effects = Effects();
    // The test and the call to OnPlayBeHitEffect belong together: the second reports that an
    // effect was shown, so it is skipped when the first says no.
    if (effects != nullptr && target.CanPlayBeHitEffect()) {
        effects->CreateEffect(target.m_RLObj.get(), effectName, nullptr, true);
        target.OnPlayBeHitEffect();
    }
}

}  // namespace

bool SkillRepresent::Init() {
    m_DelayTags.clear();
    return true;
}

void SkillRepresent::UnInit() {
    m_DelayTags.clear();
}

// A record with delay 2 drops to 1 and 0 in the first two calls and shows in the third; delay 0
// shows in the next call. Nothing run from this loop may queue a new hit, because growing the
// vector would invalidate the reference being used.
void SkillRepresent::Activate() {
    for (DelaySkillTag& tag : m_DelayTags) {
        if (tag.m_IsRemove) {
            continue;
        }
        if (tag.m_DelayFrame > 0) {
            --tag.m_DelayFrame;
            continue;
        }
        // Looked up only now, because the target may have been deleted while the hit was waiting.
        Character* target = Find(tag.m_TargetID);
        const Skill* row = SkillRow(tag.m_SkillID);
        // The cool-down is tested here as well as in HitEffectOnModel so that the head bar stays
        // still when the effect is held back.
        if (target != nullptr && row != nullptr && HasDisplay(*target) &&
            target->CanPlayBeHitEffect()) {
            HitEffectOnModel(*target, row->effectname);
            UICommonFun::HeadBarPlayHitAni(tag.m_TargetID);
        }
        // Freed whether or not anything was shown: a hit whose target is gone or still cooling
        // down is dropped, not tried again.
        tag.m_IsRemove = true;
    }
}

// param1 and param2 are a point for a Coordination target, while for a Character target param1 is
// its id and param2 is unused. The bullet comes first, then the cast effect, which reuses the
// point found for the bullet.
void SkillRepresent::OnCastSkill(uint32_t casterID, int32_t skillID,
                                 LogicDef::TARGET_TYPE targetType, uint32_t param1,
                                 uint32_t param2) {
    const Skill* row = SkillRow(skillID);
    Character* caster = Find(casterID);
    if (row == nullptr || caster == nullptr) {
        return;
    }
    int32_t dx = 0;
    int32_t dy = 0;
    if (ModeOf(*row) == CastMode::PointMissile) {
        // A missile flies as an NPC of its own: no bullet, no point.
    } else if (targetType == LogicDef::TARGET_TYPE::Coordination) {
        dx = static_cast<int32_t>(param1);
        dy = static_cast<int32_t>(param2);
        // A point with a coordinate below 1 fires no bullet, but the cast effect is still
        // considered further down.
        if (dx >= 1 && dy >= 1) {
            FireBullet(*caster, skillID, *row, 0, dx, dy);
        }
    } else if (targetType == LogicDef::TARGET_TYPE::Character) {
        Character* target = Find(param1);
        if (target == nullptr) {
            return;
        }
        dx = target->m_X;
        dy = target->m_Y;
        FireBullet(*caster, skillID, *row, param1, dx, dy);
    } else {
        return;
    }

    EffectManager* effects = Effects();
    if (effects == nullptr) {
        return;
    }
    const bool keepFacing = KeepsCasterFacing(ModeOf(*row));
    switch (static_cast<EffectKind>(row->effecttype)) {
        case EffectKind::SelfStaticEffect: {
            int32_t facing = caster->m_FaceDirection;
            // Without a usable point, as with a missile where dx and dy stay 0, the effect takes
            // the caster's own facing.
            if (dx >= 1 && dy >= 1 && !keepFacing) {
                facing = ZvMath::GetDirection(caster->m_X, caster->m_Y, dx, dy);
            }
            effects->NewStaticEffect(row->effectname, static_cast<float>(caster->m_X),
                                     static_cast<float>(caster->m_Y), kGroundZ,
                                     static_cast<float>(facing), false);
            break;
        }
        case EffectKind::StaticEffect: {
            const int32_t facing = keepFacing
                                       ? caster->m_FaceDirection
                                       : ZvMath::GetDirection(caster->m_X, caster->m_Y, dx, dy);
            effects->NewStaticEffect(row->effectname, static_cast<float>(dx),
                                     static_cast<float>(dy), kGroundZ, static_cast<float>(facing),
                                     false);
            break;
        }
        case EffectKind::StaticChainEffect: {
            if (targetType != LogicDef::TARGET_TYPE::Character) {
                break;
            }
            Character* target = Find(param1);
            // A non-zero id means the caster already has a chain effect, so repeated casts do not
            // stack a second one.
            if (target != nullptr && caster->m_ChainEffectID == 0) {
                caster->m_ChainEffectID = effects->CreateEffect(
                    caster->m_RLObj.get(), row->effectname, target->m_RLObj.get(), false);
            }
            break;
        }
        default:
            break;
    }
}

void SkillRepresent::OnSkillHitTarget(uint32_t casterID, uint32_t targetID, int32_t skillID,
                                      bool /*isHit*/, bool /*isCrit*/) {
    const Skill* row = SkillRow(skillID);
    Character* target = Find(targetID);
    if (row == nullptr || target == nullptr) {
        return;
    }
    // The caster may be gone by the time of the hit. The default case below still shows the hit
    // without it, while the chain cases and the shake need it.
    Character* caster = Find(casterID);
    const bool showHit = !row->hiteffect.empty() && HasDisplay(*target);
    switch (static_cast<EffectKind>(row->effecttype)) {
        // The chain itself was created at the cast, so a hit adds only the effect at the target.
        case EffectKind::StaticChainEffect:
            if (caster != nullptr && showHit) {
                StaticHitEffect(*caster, *target, *row);
            }
            break;
        case EffectKind::ChainEffect:
            if (caster != nullptr) {
                if (EffectManager* effects = Effects()) {
                    effects->CreateEffect(caster->m_RLObj.get(), row->effectname,
                                          target->m_RLObj.get(), true);
                }
                if (showHit) {
                    StaticHitEffect(*caster, *target, *row);
                }
            }
            break;
        default:
            if (showHit) {
                HitEffectOnModel(*target, row->hiteffect);
                // Unlike in Activate, the head bar plays even when the model's cool-down held the
                // effect back.
                UICommonFun::HeadBarPlayHitAni(targetID);
            }
            break;
    }
    // Independent of the effect type: the camera shakes even when the hit itself showed nothing.
    if ((skillID == kShakeSkillA || skillID == kShakeSkillB) && caster != nullptr) {
        if (World* world = World::Current()) {
            world->PlayCameraShakeAni(caster->m_FaceDirection, kShakePower);
        }
    }
}

void SkillRepresent::OnSkillApplyBullet(uint32_t casterID, uint32_t targetID, int32_t skillID) {
    const Skill* row = SkillRow(skillID);
    if (row == nullptr || ModeOf(*row) != CastMode::TargetChain) {
        return;
    }
    Character* caster = Find(casterID);
    Character* target = Find(targetID);
    if (caster != nullptr && target != nullptr) {
        FireBullet(*caster, skillID, *row, targetID, target->m_X, target->m_Y);
    }
}

// Only an NPC caster and a skill of type TargetHitEffect queue a hit.
void SkillRepresent::OnCastSkillClient(uint32_t casterID, uint32_t targetID, int32_t skillID) {
    const World* world = World::Current();
    const Npc* caster = world != nullptr ? world->GetNpc(casterID) : nullptr;
    const Skill* row = SkillRow(skillID);
    if (caster == nullptr || Find(targetID) == nullptr || row == nullptr ||
        static_cast<EffectKind>(row->effecttype) != EffectKind::TargetHitEffect) {
        return;
    }
    const int32_t templateSpeed =
        caster->m_NpcTemplate != nullptr ? caster->m_NpcTemplate->attackspeed : 0;
    // Scales the prepare time by template speed over current speed: 10 frames at template speed
    // 100 and current speed 200 give 10 * 100 / 200 = 5. Multiplying first matters, as 100 / 200
    // alone would be 0 in whole numbers. A current speed of 0 gives no delay instead of a division
    // by zero.
    const int32_t delay =
        caster->m_AttackSpeed != 0 ? row->prepareframes * templateSpeed / caster->m_AttackSpeed : 0;
    PlayDelayTags(casterID, targetID, delay, skillID);
}

// Frees every waiting record of the caster, since several may be queued at once.
void SkillRepresent::OnCancelSkillClient(uint32_t casterID) {
    for (DelaySkillTag& tag : m_DelayTags) {
        if (!tag.m_IsRemove && tag.m_CasterID == casterID) {
            tag.m_IsRemove = true;
        }
    }
}

void SkillRepresent::PlayDelayTags(uint32_t casterID, uint32_t targetID, int32_t delayFrame,
                                   int32_t skillID) {
    const Skill* row = SkillRow(skillID);
    if (row == nullptr || row->effectname.empty()) {
        return;
    }
    // Takes the first free record and grows the vector only when all are waiting, so its size
    // follows the largest number of hits that waited together.
    DelaySkillTag* tag = nullptr;
    for (DelaySkillTag& t : m_DelayTags) {
        if (t.m_IsRemove) {
            tag = &t;
            break;
        }
    }
    if (tag == nullptr) {
        tag = &m_DelayTags.emplace_back();
    }
    // Every field is overwritten, since a reused record still holds its last hit; an old caster id
    // would let the wrong cancel free it.
    tag->m_IsRemove = false;
    tag->m_SkillID = skillID;
    tag->m_TargetID = targetID;
    tag->m_CasterID = casterID;
    tag->m_DelayFrame = delayFrame;
}

}  // namespace game
