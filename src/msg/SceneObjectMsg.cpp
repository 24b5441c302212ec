/*
 * Keeps the client's players, NPCs, missiles and doodads in step with the server and sends the
 * local player's movement and a few requests back. Register binds the handlers; they read a
 * message, look the object up in the current World by id, and create, change or delete it.
 * Creation messages pack coordinates, height, speed and state into 32-bit words, which Bits, Bit
 * and Coord take apart. New objects are created first, filled next and put into an active region
 * last, and characters that can't be placed are deleted again. The Do functions write requests
 * through the client's NetUtil and return whether sending worked.
 */
#include "msg/SceneObjectMsg.h"

#include <algorithm>
#include <string>

#include "config/ConfigManager.h"
#include "core/EventManager.h"
#include "core/ZvMath.h"
#include "data/DataManager.h"
#include "net/BinaryReader.h"
#include "net/NetClient.h"
#include "net/NetClientMsg.h"
#include "net/NetUtil.h"
#include "world/World.h"

namespace game {

namespace {

using MOVE_STATE = LogicDef::MOVE_STATE;
using SCENE_OBJ_TYPE = LogicDef::SCENE_OBJ_TYPE;

// The bits [low, low + count) of a packed position word.
int32_t Bits(uint32_t word, int low, int count) {
    // Shifts the field down and masks it. For the word 655460, Bits(word, 17, 5) gives 5 and the
    // low 17 bits give 100, as 5 * 131072 + 100 = 655460. The count must stay below 32, since
    // shifting a 32-bit value by 32 is undefined; the result is then never negative.
    return static_cast<int32_t>((word >> low) & ((1u << count) - 1u));
}

bool Bit(uint32_t word, int bit) {
    return ((word >> bit) & 1u) != 0;
}

// Coordinates take the low 17 bits of their words.
int32_t Coord(uint32_t word) {
    // Gives 0 to 131071. The 15 bits above carry other fields that differ from message to message,
    // so a word must never be used as a coordinate without this mask.
    return Bits(word, 0, 17);
}

bool SendFromFront(NetClient& client, SCLIENT_SERVER_PROTOCOL id, std::vector<uint32_t>& list,
                   std::size_t maxCount) {
    // At most 255 ids go out in one call, however large maxCount is. With 400 ids waiting and a
    // maxCount of 300, 255 are sent and 145 stay for a later call.
    const std::size_t count = std::min({maxCount, list.size(), std::size_t{255}});
    if (!client.SendIdList(id, {list.data(), count})) {
        return false;
    }
    // The ids leave the list only after the send has succeeded. On failure the list is untouched,
    // so the next call starts with the same ids.
    list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(count));
    return true;
}

// Whether a new character at the point can stand in the scene: a region there, and active.
Region* ActiveRegionAt(Scene* scene, int32_t x, int32_t y) {
    // Null covers three cases: no scene, no region at the point, and a region that isn't active.
    // Callers need just that test and don't keep the pointer.
    Region* region = scene != nullptr ? scene->GetRegionByPoint(x, y) : nullptr;
    return region != nullptr && region->IsActive() ? region : nullptr;
}

bool IsTowerTemplate(int32_t templateID) {
    // Both ends of the range count: 1010 and 1100 are towers, while 1001 to 1009 and 1101 are not.
    return templateID == 1000 || (templateID >= 1010 && templateID <= 1100);
}

// Holds a new player's message until it has been read in full, so a broken one never leaves a
// half-filled Player in the world.
struct NewPlayerBody {
    uint32_t id = 0;
    int32_t cup = 0;
    uint32_t tongID = 0;
    uint16_t serial = 0;
    uint8_t headIndex = 0;
    uint8_t headBoxIndex = 0;
    uint8_t face = 0;
    uint8_t direction = 0;
    uint8_t winPct = 0;
    // Bit layout: a holds x, with z in bits 17 to 28; b holds y, with the move state in 17 to 21;
    // c holds the destination x, with the speed in 17 to 27; d holds the destination y, with the
    // force in 17 to 21.
    uint32_t a = 0, b = 0, c = 0, d = 0;
    std::string nickName;

