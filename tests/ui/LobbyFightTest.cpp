// The lobby fight on real models and effects: the set-up from the deck, machine and pet in use,
// the enemy supply, the fighters' behaviour on logic ticks and UI frames, and the projectiles,
// over small template fixtures, a seeded shared generator and a manual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "core/ZvMath.h"
#include "core/ZvPoolManager.h"
#include "core/ZvRandom.h"
#include "core/ZvTime.h"
#include "data/DataManager.h"
#include "framework/ECharacter.h"
#include "framework/ESfx.h"
#include "tests/framework/SfxFixture.h"
#include "ui/lobby/UIBattleManager.h"
#include "world/EngineObj.h"
#include "world/World.h"

using namespace game;
using MOVE_STATE = UIBattleNpc::MOVE_STATE;
using CAST = UIBattleNpc::SSKILL_CAST_STATE;

namespace {

// Templates of the fixture: a melee unit, a ranged archer with an arc, a ranged mage with a
// straight shot, a ranged unit without a skill (it turns but never moves or hits), and the tower
// and pet models.
constexpr int32_t kMelee = 10;
constexpr int32_t kArcher = 11;
constexpr int32_t kMage = 12;
constexpr int32_t kDummy = 13;
// The two tower templates use different looks, so the model's URL tells which machine was chosen.
constexpr int32_t kTowerOne = 20;
constexpr int32_t kTowerFive = 21;
constexpr int32_t kPetUnit = 22;
constexpr int32_t kSlash = 100;
constexpr int32_t kArcShot = 101;
constexpr int32_t kStraightShot = 102;
constexpr int32_t kArcBullet = 1;
constexpr int32_t kStraightBullet = 2;
// Half a logic tick, 31.25 ms. The value is exact in binary, so adding up many frames brings no
// rounding drift.
constexpr float kStep = 1.0f / 32.0f;

// Builds a world with hand-written tables instead of loaded data and runs the shared fight manager
// on it. The manager is a single instance that outlives each test, so SetUp and TearDown must
// bracket it with Init and UnInit. Tests change table rows, the deck or the manager's fields
// first, then drive time with Run, or with Tick and FrameMove on their own.
class LobbyFightTest : public zvtest::SfxFixture {
protected:
    void SetUp() override {
        SfxFixture::SetUp();
        // A life time of 0 keeps an effect playing until something releases it, so the tests can
        // still find it after the hit.
        for (const char* key : {"fx_hit", "fx_tag", "fx_shot"}) {
            Describe(key, {{"lifeTime", 0}});
        }
        // The landing effect gets a short life of its own, so its release without outside help can
        // be tested.
        Describe("fx_land", {{"lifeTime", 0.25}});
        // The four model names lead to one prefab; the tests tell them apart by URL, not by shape.
        for (const char* model : {"unit_model", "tower_one", "tower_five", "pet_model"}) {
            Package().Row(model, "models/knight.prefab.json");
        }
        ZvPoolManager::Inst().Init();
        // A fixed seed makes enemy choice and attack times repeat from run to run. Tests that
        // depend on particular draws seed again themselves.
        ZvRandom::RandomSeed(1234);
        m_World = std::make_unique<World>();
        m_World->m_ConfigMgr = std::make_unique<ConfigManager>();
        m_World->m_ConfigMgr->m_Configs = std::make_unique<ConfigExport>();
        m_World->m_DataMgr = std::make_unique<DataManager>();
        FillTables();
        Fight().Init();
    }
    void TearDown() override {
        // The order is the reverse of SetUp: the fight lets go of its fighters and effects while
        // the world, the pools and the engine fixture still stand.
        Fight().UnInit();
        m_World->UnInit();
        m_World.reset();
        ZvPoolManager::Inst().UnInit();
        SfxFixture::TearDown();
    }

    static UIBattleManager& Fight() { return UIBattleManager::Ins(); }
    ConfigExport& Tables() { return *m_World->m_ConfigMgr->m_Configs; }
    CardData& Cards() { return m_World->m_DataMgr->m_Card; }

    // Puts the row under its key, replacing one that is there.
    template <class Map, class Row>
    static void Put(Map& map, int32_t id, const Row& row) {
        // Find gives a pointer to the stored row, so the assignment changes it in place. This lets
        // a test call Template, SkillRow, BulletRow or Look again to override what FillTables put
        // there.
        if (Row* there = map.Find(id)) {
            *there = row;
        } else {
            map.Insert(id, row);
        }
    }

