#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "config/tables/MapList.h"
#include "core/LogicDef.h"
#include "net/BinaryReader.h"
#include "net/ByteStream.h"
#include "world/Region.h"

namespace game {

class Doodad;
class Npc;
class Player;

// The battle scene the client player is in: the grid of regions read from the map's logic-map
// file, the objects standing in them, and the map's decorative elements. The world builds it
// (World::CreateSceneRaw), owns it while it is current and drives it every logic and rendered
// frame.
class Scene {
public:
    static constexpr int32_t HEADER_BYTES = 40;
    static constexpr int32_t ELEMENT_BYTES = 13;
    static constexpr int32_t REGION_LEN = Region::GRID * LogicDef::TILE_LEN;

    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Empty counts and grid, no map row, broadcast radius 1, state Invalid.
    bool Init();
    // Deletes every region with its objects; safe on a scene that was never initialised.
    void UnInit();
    // Reads the logic-map file of m_MapID; false (with no region left) on any fault.
    bool LoadScene(std::span<const uint8_t> bytes);

    Region* GetRegion(int32_t regionX, int32_t regionY) const;
    Region* GetRegionByPoint(int32_t x, int32_t y) const;
    Tile* GetTileByPoint(int32_t x, int32_t y) const;
    bool SetRegion(int32_t regionX, int32_t regionY, std::unique_ptr<Region> region);
    bool DelRegion(int32_t regionX, int32_t regionY);
    void DeleteAllRegion();
    void DeleteAllNpc();
    void DeleteAllDoodad();
    // Re-arms the square of regions around a region (radius m_BroadcastRegion + 1).
    bool ValidateRegion(int32_t regionX, int32_t regionY);
    void Activate();
    void FrameMove(float elapsedTime);

    // False, and the player left without a scene, when no region's tile lies under it.
    bool AddPlayer(Player* player);
    bool RemovePlayer(Player* player);
    bool AddNpc(Npc* npc);
    bool RemoveNpc(Npc* npc);
    bool AddDoodad(Doodad* doodad);
    bool RemoveDoodad(Doodad* doodad);

    int32_t GetRegionWidth() const { return m_RegionWidth; }
    int32_t GetRegionHeight() const { return m_RegionHeight; }
    void SetRegionWidth(int32_t width) { m_RegionWidth = width; }
    void SetRegionHeight(int32_t height) { m_RegionHeight = height; }
    int32_t GetDoodadCount() const { return m_DoodadCount; }
    // Whether the map row synchronises objects one by one.
    bool IsSyncScene() const { return m_MapParam && m_MapParam->syncscene != 0; }

    int32_t m_BroadcastRegion = 1;
    int32_t m_DoodadCount = 0;
    bool m_IsDeleting = false;
    uint32_t m_MapID = 0;
    // A copy of the map's row: the scene may outlive the configuration at shut-down.
    std::optional<MapList> m_MapParam;
    int32_t m_PlayerCount = 0;
    int32_t m_RegionHeight = 0;
    int32_t m_RegionWidth = 0;
    LogicDef::SCENE_STATE m_SceneState = LogicDef::SCENE_STATE::Invalid;
    LogicDef::MAP_TYPE m_Type = LogicDef::MAP_TYPE::emtInvalid;

private:
    bool LoadRegion(int64_t regionOffset, int64_t leftSize);
    bool LoadElements(int64_t offset, int32_t count);
    // Deletes the regions loaded before (regionX, regionY) in loading order.
    void ClearRegion(int32_t regionX, int32_t regionY);
    std::unique_ptr<Region>& Slot(int32_t regionX, int32_t regionY) {
        return m_RegionList[static_cast<std::size_t>(regionX * LogicDef::MAX_REGION_HEIGHT +
                                                     regionY)];
    }

    // Holds a copy of the file while it is read.
    ByteStream m_Ms;
    BinaryReader m_Br{m_Ms};
    // Indexed [regionX * 64 + regionY]; empty slots are null.
    std::array<std::unique_ptr<Region>, LogicDef::MAX_REGION_WIDTH * LogicDef::MAX_REGION_HEIGHT>
        m_RegionList;
};

}  // namespace game