    bool Read(NetClient& client, BinaryReader& br) {
        // The chain is the order of the fields in the message and stops at the first read that
        // fails. The name comes last and goes through the client's NetUtil, with a limit of 32,
        // instead of through the reader given here.
        return br.ReadUInt32(id) && br.ReadInt32(cup) && br.ReadUInt32(tongID) &&
               br.ReadUInt16(serial) && br.ReadUInt8(headIndex) && br.ReadUInt8(headBoxIndex) &&
               br.ReadUInt8(face) && br.ReadUInt8(direction) && br.ReadUInt8(winPct) &&
               br.ReadUInt32(a) && br.ReadUInt32(b) && br.ReadUInt32(c) && br.ReadUInt32(d) &&
               client.m_NetUtil->ReadTextTrim(32, nickName);
    }
};

// The NPC counterpart of NewPlayerBody, used for missiles too. The force has a byte of its own
// here instead of bits in d.
struct NewNpcBody {
    uint32_t id = 0;
    uint32_t employer = 0;
    uint16_t templateID = 0;
    uint16_t modelID = 0;
    uint16_t serial = 0;
    uint16_t cardLevel = 0;
    uint16_t attackSpeed = 0;
    uint8_t force = 0;
    uint8_t direction = 0;
    uint8_t face = 0;
    uint8_t cardID = 0;
    uint8_t starLevel = 0;
    uint8_t posIndex = 0;
    // Bit layout: a holds x, z in 17 to 28 and flags in 29, 30 and 31; b holds y, the move state
    // in 17 to 21 and the object type in 22 to 29; c holds the destination x and the speed in 17
    // to 27; d holds the destination y and a flag in 25.
    uint32_t a = 0, b = 0, c = 0, d = 0;
    std::string name;

    bool Read(NetClient& client, BinaryReader& br) {
        if (!(br.ReadUInt32(id) && br.ReadUInt32(employer) && br.ReadUInt16(templateID) &&
              br.ReadUInt16(modelID) && br.ReadUInt16(serial) && br.ReadUInt16(cardLevel) &&
              br.ReadUInt16(attackSpeed) && br.ReadUInt8(force) && br.ReadUInt8(direction) &&
              br.ReadUInt8(face) && br.ReadUInt8(cardID) && br.ReadUInt8(starLevel) &&
              br.ReadUInt8(posIndex) && br.ReadUInt32(a) && br.ReadUInt32(b) && br.ReadUInt32(c) &&
              br.ReadUInt32(d))) {
            return false;
        }
        // Bit 31 of a tells whether a name follows. When it is clear nothing more is read, the
        // name stays empty and the body still counts as complete.
        return !Bit(a, 31) || client.m_NetUtil->ReadTextTrim(32, name);
    }
    // Meaningful only after Read has filled b. The 8 bits are cast without a check, so the caller
    // has to compare the result with the types it can handle.
    SCENE_OBJ_TYPE ObjectType() const { return static_cast<SCENE_OBJ_TYPE>(Bits(b, 22, 8)); }
};

// A character of the world by id, or null.
Character* KnownCharacter(uint32_t id) {
    // Also null when there is no current world, so handlers that use this need no world test of
    // their own.
    World* world = World::Current();
    return world != nullptr ? world->GetCharacter(id) : nullptr;
}

}  // namespace