    // The look is the id of a row written by Look, and a skill of 0 means the unit has none. Life
    // is not set here; fighters made from these rows start with 20000, and a hit costs 1000.
    void Template(int32_t id, int32_t look, int32_t range, int32_t skill) {
        NpcTemplate row;
        row.id = id;
        row.representid = look;
        row.attackrange = range;
        row.skillid_1 = skill;
        Put(Tables().m_NpcTemplates, id, row);
    }
    void Look(int32_t id, const std::string& path) {
        NpcRepresent row;
        row.id = id;
        row.path = path;
        Put(Tables().m_NpcRepresents, id, row);
    }
    // Only the prepare stage varies. The recover stage is fixed at 4 logic frames, a number the
    // prepare-stage test counts on.
    void SkillRow(int32_t id, int32_t prepare, int32_t bullet) {
        Skill row;
        row.id = id;
        row.prepareframes = prepare;
        row.recoverframes = 4;
        row.bulletid = bullet;
        // A skill with a projectile names no hit effect of its own, as the projectile's row
        // carries one; a direct hit needs it here.
        row.hiteffect = bullet > 0 ? "" : "fx_hit";
        row.animname = {"attack"};
        row.tagname = {"fx_tag"};
        row.anicount = 1;
        Put(Tables().m_Skills, id, row);
    }
    // Track 1 flies an arc and track 0 a straight line. Velocity is in lobby units per logic
    // frame, so 32 means 32 x 16 = 512 units a second. The height of 40 is where a straight shot
    // starts.
    void BulletRow(int32_t id, int32_t track, int32_t velocity) {
        BulletRepresent row;
        row.id = id;
        row.tracktype = track;
        row.velocity = velocity;
        row.height = 40;
        row.path = "fx_shot";
        row.hiteffectpath = "fx_hit";
        row.dieeffectpath = "fx_land";
        Put(Tables().m_BulletRepresents, id, row);
    }
    void FillTables() {
        Look(1, "unit_model");
        Look(2, "tower_one");
        Look(3, "tower_five");
        Look(4, "pet_model");
        Template(kMelee, 1, 64, kSlash);
        Template(kArcher, 1, 320, kArcShot);
        Template(kMage, 1, 320, kStraightShot);
        // With a range of 500 and no skill the unit takes a target without approaching or hitting
        // it, which makes it a fixed mark for the other fighters.
        Template(kDummy, 1, 500, 0);
        Template(kTowerOne, 2, 0, 0);
        Template(kTowerFive, 3, 0, 0);
        Template(kPetUnit, 4, 0, 0);
        // The nine enemies stand still unless a test arms them.
        for (int32_t id : {687, 676, 677, 668, 673, 689, 669, 688, 692}) {
            Template(id, 1, 500, 0);
        }
        SkillRow(kSlash, 2, 0);
        SkillRow(kArcShot, 2, kArcBullet);
        SkillRow(kStraightShot, 2, kStraightBullet);
        BulletRow(kArcBullet, 1, 32);
        BulletRow(kStraightBullet, 0, 32);
        // Cards 1 to 8 exist, two more than there are places, so a deck can be overfull with valid
        // cards.
        for (int32_t card = 1; card <= 8; ++card) {
            CardSetting row;
            row.cardid = card;
            row.npctemplateid = kMelee;
            Tables().m_CardSettings.Insert(card, row);
        }
        // Only machines 1 and 5 have rows; any other id stands for a machine that is missing from
        // the table.
        for (auto [machine, npc] : {std::pair{1, kTowerOne}, std::pair{5, kTowerFive}}) {
            EggMachineSetting row;
            row.machineid = machine;
            row.npcid = npc;
            Tables().m_EggMachineSettings.Insert(machine, row);
        }
        // Pet 2 has a row but no unit behind it, which is a different case from a pet id without a
        // row.
        for (auto [pet, npc] : {std::pair{1, kPetUnit}, std::pair{2, 0}}) {
            PetSetting row;
            row.petid = pet;
            row.npcid = npc;
            Tables().m_PetSettings.Insert(pet, row);
        }
    }
    // The group in use is numbered from 1 while the array starts at 0, so group 1 is element 0.
    // Deck({}) fills the ten slots with 0, which gives a fight without own fighters.
    void Deck(std::array<int32_t, 10> cards) {
        Cards().m_UseBattleCardGroup = 1;
        Cards().m_BattleCardGroups[0].m_CardIDs = cards;
    }

    // Frames of kStep, each followed by the fight's UI frame, with a logic tick on every other
    // frame: 16 ticks and 32 frames a second, as the UI root drives it.
    void Run(float seconds) {
        // The time is rounded to whole frames: 3.9 s is 124.8 frames and runs as 125, or 3.906 s.
        // Keep this in mind when a test stops close to a limit.
        const int steps = static_cast<int>(std::lround(seconds / kStep));
        for (int i = 0; i < steps; ++i) {
            Frame(kStep);
            // The count lives in the fixture, so the alternation goes on across calls: after a Run
            // of 125 frames the first frame of the next one brings a tick.
            if (++m_Steps % 2 == 0) {
                Tick();
            }
            Fight().FrameMove(kStep);
        }
    }
    // One logic tick without an engine or UI frame. The frame counter goes up before the fight
    // acts, so cooldowns counted in logic frames already see the new frame.
    void Tick() {
        ++m_World->m_GameLoop;
        Fight().Activate();
    }

    // A running fight without any set-up: the fighters act from the first tick and no enemy
    // comes on its own.
    void BareArena() {
        // Setting the fields directly skips BeginBattle and with it the deck, tower, pet and first
        // enemies. The huge check time keeps the top-up from adding enemies next to those a test
        // places.
        Fight()._isBattleBegin = true;
        Fight()._beginAIActionTime = 0;
        Fight()._nextCheckEnemyTime = 1e6f;
    }
    // Runs the engine clock on to the tick count.
    void AdvanceMsUntil(float tick) {
        // Does nothing when the time has passed. Rounding up avoids stopping a fraction short:
        // from 1000 to 1234.4 the clock moves 235 ms, not 234.
        const float now = static_cast<float>(ZvTime::GetTickCount());
        if (tick > now) {
            Engine().AdvanceMs(static_cast<int64_t>(std::ceil(tick - now)));
        }
    }
    // Places a fighter at once, without a walk-in; force 1 is the own side and 2 the enemy. The
    // fight keeps the object, so the pointer is good only until the fighter is removed.
    UIBattleNpc* Fighter(int32_t force, int32_t npcID, float x, float y) {
        UIBattleNpc* npc = Fight().CreateBattleNpc();
        npc->m_ForceID = force;
        npc->LoadFromNpc(npcID);
        npc->MoveTo(x, y);
        return npc;
    }

    // An absent handle and a handle without a loaded model both give an empty string, so a test
    // can compare with "" to state that nothing is shown.
    static std::string ModelURL(EngineObj* handle) {
        ECharacter* model = handle != nullptr ? handle->RLCharacter() : nullptr;
        return model != nullptr ? model->URL() : "";
    }
    // Keeps the order of the ids. An id whose fighter is gone gives a null entry, so callers check
    // each pointer before use.
    std::vector<UIBattleNpc*> Fighters(const std::vector<int32_t>& ids) {
        std::vector<UIBattleNpc*> out;
        for (int32_t id : ids) {
            out.push_back(Fight().GetBattleNpc(id));
        }
        return out;
    }

