/*
 * Holds one square of the map: its tile grid and the three lists of objects standing on it. Adding
 * an object derives its tile from its position, links its node and points it back at the region
 * and tile; removing undoes those links. The lists do not own the objects, so deletion goes
 * through the World, and whatever is still linked at UnInit is only detached. Each logic or
 * display step walks players, then NPCs, then scene items. The frame number stored by SetActive
 * decides how long the region counts as active.
 */
#include "world/Region.h"

#include <cstring>
#include <string>
#include <type_traits>

#include "core/ZvLog.h"
#include "core/ZvPoolManager.h"
#include "net/BinaryReader.h"
#include "world/Doodad.h"
#include "world/Npc.h"
#include "world/Player.h"
#include "world/World.h"

namespace game {

namespace {

// The initializer runs at program start for the sake of the call, which registers the pool the
// scene draws its regions from.
const bool kPooled = ZvPoolManager::AddPool<Region>("Region");

std::string TileNullLine(const char* what, int32_t xTile, int32_t yTile) {
    // The scene-item line has a space after "xtile:", the others do not.
    const std::string gap = std::string(what) == "doodad" ? " " : "";
    return "region add " + std::string(what) + " : tile is null. xtile:" + gap +
           std::to_string(xTile) + ", ytile:" + std::to_string(yTile) + ".";
}

// Calls step for every object of the list, taking the next node before each call so that an
// object may unlink itself; a node without an object logs nullLine and ends the walk.
template <class T, class Step>
bool WalkList(SceneObjectNodeList& list, const char* nullLine, Step step) {
    SceneObjectNode* node = list.GetHead();
    while (node != nullptr) {
        SceneObjectNode* next = node->GetNext();
        // Stopping here also makes the caller's && chain skip the lists that come after this one.
        if (node->m_SceneObject == nullptr) {
            ZvLog::Error(nullLine);
            return false;
        }
        if (!step(static_cast<T*>(node->m_SceneObject))) {
            return false;
        }
        node = next;
    }
    return true;
}

}  // namespace

bool Region::Init(Scene* scene, int32_t regionX, int32_t regionY) {
    m_Scene = scene;
    m_RegionX = regionX;
    m_RegionY = regionY;
    // All-zero bytes are the default tile; a plain fill of 4096 six-byte records costs a third
    // of a map load.
    static_assert(std::is_trivially_copyable_v<Tile>);
    std::memset(static_cast<void*>(m_Tiles.data()), 0, sizeof(m_Tiles));
    m_DeleteAllObject = false;
    return true;
}

void Region::UnInit() {
    m_Scene = nullptr;
    for (SceneObjectNodeList* list : {&m_PlayerList, &m_DoodadList, &m_NpcList}) {
        while (SceneObjectNode* node = list->RemoveHead()) {
            // Only an object that still names this region is detached; one that already points at
            // another region keeps its links. The tile pointer goes too, since it points into this
            // region's array, which will be refilled when the region is reused.
            if (node->m_SceneObject != nullptr && node->m_SceneObject->m_Region == this) {
                node->m_SceneObject->m_Region = nullptr;
                node->m_SceneObject->m_Tile = nullptr;
            }
        }
    }
}

Tile* Region::GetTile(int32_t tileX, int32_t tileY) {
    if (tileX < 0 || tileX >= GRID) {
        ZvLog::Error(std::to_string(tileX));
        return nullptr;
    }
    if (tileY < 0 || tileY >= GRID) {
        ZvLog::Error(std::to_string(tileY));
        return nullptr;
    }
    // Rows are stored one after another: tile (5, 2) is at 2 * 64 + 5 = 133.
    return &m_Tiles[static_cast<std::size_t>(tileY * GRID + tileX)];
}

// Copies the tile over the slot, so pointers obtained from GetTile stay valid and see the new
// values. Unlike GetTile, a bad index is refused without a log line.
bool Region::SetTile(int32_t tileX, int32_t tileY, const Tile& tile) {
    if (tileX < 0 || tileX >= GRID || tileY < 0 || tileY >= GRID) {
        return false;
    }
    m_Tiles[static_cast<std::size_t>(tileY * GRID + tileX)] = tile;
    return true;
}

bool Region::LoadTerrainBuffer(BinaryReader& br, int64_t leftSize) {
    // One check for the whole grid; the words are then decoded straight from the bytes.
    if (leftSize < TERRAIN_BYTES || br.Remaining() < TERRAIN_BYTES) {
        return false;
    }
    const uint8_t* p = br.Stream().Data() + br.Position();
    for (int32_t tileY = 0; tileY < GRID; ++tileY) {
        for (int32_t tileX = 0; tileX < GRID; ++tileX, p += Tile::TILE_DATA_SIZE) {
            // The lowest byte comes first whatever the machine's byte order: bytes 1, 2, 0, 0 give
            // 1 + 2 * 256 = 513.
            const uint32_t word = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                  static_cast<uint32_t>(p[2]) << 16 |
                                  static_cast<uint32_t>(p[3]) << 24;
            m_Tiles[static_cast<std::size_t>(tileY * GRID + tileX)].SetTileData(word);
        }
    }
    // The loop read through a raw pointer, so the reader has to be moved past the grid by hand. On
    // failure its position is unchanged.
    br.SetPosition(br.Position() + TERRAIN_BYTES);
    return true;
}

// The caller must pick the region that covers the object's position: the tile is worked out from
// the position alone, so a wrong region would accept the object as well. A failure leaves the
// object unlinked, with just its tile coordinates changed.
bool Region::AddObject(SceneObject* obj, SceneObjectNodeList& list, const char* what) {
    if (obj == nullptr) {
        return false;
    }
    // The map-wide tile number less 64 for each whole region before it, a region being 2048 units
    // wide. An x of 2100 gives 65 - 1 * 64 = 1.
    obj->m_XTile = obj->m_X / 32 - (obj->m_X / 2048) * GRID;
    obj->m_YTile = obj->m_Y / 32 - (obj->m_Y / 2048) * GRID;
    Tile* tile = GetTile(obj->m_XTile, obj->m_YTile);
    if (tile == nullptr) {
        ZvLog::Error(TileNullLine(what, obj->m_XTile, obj->m_YTile));
        return false;
    }
    list.AddTail(&obj->m_ObjectNode);
    obj->m_Region = this;
    // The object takes the ground height of its tile.
    obj->m_Z = tile->m_Height;
    obj->SetTile(tile);
    return true;
}

// Works on the object's own node, so it needs no list and serves all three kinds. The object's
// scene link is left for the Scene to clear.
bool Region::RemoveObject(SceneObject* obj) {
    if (obj == nullptr) {
        return false;
    }
    obj->SetTile(nullptr);
    obj->m_ObjectNode.Remove();
    obj->m_Region = nullptr;
    return true;
}

bool Region::AddPlayer(Player* player) {
    return AddObject(player, m_PlayerList, "player");
}

bool Region::AddNpc(Npc* npc) {
    return AddObject(npc, m_NpcList, "npc");
}

bool Region::AddDoodad(Doodad* doodad) {
    return AddObject(doodad, m_DoodadList, "doodad");
}

bool Region::RemovePlayer(Player* player) {
    return RemoveObject(player);
}

bool Region::RemoveNpc(Npc* npc) {
    return RemoveObject(npc);
}

bool Region::RemoveDoodad(Doodad* doodad) {
    return RemoveObject(doodad);
}

// The steps always return true, so only a node without an object ends the chain early; an empty
// list counts as success.
bool Region::Activate() {
    return WalkList<Player>(m_PlayerList, "region activate : player is null.",
                            [](Player* p) {
                                p->Activate();
                                return true;
                            }) &&
           WalkList<Npc>(m_NpcList, "region activate : npc is null.",
                         [](Npc* n) {
                             n->Activate();
                             return true;
                         }) &&
           WalkList<Doodad>(m_DoodadList, "region activate : doodad is null.", [](Doodad* d) {
               d->Activate();
               return true;
           });
}

// Same order and same stopping rule as Activate, but driven by elapsed time instead of logic
// frames.
bool Region::FrameMove(float deltaTime) {
    return WalkList<Player>(m_PlayerList, "region frame move : player is null.",
                            [deltaTime](Player* p) {
                                p->FrameMove(deltaTime);
                                return true;
                            }) &&
           WalkList<Npc>(m_NpcList, "region frame move : npc is null.",
                         [deltaTime](Npc* n) {
                             n->FrameMove(deltaTime);
                             return true;
                         }) &&
           WalkList<Doodad>(m_DoodadList, "region frame move : doodad is null.",
                            [deltaTime](Doodad* d) {
                                d->FrameMove(deltaTime);
                                return true;
                            });
}

bool Region::IsActive() const {
    const World* world = World::Current();
    const int64_t frame = world != nullptr ? world->m_GameLoop : 0;
    // A region armed at frame 100 is active up to frame 115 and no longer at 116. The sum is made
    // in 64 bits so that it cannot overflow.
    return frame < static_cast<int64_t>(m_ActiveFrame) + DEFAULT_APP_ACTIVATE_FRAME;
}

void Region::SetActive() {
    const World* world = World::Current();
    m_ActiveFrame = world != nullptr ? world->m_GameLoop : 0;
}

// Stops at the first kind that fails, leaving the remaining lists as they are; the numbered log
// line tells which kind it was.
bool Region::DeleteAllObject() {
    if (!DeleteAllDoodad()) {
        ZvLog::Error("delete all object error1.");
        return false;
    }
    if (!DeleteAllNpc()) {
        ZvLog::Error("delete all object error2.");
        return false;
    }
    if (!DeleteAllPlayer()) {
        ZvLog::Error("delete all object error3.");
        return false;
    }
    return true;
}

bool Region::DeleteAllDoodad() {
    World* world = World::Current();
    return WalkList<Doodad>(m_DoodadList, "region delete all doodad : doodad is null.",
                            [world](Doodad* d) {
                                // Without a world nothing can be deleted, so a list with objects
                                // fails at its first one, while an empty list still succeeds.
                                if (world == nullptr || !world->DelDoodad(d)) {
                                    ZvLog::Error("region delete all doodad error.");
                                    return false;
                                }
                                return true;
                            });
}

bool Region::DeleteAllNpc() {
    World* world = World::Current();
    return WalkList<Npc>(m_NpcList, "region delete all npc : npc is null.", [world](Npc* n) {
        if (world == nullptr || !world->DelNpc(n)) {
            ZvLog::Error("region delete all npc error.");
            return false;
        }
        return true;
    });
}

bool Region::DeleteAllPlayer() {
    World* world = World::Current();
    return WalkList<Player>(m_PlayerList, "region delete all player : player is null.",
                            [world](Player* p) {
                                if (world == nullptr || !world->DelPlayer(p)) {
                                    ZvLog::Error("region delete all player error.");
                                    return false;
                                }
                                return true;
                            });
}

}  // namespace game