// Binds the server's scene messages to the static handlers. The Do functions aren't listed because
// they send and are called directly.
void SceneObjectMsg::Register(NetClientMsg& msg) {
    msg.RegisterRecvDataCallBack(s2c_sync_new_player, &OnSyncNewPlayer);
    msg.RegisterRecvDataCallBack(s2c_sync_new_npc, &OnSyncNewNpc);
    msg.RegisterRecvDataCallBack(s2c_sync_new_doodad, &OnSyncNewDoodad);
    msg.RegisterRecvDataCallBack(s2c_remove_character, &OnRemoveCharacter);
    msg.RegisterRecvDataCallBack(s2c_remove_doodad, &OnRemoveDoodad);
    msg.RegisterRecvDataCallBack(s2c_sync_move_state, &OnSyncMoveState);
    msg.RegisterRecvDataCallBack(s2c_move_character, &OnMoveCharacter);
    msg.RegisterRecvDataCallBack(s2c_character_death, &OnCharacterDeath);
    msg.RegisterRecvDataCallBack(s2c_character_revive, &OnCharacterRevive);
    msg.RegisterRecvDataCallBack(s2c_character_action, &OnCharacterAction);
    msg.RegisterRecvDataCallBack(s2c_sync_doodad_state, &OnSyncDoodadState);
    msg.RegisterRecvDataCallBack(s2c_sync_open_doodad_msg, &OnSyncOpenDoodadMsg);
    msg.RegisterRecvDataCallBack(s2c_sync_open_doodad_suc, &OnSyncOpenDoodadSuc);
    msg.RegisterRecvDataCallBack(s2c_sync_model_id, &OnSyncModelID);
    msg.RegisterRecvDataCallBack(s2c_sync_attack_interval, &OnSyncAttackInterval);
    msg.RegisterRecvDataCallBack(s2c_set_force, &OnSetForce);
}

void SceneObjectMsg::OnSyncNewPlayer(NetClient& client, BinaryReader& br) {
    World* world = World::Current();
    // While the world doesn't accept new players the message is dropped before any field is read.
    if (world == nullptr || !world->m_CreatePlayer) {
        return;
    }
    NewPlayerBody body;
    // The local player is never rebuilt from this message. Letting its id through would delete and
    // recreate the very object that other code gets from GetClientPlayer.
    if (!body.Read(client, br) || body.id == world->m_ClientPlayerID) {
        return;
    }
    // A second message for a known id replaces the player. The old object goes first, and it stays
    // gone even if one of the later steps fails.
    if (Player* old = world->GetPlayer(body.id)) {
        world->DelPlayer(old);
    }
    Player* player = world->NewPlayer(body.id);
    if (player == nullptr) {
        return;
    }
    // Other players are kept only while the local player exists. The object was already created
    // above, so leaving here has to delete it.
    if (world->GetClientPlayer() == nullptr) {
        world->DelPlayer(player);
        return;
    }
    const int32_t x = Coord(body.a);
    const int32_t y = Coord(body.b);
    // 12 bits, so 0 to 4095. The height shares its word with x; the move state sits at the same
    // place in the word of y.
    const int32_t z = Bits(body.a, 17, 12);
    player->m_Cup = body.cup;
    player->m_TongID = body.tongID;
    // The serial goes to the world, not to the player, and is taken even if the placing below
    // fails.
    world->m_SyncPlayerSN = body.serial;
    player->m_HeadIndex = body.headIndex;
    player->m_HeadBoxIndex = body.headBoxIndex;
    player->m_FaceDirection = body.face;
    player->m_DirectionXY = body.direction;
    player->m_X = x;
    player->m_Y = y;
    player->m_Z = z;
    player->m_VelocityXY = Bits(body.c, 17, 11);
    player->m_DestX = Coord(body.c);
    player->m_DestY = Coord(body.d);
    player->m_ForceID = Bits(body.d, 17, 5);
    player->m_NickName = body.nickName;
    Scene* scene = world->GetScene();
    // Placing comes after the fields are filled. The region test runs first, and a false result
    // from either part means the player isn't in the scene, so the object is deleted instead of
    // being left without a place.
    if (ActiveRegionAt(scene, x, y) == nullptr || !world->AddPlayer(player, scene, x, y, z)) {
        world->DelPlayer(player);
        return;
    }
    // The visible side is built only once the player is in the scene: position, then model, then
    // the move state and effects, and the fade-in last.
    player->UpdatePosition(true);
    player->UpdateModel();
    player->SetMoveState(static_cast<MOVE_STATE>(Bits(body.b, 17, 5)), true);
    player->UpdateMoveState(true, false);
    player->RefreshRepresentEffect(false);
    player->FadeIn();
    // The message doesn't carry the display data, so it is asked for separately by id. If the
    // request can't be made, the player is taken out again, although it has been placed and shown.
    if (!client.DoRequest(c2s_apply_player_display_data, {static_cast<int32_t>(body.id)}, false)) {
        world->DelPlayer(player);
        return;
    }
    // Reached only by players that stayed in the world. The cache gets the name, cups, head and
    // win rate, so they can be looked up by id apart from the Player object.
    if (DataManager* data = DataManager::Inst) {
        data->m_Cache.UpdateRoleCache(body.id, 0, 0, body.cup, body.headIndex, body.headBoxIndex,
                                      true, static_cast<double>(body.winPct), 0, body.nickName,
                                      body.tongID);
    }
}

