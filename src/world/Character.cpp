/*
 * Runs a character in two layers: logic that steps over the map once per game loop, and a display
 * that glides after it in every rendered frame. Activate runs the state's handler and then
 * ProcessMove, whose steps pass through TileMove, TryMove and TryMove2 to change position, tile
 * and region. FrameMove extrapolates from the last logic step and eases the shown position toward
 * the result. SetMoveState joins the layers through UpdateMoveState, which picks the animation and
 * fits the arcs FrameMove evaluates. A step can delete the character, so the callers test m_Scene
 * before going on.
 */
#include "world/Character.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/RelationConfig.h"
#include "core/ZvLog.h"
#include "core/ZvMath.h"
#include "core/ZvObjectPool.h"
#include "core/ZvRandom.h"
#include "core/ZvTime.h"
#include "data/DataManager.h"
#include "world/EffectManager.h"
#include "world/Region.h"
#include "world/Scene.h"
#include "world/World.h"

namespace game {

namespace {

using MS = LogicDef::MOVE_STATE;
using MR = LogicDef::MOVE_RESULT;

// Half a 32-unit tile: a longer move is cut into steps of this length, so the tiles along the way
// are tested and not just the last one.
constexpr int32_t kStepLength = 16;
constexpr int32_t kRegionLen = Scene::REGION_LEN;
constexpr int32_t kMaxCoordinate = 131071;
// UI resources of the death effects.
constexpr int32_t kDeathEffectRes = 5;
constexpr int32_t kBoxDeathEffectRes = 9;
constexpr int32_t kTowerDeathEffectRes = 34;
constexpr int32_t kJumpEffectRes = 4;
constexpr int32_t kFadeInRes = 2;
constexpr int32_t kFadeOutRes = 3;
constexpr int32_t kBoxTemplate = 999;
constexpr int32_t kTowerTemplate = 1000;

// Indexed by the enum value, so the table must keep the order of MOVE_STATE. A value outside the
// range gives an empty string.
const char* MoveStateName(MS state) {
    static const char* const kNames[] = {
        "Invalid",       "OnStand",       "OnWalk",       "OnSit",         "OnJump",
        "OnKnockedDown", "OnKnockedBack", "OnKnockedOff", "OnHalt",        "OnFreeze",
        "OnEntrap",      "OnAutoFly",     "OnDeath",      "OnDash",        "OnPull",
        "OnRepulsed",    "OnRise",        "OnSkid",       "OnCastRecover", "OnHitRecover",
        "OnHitRecover2", "OnPassiveWalk", "Total"};
    const auto index = static_cast<int32_t>(state);
    return index >= 0 && index <= static_cast<int32_t>(MS::Total) ? kNames[index] : "";
}

// States that head for m_DestX and m_DestY. TileMove works out their direction anew at every step
// and ends the move on arrival; the other states keep the direction they were given.
bool Steers(MS state) {
    return state == MS::OnWalk || state == MS::OnJump || state == MS::OnDeath ||
           state == MS::OnDash || state == MS::OnPassiveWalk;
}

std::string UIResPath(int32_t id) {
    const ConfigManager* config = ConfigManager::Inst;
    return config != nullptr ? config->GetUIResPath(id) : std::string();
}

bool BattleSpeed() {
    const World* world = World::Current();
    return world != nullptr && world->m_IsBattleSpeed;
}

// An empty handle is skipped, so Init can call this on a character that has no displays yet.
void GiveBack(std::unique_ptr<EngineObj>& handle) {
    if (handle) {
        handle->UnInit();
        ZvObjectPool<EngineObj>::Return(std::move(handle));
    }
}

}  // namespace
Character::~Character() = default;

bool Character::Init() {
    SceneObject::Init();
    // Handles left from an earlier use go back first. m_SkillEffect is initialized with the
    // pointer to m_RLObj, so it is released before that object and created after it.
    GiveBack(m_SkillEffect);
    GiveBack(m_RLObj);
    m_RLObj = ZvObjectPool<EngineObj>::Get();
    m_RLObj->Init(nullptr);
    m_SkillEffect = ZvObjectPool<EngineObj>::Get();
    m_SkillEffect->Init(m_RLObj.get());
    SetupValue();
    return true;
}

void Character::UnInit() {
    SceneObject::UnInit();
    // Must come before the handles and numbers are reset: RemovePartable does nothing without
    // m_RLObj, and SetupValue forgets the ids by which the effects are removed.
    RemovePartable();
    GiveBack(m_SkillEffect);
    GiveBack(m_RLObj);
    SetupValue();
}

// Resets to a standing character that is not casting. The buff lists are only cleared, which does
// not end the effects they name; UnInit has RemovePartable do that beforehand. The display handles
// are not touched.
void Character::SetupValue() {
    m_Level = 0;
    m_ForceID = 0;
    m_ModelID = 0;
    m_LastActivateFrame = 0;
    m_IgnoreObstacle = false;
    m_IgnoreWater = false;
    m_IsSystemShield = false;
    m_MoveFrameCounter = 0;
    m_VelocityXY = 0;
    m_DirectionXY = 0;
    m_AniMoveSpeed = 0;
    m_DestX = 0;
    m_DestY = 0;
    m_PreviousX = 0;
    m_PreviousY = 0;
    m_NextDestX = 0;
    m_NextDestY = 0;
    m_BehitEffectCD = 0.0f;
    m_RLMoveState = LogicDef::MOVE_STATE::Invalid;
    m_RLX = 0.0f;
    m_RLY = 0.0f;
    m_RLZ = 0.0f;
    m_RLDir = 0;
    m_RepresentX = 0.0f;
    m_RepresentY = 0.0f;
    m_MoveSpeed = 0;
    m_MoveSpeedBase = 0;
    m_IsOutBattleGround = false;
    m_CostLife = 0;
    m_AttackSpeed = 0;
    m_CastCanMove = false;
    m_CurSkillID = 0;
    m_CurSkillAniIndex = 0;
    m_KillerID = 0;
    m_ChainEffectID = 0;
    m_FaceDirection = 0;
    m_ImmediateTurn = false;
    m_PreCastSkillTurn = false;
    m_MoveState = LogicDef::MOVE_STATE::OnStand;
    m_CastState = LogicDef::SSKILL_CAST_STATE::scsNotCast;
    m_EnableDir = true;
    m_CurrentLife = 255;
    m_MaxLife = 255;
    m_MaxMana = 255;
    m_CurrentMana = 0;
    m_BuffRepresentIDs.clear();
    m_OldBuffRepresentIDs.clear();
}

// Works at most once per game loop, however often it is called, because the frame is stamped at
// the end. The client player skips the state machine and the move here and takes part only in the
// periodic check.
void Character::Activate() {
    World* world = World::Current();
    if (world == nullptr || m_Scene == nullptr || world->m_GameLoop == m_LastActivateFrame) {
        return;
    }
    const int32_t frame = world->m_GameLoop;
    if (m_ID != world->m_ClientPlayerID) {
        // Saved before the step, so that m_X - m_PreviousX is the displacement of this one logic
        // frame, from which FrameMove predicts.
        m_PreviousX = m_X;
        m_PreviousY = m_Y;
        RunStateMachine();
        if (m_Scene == nullptr) {
            return;
        }
        ProcessMove();
        // A step beyond the broadcast radius deleted the character.
        if (m_Scene == nullptr) {
            return;
        }
    }
    // Spread over 48 frames by the id, so that many objects do not ask in one frame.
    const int64_t d = static_cast<int64_t>(frame) - static_cast<int64_t>(m_ID);
    // The object with id 5 asks in frames 5, 53 and 101. The 64-bit difference may be negative
    // without harm: id 100 asks in frame 4, since -96 is also a multiple of 48.
    if (d % 48 == 0) {
        world->AddCheckCharacterInvalid(m_ID);
    }
    m_LastActivateFrame = frame;
}

// A state without a case, such as OnRise, has no logic of its own, but ProcessMove still runs
// after it and uses whatever velocity is set.
void Character::RunStateMachine() {
    switch (m_MoveState) {
        case MS::OnStand:
            OnStand();
            break;
        case MS::OnWalk:
            OnWalk();
            break;
        case MS::OnSit:
            OnSit();
            break;
        case MS::OnJump:
            OnJump();
            break;
        case MS::OnKnockedDown:
        case MS::OnKnockedBack:
        case MS::OnKnockedOff:
        case MS::OnPassiveWalk:
            OnPassiveMove();
            break;
        case MS::OnHalt:
            OnHalt();
            break;
        case MS::OnFreeze:
            OnFreeze();
            break;
        case MS::OnEntrap:
            OnEntrap();
            break;
        case MS::OnDeath:
            OnDeath();
            break;
        case MS::OnDash:
            OnDash();
            break;
        case MS::OnPull:
            OnPull();
            break;
        case MS::OnRepulsed:
            OnRepulsed();
            break;
        case MS::OnHitRecover:
        case MS::OnHitRecover2:
            OnHitRecover();
            break;
        default:
            break;
    }
}

void Character::CountDownThenStand() {
    // A counter of n stands in the (n + 1)-th frame.
    if (m_MoveFrameCounter >= 1) {
        --m_MoveFrameCounter;
        return;
    }
    m_VelocityXY = 0;
    SetMoveState(MS::OnStand, true);
}

// Unlike CountDownThenStand, this does not leave the state: once the counter is used up the body
// only loses its velocity, and ProcessMove, which follows in the same frame, takes no further
// step.
void Character::OnDeath() {
    if (m_MoveFrameCounter >= 1) {
        --m_MoveFrameCounter;
        return;
    }
    m_VelocityXY = 0;
}

// Splits the frame's velocity into steps: 40 becomes 16, 16 and 8. The scene and the velocity are
// tested after each full step, because TileMove may have deleted the character or ended its move,
// and the remainder must then be dropped.
void Character::ProcessMove() {
    int32_t s = m_VelocityXY;
    while (s >= kStepLength) {
        if (TileMove(kStepLength) != MR::Succeed || m_Scene == nullptr || m_VelocityXY == 0) {
            return;
        }
        s -= kStepLength;
    }
    if (s >= 1 && m_VelocityXY >= 1) {
        TileMove(s);
    }
}

LogicDef::MOVE_RESULT Character::TileMove(int32_t stepLength) {
    if (Steers(m_MoveState)) {
        m_DirectionXY = ZvMath::GetDirection(m_X, m_Y, m_DestX, m_DestY);
        // Taken as a squared distance, 255 is just short of one full step (16 * 16 = 256). A
        // target offset by 12 and 9 gives 225 and counts as reached, so the character does not
        // step past it and turn back.
        if (ZvMath::GetDistance2(m_X, m_Y, m_DestX, m_DestY) <= 255) {
            // Cleared before OnMoveReached, so a velocity that the handler sets for a following
            // move is kept.
            m_VelocityXY = 0;
            const bool stand = OnMoveReached();
            // The handler's result decides whether the walk ends in standing. A body that has
            // reached its landing point stays in OnDeath.
            if (stand && m_MoveState != MS::OnDeath &&
                (m_ObjectType == LogicDef::SCENE_OBJ_TYPE::Player ||
                 m_ObjectType == LogicDef::SCENE_OBJ_TYPE::Npc)) {
                SetMoveState(MS::OnStand, true);
            }
            return MR::ReachTarget;
        }
    }
    const MR result = TryMove(stepLength, m_DirectionXY);
    if (result == MR::Succeed) {
        return result;
    }
    // When OnMoveObstacle returns true the step counts as done, and ProcessMove carries on with
    // the rest of the velocity.
    if (result == MR::Obstacle && OnMoveObstacle(stepLength, m_DirectionXY)) {
        return MR::Succeed;
    }
    // A deleted character is left alone: standing it would write into a pooled object.
    if (result == MR::DeleteSelf && m_Scene == nullptr) {
        return result;
    }
    // A blocked move ends here, and ProcessMove drops the remaining steps. Stand acts on walking,
    // sitting, jumping and passively walking characters only; one that is being knocked back keeps
    // its state and merely stops.
    m_VelocityXY = 0;
    Stand(true);
    return MR::Invalid;
}

// The products of step and sine or cosine are fixed-point numbers with 4096 as one unit. If
// neither axis reaches a whole unit, the step succeeds without moving: a diagonal step of 1 gives
// about 2896 on each axis. Otherwise the fraction is cut off, so a diagonal step of 16 moves 11
// units on each axis.
LogicDef::MOVE_RESULT Character::TryMove(int32_t stepLength, int32_t direction) {
    const int32_t dx = stepLength * ZvMath::Cos(direction);
    const int32_t dy = stepLength * ZvMath::Sin(direction);
    if (dx > -4096 && dx < 4096 && dy > -4096 && dy < 4096) {
        return MR::Succeed;
    }
    return TryMove2(m_X + dx / 4096, m_Y + dy / 4096);
}

// Tests everything before it changes anything, so a refused step leaves position, tile and block
// as they were. It needs a client player with a region, because the distance that decides on
// deletion is measured from there; without one the result is Invalid.
LogicDef::MOVE_RESULT Character::TryMove2(int32_t destX, int32_t destY) {
    if (destX == m_X && destY == m_Y) {
        return MR::Succeed;
    }
    if (m_Scene == nullptr) {
        return MR::Invalid;
    }
    if (destX < 0 || destY < 0 || destX >= m_Scene->GetRegionWidth() * kRegionLen ||
        destY >= m_Scene->GetRegionHeight() * kRegionLen) {
        return MR::OutOfMap;
    }
    World* world = World::Current();
    const Player* client = world != nullptr ? world->GetClientPlayer() : nullptr;
    if (client == nullptr || client->m_Region == nullptr) {
        return MR::Invalid;
    }
    const int32_t regionX = destX / kRegionLen;
    const int32_t regionY = destY / kRegionLen;
    Region* region = m_Scene->GetRegion(regionX, regionY);
    // The client player itself never counts as far: the regions travel with it.
    if (region == nullptr || (!IsClientPlayer() && IsFarFrom(*client, regionX, regionY))) {
        // The character may be back in its pool after this call, so the method returns at once,
        // and the callers learn of it from DeleteSelf and the empty scene.
        world->DelCharacter(this);
        return MR::DeleteSelf;
    }
    Tile* tile = region->GetTile(destX / 32 % Region::GRID, destY / 32 % Region::GRID);
    if (tile == nullptr) {
        return MR::Obstacle;
    }
    // Jumping and dead characters pass over every kind of tile, as does one with m_IgnoreObstacle.
    // For the others the first matching branch decides: water with m_IgnoreWater and OutPlain with
    // m_IsOutBattleGround are entered without asking GetBlockCharacter.
    if (!m_IgnoreObstacle && m_MoveState != MS::OnJump && m_MoveState != MS::OnDeath) {
        const auto type = static_cast<Tile::TILE_TYPE>(tile->m_TileType);
        if (type == Tile::TILE_TYPE::Water && m_IgnoreWater) {
            // passable
        } else if (type == Tile::TILE_TYPE::OutPlain) {
            if (!m_IsOutBattleGround) {
                return MR::Obstacle;
            }
        } else if (tile->GetBlockCharacter()) {
            return MR::Obstacle;
        }
    }
    const bool tileChanged = tile != m_Tile;
    if (tileChanged) {
        // The block is addressed by m_X and m_Y, so it must be lifted before they change and set
        // again after. In the reverse order the old tile would stay blocked with nobody on it.
        SetTileDynamicBlock(m_Scene, m_X, m_Y, false);
    }
    m_X = destX;
    m_Y = destY;
    m_XTile = destX / 32 % Region::GRID;
    m_YTile = destY / 32 % Region::GRID;
    m_Z = tile->m_Height;
    if (region != m_Region) {
        ChangeRegion(region);
    }
    if (tileChanged) {
        SetTile(tile);
        SetTileDynamicBlock(m_Scene, m_X, m_Y, true);
    }
    return MR::Succeed;
}

// Places the character directly, without any obstacle test, and takes the height from the caller
// where TryMove2 reads it from the tile. False can also mean that the character was deleted for
// being too far from the client player, so a caller must not go on using it without a check.
bool Character::MoveTo(int32_t x, int32_t y, int32_t z) {
    // A placement outside the scene's grid has nowhere to go.
    if (m_Scene == nullptr || x < 0 || y < 0) {
        return false;
    }
    const int32_t regionX = x / kRegionLen;
    const int32_t regionY = y / kRegionLen;
    Region* region = m_Scene->GetRegion(regionX, regionY);
    if (region == nullptr) {
        return false;
    }
    World* world = World::Current();
    // The client player is not measured against itself; its target region has to pass
    // ValidateRegion instead.
    if (IsClientPlayer()) {
        if (!m_Scene->ValidateRegion(regionX, regionY)) {
            return false;
        }
    } else if (world != nullptr) {
        const Player* client = world->GetClientPlayer();
        if (client != nullptr && client->m_Region != nullptr &&
            IsFarFrom(*client, regionX, regionY)) {
            world->DelCharacter(this);
            return false;
        }
    }
    // Turns map units into a tile index within the region: x / 32 is the tile counted over the
    // whole scene, from which the tiles of the regions before it are taken off.
    const int32_t tileX = x / 32 - regionX * Region::GRID;
    const int32_t tileY = y / 32 - regionY * Region::GRID;
    Tile* tile = region->GetTile(tileX, tileY);
    if (region != m_Region) {
        ChangeRegion(region);
    }
    const bool tileChanged = tile != m_Tile;
    if (tileChanged) {
        SetTileDynamicBlock(m_Scene, m_X, m_Y, false);
    }
    m_X = x;
    m_Y = y;
    m_Z = z;
    m_XTile = tileX;
    m_YTile = tileY;
    if (tileChanged) {
        SetTile(tile);
        SetTileDynamicBlock(m_Scene, m_X, m_Y, true);
    }
    // Makes the previous position equal to the new one, so the display does not extrapolate the
    // jump as if it were speed. The shown position is left where it was and glides over.
    UpdatePosition(false);
    return true;
}

void Character::SetMoveState(LogicDef::MOVE_STATE state, bool updateRL) {
    const auto value = static_cast<int32_t>(state);
    if (value < 1 || value > static_cast<int32_t>(MS::OnPassiveWalk)) {
        ZvLog::Error("SetMoveState is invalid move state.");
    }
    // Compared before the assignment and passed on as forceUpdate: a new state restarts its
    // display, while setting the same state again does so only if the display has not followed
    // yet.
    const bool changed = state != m_MoveState;
    m_MoveState = state;
    if (updateRL) {
        UpdateMoveState(changed, false);
    }
}

// With previous and current position equal, FrameMove predicts no movement until the next logic
// step. With changeRepresent the shown position and direction snap to the logic values as well,
// instead of easing toward them.
void Character::UpdatePosition(bool changeRepresent) {
    m_PreviousX = m_X;
    m_PreviousY = m_Y;
    m_RLX = static_cast<float>(m_X);
    m_RLY = static_cast<float>(m_Y);
    m_RLZ = static_cast<float>(m_Z);
    if (changeRepresent) {
        m_RepresentX = static_cast<float>(m_X);
        m_RepresentY = static_cast<float>(m_Y);
        m_RLDir = m_FaceDirection;
    }
}

// Ends every state but standing and death, including the knocked, frozen and halted ones that
// Stand leaves alone. The destination is set to the current position, so no old target remains to
// steer for.
void Character::Stop() {
    if (m_Scene == nullptr || m_MoveState == MS::OnStand || m_MoveState == MS::OnDeath) {
        return;
    }
    m_DestX = m_X;
    m_DestY = m_Y;
    m_MoveFrameCounter = 0;
    m_VelocityXY = 0;
    SetMoveState(MS::OnStand, true);
    UpdatePosition(false);
}

// Ends only movement of the character's own, sitting and the passive walk; the other states stay
// as they are.
void Character::Stand(bool updateRL) {
    if (m_MoveState != MS::OnWalk && m_MoveState != MS::OnSit && m_MoveState != MS::OnJump &&
        m_MoveState != MS::OnPassiveWalk) {
        return;
    }
    m_DestX = m_X;
    m_DestY = m_Y;
    m_MoveFrameCounter = 0;
    m_VelocityXY = 0;
    SetMoveState(MS::OnStand, updateRL);
    UpdatePosition(false);
}

void Character::TurnTo(int32_t newDirection, bool immediateTurn) {
    const auto state = static_cast<int32_t>(m_MoveState);
    // The values 1 to 4 are OnStand, OnWalk, OnSit and OnJump. Together with OnEntrap these are
    // the states in which a character may turn.
    if (!(state >= 1 && state <= 4) && m_MoveState != MS::OnEntrap) {
        return;
    }
    // A full circle has 256 directions. The remainder keeps the sign in C++, so -10 stays -10 and
    // becomes 246 by the correction, while 256 becomes 0.
    int32_t direction = newDirection % 256;
    if (direction < 0) {
        direction += 256;
    }
    if (direction == m_FaceDirection) {
        return;
    }
    // Only the logical direction changes here; ProcessRLTurn brings the display after it, in one
    // go if immediateTurn is set.
    m_FaceDirection = direction;
    m_ImmediateTurn = immediateTurn;
    // A sitting character gets up in order to turn.
    if (m_MoveState == MS::OnSit) {
        m_DestX = m_X;
        m_DestY = m_Y;
        SetMoveState(MS::OnStand, true);
    }
}

// Ground that does not exist or is not loaded counts as blocked: a missing scene, region or tile
// gives true.
bool Character::CheckPosIsBlockCharacter(int32_t destX, int32_t destY) {
    Region* region =
        m_Scene != nullptr ? m_Scene->GetRegion(destX / kRegionLen, destY / kRegionLen) : nullptr;
    if (region == nullptr) {
        return true;
    }
    const Tile* tile = region->GetTile(destX / 32 - region->m_RegionX * Region::GRID,
                                       destY / 32 - region->m_RegionY * Region::GRID);
    return tile == nullptr || tile->GetBlockCharacter();
}

// The same test for a tile index counted over the whole scene instead of a position in map units.
bool Character::CheckTileIsBlockCharacter(int32_t tileX, int32_t tileY) {
    Region* region = m_Scene != nullptr
                         ? m_Scene->GetRegion(tileX / Region::GRID, tileY / Region::GRID)
                         : nullptr;
    if (region == nullptr) {
        return true;
    }
    const Tile* tile = region->GetTile(tileX % Region::GRID, tileY % Region::GRID);
    return tile == nullptr || tile->GetBlockCharacter();
}

// Takes the opposite view of missing ground to CheckPosIsBlockCharacter: without a tile there is
// no obstacle.
bool Character::OnCheckObstacle(int32_t destX, int32_t destY, bool /*checkTileWidthBlock*/) {
    const Tile* tile = m_Scene != nullptr ? m_Scene->GetTileByPoint(destX, destY) : nullptr;
    return tile != nullptr && tile->GetBlockCharacter();
}

// Keeps both coordinates within 0 to 131071, so -5 becomes 0 and 200000 becomes 131071. The size
// of the current scene plays no part; TryMove2 tests that itself.
void Character::EmendateDestCoordinate(int32_t& destX, int32_t& destY) {
    destX = std::clamp(destX, 0, kMaxCoordinate);
    destY = std::clamp(destY, 0, kMaxCoordinate);
}

// The near area is a square of regions around the client player. With a radius of 1 and the client
// in region (4, 4), region (5, 5) is near and (6, 4) is far. The scene and the client's region
// must be set, which both callers make sure of.
bool Character::IsFarFrom(const Character& client, int32_t regionX, int32_t regionY) const {
    const int32_t b = m_Scene->m_BroadcastRegion;
    return std::abs(regionX - client.m_Region->m_RegionX) > b ||
           std::abs(regionY - client.m_Region->m_RegionY) > b;
}

bool Character::IsClientPlayer() const {
    const World* world = World::Current();
    return world != nullptr && m_ObjectType == LogicDef::SCENE_OBJ_TYPE::Player &&
           world->m_ClientPlayerID == m_ID;
}

// Without a relation table the value is 0, so the two are neutral to each other. A value other
// than -1, 0 or 1 gives Invalid.
int32_t Character::GetForceRelation(const Character& target) const {
    const ConfigManager* config = ConfigManager::Inst;
    const int32_t value = config != nullptr && config->m_Relation
                              ? config->m_Relation->GetRelation(m_ForceID, target.m_ForceID)
                              : 0;
    using R = LogicDef::SCENE_OBJ_RELATION_TYPE;
    switch (value) {
        case -1:
            return static_cast<int32_t>(R::Enemy);
        case 0:
            return static_cast<int32_t>(R::Neutrality);
        case 1:
            return static_cast<int32_t>(R::Ally);
        default:
            return static_cast<int32_t>(R::Invalid);
    }
}

// ---- Display ----

void Character::FrameMove(float elapsedTime) {
    const float dt = elapsedTime;
    // Carries the display on at the pace of the last logic step, taken sixteen times a second: a
    // displacement of 10 becomes 160 units a second, or about 2.7 in a frame of a sixtieth of a
    // second.
    auto predict = [this, dt] {
        m_RLX += static_cast<float>(m_X - m_PreviousX) * 16.0f * dt;
        m_RLY += static_cast<float>(m_Y - m_PreviousY) * 16.0f * dt;
    };
    // Closes the fraction k of the remaining gap in each rendered frame. With 0.3 and a gap of 100
    // the shown position moves 30, then 21, then 14.7, which smooths out corrections of the logic
    // position.
    auto follow = [this](float k) {
        m_RepresentX = ZvMath::Lerp(m_RepresentX, m_RLX, k);
        m_RepresentY = ZvMath::Lerp(m_RepresentY, m_RLY, k);
    };
    switch (m_MoveState) {
        case MS::OnJump: {
            predict();
            follow(0.3f);
            // Holds the milliseconds since take-off, the unit in which OnRLJump fitted the arc. It
            // adds up frame times, whereas the hit arcs read the tick count.
            m_JumpParam.moveDis += dt * 1000.0f;
            const float t = m_JumpParam.moveDis;
            float z =
                m_JumpParam.startZ + m_JumpParam.c + m_JumpParam.a * t * t + m_JumpParam.b * t;
            if (m_Tile != nullptr) {
                // Past its end the parabola keeps falling, so the ground has to hold the character
                // up.
                z = std::max(z, TileHeight());
            }
            m_RLZ = z;
            break;
        }
        case MS::OnKnockedOff:
        case MS::OnDeath:
            predict();
            follow(0.3f);
            m_RLZ = HitArcHeight();
            break;
        case MS::OnHitRecover: {
            // Neither predict nor follow runs in the two hit recoveries: the character rises and
            // falls on the spot, and in this one it also turns over once.
            m_RLZ = HitArcHeight();
            if (m_EnableDir && m_RLObj) {
                const uint32_t t = ZvTime::GetTickCount() - m_HitRecoverParam.beginTime;
                m_RLObj->SetRotate(m_HitRecoverParam.rotateAdd * static_cast<float>(t),
                                   static_cast<float>(m_RLDir));
            }
            break;
        }
        case MS::OnHitRecover2:
            m_RLZ = HitArcHeight();
            break;
        case MS::OnPassiveWalk:
            predict();
            m_RLZ = ZvMath::Lerp(m_RLZ, TileHeight(), 0.1f);
            follow(0.1f);
            break;
        default:
            predict();
            // The client player's height follows the ground at once, while the others ease by a
            // tenth of the difference per frame.
            if (IsClientPlayer()) {
                m_RLZ = TileHeight();
            } else {
                m_RLZ = ZvMath::Lerp(m_RLZ, TileHeight(), 0.1f);
            }
            follow(0.3f);
            break;
    }
    if (m_RLObj) {
        m_RLObj->SetPoision(ZvMath::LOGIC_TO_ENGINE(m_RepresentX, m_RepresentY, m_RLZ));
    }
    // ProcessRLTurn sets the first rotation angle to 0, which would undo the tumble of
    // OnHitRecover. A body keeps the direction it fell in.
    if (m_MoveState != MS::OnDeath && m_MoveState != MS::OnHitRecover &&
        m_MoveState != MS::OnHitRecover2) {
        ProcessRLTurn(dt);
    }
    m_BehitEffectCD -= dt;
}

// Without a tile the present display height is returned, so easing toward it changes nothing.
float Character::TileHeight() const {
    return m_Tile != nullptr ? static_cast<float>(m_Tile->m_Height) : m_RLZ;
}

float Character::HitArcHeight() const {
    // Squared in floating point: in 32 bits the square wraps after 65,536 ms and an arc that
    // ended long ago would throw the character back up.
    const auto t = static_cast<float>(ZvTime::GetTickCount() - m_HitRecoverParam.beginTime);
    const HitRecoverParam& p = m_HitRecoverParam;
    // The fitted curve is relative to the height at the start of the arc, so startZ is added; the
    // ground is the lower limit as in the jump.
    float z = p.startZ + p.c + p.b * t + p.a * t * t;
    if (m_Tile != nullptr) {
        z = std::max(z, TileHeight());
    }
    return z;
}

void Character::ProcessRLTurn(float elapsedTime) {
    int32_t d = m_FaceDirection - m_RLDir;
    if (d == 0) {
        return;
    }
    if (std::abs(d) > 128) {
        // Takes the shorter way round. Shown at 10 and facing 250, the difference of 240 becomes
        // -16, and the turn runs back over 0 to -6, which is wrapped to 250 below.
        d += d > 0 ? -256 : 256;
    }
    if (m_ImmediateTurn) {
        m_ImmediateTurn = false;
    } else {
        const int32_t size = std::abs(d);
        // The turn is faster the more is left of it, with a floor of 10 for the end. With 64 left
        // and a frame of a sixtieth of a second the step is about 17; a step that covers the rest
        // leaves d whole and lands exactly on the target.
        const float step =
            static_cast<float>(std::min(std::max(size, 10), 180)) * 16.0f * elapsedTime;
        if (step < static_cast<float>(size)) {
            const auto whole = static_cast<int32_t>(step);
            d = d > 0 ? whole : -whole;
        }
    }
    m_RLDir += d;
    if (m_RLDir < 0) {
        m_RLDir += 256;
    } else if (m_RLDir > 256) {
        m_RLDir -= 256;
    }
    // m_RLDir keeps turning while m_EnableDir is off; it is just not passed to the display.
    if (m_RLObj && m_EnableDir) {
        m_RLObj->SetRotate(0.0f, static_cast<float>(m_RLDir));
    }
}

// m_RLMoveState remembers the state last shown, so a repeated call does not restart its animation
// unless forced. The handlers called from here use m_RLObj without testing it and rely on the test
// below. isAniEnd matters only for standing.
void Character::UpdateMoveState(bool forceUpdate, bool isAniEnd) {
    if (!m_RLObj || (!forceUpdate && m_MoveState == m_RLMoveState)) {
        return;
    }
    switch (m_MoveState) {
        case MS::OnStand:
            OnRLStand(isAniEnd);
            break;
        case MS::OnWalk:
            OnRLWalk();
            break;
        case MS::OnSit:
            OnRLSit();
            break;
        case MS::OnJump:
            OnRLJump();
            break;
        case MS::OnKnockedBack:
            OnRLKnockedBack();
            break;
        case MS::OnKnockedOff:
            OnRLKnockedOff();
            break;
        case MS::OnHalt:
            OnRLHalt();
            break;
        case MS::OnFreeze:
            OnRLFreeze();
            break;
        case MS::OnEntrap:
            OnRLEntrap();
            break;
        case MS::OnDeath:
            OnRLDeath();
            break;
        case MS::OnDash:
            OnRLDash();
            break;
        case MS::OnPull:
            OnRLPull();
            break;
        case MS::OnRise:
            OnRLRise();
            break;
        case MS::OnHitRecover:
        case MS::OnHitRecover2:
            OnRLHitRecover();
            break;
        case MS::OnPassiveWalk:
            OnRLPassiveWalk();
            break;
        default:
            // The state is still recorded below, so an unforced repeat does not log it again.
            ZvLog::Error(std::string("Invalid Move State. state is ") + MoveStateName(m_MoveState));
            break;
    }
    m_RLMoveState = m_MoveState;
}

// An empty effect name stops the skill effect that is running. With battle effects switched off
// only the start of a new one is left out, so an old effect can still be ended; without a
// DataManager they count as switched on.
void Character::PlayAnimation(const std::string& aniName, const std::string& effectName) {
    if (!m_RLObj) {
        return;
    }
    m_RLObj->PlayAnimation(aniName);
    if (!m_SkillEffect) {
        return;
    }
    if (effectName.empty()) {
        m_SkillEffect->StopEffect();
    } else if (DataManager::Inst == nullptr || DataManager::Inst->m_ShowBattleEffectTag) {
        m_SkillEffect->PlayEffect(effectName, nullptr);
    }
}

void Character::PlayDefauleSpeed() {
    if (m_RLObj) {
        m_RLObj->SetPlaySpeed(BattleSpeed() ? 2.0f : 1.0f);
    }
}

// The end of the first clip of a scsStoragePrepare cast leads on to the second, which plays until
// the cast state changes or finishes in turn. In other cases the move state takes over again, with
// isAniEnd true so that idle can replace a cast that has just played out.
void Character::OnAnimationFinish() {
    const ConfigManager* config = ConfigManager::Inst;
    const Skill* skill = config != nullptr && config->m_Configs
                             ? config->m_Configs->GetSkill(m_CurSkillID)
                             : nullptr;
    if (m_CastState != LogicDef::SSKILL_CAST_STATE::scsStoragePrepare || skill == nullptr) {
        UpdateMoveState(true, true);
        return;
    }
    if (skill->animname.size() >= 2) {
        PlayAnimation(skill->animname[1], skill->tagname.size() >= 2 ? skill->tagname[1] : "");
    }
}

bool Character::CanPlayBeHitEffect() {
    return m_BehitEffectCD <= 0.0f;
}

void Character::OnChangeCastState(LogicDef::SSKILL_CAST_STATE castState, uint32_t targetID,
                                  int32_t skillID, int32_t /*skillLevel*/, bool canMove) {
    using CS = LogicDef::SSKILL_CAST_STATE;
    // Player ids are turned away before anything is recorded, as is a character without a display.
    if (ZvMath::IS_PLAYER(m_ID) || !m_RLObj) {
        return;
    }
    // Stored before the row is looked up, so OnAnimationFinish sees the new cast even when the
    // skill has no row.
    m_CastState = castState;
    m_CurSkillID = skillID;
    m_CastCanMove = canMove;
    m_CurSkillAniIndex = 0;
    PlayDefauleSpeed();
    const ConfigManager* config = ConfigManager::Inst;
    const Skill* row =
        config != nullptr && config->m_Configs ? config->m_Configs->GetSkill(skillID) : nullptr;
    if (row == nullptr) {
        return;
    }
    World* world = World::Current();
    SkillRepresent* represent = world != nullptr ? world->m_SkillRepresent.get() : nullptr;
    std::string tagName;
    std::string aniName;
    switch (castState) {
        case CS::scsNotCast:
            if (represent != nullptr) {
                represent->OnCancelSkillClient(m_ID);
            }
            // The forced update brings back the animation of the move state, which the cast had
            // replaced although the state itself did not change. A body keeps its pose.
            if (m_MoveState != MS::OnDeath) {
                UpdateMoveState(true, false);
            }
            m_RLObj->StopEffect();
            if (EffectManager* effects = world != nullptr ? world->m_EffectMgr.get() : nullptr) {
                effects->RemoveEffect(m_ChainEffectID);
            }
            m_ChainEffectID = 0;
            FinishCastSkill();
            break;
        case CS::scsPrepare: {
            if (row->anicount < 1) {
                break;
            }
            const Npc* npc = world != nullptr ? world->GetNpc(m_ID) : nullptr;
            // A template without an attack speed keeps the normal rate instead of an endless one.
            if (npc == this && row->canspeed != 0 && npc->m_NpcTemplate != nullptr &&
                npc->m_NpcTemplate->attackspeed > 0) {
                const float rate = static_cast<float>(m_AttackSpeed) /
                                   static_cast<float>(npc->m_NpcTemplate->attackspeed);
                m_RLObj->SetPlaySpeed(BattleSpeed() ? rate * 2.0f : rate);
            }
            const auto count = static_cast<uint32_t>(row->anicount);
            // Picks one of the clips, counted from 1. With three clips a draw from 0 to 29999
            // divided by 10000 gives 0 to 2, and so 1 to 3.
            const auto index = static_cast<int32_t>(ZvRandom::Random(count * 10000u) / 10000u) + 1;
            config->GetSkillTag(skillID, index, tagName, aniName);
            PlayAnimation(aniName, tagName);
            m_CurSkillAniIndex = index;
            if (represent != nullptr) {
                represent->OnCastSkillClient(m_ID, targetID, skillID);
            }
            break;
        }
        // These casts have stages, so their clips are fixed instead of drawn: the first one here,
        // the second for scsReadRecover and the third for scsStorageRecover. A row with too few
        // clips leaves the running animation alone.
        case CS::scsChannel:
        case CS::scsReadPrepare:
        case CS::scsStoragePrepare:
            if (row->anicount >= 1) {
                config->GetSkillTag(skillID, 1, tagName, aniName);
                PlayAnimation(aniName, tagName);
            }
            break;
        case CS::scsReadRecover:
            if (row->anicount >= 2) {
                config->GetSkillTag(skillID, 2, tagName, aniName);
                PlayAnimation(aniName, tagName);
            }
            break;
        case CS::scsStorageRecover:
            if (row->animname.size() >= 3 && row->tagname.size() >= 3) {
                PlayAnimation(row->animname[2], row->tagname[2]);
            }
            break;
        default:
            break;
    }
}

void Character::OnRLStand(bool isAniEnd) {
    // A running cast keeps its animation when the character comes to a stand, unless that
    // animation has just ended.
    if (!isAniEnd && IsCasting()) {
        return;
    }
    // The speed must be set again, since walking leaves its own rate and freezing leaves 0, at
    // which idle would not move.
    PlayDefauleSpeed();
    PlayAnimation("battle_idle", "");
    UpdatePosition(false);
}

void Character::OnRLWalk() {
    if (!m_RLObj || IsCasting()) {
        return;
    }
    // Fits the run to the ground covered: a velocity of 12 with an animation made for 8 plays at
    // 1.5, and at 3 with battle speed. Without a known animation speed the rate is 1.
    float rate = m_AniMoveSpeed > 0
                     ? static_cast<float>(m_VelocityXY) / static_cast<float>(m_AniMoveSpeed)
                     : 1.0f;
    if (BattleSpeed()) {
        rate *= 2.0f;
    }
    m_RLObj->SetPlaySpeed(rate);
    PlayAnimation("run", "");
}

void Character::OnRLJump() {
    if (m_MoveFrameCounter < 1) {
        return;
    }
    JumpParam& p = m_JumpParam;
    // Under 16 frames the arc has no length and its fit gives a flat line: the character stays at
    // the height it jumped from.
    ZvMath::GetParabolaParam(120, 10, 0, ArcMilliseconds(), p.a, p.b, p.c, false);
    p.moveDis = 0.0f;
    // The arc is added to the height at take-off. It is set up during a cast too; only the jump
    // animation is held back then.
    p.startZ = m_RLZ;
    const std::string effect = UIResPath(kJumpEffectRes);
    if (!IsCasting() && !effect.empty()) {
        PlayAnimation("jumploop", effect);
    }
}

void Character::OnRLKnockedOff() {
    const int32_t t = ArcMilliseconds();
    if (m_MoveFrameCounter < 1 || t < 1) {
        return;
    }
    // Shared by the knock-off, both hit recoveries and the flight of a body. Each of them sets its
    // own start time and height, from which HitArcHeight measures, so the arc started last
    // replaces any earlier one.
    HitRecoverParam& p = m_HitRecoverParam;
    ZvMath::GetParabolaParam(48, 48, 0, t, p.a, p.b, p.c, false);
    p.beginTime = ZvTime::GetTickCount();
    p.startZ = m_RLZ;
    m_RLObj->PlayAnimation("jumploop");
}

void Character::OnRLHalt() {
    // Goes to the display directly: Character::PlayAnimation with an empty effect name would also
    // stop the skill effect.
    m_RLObj->PlayAnimation("stun");
}

void Character::OnRLFreeze() {
    // Holds the current pose by stopping playback. The speed stays 0 until another handler or a
    // cast sets it.
    m_RLObj->SetPlaySpeed(0.0f);
}

void Character::OnRLEntrap() {
    m_RLObj->PlayAnimation("battle_idle");
}

void Character::OnRLRise() {
    m_RLObj->PlayAnimation("battle_idle");
}

void Character::OnRLPull() {
    m_RLObj->PlayAnimation("jumploop");
}

void Character::OnRLHitRecover() {
    const int32_t t = ArcMilliseconds();
    // Nothing is changed for an arc without length, and the division by t below relies on this.
    if (m_MoveFrameCounter < 1 || t < 1) {
        return;
    }
    HitRecoverParam& p = m_HitRecoverParam;
    const int32_t height = m_MoveState == MS::OnHitRecover2 ? 32 : 48;
    ZvMath::GetParabolaParam(height, 60, 0, t, p.a, p.b, p.c, false);
    p.beginTime = ZvTime::GetTickCount();
    // One full turn over the whole arc: for 500 ms that is 0.72 degrees per millisecond, or 180
    // degrees at half time. FrameMove uses it in OnHitRecover only.
    p.rotateAdd = 360.0f / static_cast<float>(t);
    p.startZ = m_RLZ;
    m_RLObj->PlayAnimation("jumploop");
}

void Character::OnRLDeath() {
    m_RLMoveState = MS::OnDeath;
    m_RLZ = static_cast<float>(m_Z);
    m_RLObj->SetPlaySpeed(BattleSpeed() ? 2.0f : 0.5f);
    // A body with frames left and a destination is thrown there on an arc. Death, the dead
    // animation and the death effect belong to the other path, where it falls on the spot.
    if (m_MoveFrameCounter >= 1 && m_DestX >= 1 && m_DestY >= 1) {
        const int32_t t = ArcMilliseconds();
        if (t == 0) {
            return;
        }
        HitRecoverParam& p = m_HitRecoverParam;
        ZvMath::GetParabolaParam(32, 32, 0, t, p.a, p.b, p.c, false);
        p.beginTime = ZvTime::GetTickCount();
        p.startZ = m_RLZ;
        m_RLObj->PlayAnimation("jumploop");
        return;
    }
    World* world = World::Current();
    int32_t templateID = 0;
    if (world != nullptr && ZvMath::IS_NPC(m_ID)) {
        if (const Npc* npc = world->GetNpc(m_ID)) {
            templateID = npc->m_TemplateID;
        }
    }
    // The two special templates have death effects of their own; any other NPC, and every player,
    // gets the common one because templateID stays 0 or matches neither.
    const int32_t res = templateID == kBoxTemplate     ? kBoxDeathEffectRes
                        : templateID == kTowerTemplate ? kTowerDeathEffectRes
                                                       : kDeathEffectRes;
    const std::string path = UIResPath(res);
    Death(templateID == kTowerTemplate ? 30.0f : 0.0f);
    m_RLObj->StopEffect();
    PlayAnimation("dead", "");
    if (!path.empty() && world != nullptr && world->m_EffectMgr) {
        // Placed by coordinates and not attached to m_RLObj, unlike the buff and fade effects.
        world->m_EffectMgr->NewStaticEffect(path, m_RLX, m_RLY, m_RLZ, static_cast<float>(m_RLDir),
                                            false);
    }
}

namespace {

EffectManager* Effects() {
    World* world = World::Current();
    return world != nullptr ? world->m_EffectMgr.get() : nullptr;
}

const BuffRepresent* BuffRepresentRow(uint8_t id) {
    const ConfigManager* config = ConfigManager::Inst;
    return config != nullptr && config->m_Configs ? config->m_Configs->GetBuffRepresent(id)
                                                  : nullptr;
}

}  // namespace

void Character::OnLoadComplate() {
    if (!m_RLObj) {
        return;
    }
    // Forced, because the state may already be recorded as shown and would otherwise be skipped.
    // Rotation, position and buff effects are then applied again from the stored values.
    UpdateMoveState(true, true);
    m_RLObj->SetRotate(0.0f, static_cast<float>(m_RLDir));
    m_RLObj->SetPoision(ZvMath::LOGIC_TO_ENGINE(m_RepresentX, m_RepresentY, m_RLZ));
    RefreshRepresentEffect(true);
}

void Character::FadeIn() {
    if (EffectManager* effects = Effects(); effects != nullptr && m_RLObj) {
        effects->CreateEffect(m_RLObj.get(), UIResPath(kFadeInRes), nullptr, true);
    }
}

void Character::FadeOut() {
    if (EffectManager* effects = Effects(); effects != nullptr && m_RLObj) {
        effects->CreateEffect(m_RLObj.get(), UIResPath(kFadeOutRes), nullptr, true);
    }
}

// Compares the wanted ids with the map of shown ones, from buff id to effect id, and changes only
// the difference. With 1 and 2 shown and 2 and 3 wanted, effect 1 is removed and its die effect
// played, 2 runs on and 3 is created.
void Character::RefreshRepresentEffect(bool /*isForce*/) {
    EffectManager* effects = Effects();
    if (!m_RLObj || effects == nullptr) {
        return;
    }
    for (auto it = m_OldBuffRepresentIDs.begin(); it != m_OldBuffRepresentIDs.end();) {
        if (std::find(m_BuffRepresentIDs.begin(), m_BuffRepresentIDs.end(), it->first) !=
            m_BuffRepresentIDs.end()) {
            ++it;
            continue;
        }
        effects->RemoveEffect(it->second);
        // Looked up before the erase, which invalidates the entry the id is read from.
        const BuffRepresent* row = BuffRepresentRow(it->first);
        it = m_OldBuffRepresentIDs.erase(it);
        if (row != nullptr && !row->dieeffect.empty()) {
            effects->CreateEffect(m_RLObj.get(), row->dieeffect, nullptr, true);
        }
    }
    for (uint8_t id : m_BuffRepresentIDs) {
        if (m_OldBuffRepresentIDs.contains(id)) {
            continue;
        }
        const BuffRepresent* row = BuffRepresentRow(id);
        int32_t effectID = 0;
        if (row != nullptr && !row->effectpath.empty()) {
            effectID = effects->CreateEffect(m_RLObj.get(), row->effectpath, nullptr, false);
        }
        // Recorded even when no effect was created, with 0 as its id, so the buff is not tried
        // again at each refresh and can still play its die effect when it ends. An id listed twice
        // gets one effect.
        m_OldBuffRepresentIDs[id] = effectID;
    }
}

// Ends the buff and chain effects without playing any die effect, unlike RefreshRepresentEffect.
// The lists are cleared even when there is no effect manager, but a character without m_RLObj is
// left as it is.
void Character::RemovePartable() {
    if (!m_RLObj) {
        return;
    }
    if (EffectManager* effects = Effects()) {
        for (const auto& [id, effectID] : m_OldBuffRepresentIDs) {
            effects->RemoveEffect(effectID);
        }
        effects->RemoveEffect(m_ChainEffectID);
    }
    m_OldBuffRepresentIDs.clear();
    m_BuffRepresentIDs.clear();
    m_ChainEffectID = 0;
}

}  // namespace game
