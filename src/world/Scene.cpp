/*
 * Builds a map from its binary file and runs everything on it. LoadScene checks the header, fills
 * a grid of pooled regions and hands the scene elements to the camera; it needs the map id set
 * beforehand. The scene owns the regions, and objects enter and leave through the region under
 * their position. Each logic frame runs the regions in turn and empties those that have gone too
 * long without being re-armed by ValidateRegion. Every region leaves the grid through DelRegion,
 * which deletes its objects before the region returns to the pool.
 */
#include "world/Scene.h"

#include <string>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "core/EventManager.h"
#include "core/ZvLog.h"
#include "core/ZvMath.h"
#include "core/ZvObjectPool.h"
#include "core/ZvPoolManager.h"
#include "framework/CameraManager.h"
#include "world/Doodad.h"
#include "world/Npc.h"
#include "world/Player.h"
#include "world/World.h"

namespace game {

namespace {

const bool kPooled = ZvPoolManager::AddPool<Scene>("Scene");

}  // namespace

Scene::Scene() = default;

Scene::~Scene() {
    // Hands the regions back to the pool instead of letting the grid destroy them. After an
    // earlier UnInit the slots are empty and this does nothing to them.
    UnInit();
}

bool Scene::Init() {
    m_DoodadCount = 0;
    m_PlayerCount = 0;
    // With a size of zero GetRegion answers null for every index until LoadScene sets the real
    // one.
    m_RegionWidth = 0;
    m_RegionHeight = 0;
    m_SceneState = LogicDef::SCENE_STATE::Invalid;
    m_Type = LogicDef::MAP_TYPE::emtInvalid;
    m_MapParam.reset();
    m_BroadcastRegion = 1;
    m_Ms.Clear();
    m_Br.Reset();
    return true;
}

// The deleting flag is up exactly while the regions and their objects are being torn down.
void Scene::UnInit() {
    m_IsDeleting = true;
    DeleteAllRegion();
    m_MapParam.reset();
    m_IsDeleting = false;
    m_Ms.Clear();
    m_Br.Reset();
}

bool Scene::LoadScene(std::span<const uint8_t> bytes) {
    const ConfigManager* config = ConfigManager::Inst;
    // The map table's row is required: without it the file is not even opened for reading.
    const MapList* row = config != nullptr && config->m_Configs
                             ? config->m_Configs->GetMapList(static_cast<int32_t>(m_MapID))
                             : nullptr;
    if (bytes.empty() || row == nullptr) {
        return false;
    }
    m_MapParam = *row;
    m_Type = static_cast<LogicDef::MAP_TYPE>(row->type);

    m_Ms.Assign(bytes);
    m_Br.Reset();
    m_Br.SetPosition(0);
    const int64_t length = m_Ms.Length();
    int32_t width = 0;
    int32_t height = 0;
    int32_t regionOffset = 0;
    int32_t blockA[2] = {};
    int32_t blockB[2] = {};
    int32_t elementOffset = 0;
    int32_t elementCount = 0;
    // Every header field is read against the bytes left: a file under 40 bytes fails here.
    if (!m_Br.Skip(4) || !m_Br.ReadInt32(width) || width < 1 ||
        width > LogicDef::MAX_REGION_WIDTH || !m_Br.ReadInt32(height) || height < 1 ||
        height > LogicDef::MAX_REGION_HEIGHT || !m_Br.ReadInt32(regionOffset) || regionOffset < 0 ||
        length - regionOffset < 1 || !m_Br.ReadInt32(blockA[0]) || !m_Br.ReadInt32(blockA[1]) ||
        !m_Br.ReadInt32(blockB[0]) || !m_Br.ReadInt32(blockB[1]) ||
        !m_Br.ReadInt32(elementOffset) || !m_Br.ReadInt32(elementCount)) {
        return false;
    }
    // The size must be set before the regions load, because SetRegion refuses any index outside
    // it.
    SetRegionWidth(width);
    SetRegionHeight(height);
    if (!LoadRegion(regionOffset, length - regionOffset)) {
        return false;
    }
    // Blocks A and B carry nothing the client uses.
    if (!LoadElements(elementOffset, elementCount)) {
        // LoadRegion clears up after its own failure, but here the grid is already complete and
        // has to be dropped as a whole.
        DeleteAllRegion();
        return false;
    }
    return true;
}

// Records follow each other row by row. In a map 2 regions wide, region (1, 2) is record 2 * 2 + 1
// = 5 and starts 5 * 16448 = 82240 bytes after the offset.
bool Scene::LoadRegion(int64_t regionOffset, int64_t leftSize) {
    int64_t record = 0;
    for (int32_t regionY = 0; regionY < m_RegionHeight; ++regionY) {
        for (int32_t regionX = 0; regionX < m_RegionWidth; ++regionX) {
            std::unique_ptr<Region> region = ZvObjectPool<Region>::Get();
            region->Init(this, regionX, regionY);
            m_Br.SetPosition(regionOffset + record * Region::RECORD_BYTES);
            if (!region->LoadTerrainBuffer(m_Br, leftSize)) {
                // This region is in no slot yet, so it is returned by hand; ClearRegion then
                // removes the ones placed before it.
                region->UnInit();
                ZvObjectPool<Region>::Return(std::move(region));
                ClearRegion(regionX, regionY);
                return false;
            }
            SetRegion(regionX, regionY, std::move(region));
            // A whole record is deducted although the terrain check asks only for the tile words,
            // so the last record may lack its trailing 64 bytes.
            leftSize -= Region::RECORD_BYTES;
            ++record;
        }
    }
    return true;
}

// A count of zero or less is a map without elements and counts as success.
bool Scene::LoadElements(int64_t offset, int32_t count) {
    if (count <= 0) {
        return true;
    }
    // The whole block is checked first, so a faulty file places no element at all.
    if (offset < 0 || offset + static_cast<int64_t>(count) * ELEMENT_BYTES > m_Ms.Length()) {
        return false;
    }
    m_Br.SetPosition(offset);
    const World* world = World::Current();
    // Selects which of an element's paths is shown, counted from 1: variant 3 uses path[2].
    // Without a world the first is taken.
    const int32_t variant = world != nullptr ? world->GetDynamicIndex() : 1;
    const ConfigManager* config = ConfigManager::Inst;
    CameraManager* camera = CameraManager::Instance();
    for (int32_t i = 0; i < count; ++i) {
        uint32_t id = 0;
        uint32_t x = 0;
        uint32_t y = 0;
        int8_t unused = 0;
        if (!m_Br.ReadUInt32(id) || !m_Br.ReadUInt32(x) || !m_Br.ReadUInt32(y) ||
            !m_Br.ReadInt8(unused)) {
            return false;
        }
        const MapDynamicItem* item =
            config != nullptr && config->m_Configs
                ? config->m_Configs->GetMapDynamicItem(static_cast<int32_t>(id))
                : nullptr;
        // An element that cannot be shown is passed over and the load goes on. Its record has been
        // read in full by now, so the next one starts at the right byte.
        if (variant < 1 || item == nullptr || static_cast<int64_t>(item->path.size()) < variant ||
            camera == nullptr) {
            continue;
        }
        camera->CreateSceneElement(
            item->path[static_cast<std::size_t>(variant - 1)],
            ZvMath::LOGIC_TO_ENGINE(static_cast<float>(x), static_cast<float>(y),
                                    static_cast<float>(LogicDef::ZERO_Z_POINT_IN_GFX)));
    }
    return true;
}

// Deletes the regions that come before the given one in load order, not that one itself. With a
// width of 4, (1, 2) clears rows 0 and 1 and the first region of row 2, 9 in all.
void Scene::ClearRegion(int32_t regionX, int32_t regionY) {
    for (int32_t y = 0; y <= regionY; ++y) {
        const int32_t endX = y < regionY ? m_RegionWidth : regionX;
        for (int32_t x = 0; x < endX; ++x) {
            DelRegion(x, y);
        }
    }
}

Region* Scene::GetRegion(int32_t regionX, int32_t regionY) const {
    if (regionX < 0 || regionX >= m_RegionWidth || regionY < 0 || regionY >= m_RegionHeight) {
        return nullptr;
    }
    // The stride is the maximum height, not the loaded one, so a region's index does not depend on
    // the size of the map. The slot may be empty, which also gives null; the scene keeps
    // ownership.
    return m_RegionList[static_cast<std::size_t>(regionX * LogicDef::MAX_REGION_HEIGHT + regionY)]
        .get();
}

Region* Scene::GetRegionByPoint(int32_t x, int32_t y) const {
    return GetRegion(x / REGION_LEN, y / REGION_LEN);
}

Tile* Scene::GetTileByPoint(int32_t x, int32_t y) const {
    Region* region = GetRegionByPoint(x, y);
    if (region == nullptr) {
        return nullptr;
    }
    // Turns the map-wide tile number into one within the region: tile 70 in region 1 becomes 70 -
    // 64 = 6.
    return region->GetTile(x / LogicDef::TILE_LEN - (x / REGION_LEN) * Region::GRID,
                           y / LogicDef::TILE_LEN - (y / REGION_LEN) * Region::GRID);
}

// Takes the region over in every case: when the index is refused it goes back to the pool, so the
// caller has nothing to release.
bool Scene::SetRegion(int32_t regionX, int32_t regionY, std::unique_ptr<Region> region) {
    if (regionX < 0 || regionX >= m_RegionWidth || regionY < 0 || regionY >= m_RegionHeight) {
        if (region) {
            region->UnInit();
            ZvObjectPool<Region>::Return(std::move(region));
        }
        return false;
    }
    std::unique_ptr<Region>& slot = Slot(regionX, regionY);
    if (slot) {
        // The slot's region goes the way DelRegion sends it.
        DelRegion(regionX, regionY);
    }
    slot = std::move(region);
    return true;
}

bool Scene::DelRegion(int32_t regionX, int32_t regionY) {
    // Checked against the maximum size, not the loaded one, so DeleteAllRegion reaches every slot
    // whatever size is set.
    if (regionX < 0 || regionX >= LogicDef::MAX_REGION_WIDTH || regionY < 0 ||
        regionY >= LogicDef::MAX_REGION_HEIGHT) {
        return false;
    }
    std::unique_ptr<Region>& slot = Slot(regionX, regionY);
    if (!slot) {
        return false;
    }
    // The objects go while the region is still in its slot, so lookups made during their deletion
    // still find it. The result is not needed: UnInit detaches whatever is left.
    slot->DeleteAllObject();
    // The slot is emptied before the region returns to the pool, so the grid never points at a
    // pooled region.
    std::unique_ptr<Region> region = std::move(slot);
    region->UnInit();
    ZvObjectPool<Region>::Return(std::move(region));
    return true;
}

void Scene::DeleteAllRegion() {
    for (int32_t regionX = 0; regionX < LogicDef::MAX_REGION_WIDTH; ++regionX) {
        for (int32_t regionY = 0; regionY < LogicDef::MAX_REGION_HEIGHT; ++regionY) {
            DelRegion(regionX, regionY);
        }
    }
}

// The regions themselves stay, and a failure in one does not keep the others from being cleared.
void Scene::DeleteAllNpc() {
    for (int32_t regionY = 0; regionY < m_RegionHeight; ++regionY) {
        for (int32_t regionX = 0; regionX < m_RegionWidth; ++regionX) {
            if (Region* region = GetRegion(regionX, regionY)) {
                region->DeleteAllNpc();
            }
        }
    }
}

void Scene::DeleteAllDoodad() {
    for (int32_t regionY = 0; regionY < m_RegionHeight; ++regionY) {
        for (int32_t regionX = 0; regionX < m_RegionWidth; ++regionX) {
            if (Region* region = GetRegion(regionX, regionY)) {
                region->DeleteAllDoodad();
            }
        }
    }
}

bool Scene::ValidateRegion(int32_t regionX, int32_t regionY) {
    // With the broadcast value of 1 set by Init the reach is 2, a block of 5 by 5 regions around
    // the given one; those beyond the map's edge come back null and are skipped.
    const int32_t reach = m_BroadcastRegion + 1;
    for (int32_t x = regionX - reach; x <= regionX + reach; ++x) {
        for (int32_t y = regionY - reach; y <= regionY + reach; ++y) {
            if (Region* region = GetRegion(x, y)) {
                // Clearing the mark lets Activate run the region again; the fresh frame number
                // keeps it from being emptied at once.
                region->m_DeleteAllObject = false;
                region->SetActive();
            }
        }
    }
    return true;
}

void Scene::Activate() {
    for (int32_t regionY = 0; regionY < m_RegionHeight; ++regionY) {
        for (int32_t regionX = 0; regionX < m_RegionWidth; ++regionX) {
            Region* region = GetRegion(regionX, regionY);
            // A region that was emptied rests until ValidateRegion clears its mark.
            if (region == nullptr || region->m_DeleteAllObject) {
                continue;
            }
            // The objects run before the age test, so the client's player can re-arm its
            // surroundings in this same frame.
            region->Activate();
            if (!region->IsActive()) {
                region->DeleteAllObject();
                region->m_DeleteAllObject = true;
            }
        }
    }
}

// Unlike Activate, this also visits regions marked as emptied.
void Scene::FrameMove(float elapsedTime) {
    for (int32_t regionY = 0; regionY < m_RegionHeight; ++regionY) {
        for (int32_t regionX = 0; regionX < m_RegionWidth; ++regionX) {
            if (Region* region = GetRegion(regionX, regionY)) {
                region->FrameMove(elapsedTime);
            }
        }
    }
}

bool Scene::AddPlayer(Player* player) {
    if (player == nullptr) {
        return false;
    }
    // A player outside every region (or off its region's tiles) is left out of the scene:
    // nothing would unlink it when the scene is deleted, and its scene link would dangle.
    Region* region = GetRegionByPoint(player->m_X, player->m_Y);
    if (region == nullptr || !region->AddPlayer(player)) {
        return false;
    }
    player->m_Scene = this;
    ++m_PlayerCount;
    // Fired last, so that listeners find the player linked to its region and scene and already
    // counted.
    EventManager::Inst().FireEvent(EVENT_TYPE_S_OnAddPlayer, static_cast<int32_t>(player->m_ID));
    return true;
}

// Meant for a player that AddPlayer accepted, since the count drops without a check.
bool Scene::RemovePlayer(Player* player) {
    if (player == nullptr) {
        return false;
    }
    // In a sync scene the region does the removal, which also drops the tile; otherwise only the
    // list node is unlinked.
    if (IsSyncScene()) {
        if (player->m_Region != nullptr) {
            player->m_Region->RemovePlayer(player);
        }
        player->m_Region = nullptr;
    } else {
        player->m_ObjectNode.Remove();
    }
    player->m_Scene = nullptr;
    --m_PlayerCount;
    EventManager::Inst().FireEvent(EVENT_TYPE_S_OnRemovePlayer, static_cast<int32_t>(player->m_ID));
    return true;
}

// Unlike AddPlayer, true means only that the NPC was not null; a position outside every region is
// logged and the event is still fired.
bool Scene::AddNpc(Npc* npc) {
    if (npc == nullptr) {
        return false;
    }
    if (Region* region = GetRegionByPoint(npc->m_X, npc->m_Y)) {
        region->AddNpc(npc);
        npc->m_Scene = this;
    } else {
        ZvLog::Error("AddNpc region is null. x: " + std::to_string(npc->m_X) +
                     "y: " + std::to_string(npc->m_Y));
    }
    EventManager::Inst().FireEvent(EVENT_TYPE_S_OnAddNpc, static_cast<int32_t>(npc->m_ID));
    return true;
}

bool Scene::RemoveNpc(Npc* npc) {
    if (npc == nullptr) {
        return false;
    }
    // An NPC that no region took has nothing to unlink, but its removal is still announced.
    if (npc->m_Region != nullptr) {
        npc->m_Region->RemoveNpc(npc);
    }
    npc->m_Scene = nullptr;
    EventManager::Inst().FireEvent(EVENT_TYPE_S_OnRemoveNpc, static_cast<int32_t>(npc->m_ID));
    return true;
}

bool Scene::AddDoodad(Doodad* doodad) {
    if (doodad == nullptr) {
        return false;
    }
    if (Region* region = GetRegionByPoint(doodad->m_X, doodad->m_Y)) {
        region->AddDoodad(doodad);
        doodad->m_Scene = this;
    }
    // Counted even when no region covers the position; RemoveDoodad lowers the count in that case
    // too, so the two stay balanced.
    ++m_DoodadCount;
    EventManager::Inst().FireEvent(EVENT_TYPE_S_OnAddDoodad, static_cast<int32_t>(doodad->m_ID));
    return true;
}

bool Scene::RemoveDoodad(Doodad* doodad) {
    if (doodad == nullptr) {
        return false;
    }
    if (doodad->m_Region != nullptr) {
        doodad->m_Region->RemoveDoodad(doodad);
    }
    doodad->m_Scene = nullptr;
    --m_DoodadCount;
    EventManager::Inst().FireEvent(EVENT_TYPE_S_RemoveDoodad, static_cast<int32_t>(doodad->m_ID));
    return true;
}

}  // namespace game