// Builds an NPC or a missile. It follows the same path as a new player, but with a type check, a
// template to load for NPCs, and battle data to keep up to date.
void SceneObjectMsg::OnSyncNewNpc(NetClient& client, BinaryReader& br) {
    World* world = World::Current();
    NewNpcBody body;
    if (world == nullptr || !body.Read(client, br)) {
        return;
    }
    const SCENE_OBJ_TYPE type = body.ObjectType();
    // An NPC object stands for an NPC or a missile only; any other type would have the world
    // delete it as the wrong class.
    if (type != SCENE_OBJ_TYPE::Npc && type != SCENE_OBJ_TYPE::Missile) {
        return;
    }
    // The old object with this id is deleted before the test for a local player. Without one, the
    // message therefore removes the NPC and puts nothing in its place.
    if (Npc* old = world->GetNpc(body.id)) {
        world->DelNpc(old);
    }
    if (world->GetClientPlayer() == nullptr) {
        return;
    }
    Npc* npc = world->NewNpc(body.id);
    if (npc == nullptr) {
        return;
    }
    const int32_t x = Coord(body.a);
    const int32_t y = Coord(body.b);
    const int32_t z = Bits(body.a, 17, 12);
    world->m_SyncNpcSN = body.serial;
    npc->m_FaceDirection = body.face;
    npc->m_TemplateID = body.templateID;
    npc->m_ObjectType = type;
    // Missiles fly through obstacles while ordinary NPCs are stopped by them. A later move state
    // message can change this through bit 31 of its second word.
    npc->m_IgnoreObstacle = type == SCENE_OBJ_TYPE::Missile;
    npc->m_CardLevel = body.cardLevel;
    // A model of 0 means none was sent, so the object keeps the one it has instead of being set to
    // 0.
    if (body.modelID != 0) {
        npc->m_ModelID = body.modelID;
    }
    npc->m_VelocityXY = Bits(body.c, 17, 11);
    npc->m_X = x;
    npc->m_Y = y;
    npc->m_Z = z;
    npc->m_DestX = Coord(body.c);
    npc->m_DestY = Coord(body.d);
    npc->m_Employer = body.employer;
    npc->m_StarLevel = body.starLevel;
    npc->m_CardID = body.cardID;
    npc->m_ForceID = body.force;
    npc->m_DisableOnBirth = Bit(body.a, 29);
    npc->m_IsSystemShield = Bit(body.a, 30);
    npc->m_DirectionXY = body.direction;
    npc->m_PosIndex = body.posIndex;
    npc->m_AttackSpeed = body.attackSpeed;
    npc->m_IsOutBattleGround = Bit(body.d, 25);
    npc->m_Name = body.name;
    DataManager* data = DataManager::Inst;
    // The battle data remembers one tower for each side. The employer decides: equal to the local
    // player's id it is the own tower, anything else makes it the opponent's.
    if (IsTowerTemplate(body.templateID) && data != nullptr) {
        (body.employer == world->m_ClientPlayerID ? data->m_Battle.m_SelfTowerNpcID
                                                  : data->m_Battle.m_DestTowerNpcID) = body.id;
    }
    // Only NPCs need a template; missiles skip this test and go on. For an NPC a missing config
    // manager counts the same as a failed load, and the object is deleted. The template id and
    // card level are already set when the load runs.
    if (type == SCENE_OBJ_TYPE::Npc &&
        (ConfigManager::Inst == nullptr ||
         !ConfigManager::Inst->LoadFromTemplate(body.templateID, npc, 1))) {
        world->DelNpc(npc);
        return;
    }
    Scene* scene = world->GetScene();
    // Same placing rule as for players: no active region or a refused AddNpc means that the object
    // is deleted.
    if (ActiveRegionAt(scene, x, y) == nullptr || !world->AddNpc(npc, scene, x, y, z)) {
        world->DelNpc(npc);
        return;
    }
    // Follows the player's order of position, model, move state and effects, but without a fade-in
    // and without a request for display data.
    npc->UpdatePosition(true);
    npc->UpdateModel();
    npc->SetMoveState(static_cast<MOVE_STATE>(Bits(body.b, 17, 5)), true);
    npc->RefreshRepresentEffect(false);
    if (npc->m_DisableOnBirth) {
        npc->PlayBirthTowerEffect();
    }
    if (body.templateID == 999) {
        npc->m_DelayShowHeadNameTime = 0.5f;
    }
    // Records only cards played by the other side. The employer must be non-zero and not the local
    // player: with a local id of 7, employer 7 and employer 0 are both passed over, while employer
    // 9 is recorded.
    if (body.cardID != 0 && body.employer != 0 && body.employer != world->m_ClientPlayerID &&
        data != nullptr) {
        data->m_Battle.UpdateBattleCard(body.cardID, body.id, body.starLevel);
    }
}

