#pragma once
#include <array>
#include <cstdint>

#include "world/SceneObjectNode.h"
#include "world/Tile.h"

namespace game {

class BinaryReader;
class Doodad;
class Npc;
class Player;
class Scene;
class SceneObject;

// One 64 x 64 block of tiles of the scene and the players, NPCs and scene items standing on it.
// A region the client player has not re-armed for 16 logic frames has its objects deleted.
class Region {
public:
    static constexpr int32_t DEFAULT_APP_ACTIVATE_FRAME = 16;
    static constexpr int32_t GRID = 64;
    // One region record of the logic-map file: the tile words, then bytes nobody reads.
    static constexpr int32_t TERRAIN_BYTES = GRID * GRID * Tile::TILE_DATA_SIZE;
    static constexpr int32_t RECORD_BYTES = TERRAIN_BYTES + 64;

    Region() = default;
    Region(const Region&) = delete;
    Region& operator=(const Region&) = delete;

    bool Init(Scene* scene, int32_t regionX, int32_t regionY);
    // Drops the scene; nodes still listed are unlinked so that a pooled region names no object.
    void UnInit();

    // Null (with the value logged) outside 0..63.
    Tile* GetTile(int32_t tileX, int32_t tileY);
    bool SetTile(int32_t tileX, int32_t tileY, const Tile& tile);
    // Reads the 4096 tile words; false when fewer than 16,384 bytes are left.
    bool LoadTerrainBuffer(BinaryReader& br, int64_t leftSize);

    bool AddPlayer(Player* player);
    bool AddNpc(Npc* npc);
    bool AddDoodad(Doodad* doodad);
    bool RemovePlayer(Player* player);
    bool RemoveNpc(Npc* npc);
    bool RemoveDoodad(Doodad* doodad);

    // One logic frame of every object standing here; an object may leave during its own call.
    bool Activate();
    bool FrameMove(float deltaTime);

    bool IsActive() const;
    void SetActive();

    bool DeleteAllObject();
    bool DeleteAllDoodad();
    bool DeleteAllNpc();
    bool DeleteAllPlayer();

    // Tile (tileX, tileY) at [tileY * 64 + tileX], the order of the file.
    std::array<Tile, GRID * GRID> m_Tiles{};
    SceneObjectNodeList m_PlayerList;
    SceneObjectNodeList m_DoodadList;
    SceneObjectNodeList m_NpcList;
    Scene* m_Scene = nullptr;
    int32_t m_RegionX = 0;
    int32_t m_RegionY = 0;
    int32_t m_ActiveFrame = 0;
    bool m_DeleteAllObject = false;

private:
    bool AddObject(SceneObject* obj, SceneObjectNodeList& list, const char* what);
    static bool RemoveObject(SceneObject* obj);
};

}  // namespace game
