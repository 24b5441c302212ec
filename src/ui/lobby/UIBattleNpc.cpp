/*
 * Runs a fighter on two beats. On logic ticks, Activate notices death and takes a cast from
 * prepare through recover back to idle. On UI frames, FrameMove walks and turns the model and
 * counts the death time down. ProcessAIAction links them: it picks a target, then either starts a
 * cast for Activate to finish or sets a destination for FrameMove to reach. m_Dir and m_MoveState
 * hold what is wanted, m_RLDir and m_RLMoveState what the model shows. Init has to precede the
 * loading calls, because they fill the handle it provides and it clears the values they set.
 */
#include "ui/lobby/UIBattleNpc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "core/ZvMath.h"
#include "core/ZvObjectPool.h"
#include "core/ZvRandom.h"
#include "core/ZvTime.h"
#include "data/DataManager.h"
#include "ui/lobby/UIBattleManager.h"
#include "world/EngineObj.h"

namespace game {

namespace {

// Sine and cosine are scaled by this.
constexpr int32_t kTrigScale = 4096;
// A skill animation is drawn from this many values per animation.
constexpr uint32_t kAniDrawScale = 10000;
// Logic frames per second: speeds per logic frame cover this many times as much per second.
constexpr float kFramesPerSecond = 16.0f;
// The turn rate in direction steps per second is the remaining turn, held in this range, times
// kFramesPerSecond.
constexpr int32_t kMinTurnRate = 10;
constexpr int32_t kMaxTurnRate = 180;
constexpr int32_t kFullTurn = 256;
constexpr int32_t kHalfTurn = 128;

float Now() {
    return static_cast<float>(ZvTime::GetTickCount());
}

void ReleaseHandle(std::unique_ptr<EngineObj>& handle) {
    if (handle != nullptr) {
        handle->UnInit();
        ZvObjectPool<EngineObj>::Return(std::move(handle));
    }
}

std::unique_ptr<EngineObj> NewHandle(EngineObj* owner) {
    std::unique_ptr<EngineObj> handle = ZvObjectPool<EngineObj>::Get();
    handle->Init(owner);
    return handle;
}

UIBattleManager& Manager() {
    return UIBattleManager::Ins();
}

}  // namespace

UIBattleNpc::UIBattleNpc() = default;

UIBattleNpc::~UIBattleNpc() = default;

// The model handle comes first because the effect handle is initialised with it as owner.
// SetupValue leaves m_RLMoveState Invalid, so the OnStand below counts as a change and starts the
// idle animation.
void UIBattleNpc::Init(int32_t id) {
    if (m_RLObj == nullptr) {
        m_RLObj = NewHandle(nullptr);
    }
    if (m_EffectObj == nullptr) {
        m_EffectObj = NewHandle(m_RLObj.get());
    }
    m_ID = id;
    SetupValue();
    SetMoveState(MOVE_STATE::OnStand);
}

void UIBattleNpc::SetupValue() {
    m_X = 0;
    m_Y = 0;
    m_DestX = -1;
    m_DestY = -1;
    m_Dir = 0;
    m_RLDir = 0;
    m_Velocity = DEFAULT_MOVE_SPEED;
    m_MoveState = MOVE_STATE::Invalid;
    m_RLMoveState = MOVE_STATE::Invalid;
    m_CastState = SSKILL_CAST_STATE::scsNotCast;
    m_SkillID = 0;
    m_CurrentLife = MAX_NPC_LIFE;
    m_TargetID = 0;
    m_AttackRange = 0;
    m_DeathTime = 0;
    m_NextAttackTime = 0;
    m_CurSkillAniIndex = 0;
    m_ImmunityDamage = false;
    m_ForceID = 0;
    _hitEffectCD = 0;
    m_SkillAction.Reset();
}

// The effect handles go before the model, which they were initialised with as owner.
void UIBattleNpc::UnInit() {
    ReleaseHandle(m_BeHitEffectObj);
    ReleaseHandle(m_EffectObj);
    ReleaseHandle(m_RLObj);
    m_ID = 0;
    SetupValue();
}

void UIBattleNpc::LoadFromCard(int32_t cardID) {
    const ConfigExport* tables = UIBattleManager::Configs();
    const CardSetting* card = tables != nullptr ? tables->GetCardSetting(cardID) : nullptr;
    const ConfigManager* config = ConfigManager::Inst;
    if (card == nullptr || config == nullptr) {
        return;
    }
    const CardData::CardInfo* owned =
        DataManager::Inst != nullptr ? DataManager::Inst->m_Card.GetCardInfo(cardID) : nullptr;
    const int32_t skin = owned != nullptr ? owned->m_UseSkinID : 0;
    LoadFromNpc(config->GetCardNpcID(card, skin));
}

void UIBattleNpc::LoadFromNpc(int32_t npcID) {
    const ConfigExport* tables = UIBattleManager::Configs();
    const NpcTemplate* npc = tables != nullptr ? tables->GetNpcTemplate(npcID) : nullptr;
    if (npc == nullptr) {
        return;
    }
    const NpcRepresent* look = tables->GetNpcRepresent(npc->representid);
    if (look != nullptr && m_RLObj != nullptr) {
        m_RLObj->LoadCharacter(look->path, nullptr, "", "");
    }
    m_SkillID = npc->skillid_1;
    // A reach of 64 gives a range of 80, a reach of 65 gives 999.
    m_AttackRange = npc->attackrange <= kMeleeReach ? kMeleeRange : kRangedRange;
    m_NextAttackTime = Now() + static_cast<float>(ZvRandom::Random(AttackInterval));
}

void UIBattleNpc::MoveTo(float x, float y) {
    m_X = x;
    m_Y = y;
    SetPosition(x, y);
    Stand();
}

// Expects coordinates of 0 or more, since ProcessRLMove takes a negative one as no destination.
void UIBattleNpc::WalkTo(float x, float y) {
    if (m_CastState != SSKILL_CAST_STATE::scsNotCast) {
        return;
    }
    m_Dir = ZvMath::GetDirection(m_X, m_Y, x, y);
    m_DestX = x;
    m_DestY = y;
    SetMoveState(MOVE_STATE::OnWalk);
}

void UIBattleNpc::Stand() {
    m_DestX = -1;
    m_DestY = -1;
    SetMoveState(MOVE_STATE::OnStand);
}

// Sets the wanted direction; ProcessRLTurn brings the model round over the next frames. The walk
// is stopped first because it would set m_Dir again on each frame.
void UIBattleNpc::TurnTo(float x, float y) {
    if (m_MoveState != MOVE_STATE::OnStand) {
        Stand();
    }
    m_Dir = ZvMath::GetDirection(m_X, m_Y, x, y);
}

void UIBattleNpc::SetDirection(int32_t dir) {
    m_Dir = dir;
}

// Comparing with the state last shown lets DoAIAction repeat WalkTo without restarting the run
// animation.
void UIBattleNpc::SetMoveState(MOVE_STATE state) {
    m_MoveState = state;
    if (m_MoveState != m_RLMoveState) {
        UpdateMoveState();
    }
}

void UIBattleNpc::UpdateMoveState() {
    if (m_MoveState == MOVE_STATE::OnStand) {
        PlayAnimation("battle_idle", "");
    } else if (m_MoveState == MOVE_STATE::OnWalk) {
        PlayAnimation("run", "");
    }
    m_RLMoveState = m_MoveState;
}

void UIBattleNpc::PlayAnimation(const std::string& aniName, const std::string& tagName) {
    if (m_RLObj != nullptr) {
        m_RLObj->PlayAnimation(aniName);
    }
    if (m_EffectObj == nullptr) {
        return;
    }
    // Without a tag the effect stops, so going back to idle or run also ends the effect of the
    // last skill.
    if (tagName.empty()) {
        m_EffectObj->StopEffect();
    } else {
        m_EffectObj->PlayEffect(tagName, nullptr);
    }
}

void UIBattleNpc::SetPosition(float x, float y) {
    if (m_RLObj != nullptr) {
        m_RLObj->SetPoision(UIBattleManager::PlaneToEngine(x, y, 0.0f));
    }
}

void UIBattleNpc::Activate() {
    // Life has to fall below 0: from 20000 at 1000 a hit, the 20th hit leaves 0 and the 21st
    // kills. The state test keeps the death time from starting over on each tick.
    if (m_CurrentLife < 0 && m_MoveState != MOVE_STATE::OnDeath) {
        SetMoveState(MOVE_STATE::OnDeath);
        m_DeathTime = kDeathTime;
    }
    // Runs for a dying fighter too, so a cast already in prepare can still land its hit.
    ProcessSkillCast();
}

// The hit falls at the end of prepare; recover then keeps the fighter from walking or casting
// until its own end frame.
void UIBattleNpc::ProcessSkillCast() {
    const int32_t frame = UIBattleManager::GameLoop();
    if (m_CastState == SSKILL_CAST_STATE::scsRecover) {
        if (frame >= m_SkillAction.endFrame) {
            SetCastState(SSKILL_CAST_STATE::scsNotCast, 0, 0, 0);
        }
        return;
    }
    if (m_CastState != SSKILL_CAST_STATE::scsPrepare) {
        return;
    }
    const ConfigExport* tables = UIBattleManager::Configs();
    const Skill* skill = tables != nullptr ? tables->GetSkill(m_SkillAction.skillID) : nullptr;
    if (skill == nullptr) {
        SetCastStateIdle();
        return;
    }
    if (frame < m_SkillAction.endFrame) {
        return;
    }
    const int32_t targetID = m_SkillAction.targetID;
    // The target may have been removed since the cast began. Then nobody is hit, but the recover
    // stage still follows.
    if (UIBattleNpc* target = Manager().GetBattleNpc(targetID)) {
        // A skill without a projectile takes life here, with no second look at the distance.
        // Otherwise the outcome is left to the projectile's arrival.
        if (skill->bulletid <= 0) {
            target->CostLife();
            if (!skill->hiteffect.empty()) {
                target->PlayBeHitEffect(skill->hiteffect);
            } else if (skill->effecttype ==
                       static_cast<int32_t>(LogicDef::SkillEffectType::TargetHitEffect)) {
                target->PlayBeHitEffect(skill->effectname);
            }
        } else {
            const float x = target->m_X;
            const float y = target->m_Y;
            Manager().CreateBullet()->LoadBullet(skill->bulletid, m_ID, targetID, x, y);
        }
    }
    SetCastState(SSKILL_CAST_STATE::scsRecover, skill->id, skill->recoverframes, targetID);
}

void UIBattleNpc::FrameMove(float elapsedTime) {
    ProcessRLMove(elapsedTime);
    ProcessRLTurn(elapsedTime);
    if (m_DeathTime > 0) {
        m_DeathTime -= elapsedTime;
    }
}

bool UIBattleNpc::ProcessAIAction() {
    if (IsDead()) {
        return true;
    }
    DoAIAction();
    return false;
}

void UIBattleNpc::DoAIAction() {
    if (m_MoveState == MOVE_STATE::OnDeath || m_CastState != SSKILL_CAST_STATE::scsNotCast) {
        return;
    }
    m_TargetID = Manager().GetMinDisTargetID(*this, m_ForceID);
    if (m_TargetID == 0) {
        return;
    }
    const UIBattleNpc* target = Manager().GetBattleNpc(m_TargetID);
    if (target == nullptr || target->m_MoveState == MOVE_STATE::OnDeath) {
        m_TargetID = 0;
        return;
    }
    const float distance2 = ZvMath::GetDistance2(m_X, m_Y, target->m_X, target->m_Y);
    const float range = static_cast<float>(m_AttackRange);
    // Within range no new destination is set, even if the cooldown refuses the cast; a walk under
    // way goes on to its old one.
    if (distance2 <= range * range) {
        CastSkill(m_TargetID);
        return;
    }
    // Seen from the target, the point short of this fighter's range on the line toward it.
    const int32_t away = ZvMath::GetDirection(target->m_X, target->m_Y, m_X, m_Y);
    // A melee fighter aims for 80 - 32 = 48 units from the target. Stopping a few units early, as
    // kArriveDistance allows, still leaves it within its range of 80.
    const int32_t reach = m_AttackRange - kApproachMargin;
    const float x = target->m_X + static_cast<float>(ZvMath::Cos(away) * reach / kTrigScale);
    const float y = target->m_Y + static_cast<float>(ZvMath::Sin(away) * reach / kTrigScale);
    WalkTo(x, y);
}

bool UIBattleNpc::IsDead() const {
    // A living fighter also has a death time of 0, so the state must be tested too.
    return m_MoveState == MOVE_STATE::OnDeath && m_DeathTime <= 0;
}

bool UIBattleNpc::CastSkill(int32_t targetID) {
    if (targetID <= 0 || Now() < m_NextAttackTime) {
        return false;
    }
    const UIBattleNpc* target = Manager().GetBattleNpc(targetID);
    if (target == nullptr ||
        (m_MoveState != MOVE_STATE::OnStand && m_MoveState != MOVE_STATE::OnWalk) ||
        m_CastState != SSKILL_CAST_STATE::scsNotCast) {
        return false;
    }
    const float range = static_cast<float>(m_AttackRange);
    if (ZvMath::GetDistance2(m_X, m_Y, target->m_X, target->m_Y) > range * range) {
        return false;
    }
    // Has to come before SetCastState: the idle animation that stopping a walk starts would
    // otherwise replace the skill animation, and a leftover destination would keep the fighter
    // moving during the cast.
    TurnTo(target->m_X, target->m_Y);
    const ConfigExport* tables = UIBattleManager::Configs();
    const Skill* skill = tables != nullptr ? tables->GetSkill(m_SkillID) : nullptr;
    if (skill == nullptr) {
        return false;
    }
    SetCastState(SSKILL_CAST_STATE::scsPrepare, m_SkillID, skill->prepareframes, targetID);
    // Counted from the start of the cast: 1500 ms plus a random part of up to 3000, so roughly 1.5
    // to 4.5 seconds.
    m_NextAttackTime = Now() + static_cast<float>(kAttackCooldown) +
                       static_cast<float>(ZvRandom::Random(AttackInterval));
    return true;
}

// The stage is filled in before OnChangeCastState acts on it. A stage of 20 frames begun in frame
// 100 ends in frame 120.
void UIBattleNpc::SetCastState(SSKILL_CAST_STATE state, int32_t skillID, int32_t frame,
                               int32_t targetID) {
    const int32_t now = UIBattleManager::GameLoop();
    m_SkillAction.skillID = skillID;
    m_SkillAction.startFrame = now;
    m_SkillAction.nextActiveFrame = 0;
    m_SkillAction.endFrame = now + frame;
    m_SkillAction.targetID = targetID;
    OnChangeCastState(state, skillID);
}

void UIBattleNpc::SetCastStateIdle() {
    if (m_CastState == SSKILL_CAST_STATE::scsNotCast) {
        return;
    }
    m_SkillAction.Reset();
    OnChangeCastState(SSKILL_CAST_STATE::scsNotCast, 0);
}

void UIBattleNpc::OnChangeCastState(SSKILL_CAST_STATE castState, int32_t skillID) {
    m_CastState = castState;
    if (castState == SSKILL_CAST_STATE::scsNotCast) {
        // Called directly because the move state did not change during the cast, so SetMoveState
        // would skip it and the skill animation would not be replaced.
        if (m_MoveState != MOVE_STATE::OnDeath) {
            UpdateMoveState();
        }
        return;
    }
    if (castState != SSKILL_CAST_STATE::scsPrepare) {
        return;
    }
    const ConfigExport* tables = UIBattleManager::Configs();
    const Skill* skill = tables != nullptr ? tables->GetSkill(skillID) : nullptr;
    const ConfigManager* config = ConfigManager::Inst;
    if (skill == nullptr || skill->anicount < 1 || config == nullptr) {
        return;
    }
    // Draws an index from 1 to anicount. With 3 animations the draw stays below 30000; a draw of
    // 25000 divided by 10000 gives 2, and adding 1 gives 3.
    const uint32_t count = static_cast<uint32_t>(skill->anicount);
    const int32_t index =
        static_cast<int32_t>(ZvRandom::Random(count * kAniDrawScale) / kAniDrawScale) + 1;
    std::string tagName;
    std::string aniName;
    config->GetSkillTag(skillID, index, tagName, aniName);
    PlayAnimation(aniName, tagName);
    m_CurSkillAniIndex = index;
}

void UIBattleNpc::CostLife() {
    if (!m_ImmunityDamage) {
        m_CurrentLife -= COST_LIFE_ONCE;
    }
}

// Hits during the pause cost life without showing an effect. After one shown in frame 100, the
// next can show from frame 132.
void UIBattleNpc::PlayBeHitEffect(const std::string& effectName) {
    const int32_t frame = UIBattleManager::GameLoop();
    if (effectName.empty() || frame < _hitEffectCD) {
        return;
    }
    if (m_BeHitEffectObj == nullptr) {
        m_BeHitEffectObj = ZvObjectPool<EngineObj>::Get();
    } else {
        // Initialising forgets the shown effect without ending it; the new hit replaces it.
        m_BeHitEffectObj->UnInit();
    }
    m_BeHitEffectObj->Init(m_RLObj.get());
    m_BeHitEffectObj->PlayEffect(effectName, nullptr);
    _hitEffectCD = frame + kHitEffectPause;
}

void UIBattleNpc::ProcessRLMove(float elapsedTime) {
    if (m_DestX >= 0 && m_DestY >= 0) {
        // The root is cut to whole units, so 3.9 counts as 3 and ends the walk on the spot,
        // without a jump to the exact point.
        const int32_t d =
            static_cast<int32_t>(std::sqrt(ZvMath::GetDistance2(m_X, m_Y, m_DestX, m_DestY)));
        if (d <= kArriveDistance) {
            Stand();
        } else {
            m_Dir = ZvMath::GetDirection(m_X, m_Y, m_DestX, m_DestY);
            const float step = static_cast<float>(m_Velocity) * kFramesPerSecond * elapsedTime;
            // At speed 6 and 0.05 s the step is 6 * 16 * 0.05 = 4.8 units. A step that would reach
            // or pass the destination lands on it instead, so the fighter does not swing back and
            // forth around it.
            if (step < static_cast<float>(d)) {
                m_X += step * static_cast<float>(ZvMath::Cos(m_Dir)) / kTrigScale;
                m_Y += step * static_cast<float>(ZvMath::Sin(m_Dir)) / kTrigScale;
            } else {
                m_X = m_DestX;
                m_Y = m_DestY;
                Stand();
            }
        }
    }
    SetPosition(m_X, m_Y);
}

void UIBattleNpc::ProcessRLTurn(float elapsedTime) {
    int32_t diff = m_Dir - m_RLDir;
    // Takes the short way round: from 250 to 10 the difference is -240, which becomes 16.
    if (std::abs(diff) > kHalfTurn) {
        diff += diff <= 0 ? kFullTurn : -kFullTurn;
    }
    // The turn slows as it nears its end, and the lower bound keeps the last steps from crawling.
    // With 16 steps left and 0.05 s the limit is 16 * 16 * 0.05 = 12.8, cut to 12 when added; 250
    // then becomes 262 and wraps to 6.
    const float rate = static_cast<float>(std::clamp(std::abs(diff), kMinTurnRate, kMaxTurnRate)) *
                       kFramesPerSecond;
    const float limit = rate * elapsedTime;
    const float turn = std::clamp(static_cast<float>(diff), -limit, limit);
    m_RLDir += static_cast<int32_t>(turn);
    if (m_RLDir < 0) {
        m_RLDir += kFullTurn;
    } else if (m_RLDir > kFullTurn) {
        m_RLDir -= kFullTurn;
    }
    if (m_RLObj != nullptr) {
        m_RLObj->SetRotate(0.0f, static_cast<float>(m_RLDir));
    }
}

}  // namespace game