void SceneObjectMsg::OnSyncNewDoodad(NetClient&, BinaryReader& br) {
    World* world = World::Current();
    uint32_t id = 0;
    uint16_t templateID = 0;
    uint16_t serial = 0;
    // Only two words are sent: c holds x, z in bits 17 to 28 and the kind in 29 to 31; d holds y,
    // the facing in 17 to 24 and the state in 25 to 27. Doodads don't move, so there is no
    // destination or speed.
    uint32_t c = 0;
    uint32_t d = 0;
    if (world == nullptr || !(br.ReadUInt32(id) && br.ReadUInt16(templateID) &&
                              br.ReadUInt16(serial) && br.ReadUInt32(c) && br.ReadUInt32(d))) {
        return;
    }
    world->m_SyncDoodadSN = serial;
    const int32_t x = Coord(c);
    const int32_t y = Coord(d);
    Scene* scene = world->GetScene();
    // Tested before the old doodad is looked up, the other way round from NPCs: a message for an
    // inactive region leaves an existing doodad with this id in place.
    if (ActiveRegionAt(scene, x, y) == nullptr) {
        return;
    }
    if (Doodad* old = world->GetDoodad(id)) {
        world->DelDoodad(old);
    }
    Doodad* doodad = world->NewDoodad(id);
    if (doodad == nullptr) {
        return;
    }
    doodad->m_Kind = Bits(c, 29, 3);
    doodad->m_FaceDirection = Bits(d, 17, 8);
    doodad->m_TemplateID = templateID;
    world->AddDoodad(doodad, scene, x, y, Bits(c, 17, 12));
    // The first state is set once the doodad is in the scene and before its model is built. Later
    // changes come through OnSyncDoodadState, which passes true as the second argument where this
    // passes false.
    doodad->ChangeState(static_cast<Doodad::DOODAD_STATE>(Bits(d, 25, 3)), false);
    doodad->UpdateModel();
}

