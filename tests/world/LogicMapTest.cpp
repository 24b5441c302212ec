// The logic-map reader: header checks, the bytes left for every read, tile words, scene
// elements, the bundled maps, and where a point falls.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/ZvObjectPool.h"
#include "framework/DisplayStocks.h"
#include "framework/EDisplay.h"
#include "framework/SceneRoot.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Node.h"
#include "platform/engine/Player.h"
#include "tests/world/WorldTestSupport.h"
#include "tools/logicmap/LogicMapSource.h"

using namespace game;
using logicmap::LogicMapWriter;
using zvtest::Bytes;

namespace {

// Writes small logic-map files in memory, alters a header field, a tile word or the length, and
// checks what the world makes of them. LogicMapWriter lays out the bytes, Build hands them to the
// world under a map id, and the tests read back regions, tiles, pool counts and log lines. Scene
// elements take a second path: the reader asks DisplayStocks for a model, the factory set here
// records the key, and the display ends up in the scene root's list. Pools, log and root keep
// their content between the rounds of a loop, so the order of cases and the clearing between them
// matter.
class ElementDisplay final : public platform::engine::BehaviourOf<ElementDisplay, EDisplay> {};

// The rig's scene root on a live engine takes the elements the reader places; the model
// factory writes down each key it is asked for.
class LogicMapTest : public zvtest::WorldFixture {
protected:
    // The base fixture goes first, since m_Camera and the world come from it. The level has to
    // hang on the root, and the root on the camera, before a map is built, because elements are
    // placed while the file is being read.
    void SetUp() override {
        WorldFixture::SetUp();
        m_Engine =
            std::make_unique<platform::engine::Player>(platform::engine::Player::Mode::Manual);
        m_Rig = platform::engine::Node::Create("rig");
        m_Level = platform::engine::Node::Create("level");
        m_Level->SetParent(m_Rig.Get(), false);
        m_Root = platform::engine::Ref<SceneRoot>(m_Rig->AddComponent<SceneRoot>());
        m_Root->wujian = m_Level;
        m_Camera->wujianRoot = m_Root;
        // The factory captures this fixture and appends to m_Keys, so it must not outlive the
        // fixture. TearDown takes it out before anything else goes.
        DisplayStocks::SetModelFactory([this](const std::string& key) {
            m_Keys.push_back(key);
            auto node = platform::engine::Node::Create(key);
            return platform::engine::Ref<EDisplay>(node->AddComponent<ElementDisplay>());
        });
    }
    void TearDown() override {
        DisplayStocks::Reset();
        m_Engine.reset();
        WorldFixture::TearDown();
    }
    // Counts what the root holds at the moment. A loop over several maps calls ClearElements
    // before each build, so that the number belongs to one map alone.
    std::size_t Elements() const { return m_Root->characters.size(); }
    void ClearElements() {
        m_Root->Unload();
        m_Keys.clear();
    }

