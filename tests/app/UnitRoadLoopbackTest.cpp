// The road of one unit on screen, over loopback: the game-server client against the bundled game
// server, in arena map 101 built as the map change builds it, with the arena's engine scene loaded
// from the bundled package so that the display stocks are primed, and rendered frames between the
// logic frames. The server's new-NPC message gives the unit a pooled model with its birth action,
// its move state walks and turns it on screen, and its removal gives the model back to its key's
// pool, where the next unit of that key finds it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "config/ConfigExport.h"
#include "core/ZvMath.h"
#include "framework/ECharacter.h"
#include "framework/EScene.h"
#include "framework/FrameworkTypes.h"
#include "platform/assets/AssetSystem.h"
#include "platform/engine/Application.h"
#include "platform/engine/Player.h"
#include "testpeer/GameServerPeer.h"
#include "tests/support/BundledWorldLoopback.h"
#include "world/Npc.h"
#include "world/World.h"

using namespace game;
using testpeer::GameServerPeer;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr uint32_t kUnit = 0x40000401u;
constexpr uint32_t kNextUnit = 0x40000402u;
// A card unit whose template enters with the birth action 2.
constexpr uint16_t kTemplate = 1007;
constexpr uint16_t kModelRow = 107;

// The yaw the handle gives a direction, in 0..360.
float Yaw(int32_t direction) {
    const float yaw = std::fmod(ZvMath::DIRECTION_TO_RADIAN(static_cast<float>(direction)), 360.0f);
    return yaw < 0.0f ? yaw + 360.0f : yaw;
}

class UnitRoadLoopbackTest : public zvtest::BundledWorldLoopback {
protected:
    UnitRoadLoopbackTest() : BundledWorldLoopback(101, false) {}

    void LoadTables(ConfigExport& c) override {
        auto load = [this](auto loader, const std::string& file) {
            SCOPED_TRACE(file);
            ASSERT_TRUE(loader(file, SourceFile("data/tables/" + file)));
        };
        load([&c](auto& f, auto b) { return c.LoadNpcRepresent(f, b); }, "NpcRepresent.bytes");
        load([&c](auto& f, auto b) { return c.LoadCharacterAction(f, b); },
             "CharacterAction.bytes");
        load([&c](auto& f, auto b) { return c.LoadUIResSetting(f, b); }, "UIResSetting.bytes");
        load([&c](auto& f, auto b) { return c.LoadBuffRepresent(f, b); }, "BuffRepresent.bytes");
    }
    void SetUp() override {
        BundledWorldLoopback::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        platform::engine::Application::Instance().SetDataPath(std::string(ZV_SOURCE_DIR) + "/data");
        platform::assets::AssetSystem::Instance().ReloadCatalog();
        RegisterFrameworkTypes();
        m_Host = std::make_unique<platform::engine::Player>(platform::engine::Player::Mode::Manual);
        m_Host->RunFrames(1, kFrame);
        // The arena's engine scene primes the model and effect stocks, as the map change does.
        const MapList* map = m_World->m_ConfigMgr->m_Configs->GetMapList(m_MapID);
        ASSERT_NE(map, nullptr);
        auto load = EScene::Load(map->resourcepath);
        for (int i = 0; i < 60 && !load.IsDone(); ++i) {
            m_Host->RunFrames(1, kFrame);
        }
        ASSERT_TRUE(load.IsDone() && !load.IsFaulted() && load.Result());
    }
    void TearDown() override {
        // The units give their models back while the engine still runs.
        if (m_World) {
            m_World->UnInit();
            m_World.reset();
        }
        m_Host.reset();
        BundledWorldLoopback::TearDown();
    }
    // A rendered frame after each pump: the displays follow the logic positions, loads end.
    void OnPump() override {
        if (!m_Host) {
            return;  // still connecting
        }
        if (Npc* unit = m_World->GetNpc(m_Watched); unit != nullptr && !m_Seen) {
            if (ECharacter* model = unit->m_RLObj->RLCharacter()) {
                // The load ends in a later frame: the model still holds what it was created with.
                m_Seen = true;
                m_BirthTag = model->birthTag;
            }
        }
        m_Host->RunFrames(1, kFrame);
        m_World->FrameLoop(kFrame);
    }