    std::unique_ptr<World> m_World;
    // Frames run so far in this test; its parity decides which frames carry a logic tick.
    int m_Steps = 0;
};

// --- Set-up ---

TEST_F(LobbyFightTest, TheFirstSixFightCardsOfTheDeckTakeTheSixPlacesAndWalkToTheirPoints) {
    // Of the ten slots, 0, 200 and 250 are passed over without using up a place, so cards 1 to 6
    // fill places 0 to 5 in deck order.
    Deck({0, 1, 200, 2, 3, 4, 5, 6, 7, 250});
    Fight().BeginBattle();

    const std::vector<UIBattleNpc*> own = Fighters(Fight()._selfNpcIDList);
    ASSERT_EQ(own.size(), 6u) << "slots of 0 and 200 or more take no place; card 7 is the 7th";
    // Each row holds start x, start y, destination x and destination y. Rows lie 64 units apart
    // from y 16, and start and destination share their y, so the walks are level.
    const std::array<std::array<float, 4>, 6> places = {{{-64, 16, 80, 16},
                                                         {-64, 80, 208, 80},
                                                         {-64, 144, 144, 144},
                                                         {-64, 208, 272, 208},
                                                         {-64, 272, 208, 272},
                                                         {-64, 336, 144, 336}}};
    for (std::size_t i = 0; i < own.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(own[i], nullptr);
        EXPECT_EQ(own[i]->m_X, places[i][0]);
        EXPECT_EQ(own[i]->m_Y, places[i][1]);
        EXPECT_EQ(own[i]->m_DestX, places[i][2]);
        EXPECT_EQ(own[i]->m_DestY, places[i][3]);
        EXPECT_EQ(own[i]->m_MoveState, MOVE_STATE::OnWalk);
        EXPECT_EQ(own[i]->m_ForceID, 1);
        EXPECT_TRUE(own[i]->m_ImmunityDamage);
        EXPECT_EQ(ModelURL(own[i]->m_RLObj.get()), "unit_model");
        EXPECT_FLOAT_EQ(own[i]->m_RLObj->RLCharacter()->GetNode()->GetLocalScale().x, 0.8f);
    }
    EXPECT_EQ(Fight()._enemyNpcIDList.size(), 2u);

    // A walk ends within 3 units of its point.
    Run(3.9f);
    // The run stops at 3.906 s, before the fighters may act at 4 s, so none has left its place for
    // a target. The longest walk is 336 units, from x -64 to 272.
    for (std::size_t i = 0; i < own.size(); ++i) {
        // The 0.01 above the 3 units leaves room for float rounding. Y is compared exactly because
        // a level walk must not change it.
        EXPECT_NEAR(own[i]->m_X, places[i][2], 3.01f) << i;
        EXPECT_EQ(own[i]->m_Y, places[i][3]) << i;
        EXPECT_EQ(own[i]->m_MoveState, MOVE_STATE::OnStand) << i;
    }
    // The plane shows 48 lobby units per engine unit from (-5, 0, -8.5).
    const platform::engine::Vec3 at = own[0]->m_RLObj->RLCharacter()->GetNode()->GetPosition();
    // The expected x uses the fighter's real position, as it may stop up to 3 units short of 80.
    // At exactly 80 the result would be 80 / 48 - 5 = -3.33; z is 16 / 48 - 8.5 = -8.17.
    EXPECT_NEAR(at.x, own[0]->m_X / 48 - 5, 1e-4);
    EXPECT_NEAR(at.y, 0.0f, 1e-4);
    EXPECT_NEAR(at.z, 16.0f / 48 - 8.5f, 1e-4);
}

TEST_F(LobbyFightTest, WithoutFightCardsTwoEnemiesWalkInAndStandIdle) {
    // A deck with nothing but an empty slot value and a 200 yields no own fighter, so the enemies
    // find no target.
    Deck({0, 200, 0, 0, 0, 0, 0, 0, 0, 0});
    Fight().BeginBattle();
    EXPECT_TRUE(Fight()._selfNpcIDList.empty());
    ASSERT_EQ(Fight()._enemyNpcIDList.size(), 2u);

    // Eight seconds cover the walk-in and several more seconds in which the enemies may act, so
    // standing idle is not just the 4 s wait.
    Run(8.0f);
    const std::vector<UIBattleNpc*> enemies = Fighters(Fight()._enemyNpcIDList);
    ASSERT_EQ(enemies.size(), 2u);
    for (UIBattleNpc* enemy : enemies) {
        ASSERT_NE(enemy, nullptr);
        EXPECT_NEAR(enemy->m_X, 486.0f, 3.01f);
        EXPECT_EQ(enemy->m_MoveState, MOVE_STATE::OnStand);
        EXPECT_EQ(enemy->m_CastState, CAST::scsNotCast);
        EXPECT_EQ(enemy->m_TargetID, 0);
        EXPECT_EQ(enemy->m_ForceID, 2);
    }
    EXPECT_NE(enemies[0]->m_Y, enemies[1]->m_Y) << "one on each spawn row";
    EXPECT_EQ(Fight().m_NpcList.size(), 2u) << "no more than two are kept";
}

// One combination of records in use. An empty tower or pet name means that no model may be shown.
struct ModelCase {
    const char* name;
    int32_t useMachine;
    bool machineOneRow;
    int32_t usePet;
    const char* tower;
    const char* pet;
};

class LobbyFightModelTest : public LobbyFightTest,
                            public ::testing::WithParamInterface<ModelCase> {};

TEST_P(LobbyFightModelTest, TheTowerAndPetComeFromTheRecordsInUse) {
    const ModelCase& c = GetParam();
    Cards().m_UseMachineID = c.useMachine;
    Cards().m_UsePetID = c.usePet;
    if (!c.machineOneRow) {
        // The row is copied before Clear, because the table's own row is gone afterwards. Putting
        // the copy back leaves machine 5 as the only one, so the fallback to machine 1 finds
        // nothing.
        const EggMachineSetting five = *Tables().GetEggMachineSetting(5);
        Tables().m_EggMachineSettings.Clear();
        Tables().m_EggMachineSettings.Insert(5, five);
    }
    Fight().BeginBattle();

    EXPECT_EQ(ModelURL(Fight().m_TowerObj.get()), c.tower);
    EXPECT_EQ(ModelURL(Fight().m_PetObj.get()), c.pet);
    if (!std::string(c.pet).empty()) {
        EXPECT_FLOAT_EQ(Fight().m_PetObj->RLCharacter()->GetNode()->GetLocalScale().x, 2.0f);
    }
    // Without a tower there is no model to ask for its position, so the case ends here.
    if (std::string(c.tower).empty()) {
        return;
    }
    const platform::engine::Vec3 at = Fight().m_TowerObj->RLCharacter()->GetNode()->GetPosition();
    // The tower's place does not depend on the machine: the same point holds for both tower
    // models.
    EXPECT_NEAR(at.x, -4.1f, 1e-4);
    EXPECT_NEAR(at.z, -4.24f, 1e-4);
}

// Machine 9 and pet 7 have no row. A missing machine falls back to machine 1, but a missing pet
// has no fallback and shows nothing.
INSTANTIATE_TEST_SUITE_P(
    Records, LobbyFightModelTest,
    ::testing::Values(ModelCase{"MachineAndPetInUse", 5, true, 1, "tower_five", "pet_model"},
                      ModelCase{"MachineWithoutRowShowsMachineOne", 9, true, 0, "tower_one", ""},
                      ModelCase{"NeitherMachineShowsNoTower", 9, false, 1, "", "pet_model"},
                      ModelCase{"PetWithoutUnit", 5, true, 2, "tower_five", ""},
                      ModelCase{"PetWithoutRecord", 5, true, 7, "tower_five", ""}),
    [](const ::testing::TestParamInfo<ModelCase>& info) { return info.param.name; });

// The first fight gives ids 1 and 2 to the cards and 3 and 4 to the enemies. The second goes on
// with 5 for its one card and 6 and 7 for its enemies, so an id kept from the old fight cannot hit
// upon a new fighter.
TEST_F(LobbyFightTest, BeginWhileRunningRebuildsFromTheCurrentDeckAndIdsAreNeverReused) {
    Deck({1, 2, 0, 0, 0, 0, 0, 0, 0, 0});
    Cards().m_UseMachineID = 1;
    Fight().BeginBattle();
    Run(1.0f);
    std::vector<int32_t> first;
    for (const auto& [id, npc] : Fight().m_NpcList) {
        first.push_back(id);
    }
    ASSERT_EQ(first, (std::vector<int32_t>{1, 2, 3, 4}));

    Deck({3, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    Cards().m_UseMachineID = 5;
    Fight().BeginBattle();

    EXPECT_EQ(Fight()._selfNpcIDList, (std::vector<int32_t>{5}));
    EXPECT_EQ(Fight()._enemyNpcIDList, (std::vector<int32_t>{6, 7}));
    EXPECT_EQ(Fight().m_NpcList.size(), 3u) << "the running fight's fighters are released first";
    EXPECT_EQ(ModelURL(Fight().m_TowerObj.get()), "tower_five");
    // The new fight starts with the full wait before fighters act, although the first one had
    // already run for a second.
    EXPECT_FLOAT_EQ(Fight()._beginAIActionTime, 4.0f);
}

// Each fight spawns two enemies, so three fights give six spawns, and the row changes with each of
// them. The choice of row is carried over from one fight to the next instead of starting afresh.
TEST_F(LobbyFightTest, TheSpawnRowAlternatesAcrossFights) {
    Deck({});
    std::vector<float> rows;
    for (int fight = 0; fight < 3; ++fight) {
        Fight().BeginBattle();
        for (int32_t id : Fight()._enemyNpcIDList) {
            rows.push_back(Fight().GetBattleNpc(id)->m_Y);
        }
        Fight().EndBattle();
    }
    EXPECT_EQ(rows, (std::vector<float>{192, 32, 192, 32, 192, 32}));

    // An odd number of spawns leaves the next fight starting on the other row.
    Fight().BeginBattle();
    // Taking an id off the list makes the fight count one enemy too few, so the check spawns a
    // ninth one on row 192. The fighter itself stays until EndBattle, and the next fight opens on
    // row 32.
    Fight()._enemyNpcIDList.pop_back();
    Fight().CheckCreateEnemyNpc();
    Fight().EndBattle();
    Fight().BeginBattle();
    EXPECT_EQ(Fight().GetBattleNpc(Fight()._enemyNpcIDList[0])->m_Y, 32.0f);
    // Eleven enemies have been spawned by now, 6 + 2 + 1 + 2, and an odd count leaves the index at
    // 1.
    EXPECT_EQ(Fight()._enemyAddPosIndex, 1);
}

TEST_F(LobbyFightTest, EnemiesAreDrawnFromTheSharedGenerator) {
    Deck({});
    // The seed is set right before the fight, as any other draw in between would shift the
    // sequence and change the enemies.
    ZvRandom::RandomSeed(77);
    const std::vector<int32_t> enemies = {687, 676, 677, 668, 673, 689, 669, 688, 692};
    std::vector<int32_t> expected;
    uint32_t seed = 77;
    for (int i = 0; i < 2; ++i) {
        // The same step as the shared generator's, in 32-bit arithmetic that wraps on overflow.
        // From 77 it gives 328102; the remainder by 90000 is 58102, which divided by 10000 is 5,
        // so the first enemy is 689. The second enemy comes from the third draw and is 676.
        seed = seed * 3877u + 29573u;
        expected.push_back(enemies[(seed % 90000u) / 10000u]);
        // The enemy's first attack time takes the next draw.
        seed = seed * 3877u + 29573u;
    }
    // Each enemy template gets a look of its own, so the drawn template shows in the model.
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        // Looks from 50 up stay clear of ids 1 to 4, which the fixture's own templates use.
        const int32_t look = 50 + static_cast<int32_t>(i);
        Look(look, "enemy_" + std::to_string(enemies[i]));
        Package().Row("enemy_" + std::to_string(enemies[i]), "models/knight.prefab.json");
        Template(enemies[i], look, 500, 0);
    }
    Fight().BeginBattle();
    std::vector<int32_t> drawn;
    for (int32_t id : Fight()._enemyNpcIDList) {
        // Six is the length of "enemy_", so what remains of the URL is the template id.
        drawn.push_back(std::stoi(ModelURL(Fight().GetBattleNpc(id)->m_RLObj.get()).substr(6)));
    }
    EXPECT_EQ(drawn, expected);
}

// --- Fighting ---

TEST_F(LobbyFightTest, NothingActsDuringTheWalkIn) {
    Deck({1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // The enemies get a range of 500 and a skill, so from their stand near x 486 they can reach
    // the own fighter near x 80. Only the wait holds them back then, not distance or a missing
    // skill.
    for (int32_t id : {687, 676, 677, 668, 673, 689, 669, 688, 692}) {
        Template(id, 1, 500, kStraightShot);
    }
    Fight().BeginBattle();
    // 125 frames make 3.906 s, just short of the 4 s wait. The further second below carries the
    // fight past it.
    Run(3.9f);
    EXPECT_TRUE(Fight().m_BulletList.empty());
    for (const auto& [id, npc] : Fight().m_NpcList) {
        EXPECT_EQ(npc->m_CastState, CAST::scsNotCast) << id;
        EXPECT_EQ(npc->m_TargetID, 0) << id;
    }
    Run(1.0f);
    bool acted = false;
    for (const auto& [id, npc] : Fight().m_NpcList) {
        acted = acted || npc->m_TargetID != 0;
    }
    EXPECT_TRUE(acted) << "after 4 s the ranged enemies aim at the own fighter";
}

// Twenty hits of 1000 bring a life of 20000 to exactly 0, which still counts as alive; the 21st
// makes it negative, and that is what kills.
TEST_F(LobbyFightTest, AnEnemyDiesOnThe21stHitIsRemoved2sLaterAndReplacedAtTheNextTopUp) {
    Deck({});
    Fight().BeginBattle();
    Run(4.0f);
    const int32_t victim = Fight()._enemyNpcIDList[0];
    UIBattleNpc* enemy = Fight().GetBattleNpc(victim);
    for (int hit = 0; hit < 20; ++hit) {
        enemy->CostLife();
    }
    // CostLife only lowers the number. Death is decided on a logic tick, so a tick must follow
    // before the state can be checked.
    Tick();
    EXPECT_EQ(enemy->m_CurrentLife, 0);
    EXPECT_NE(enemy->m_MoveState, MOVE_STATE::OnDeath) << "life 0 still lives";
    enemy->CostLife();
    Tick();
    EXPECT_EQ(enemy->m_MoveState, MOVE_STATE::OnDeath);
    EXPECT_FLOAT_EQ(enemy->m_DeathTime, 2.0f);

    // Holding back the top-up lets the removal show as a list of one enemy instead of being filled
    // up at once.
    Fight()._nextCheckEnemyTime = 100.0f;
    // This runs 61 frames, 1.906 s, and the next call 6 more, 2.094 s in all, so the two checks
    // lie on either side of the 2 s of dying.
    Run(1.9f);
    EXPECT_NE(Fight().GetBattleNpc(victim), nullptr) << "still dying";
    Run(0.2f);
    // The fighter is looked up by id because the pointer held above is no longer valid once the
    // fight has removed it.
    EXPECT_EQ(Fight().GetBattleNpc(victim), nullptr);
    EXPECT_EQ(Fight()._enemyNpcIDList.size(), 1u);

    // The four frames below last 0.125 s, just enough to pass this time. The newcomer's id is
    // higher than the victim's, as ids are not used again.
    Fight()._nextCheckEnemyTime = 0.1f;
    Run(0.125f);
    EXPECT_EQ(Fight()._enemyNpcIDList.size(), 2u) << "the top-up replaces it";
    EXPECT_GT(Fight()._enemyNpcIDList.back(), victim);
}

TEST_F(LobbyFightTest, OwnFightersShowHitsButLoseNoLifeAndHitEffectsPauseFor32Frames) {
    BareArena();
    UIBattleNpc* own = Fighter(1, kMelee, 100, 100);
    // BeginBattle makes own fighters immune; one placed by hand needs the flag set, or it would
    // lose life like the enemy.
    own->m_ImmunityDamage = true;
    UIBattleNpc* enemy = Fighter(2, kMelee, 300, 100);
    // A shown effect pauses the next ones until 32 logic frames later.
    struct Hit {
        int32_t frame;
        int32_t pausedUntil;
    };
    for (UIBattleNpc* target : {own, enemy}) {
        // The effect at frame 10 pauses others until 42, so frame 41 is too early and leaves the
        // value alone. Frame 42 is allowed again and moves it to 74, which frame 73 does not
        // reach.
        for (const Hit& hit : {Hit{10, 42}, Hit{41, 42}, Hit{42, 74}, Hit{73, 74}}) {
            // The counter goes back to 10 for the second target. That works because each fighter
            // keeps its own pause.
            m_World->m_GameLoop = hit.frame;
            target->CostLife();
            target->PlayBeHitEffect("fx_hit");
            EXPECT_EQ(target->_hitEffectCD, hit.pausedUntil) << "frame " << hit.frame;
        }
        ASSERT_NE(target->m_BeHitEffectObj, nullptr);
        EXPECT_TRUE(target->m_BeHitEffectObj->HasRLEffect());
        EXPECT_EQ(target->m_BeHitEffectObj->m_RLEffect->URL(), "fx_hit");
    }
    EXPECT_EQ(own->m_CurrentLife, 20000);
    // Four hits of 1000 from 20000: the pause holds back the effect, never the damage.
    EXPECT_EQ(enemy->m_CurrentLife, 16000) << "every hit costs life";

    // A later hit effect replaces the one still shown.
    m_World->m_GameLoop = 200;
    // Frame 200 lies past the pause, so the next effect is shown. The reference to the first one
    // is kept to see that it is released and not just forgotten.
    const platform::engine::Ref<ESfx> first = enemy->m_BeHitEffectObj->m_RLEffect;
    ASSERT_TRUE(first);
    enemy->PlayBeHitEffect("fx_tag");
    // A reference that has turned empty and an effect marked as disposed both count as released.
    EXPECT_TRUE(!first || first->isDisposed);
    EXPECT_EQ(enemy->m_BeHitEffectObj->m_RLEffect->URL(), "fx_tag");
}

struct RangeCase {
    const char* name;
    int32_t attacker;
    bool moves;
};

class LobbyFightRangeTest : public LobbyFightTest,
                            public ::testing::WithParamInterface<RangeCase> {};

// Both attackers start 200 units from the target. That is outside the melee range of 64 and inside
// the mage's 320, so only the first has to walk.
TEST_P(LobbyFightRangeTest, MeleeApproachesTo48UnitsRangedAttacksInPlace) {
    const RangeCase& c = GetParam();
    BareArena();
    UIBattleNpc* attacker = Fighter(1, c.attacker, 100, 200);
    // The walk of 152 units takes about 1.6 s; the attack waits until 2.5 s.
    attacker->m_NextAttackTime = static_cast<float>(ZvTime::GetTickCount()) + 2500.0f;
    // The target has no skill and loses no life, so it stays where it is and alive, and any change
    // in distance comes from the attacker.
    UIBattleNpc* target = Fighter(2, kDummy, 300, 200);
    target->m_ImmunityDamage = true;
    // GetDistance2 gives the squared distance; the root brings it back to lobby units.
    auto distance = [&] {
        return std::sqrt(
            ZvMath::GetDistance2(attacker->m_X, attacker->m_Y, target->m_X, target->m_Y));
    };

    // At 2.25 s the walk is over and the attack is not yet due, so the fighter is seen standing
    // between the two.
    Run(2.25f);
    EXPECT_EQ(attacker->m_CastState, CAST::scsNotCast);
    EXPECT_EQ(attacker->m_MoveState, MOVE_STATE::OnStand);
    if (c.moves) {
        EXPECT_NEAR(distance(), 48.0f, 3.01f);
    } else {
        EXPECT_EQ(attacker->m_X, 100.0f);
        EXPECT_EQ(attacker->m_Y, 200.0f);
    }
    const float waited = distance();

    // The attack falls due at 2.5 s and the check comes at 2.75 s. The cast takes 2 prepare and 4
    // recover ticks of 62.5 ms, 375 ms in all, so it is still under way.
    Run(0.5f);
    EXPECT_NE(attacker->m_CastState, CAST::scsNotCast) << "it attacks where it stands";
    EXPECT_EQ(attacker->m_TargetID, target->m_ID);
    // An exact comparison: once in range the attacker must not take another step while it casts.
    EXPECT_EQ(distance(), waited);
    EXPECT_EQ(target->m_X, 300.0f) << "a fighter without a skill never moves";
}

INSTANTIATE_TEST_SUITE_P(Ranges, LobbyFightRangeTest,
                         ::testing::Values(RangeCase{"Melee", kMelee, true},
                                           RangeCase{"Ranged", kMage, false}),
                         [](const ::testing::TestParamInfo<RangeCase>& info) {
                             return info.param.name;
                         });

TEST_F(LobbyFightTest, AnApproachPointWithANegativeCoordinateLeavesTheFighterRunningInPlace) {
    BareArena();
    // The two stand 120 units apart, more than the melee range of 64, so the fighter has to
    // approach before it can hit.
    UIBattleNpc* attacker = Fighter(1, kMelee, -100, 200);
    Fighter(2, kDummy, 20, 200);
    Run(1.0f);
    // The point 48 units short of the target lies at x -28: no destination.
    EXPECT_EQ(attacker->m_MoveState, MOVE_STATE::OnWalk);
    EXPECT_EQ(attacker->m_X, -100.0f);
    // The negative point is kept as the destination, but no step is taken toward it.
    EXPECT_LT(attacker->m_DestX, 0.0f);
}

TEST_F(LobbyFightTest, AttacksWaitForTheirCooldown) {
    BareArena();
    // Three seeds give three different waiting times, so the bounds are not tested on one lucky
    // draw.
    for (uint32_t seed : {1u, 99u, 4242u}) {
        SCOPED_TRACE(seed);
        ZvRandom::RandomSeed(seed);
        // Loading a fighter draws its first attack time, so the clock is read before; the time
        // lies less than 3000 ms after it.
        const float loaded = static_cast<float>(ZvTime::GetTickCount());
        UIBattleNpc* attacker = Fighter(1, kMage, 100, 200);
        UIBattleNpc* target = Fighter(2, kDummy, 300, 200);
        EXPECT_GE(attacker->m_NextAttackTime, loaded);
        EXPECT_LT(attacker->m_NextAttackTime, loaded + 3000);

        // The draw may come out at almost no wait, in which case there is no early moment to try,
        // so the refusal is checked only with more than 1 ms left.
        const float early = attacker->m_NextAttackTime - static_cast<float>(ZvTime::GetTickCount());
        if (early > 1) {
            EXPECT_FALSE(attacker->CastSkill(target->m_ID)) << "before its time";
            EXPECT_EQ(attacker->m_CastState, CAST::scsNotCast);
        }
        // Moves the clock alone. Without a logic tick the fighter cannot attack by itself, so the
        // cast below is the first one.
        AdvanceMsUntil(attacker->m_NextAttackTime);
        const float begun = static_cast<float>(ZvTime::GetTickCount());
        ASSERT_TRUE(attacker->CastSkill(target->m_ID));
        EXPECT_GE(attacker->m_NextAttackTime, begun + 1500);
        EXPECT_LT(attacker->m_NextAttackTime, begun + 4500);
        EXPECT_FALSE(attacker->CastSkill(target->m_ID)) << "not again before the cooldown";

        // Clears the arena for the next seed; attacker and target must not be used after this.
        Fight().RemoveAll();
    }
}

struct PrepareCase {
    int32_t prepareFrames;
    int32_t ticksToHit;
};

class LobbyFightPrepareTest : public LobbyFightTest,
                              public ::testing::WithParamInterface<PrepareCase> {};

// The first tick only opens the prepare stage and the stage is counted from the next one. With 3
// prepare frames ticks 1 and 2 do no harm and the third lands the hit; with 0 the loop is skipped
// and the very next tick lands it.
TEST_P(LobbyFightPrepareTest, TheHitLandsWhenThePrepareStageEnds) {
    const PrepareCase& c = GetParam();
    SkillRow(kSlash, c.prepareFrames, 0);
    BareArena();
    UIBattleNpc* attacker = Fighter(1, kMelee, 100, 200);
    // A time of 0 has already passed, so the attack starts on the first tick. The target is 50
    // units away, within the melee range, so no walk delays it.
    attacker->m_NextAttackTime = 0;
    UIBattleNpc* target = Fighter(2, kDummy, 150, 200);

    Tick();
    ASSERT_EQ(attacker->m_CastState, CAST::scsPrepare);
    for (int32_t tick = 1; tick < c.ticksToHit; ++tick) {
        Tick();
        EXPECT_EQ(target->m_CurrentLife, 20000) << "tick " << tick;
    }
    Tick();
    EXPECT_EQ(target->m_CurrentLife, 19000);
    EXPECT_EQ(attacker->m_CastState, CAST::scsRecover);
    EXPECT_TRUE(target->m_BeHitEffectObj != nullptr && target->m_BeHitEffectObj->HasRLEffect());
    for (int tick = 0; tick < 4; ++tick) {
        Tick();
    }
    EXPECT_EQ(attacker->m_CastState, CAST::scsNotCast) << "after 4 recover frames";
}

INSTANTIATE_TEST_SUITE_P(Frames, LobbyFightPrepareTest,
                         ::testing::Values(PrepareCase{0, 1}, PrepareCase{3, 3}));

// Death does not break off a cast that has begun: the stages go on while the fighter is already in
// its dying state.
TEST_F(LobbyFightTest, AnEnemyDyingInItsPrepareStageStillLandsItsHit) {
    SkillRow(kSlash, 3, 0);
    BareArena();
    UIBattleNpc* enemy = Fighter(2, kMelee, 100, 200);
    enemy->m_NextAttackTime = 0;
    UIBattleNpc* target = Fighter(1, kDummy, 150, 200);
    Tick();
    ASSERT_EQ(enemy->m_CastState, CAST::scsPrepare);
    // Setting a negative life directly stands for the fatal hit. It happens after the cast has
    // started, or the fighter would not begin one.
    enemy->m_CurrentLife = -1000;
    for (int tick = 0; tick < 3; ++tick) {
        Tick();
    }
    EXPECT_EQ(enemy->m_MoveState, MOVE_STATE::OnDeath);
    EXPECT_EQ(target->m_CurrentLife, 19000);
    EXPECT_EQ(enemy->m_CastState, CAST::scsRecover);
}

// The fighter shows rlDir and has to turn toward dir, both in steps of 256 to a full circle; dt is
// the length of one frame in seconds.
struct TurnCase {
    int32_t dir;
    int32_t rlDir;
    float dt;
    int32_t expected;
};

class LobbyFightTurnTest : public LobbyFightTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(LobbyFightTurnTest, TurnsTheShorterWayWithin0To256) {
    const TurnCase& c = GetParam();
    // No template is loaded, as the turn needs only the two directions.
    UIBattleNpc* npc = Fight().CreateBattleNpc();
    npc->m_Dir = c.dir;
    npc->m_RLDir = c.rlDir;
    npc->ProcessRLTurn(c.dt);
    EXPECT_EQ(npc->m_RLDir, c.expected);
}

// From 10 back to 200 it is 66 steps against 190 forwards. The frame of 1/32 s turns half of the
// 66: 10 - 33 = -23, which wraps to 233. In the case from 0 to 100 it likewise turns half, 50.
INSTANTIATE_TEST_SUITE_P(Turns, LobbyFightTurnTest,
                         ::testing::Values(
                             // Across 0 forwards: 256 stays and shows as 0.
                             TurnCase{0, 250, 1.0f, 256},
                             // Across 0 backwards.
                             TurnCase{250, 0, 1.0f, 250},
                             // A large turn at up to 180 x 16 steps a second.
                             TurnCase{100, 0, 0.03125f, 50},
                             // The shorter way from 10 to 200 is backwards, wrapping below 0.
                             TurnCase{200, 10, 0.03125f, 233},
                             // A small turn at the lowest rate, truncated toward zero.
                             TurnCase{3, 0, 0.01f, 1}));

TEST_F(LobbyFightTest, DirectionsStayWithinRangeThroughAFight) {
    Deck({1, 2, 3, 4, 5, 6, 0, 0, 0, 0});
    // Arming the enemies for melee makes both sides walk and turn toward each other, which gives
    // many different directions.
    for (int32_t id : {687, 676, 677, 668, 673, 689, 669, 688, 692}) {
        Template(id, 1, 64, kSlash);
    }
    Fight().BeginBattle();
    // Forty rounds make 10 s, of which the first 4 are the walk-in. The list is read anew in each
    // round, as fighters may die and be replaced in between.
    for (int i = 0; i < 40; ++i) {
        Run(0.25f);
        for (const auto& [id, npc] : Fight().m_NpcList) {
            ASSERT_GE(npc->m_Dir, 0);
            ASSERT_LE(npc->m_Dir, 255);
            ASSERT_GE(npc->m_RLDir, 0);
            // The shown direction may be 256, one more than the wanted one, because a turn across
            // 0 can end there without being folded back.
            ASSERT_LE(npc->m_RLDir, 256);
        }
    }
}

// --- Projectiles ---

struct DropCase {
    const char* name;
    float destX;
    float destY;
    bool knownCaster;
    bool knownLook;
};

class LobbyFightDropTest : public LobbyFightTest, public ::testing::WithParamInterface<DropCase> {};

// A failed load only leaves the flag unset. The projectile stays in the list until the next UI
// frame, which drops it with neither damage nor landing.
TEST_P(LobbyFightDropTest, AProjectileThatCannotFlyIsDroppedOnTheNextFrameWithoutEffect) {
    const DropCase& c = GetParam();
    BareArena();
    UIBattleNpc* caster = Fighter(1, kDummy, 100, 100);
    UIBattleNpc* target = Fighter(2, kDummy, 300, 100);
    UIBullet* bullet = Fight().CreateBullet();
    // No projectile row has id 77, and only two fighters exist, so 99 names no caster.
    bullet->LoadBullet(c.knownLook ? kStraightBullet : 77, c.knownCaster ? caster->m_ID : 99,
                       target->m_ID, c.destX, c.destY);
    EXPECT_FALSE(bullet->m_IsLoadSuc);

    Fight().FrameMove(kStep);
    EXPECT_TRUE(Fight().m_BulletList.empty());
    EXPECT_TRUE(Fight().m_LandingEffects.empty());
    EXPECT_EQ(target->m_CurrentLife, 20000);
}

// A coordinate of exactly 0 is refused like a negative one, so each case breaks a single condition
// and leaves the others valid.
INSTANTIATE_TEST_SUITE_P(Drops, LobbyFightDropTest,
                         ::testing::Values(DropCase{"XAtZero", 0, 100, true, true},
                                           DropCase{"NegativeX", -5, 100, true, true},
                                           DropCase{"YAtZero", 300, 0, true, true},
                                           DropCase{"UnknownCaster", 300, 100, false, true},
                                           DropCase{"UnknownLook", 300, 100, true, false}),
                         [](const ::testing::TestParamInfo<DropCase>& info) {
                             return info.param.name;
                         });

TEST_F(LobbyFightTest, AStraightProjectileHomesOnItsTargetAndVanishesWhenTheTargetGoes) {
    BareArena();
    UIBattleNpc* caster = Fighter(1, kDummy, 100, 100);
    UIBattleNpc* target = Fighter(2, kDummy, 300, 100);
    UIBullet* hitting = Fight().CreateBullet();
    hitting->LoadBullet(kStraightBullet, caster->m_ID, target->m_ID, 300, 100);
    ASSERT_TRUE(hitting->m_IsLoadSuc);
    EXPECT_EQ(hitting->m_RLZ, 40.0f);

    // 200 units at 32 x 16 a second: on its way after 0.25 s, arrived after 0.5 s.
    target->MoveTo(300, 150);
    // UI frames alone move a straight shot, so neither ticks nor the engine clock are needed.
    // Eight frames fly 8 x 16 = 128 of the roughly 206 units to the moved target.
    for (int i = 0; i < 8; ++i) {
        Fight().FrameMove(kStep);
    }
    ASSERT_EQ(Fight().m_BulletList.size(), 1u);
    EXPECT_GT(hitting->m_RLY, 100.0f) << "it follows the target";
    // With these, 20 frames have passed, 0.625 s, well beyond the time needed. The projectile is
    // gone then, so its pointer is not read again.
    for (int i = 0; i < 12; ++i) {
        Fight().FrameMove(kStep);
    }
    EXPECT_TRUE(Fight().m_BulletList.empty());
    EXPECT_EQ(target->m_CurrentLife, 19000);
    EXPECT_TRUE(Fight().m_LandingEffects.empty()) << "a hit plays the hit effect, not the landing";

    UIBullet* orphan = Fight().CreateBullet();
    orphan->LoadBullet(kStraightBullet, caster->m_ID, target->m_ID, 300, 150);
    // One frame puts the projectile on its way, so it loses its target in flight and not at the
    // start.
    Fight().FrameMove(kStep);
    // The id is read first, since the fighter is shut down and then erased by that id.
    const int32_t gone = target->m_ID;
    target->UnInit();
    Fight().m_NpcList.erase(gone);
    Fight().FrameMove(kStep);
    // A vanished target gives neither a hit nor a landing effect, unlike a dying one that is still
    // in the list.
    EXPECT_TRUE(Fight().m_BulletList.empty());
    EXPECT_TRUE(Fight().m_LandingEffects.empty());
}

TEST_F(LobbyFightTest, AProjectileReachingADyingTargetLandsAndCostsNoLife) {
    BareArena();
    UIBattleNpc* caster = Fighter(1, kDummy, 100, 100);
    // Three units are less than the 16 a shot covers in one frame, so it arrives on the first
    // frame.
    UIBattleNpc* target = Fighter(2, kDummy, 103, 100);
    // Only the state is set and life stays full, so any loss of life would show in the check
    // below.
    target->m_MoveState = MOVE_STATE::OnDeath;
    Fight().CreateBullet()->LoadBullet(kStraightBullet, caster->m_ID, target->m_ID, 103, 100);

    Fight().FrameMove(kStep);
    EXPECT_TRUE(Fight().m_BulletList.empty());
    EXPECT_EQ(target->m_CurrentLife, 20000);
    ASSERT_EQ(Fight().m_LandingEffects.size(), 1u);
    ESfx* landing = Fight().m_LandingEffects.begin()->second.Get();
    ASSERT_NE(landing, nullptr);
    EXPECT_EQ(landing->URL(), "fx_land");
    // The effect appears where the projectile was, at x 100, and not at the target's 103: the
    // difference of 3 / 48 is far above the tolerance. Its height of 40 units becomes 40 / 48 =
    // 0.83.
    EXPECT_NEAR(landing->GetNode()->GetPosition().x, 100.0f / 48 - 5, 1e-4);
    EXPECT_NEAR(landing->GetNode()->GetPosition().y, 40.0f / 48, 1e-4);
}

TEST_F(LobbyFightTest, AnArcLandsAfterItsFlightTimeWithItsLandingEffect) {
    BareArena();
    UIBattleNpc* caster = Fighter(1, kDummy, 100, 100);
    UIBattleNpc* target = Fighter(2, kDummy, 260, 100);
    UIBullet* arc = Fight().CreateBullet();
    arc->LoadBullet(kArcBullet, caster->m_ID, target->m_ID, 260, 100);
    ASSERT_TRUE(arc->m_IsLoadSuc);
    // L = 160 at 32 units per logic frame: 160 / 32 x 62.5 ms.
    EXPECT_EQ(arc->m_DurationTime, 312);
    EXPECT_EQ(arc->m_TargetID, 0) << "an arc keeps no target";

    float peak = 0;
    for (int i = 0; i < 9; ++i) {
        // The flight is measured in milliseconds, so the engine clock is moved along with the
        // fight here, unlike for the straight shots above.
        Frame(kStep);
        Fight().FrameMove(kStep);
        peak = std::max(peak, arc->m_RLZ);
    }
    ASSERT_EQ(Fight().m_BulletList.size(), 1u) << "281 ms flown";
    EXPECT_GT(peak, 48.0f) << "it rises above its base height";
    // Eleven frames make 343 ms, past the 312 of the flight. The projectile is released on
    // landing, so its height is read only in the loop before.
    for (int i = 0; i < 2; ++i) {
        Frame(kStep);
        Fight().FrameMove(kStep);
    }
    EXPECT_TRUE(Fight().m_BulletList.empty());
    EXPECT_EQ(target->m_CurrentLife, 20000) << "an arc costs no life";
    ASSERT_EQ(Fight().m_LandingEffects.size(), 1u);

    // The landing effect ends by itself after its 0.25 s and is released.
    for (int i = 0; i < 60 && !Fight().m_LandingEffects.empty(); ++i) {
        Frame(kStep);
    }
    EXPECT_TRUE(Fight().m_LandingEffects.empty());
}

TEST_F(LobbyFightTest, ALookWithoutVelocityArrivesAtOnce) {
    // The rows are overridden before the projectiles load. A velocity of 0 must give a flight time
    // of 0 and not a division by zero.
    BulletRow(kArcBullet, 1, 0);
    BulletRow(kStraightBullet, 0, 0);
    BareArena();
    UIBattleNpc* caster = Fighter(1, kDummy, 100, 100);
    UIBattleNpc* target = Fighter(2, kDummy, 300, 100);
    UIBullet* arc = Fight().CreateBullet();
    arc->LoadBullet(kArcBullet, caster->m_ID, target->m_ID, 300, 100);
    UIBullet* straight = Fight().CreateBullet();
    straight->LoadBullet(kStraightBullet, caster->m_ID, target->m_ID, 300, 100);
    ASSERT_TRUE(arc->m_IsLoadSuc);
    ASSERT_TRUE(straight->m_IsLoadSuc);
    EXPECT_EQ(arc->m_DurationTime, 0);

    // A single frame finishes both shots over the full 200 units: the target loses one hit's 1000
    // and one landing effect is left, from the arc.
    Fight().FrameMove(kStep);
    EXPECT_TRUE(Fight().m_BulletList.empty());
    EXPECT_EQ(target->m_CurrentLife, 19000) << "the straight one hit";
    EXPECT_EQ(Fight().m_LandingEffects.size(), 1u) << "the arc landed";
}

TEST_F(LobbyFightTest, EndingTheFightReleasesLandingEffectsStillPlaying) {
    // With a life time of 0 the effect does not end by itself, so its disappearance can only come
    // from EndBattle.
    Describe("fx_land", {{"lifeTime", 0}});
    BareArena();
    Fight().PlayLandingEffect("fx_land", 100, 100, 0, 0);
    ASSERT_EQ(Fight().m_LandingEffects.size(), 1u);
    // The reference is taken before the fight ends, because the list that held the effect is
    // emptied then.
    const platform::engine::Ref<ESfx> effect = Fight().m_LandingEffects.begin()->second;

    Fight().EndBattle();
    EXPECT_TRUE(Fight().m_LandingEffects.empty());
    // Two engine frames leave time for a release that is carried out on a later frame.
    Frames(2);
    EXPECT_TRUE(!effect || effect->isDisposed);
}

}  // namespace