    std::unique_ptr<platform::engine::Player> m_Engine;
    platform::engine::Ref<platform::engine::Node> m_Rig;
    platform::engine::Ref<platform::engine::Node> m_Level;
    platform::engine::Ref<SceneRoot> m_Root;
    std::vector<std::string> m_Keys;
};

// One row of the header table. Width and height shape the data that is really written, while a set
// optional replaces a header field, so the header can claim a size the data lacks: "width 65"
// writes one region and claims 65. An empty optional keeps the writer's own value.
struct HeaderCase {
    const char* name;
    int32_t width, height;  // the grid written
    std::optional<int32_t> headerWidth, headerHeight, regionOffset, elementCount;
    // Ends the file at this many bytes, whatever the header says.
    std::optional<std::size_t> length;
    bool loads;
};

TEST_F(LogicMapTest, HeaderAndSizeChecksDecideTheLoadAndAFailureLeavesNoRegion) {
    // The length of a whole one-region file: 40 header bytes, 64 x 64 tile words of 4 bytes and 64
    // spare bytes, so 40 + 16384 + 64 = 16488. Used as a region offset it points just behind the
    // last byte, where no tile can be read.
    const std::size_t oneRegion = 40 + LogicMapWriter::kRecordBytes;
    const HeaderCase cases[] = {
        {"width 0", 1, 1, 0, {}, {}, {}, {}, false},
        {"width 1", 1, 1, {}, {}, {}, {}, {}, true},
        {"width 64", 64, 1, {}, {}, {}, {}, {}, true},
        {"width 65", 1, 1, 65, {}, {}, {}, {}, false},
        {"height 0", 1, 1, {}, 0, {}, {}, {}, false},
        {"height 64", 1, 64, {}, {}, {}, {}, {}, true},
        {"height 65", 1, 1, {}, 65, {}, {}, {}, false},
        {"region offset at the end", 1, 1, {}, {}, static_cast<int32_t>(oneRegion), {}, {}, false},
        {"region offset past the end",
         1,
         1,
         {},
         {},
         static_cast<int32_t>(oneRegion) + 1,
         {},
         {},
         false},
        {"negative region offset", 1, 1, {}, {}, -4, {}, {}, false},
        {"under 40 bytes", 1, 1, {}, {}, {}, {}, std::size_t{39}, false},
        {"elements past the end", 64, 1, {}, {}, {}, 1, {}, false},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        LogicMapWriter writer(c.width, c.height);
        writer.Fill(zvtest::kGround);
        writer.m_Overrides[LogicMapWriter::kRegionWidth] = c.headerWidth;
        writer.m_Overrides[LogicMapWriter::kRegionHeight] = c.headerHeight;
        writer.m_Overrides[LogicMapWriter::kRegionOffset] = c.regionOffset;
        // The last row claims one element behind 64 complete regions, so its load fails only after
        // the region data was found to be good.
        writer.m_Overrides[LogicMapWriter::kElementCount] = c.elementCount;
        writer.m_Length = c.length;
        // Taken anew in each round, because earlier rounds leave regions in the pool. A failed
        // load can also add regions it had to create, so the check below asks for at least this
        // many and not for an equal count.
        const int32_t pooledBefore = ZvObjectPool<Region>::GetCount();
        Scene* scene = Build(101, writer.Write());
        EXPECT_EQ(scene != nullptr, c.loads);
        if (scene == nullptr) {
            EXPECT_EQ(W().GetScene(), nullptr);
            EXPECT_EQ(zvtest::CountLog("scene load error id:101."), 1);
            // Every region taken for the file is back in its pool.
            EXPECT_GE(ZvObjectPool<Region>::GetCount(), pooledBefore);
        } else {
            EXPECT_EQ(scene->m_SceneState, LogicDef::SCENE_STATE::Normal);
            // The farthest region of the grid exists only if the whole width and height were
            // built.
            EXPECT_NE(scene->GetRegion(c.width - 1, c.height - 1), nullptr);
            W().DeleteScene(scene);
        }
        // A failed case expects exactly one log line. Without this the lines of earlier failures,
        // which carry the same id, would be counted too.
        platform::engine::EngineLog::Instance().ClearRecent();
    }
}

// A grid of 4 x 2 makes 8 regions. The pool is empty at the start, so the 8 regions in it
// afterwards are the ones built before the claimed 3 elements ran past the end of the file.
TEST_F(LogicMapTest, ElementsPastTheEndReturnEveryLoadedRegion) {
    LogicMapWriter writer(4, 2);
    writer.m_Overrides[LogicMapWriter::kElementCount] = 3;
    ASSERT_EQ(ZvObjectPool<Region>::GetCount(), 0);
    EXPECT_EQ(Build(101, writer.Write()), nullptr);
    EXPECT_EQ(ZvObjectPool<Region>::GetCount(), 8);
    EXPECT_EQ(Elements(), 0u);
}

TEST_F(LogicMapTest, TheSpareBytesBehindTheTilesAreNeverRead) {
    // These bytes differ from the tile set below, so a reader that took spare bytes for tile words
    // would show it. One record holds 64 of them.
    const Bytes spare(64, 0xFF);
    for (bool withSpare : {false, true}) {
        SCOPED_TRACE(withSpare);
        LogicMapWriter writer(1, 1);
        writer.SetTile(3, 4, LogicMapWriter::MakeWord(1, false, 2040));
        if (withSpare) {
            writer.SetSpare(0, 0, spare);
        }
        // Without spare bytes the file ends with the last tile word.
        writer.m_Length = withSpare ? writer.LayoutLength() : 40 + LogicMapWriter::kTerrainBytes;
        // Both lengths must give the same tile: 16488 bytes with the spare part, 40 + 16384 =
        // 16424 without it.
        Scene* scene = Build(101, writer.Write());
        ASSERT_NE(scene, nullptr);
        const Tile* tile = scene->GetTileByPoint(3 * 32, 4 * 32);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->m_TileType, 1);
        EXPECT_EQ(tile->m_Height, 2040);
    }
}