void SceneObjectMsg::OnRemoveCharacter(NetClient&, BinaryReader& br) {
    World* world = World::Current();
    uint32_t id = 0;
    // The local player can't be removed by this message; its id is ignored like an unreadable one.
    if (world == nullptr || !br.ReadUInt32(id) || id == world->m_ClientPlayerID) {
        return;
    }
    Character* character = world->GetCharacter(id);
    if (character == nullptr) {
        return;
    }
    // The world's DelCharacter leaves a missile alone; the server's removal is what ends one
    // that an obstacle holds, so it goes as the NPC it is.
    if (character->m_ObjectType == SCENE_OBJ_TYPE::Missile) {
        world->DelNpc(world->GetNpc(id));
        return;
    }
    world->DelCharacter(character);
}

void SceneObjectMsg::OnRemoveDoodad(NetClient&, BinaryReader& br) {
    World* world = World::Current();
    uint32_t id = 0;
    if (world == nullptr || !br.ReadUInt32(id)) {
        return;
    }
    if (Doodad* doodad = world->GetDoodad(id)) {
        world->DelDoodad(doodad);
    }
}

void SceneObjectMsg::OnSyncMoveState(NetClient&, BinaryReader& br) {
    World* world = World::Current();
    uint32_t id = 0;
    uint8_t counter = 0;
    uint8_t tileX = 0;
    uint8_t tileY = 0;
    // Bit layout: a holds x and z in 17 to 28; b holds y, the move state in 17 to 21, the facing
    // in 22 to 29 and the obstacle flag in 31; c holds the destination x and the speed in 17 to
    // 27; d holds the destination y, the direction in 17 to 24 and a flag in 25.
    uint32_t a = 0, b = 0, c = 0, d = 0;
    if (world == nullptr || !(br.ReadUInt32(id) && br.ReadUInt8(counter) && br.ReadUInt8(tileX) &&
                              br.ReadUInt8(tileY) && br.ReadUInt32(a) && br.ReadUInt32(b) &&
                              br.ReadUInt32(c) && br.ReadUInt32(d))) {
        return;
    }
    Character* character = world->GetCharacter(id);
    // Movement of an unknown character shows that the client lacks it, so its id is handed to the
    // world's apply list. The movement itself is dropped.
    if (character == nullptr) {
        world->AddApplyCharacter(id);
        return;
    }
    // The local player's movement isn't overwritten from here; only the other characters follow
    // the values below.
    if (id == world->m_ClientPlayerID) {
        return;
    }
    character->m_DestX = Coord(c);
    character->m_DestY = Coord(d);
    character->m_IgnoreObstacle = Bit(b, 31);
    character->m_MoveFrameCounter = counter;
    character->m_VelocityXY = Bits(c, 17, 11);
    character->m_DirectionXY = Bits(d, 17, 8);
    character->m_FaceDirection = Bits(b, 22, 8);
    character->SetMoveState(static_cast<MOVE_STATE>(Bits(b, 17, 5)), true);
    character->m_IsOutBattleGround = Bit(d, 25);
    // A tile of 0 on either axis means there is no next destination. Otherwise the tile becomes
    // the middle of its 32-unit square: tile 3 gives 3 * 32 + 16 = 112. Both axes are set or
    // cleared together.
    const bool next = tileX != 0 && tileY != 0;
    character->m_NextDestX = next ? tileX * 32 + 16 : 0;
    character->m_NextDestY = next ? tileY * 32 + 16 : 0;
    // Comes last, so that the destination, speed, state and obstacle flag of this message already
    // hold when the character is moved.
    character->MoveTo(Coord(a), Coord(b), Bits(a, 17, 12));
}

