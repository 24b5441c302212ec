#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/LogicDef.h"

namespace game {

class BinaryReader;
class Character;
class NetClient;
class NetClientMsg;

// The game server's messages about the objects of the scene and their movement: players, NPCs
// and scene items joining, moving, dying and leaving. Each handler reads and checks its whole
// body before it changes the world, so a short body changes nothing.
class SceneObjectMsg {
public:
    SceneObjectMsg() = delete;

    static void Register(NetClientMsg& msg);

    static void OnSyncNewPlayer(NetClient& client, BinaryReader& br);
    static void OnSyncNewNpc(NetClient& client, BinaryReader& br);
    static void OnSyncNewDoodad(NetClient& client, BinaryReader& br);
    static void OnRemoveCharacter(NetClient& client, BinaryReader& br);
    static void OnRemoveDoodad(NetClient& client, BinaryReader& br);
    static void OnSyncMoveState(NetClient& client, BinaryReader& br);
    static void OnMoveCharacter(NetClient& client, BinaryReader& br);
    static void OnCharacterDeath(NetClient& client, BinaryReader& br);
    static void OnCharacterRevive(NetClient& client, BinaryReader& br);
    static void OnCharacterAction(NetClient& client, BinaryReader& br);
    static void OnSyncDoodadState(NetClient& client, BinaryReader& br);
    static void OnSyncOpenDoodadMsg(NetClient& client, BinaryReader& br);
    static void OnSyncOpenDoodadSuc(NetClient& client, BinaryReader& br);
    static void OnSyncModelID(NetClient& client, BinaryReader& br);
    static void OnSyncAttackInterval(NetClient& client, BinaryReader& br);
    static void OnSetForce(NetClient& client, BinaryReader& br);

    // Back to the lobby, sent only from a dungeon or a birth map; false otherwise, without a
    // scene or without a session.
    static bool DoPlayerBackCity(NetClient& client);
    // The client player's own movement; standing, it reports its own position instead of the
    // given one. False for any other character and without a session.
    static bool DoMoveCtrl(NetClient& client, const Character* character, int32_t x, int32_t y,
                           LogicDef::MOVE_STATE moveState, uint8_t walkSpeed,
                           uint8_t moveFrameCounter);

    // Each sends n = min(maxCount, list length, 255) ids taken from the front of the list and
    // removes them from it; false (the list unchanged) when nothing went out.
    static bool DoCheckCharactersInvalid(NetClient& client, std::vector<uint32_t>& list,
                                         std::size_t maxCount);
    static bool DoCheckDoodadsInvalid(NetClient& client, std::vector<uint32_t>& list,
                                      std::size_t maxCount);
};

}  // namespace game