// The last region may lack its spare bytes but no tile word. The first record takes 16448 bytes
// and the second one's tiles 16384, so 40 + 16448 + 16384 = 32872 is the shortest file that loads,
// and one byte less cuts into the last word.
TEST_F(LogicMapTest, ATwoRegionFileNeedsEveryTileWordOfItsLastRegion) {
    const Bytes full = zvtest::GroundMap(2, 1);
    // The length that loads comes first on purpose of the count: deleting its scene leaves two
    // regions in the pool, the short file draws on those, and the pool can be compared for
    // equality afterwards. On an empty pool newly created regions would raise the number.
    for (std::size_t length : {std::size_t{32872}, std::size_t{32871}}) {
        SCOPED_TRACE(length);
        const int32_t pooledBefore = ZvObjectPool<Region>::GetCount();
        Scene* scene = Build(101, Bytes(full.begin(), full.begin() + static_cast<long>(length)));
        if (length == 32872) {
            ASSERT_NE(scene, nullptr);
            EXPECT_NE(scene->GetRegion(1, 0), nullptr);
            W().DeleteScene(scene);
        } else {
            EXPECT_EQ(scene, nullptr);
            // The first region was built and went back with the second.
            EXPECT_EQ(ZvObjectPool<Region>::GetCount(), pooledBefore);
        }
    }
}

// The type sits in the low bits, the block flag is bit 19 and the height starts at bit 20. For
// 0x80180005 that gives type 5, the flag set, and 0x80180005 >> 20 = 0x801 = 2049.
TEST_F(LogicMapTest, TileWordsDecodeTypeBlockingAndHeight) {
    struct Case {
        uint32_t word;
        uint8_t type;
        bool blockFlag;
        uint16_t height;
        bool blocks;
    } cases[] = {
        {0x80180005u, 5, true, 2049, false},  // the border: its type wins over the flag
        {0x00080000u, 0, true, 0, true},
        {0x00000002u, 2, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        LogicMapWriter writer(1, 1);
        writer.SetTile(7, 9, c.word);
        Scene* scene = Build(101, writer.Write());
        ASSERT_NE(scene, nullptr);
        // The point (229, 319) lies inside the tile and off its corner: 229 / 32 = 7 and 319 / 32
        // = 9, where 319 is the last coordinate that still belongs to row 9.
        const Tile* tile = scene->GetTileByPoint(7 * 32 + 5, 9 * 32 + 31);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->m_TileType, c.type);
        EXPECT_EQ(tile->m_IsBlockCharacter, c.blockFlag);
        EXPECT_FALSE(tile->m_IsDynamicBlock);
        EXPECT_EQ(tile->m_Height, c.height);
        EXPECT_EQ(tile->GetBlockCharacter(), c.blocks);
    }
}

TEST_F(LogicMapTest, AnElementIsPlacedOnTheGroundWithTheKeyOfItsVariant) {
    // The path columns are numbered by variant: for item 7, variant 2 takes Path2 and so the key
    // "b". Variant 3 has no column, and nothing is placed.
    ASSERT_TRUE(Configs().LoadMapDynamicItem("MapDynamicItem.bytes",
                                             zvtest::TextBytes("Id\tPath1\tPath2\n7\ta\tb\n")));
    ASSERT_TRUE(
        Configs().LoadMapList("MapList.bytes", zvtest::TextBytes("Id\tUseDynamicIndex\n900\t0\n")));
    struct Case {
        int32_t useDynamicIndex;
        int32_t clientMap;
        bool placed;
    } cases[] = {{2, 0, true}, {3, 0, false}, {0, 900, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.useDynamicIndex);
        ClearElements();
        // In the third case the world's index is 0 and so is the one in the row of map 900, which
        // leaves no variant to choose and places no element.
        W().m_UseDynamicIndex = c.useDynamicIndex;
        W().m_ClientMapID = c.clientMap;
        LogicMapWriter writer(1, 1);
        writer.AddElement({7, 1040, 300, 0});
        ASSERT_NE(Build(101, writer.Write()), nullptr);
        ASSERT_EQ(Elements(), c.placed ? 1u : 0u);
        if (c.placed) {
            EXPECT_EQ(m_Keys, std::vector<std::string>{"b"});
            platform::engine::Node* element = m_Root->characters[0]->GetNode();
            EXPECT_EQ(element->GetParent(), m_Level.Get());
            // Map units become engine units at 32 to 1: 1040 / 32 = 32.5 and 300 / 32 = 9.375. The
            // map's second coordinate goes to the engine's third axis, and the height stays 0.
            EXPECT_EQ(element->GetPosition(), (platform::engine::Vec3{32.5f, 0.0f, 9.375f}));
        }
    }
}