void SceneObjectMsg::OnMoveCharacter(NetClient&, BinaryReader& br) {
    uint32_t id = 0;
    uint8_t face = 0;
    uint8_t direction = 0;
    uint8_t state = 0;
    uint32_t a = 0;
    uint32_t b = 0;
    if (!(br.ReadUInt32(id) && br.ReadUInt8(face) && br.ReadUInt8(direction) &&
          br.ReadUInt8(state) && br.ReadUInt32(a) && br.ReadUInt32(b))) {
        return;
    }
    // An unknown id is just ignored here, while the move state message would put it on the apply
    // list.
    Character* character = KnownCharacter(id);
    if (character == nullptr) {
        return;
    }
    const bool player = ZvMath::IS_PLAYER(id);
    // A player turning before a cast keeps the facing it turned to.
    if (player && face != character->m_FaceDirection && character->m_PreCastSkillTurn) {
        character->m_PreCastSkillTurn = false;
    } else {
        character->m_FaceDirection = face;
    }
    // Direction and speed are taken over for non-players only; a player keeps the values it has.
    if (!player) {
        character->m_DirectionXY = direction;
        character->m_VelocityXY = Bits(a, 17, 11);
    }
    // Here the height sits in the word of y and the speed in the word of x, unlike in the move
    // state message, where the height is in the word of x. If the move is refused, state and
    // position stay as they were, though the facing has already been applied.
    if (!character->MoveTo(Coord(a), Coord(b), Bits(b, 17, 12))) {
        return;
    }
    character->SetMoveState(static_cast<MOVE_STATE>(state), true);
    character->UpdateMoveState(false, false);
    character->UpdatePosition(true);
}

void SceneObjectMsg::OnCharacterDeath(NetClient&, BinaryReader& br) {
    uint32_t id = 0;
    uint32_t killer = 0;
    uint16_t unused16 = 0;
    uint32_t unused32 = 0;
    uint32_t word = 0;
    // The two unused values still have to be read, because the word with the facing comes after
    // them.
    if (!(br.ReadUInt32(id) && br.ReadUInt32(killer) && br.ReadUInt16(unused16) &&
          br.ReadUInt32(unused32) && br.ReadUInt32(word))) {
        return;
    }
    Character* character = KnownCharacter(id);
    if (character == nullptr) {
        return;
    }
    // The character stops and gets its last facing and its killer before the event is fired, so
    // listeners can read them from it. It isn't deleted here; removal has its own message. The
    // event passes the killer first and the dead character second.
    character->m_VelocityXY = 0;
    character->m_FaceDirection = Bits(word, 17, 8);
    character->m_KillerID = killer;
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnCharacterDeath, static_cast<int32_t>(killer),
                                   static_cast<int32_t>(id));
}

void SceneObjectMsg::OnCharacterRevive(NetClient&, BinaryReader&) {}

void SceneObjectMsg::OnCharacterAction(NetClient&, BinaryReader& br) {
    uint32_t id = 0;
    uint32_t target = 0;
    int32_t action = 0;
    if (!(br.ReadUInt32(id) && br.ReadUInt32(target) && br.ReadInt32(action))) {
        return;
    }
    if (Character* character = KnownCharacter(id)) {
        // What an action means is left to the character; the target's id is passed on without
        // checking that the target exists.
        character->OnAction(target, action);
    }
}

void SceneObjectMsg::OnSyncDoodadState(NetClient&, BinaryReader& br) {
    World* world = World::Current();
    uint32_t id = 0;
    uint8_t state = 0;
    if (world == nullptr || !(br.ReadUInt32(id) && br.ReadUInt8(state))) {
        return;
    }
    if (Doodad* doodad = world->GetDoodad(id)) {
        // The state takes a whole byte here, where the creation message packs it into 3 bits. A
        // state for an unknown doodad is dropped.
        doodad->ChangeState(static_cast<Doodad::DOODAD_STATE>(state), true);
    }
}

void SceneObjectMsg::OnSyncOpenDoodadMsg(NetClient&, BinaryReader&) {}

void SceneObjectMsg::OnSyncOpenDoodadSuc(NetClient&, BinaryReader&) {}

void SceneObjectMsg::OnSyncModelID(NetClient&, BinaryReader& br) {
    uint32_t id = 0;
    uint16_t model = 0;
    if (!(br.ReadUInt32(id) && br.ReadUInt16(model))) {
        return;
    }
    Character* character = KnownCharacter(id);
    // An unchanged model ends the handler, which spares rebuilding the model, move state and
    // effects for a repeated message.
    if (character == nullptr || character->m_ModelID == model) {
        return;
    }
    character->m_ModelID = model;
    // The new model is built first; the move state and the effects are then applied again, since
    // they were last applied to the old one.
    character->UpdateModel();
    character->UpdateMoveState(true, false);
    character->RefreshRepresentEffect(false);
}