    static GameServerPeer::NpcInfo Unit(uint32_t id) {
        GameServerPeer::NpcInfo unit;
        unit.m_ID = id;
        unit.m_TemplateID = kTemplate;
        unit.m_ModelID = kModelRow;
        unit.m_Serial = static_cast<uint16_t>(id & 0xFF);
        unit.m_X = 1024;
        unit.m_Y = 1152;
        unit.m_Face = 64;
        unit.m_DisableOnBirth = true;
        return unit;
    }
    // Sends the unit and runs until its model has loaded; null when it did not.
    ECharacter* Deploy(uint32_t id) {
        m_Watched = id;
        m_Seen = false;
        if (!m_Server.SendPayload(0, GameServerPeer::SyncNewNpc(Unit(id)))) {
            return nullptr;
        }
        const bool loaded = RunUntil([this, id] {
            Npc* unit = m_World->GetNpc(id);
            return unit != nullptr && unit->m_RLObj->RLCharacter() != nullptr &&
                   unit->m_RLObj->RLCharacter()->canUpdate;
        });
        return loaded ? m_World->GetNpc(id)->m_RLObj->RLCharacter() : nullptr;
    }
    std::string ModelKey() const {
        return m_World->m_ConfigMgr->m_Configs->GetNpcRepresent(kModelRow)->path;
    }

    std::unique_ptr<platform::engine::Player> m_Host;
    uint32_t m_Watched = 0;
    bool m_Seen = false;
    std::string m_BirthTag;
};

TEST_F(UnitRoadLoopbackTest, AUnitIsShownMovedAndTurnedAndItsModelGoesBackToItsPool) {
    const CharacterAction* birth = m_World->m_ConfigMgr->m_Configs->GetCharacterAction(2);
    ASSERT_NE(birth, nullptr);
    ECharacter* model = Deploy(kUnit);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->URL(), ModelKey());
    EXPECT_EQ(m_BirthTag, birth->effectpath) << "it enters with its birth action's effect";
    EXPECT_EQ(model->AnimationName(), "battle_idle") << "standing once loaded";
    const Vector3 placed = ZvMath::LOGIC_TO_ENGINE(1024.0f, 1152.0f, 2048.0f);
    EXPECT_EQ(model->Position(), (platform::engine::Vec3{placed.x, placed.y, placed.z}));
    EXPECT_NEAR(model->RotateAngle(), Yaw(64), 0.01f);
    EXPECT_EQ(ECharacter::_charactersMaps.MaxCount(ModelKey()), 1);

    // The server walks it along +x: it runs, moves on screen and turns to face its way.
    GameServerPeer::MoveStateInfo walk;
    walk.m_ID = kUnit;
    walk.m_X = 1024;
    walk.m_Y = 1152;
    walk.m_MoveState = 2;
    walk.m_Face = 0;
    walk.m_DestX = 1024 + 320;
    walk.m_DestY = 1152;
    walk.m_Speed = 16;
    walk.m_Direction = 0;
    ASSERT_TRUE(m_Server.SendPayload(0, GameServerPeer::SyncMoveState(walk)));
    Npc* unit = m_World->GetNpc(kUnit);
    ASSERT_TRUE(RunUntil([unit] { return unit->m_X >= 1024 + 160; }));
    EXPECT_EQ(model->AnimationName(), "run");
    EXPECT_FLOAT_EQ(unit->m_RLObj->GetPlaySpeed(), 16.0f / unit->m_AniMoveSpeed);
    EXPECT_GT(model->Position().x, placed.x + 2.0f) << "the drawn position follows";
    EXPECT_NEAR(model->RotateAngle(), Yaw(0), 0.01f) << "turned the short way to +x";

    // Removed: the model goes back to its key's pool, and the next unit of that key takes it.
    ASSERT_TRUE(m_Server.SendPayload(0, GameServerPeer::RemoveCharacter(kUnit)));
    ASSERT_TRUE(RunUntil([this] { return m_World->GetNpc(kUnit) == nullptr; }));
    EXPECT_EQ(ECharacter::_charactersMaps.MaxCount(ModelKey()), 0);
    EXPECT_EQ(Deploy(kNextUnit), model) << "the pooled model is reused";
    EXPECT_EQ(m_BirthTag, birth->effectpath) << "with the new unit's birth effect";
    EXPECT_EQ(ECharacter::_charactersMaps.MaxCount(ModelKey()), 1);
}

}  // namespace