// Checks the readable source and the packed file against each other in both directions: source to
// bytes, then bytes to dump and back to the same bytes. An edit to only one of the two files
// therefore fails here.
TEST_F(LogicMapTest, EachBundledMapRepacksFromItsSourceAndBuilds) {
    const auto catalog = nlohmann::json::parse(zvtest::ReadSourceFile("data/catalog.json"));
    struct Case {
        uint32_t id;
        int32_t width;
        LogicDef::MAP_TYPE type;
    } cases[] = {{1, 1, LogicDef::MAP_TYPE::emtBirthMap},
                 {101, 1, LogicDef::MAP_TYPE::emtBattleField},
                 {102, 2, LogicDef::MAP_TYPE::emtDungeon}};
    for (const Case& c : cases) {
        const std::string name = "Map_" + std::to_string(c.id) + "_Logic";
        SCOPED_TRACE(name);
        EXPECT_EQ(Configs().GetMapList(static_cast<int32_t>(c.id))->logicmappath, name);
        EXPECT_EQ(catalog.value(name, ""), "maps/" + name + ".bytes");
        const Bytes bytes = zvtest::ReadSourceFile("data/maps/" + name + ".bytes");
        const Bytes text = zvtest::ReadSourceFile("data/maps/" + name + ".json");
        std::string error;
        auto writer = logicmap::ParseSource(nlohmann::json::parse(text), error);
        ASSERT_TRUE(writer) << error;
        EXPECT_EQ(writer->Write(), bytes);
        // The dump gives the same file back.
        auto dumped = logicmap::DumpSource(bytes, error);
        ASSERT_TRUE(dumped) << error;
        auto again = logicmap::ParseSource(*dumped, error);
        ASSERT_TRUE(again) << error;
        EXPECT_EQ(again->Write(), bytes);

        ClearElements();
        // Set before the build, because the model keys are chosen while the file is read.
        W().m_ClientMapID = static_cast<int32_t>(c.id);
        Scene* scene = Build(c.id, bytes);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->GetRegionWidth(), c.width);
        EXPECT_EQ(scene->GetRegionHeight(), 1);
        EXPECT_EQ(scene->m_Type, c.type);
        EXPECT_EQ(Elements(), writer->GetElements().size());
        // Every map is walled in by its border, which is passable to no tile rule by itself.
        const Tile* corner = scene->GetTileByPoint(0, 0);
        ASSERT_NE(corner, nullptr);
        EXPECT_EQ(corner->m_TileType, static_cast<uint8_t>(Tile::TILE_TYPE::OutPlain));
    }
}

TEST_F(LogicMapTest, APointFallsInTheRegionAndTileItsCoordinatesTruncateTo) {
    Scene* scene = Build(101, zvtest::GroundMap(2, 1));
    ASSERT_NE(scene, nullptr);
    struct Case {
        int32_t x, y;
        int32_t regionX, regionY, tileX, tileY;  // regionX -1: none
    } cases[] = {{2100, 70, 1, 0, 1, 2}, {-1, 5, 0, 0, 0, 0}, {-2048, 5, -1, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        Region* region = scene->GetRegionByPoint(c.x, c.y);
        if (c.regionX < 0) {
            EXPECT_EQ(region, nullptr);
            EXPECT_EQ(scene->GetTileByPoint(c.x, c.y), nullptr);
            continue;
        }
        ASSERT_EQ(region, scene->GetRegion(c.regionX, c.regionY));
        EXPECT_EQ(scene->GetTileByPoint(c.x, c.y), region->GetTile(c.tileX, c.tileY));
        Npc* npc = NpcAt(0x40000001u, c.x, c.y);
        EXPECT_EQ(npc->m_XTile, c.tileX);
        EXPECT_EQ(npc->m_YTile, c.tileY);
        EXPECT_EQ(npc->m_Region, region);
        // The next round creates an NPC with the same id, so this one has to leave the world
        // first.
        W().DelNpc(npc);
    }
}

// The two failures come at different stages. Without bytes the logic data is reported as missing;
// with good bytes but an id that has no map row, a scene is taken and its load fails.
TEST_F(LogicMapTest, NoBytesOrNoMapRowBuildsNothing) {
    EXPECT_EQ(Build(101, {}), nullptr);
    EXPECT_EQ(zvtest::CountLog("create scene error logic data:101."), 1);
    EXPECT_EQ(Build(4242, zvtest::GroundMap(1, 1)), nullptr);
    EXPECT_EQ(zvtest::CountLog("scene load error id:4242."), 1);
    // The scene that failed went back to its pool.
    EXPECT_EQ(ZvObjectPool<Scene>::GetCount(), 1);
    EXPECT_EQ(W().GetScene(), nullptr);
}

}  // namespace