void SceneObjectMsg::OnSyncAttackInterval(NetClient&, BinaryReader& br) {
    uint32_t id = 0;
    uint16_t speed = 0;
    if (!(br.ReadUInt32(id) && br.ReadUInt16(speed))) {
        return;
    }
    if (Character* character = KnownCharacter(id)) {
        // Only the stored value changes; no running attack is touched here.
        character->m_AttackSpeed = speed;
    }
}

void SceneObjectMsg::OnSetForce(NetClient&, BinaryReader& br) {
    uint32_t id = 0;
    uint8_t force = 0;
    if (!(br.ReadUInt32(id) && br.ReadUInt8(force))) {
        return;
    }
    if (Character* character = KnownCharacter(id)) {
        // Uses the setter, while the creation handlers write the field directly on objects that
        // aren't in the scene yet.
        character->SetForceID(force);
    }
}

bool SceneObjectMsg::DoPlayerBackCity(NetClient& client) {
    const World* world = World::Current();
    const Scene* scene = world != nullptr ? world->GetScene() : nullptr;
    // Going back is only requested from a dungeon or the birth map. On other maps, or without a
    // scene, nothing is written and the result is false.
    if (scene == nullptr || (scene->m_Type != LogicDef::MAP_TYPE::emtDungeon &&
                             scene->m_Type != LogicDef::MAP_TYPE::emtBirthMap)) {
        return false;
    }
    // The connection is tested before the shared write buffer is started, so no message is begun
    // that couldn't be sent.
    if (!client.CheckSocketConnectState()) {
        return false;
    }
    client.m_NetUtil->BeginWriteNetClientData(c2s_player_back_city);
    return client.Send(true);
}

bool SceneObjectMsg::DoMoveCtrl(NetClient& client, const Character* character, int32_t x, int32_t y,
                                LogicDef::MOVE_STATE moveState, uint8_t walkSpeed,
                                uint8_t moveFrameCounter) {
    const World* world = World::Current();
    // Only the local player's own movement may be reported. The character is compared by pointer
    // with the one the world holds now, so an object left from an earlier world is refused.
    if (character == nullptr || world == nullptr || character != world->GetClientPlayer() ||
        !client.CheckSocketConnectState()) {
        return false;
    }
    // When standing, the given target is ignored and the character's present position is sent, so
    // that the server gets the place where it stopped.
    if (moveState == MOVE_STATE::OnStand) {
        x = character->m_X;
        y = character->m_Y;
    }
    BinaryWriter& w = client.m_NetUtil->m_WriteBw;
    // Starts the message and must come before the writes. The body is 4 + 4 + 1 + 1 + 1 = 11
    // bytes, in exactly this order.
    client.m_NetUtil->BeginWriteNetClientData(c2s_move_ctrl);
    w.WriteInt32(x);
    w.WriteInt32(y);
    w.WriteUInt8(static_cast<uint8_t>(moveState));
    w.WriteUInt8(walkSpeed);
    w.WriteUInt8(moveFrameCounter);
    return client.Send(true);
}

bool SceneObjectMsg::DoCheckCharactersInvalid(NetClient& client, std::vector<uint32_t>& list,
                                              std::size_t maxCount) {
    // Sends one batch from the front of the list and removes it on success. A caller with more ids
    // has to call again until the list is empty.
    return SendFromFront(client, c2s_check_characters_invalid, list, maxCount);
}

bool SceneObjectMsg::DoCheckDoodadsInvalid(NetClient& client, std::vector<uint32_t>& list,
                                           std::size_t maxCount) {
    // Same batch rule as for characters; only the message id differs, so doodad ids must be kept
    // in a list of their own.
    return SendFromFront(client, c2s_check_doodads_invalid, list, maxCount);
}

}  // namespace game
