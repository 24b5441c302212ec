// Scene items and coin drops over real models and effects: a scene item's model by template
// kind and map variant, its drop, its validity queue and its animations by state; a coin's
// random start, its phases by logic frame, its glide and its flight; an NPC's coin drops and
// equipment drop; and the towers' deploy and star-up bullets.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/ZvRandom.h"
#include "core/ZvTime.h"
#include "data/DataManager.h"
#include "framework/ECharacter.h"
#include "tests/world/SkillTestSupport.h"
#include "tests/world/WorldTestSupport.h"
#include "world/Doodad.h"
#include "world/MoneyDoodad.h"
#include "world/Npc.h"
#include "world/Player.h"
#include "world/Scene.h"

using game::Doodad;
using game::MoneyDoodad;
using game::Npc;
using DS = Doodad::DOODAD_STATE;

namespace {

// The fixture makes kClient the client player, so a unit employed by kClient belongs to the side
// of m_SelfTower and one employed by kRival to the side of m_DestTower.
constexpr uint32_t kClient = 0x10000001u;
constexpr uint32_t kRival = 0x10000002u;
constexpr int32_t kPlayerCard = 1;
constexpr int32_t kOtherCard = 2;
constexpr int32_t kEquip = 5;
constexpr int32_t kEquipRes = 50;
// The seconds in one logic frame at 16 frames a second, 0.0625. The flight test relies on it: one
// FrameMove of this length has to cover exactly the per-frame velocity.
constexpr float kFrameSeconds = 1.0f / 16.0f;

// Two towers, a unit without a model and small tables, shared by the coin, equipment and tower
// bullet tests. A test sets the unit's fields, calls one of its effect methods and then reads the
// bullet list, the coin list or a tower's animation.
class SceneItemTest : public zvtest::SkillFixture {
protected:
    // The base set-up comes first because the tables, the world and the units used here come from
    // it. The towers have to exist before the battle data can take their ids.
    void SetUp() override {
        SkillFixture::SetUp();
        for (const char* key : {"fx_coin_trail", "fx_item_drop", "sfx_common_niudan_open_3"}) {
            Describe(key, {{"lifeTime", 0}});
        }
        // Tests pass resource 6 to LoadDoodad as the coin's model. They never pass 7 or 41
        // themselves; those two show up through the count of live trail and drop effects.
        Tables().m_UIResSettings.Insert(6, {6, "knight"});
        Tables().m_UIResSettings.Insert(7, {7, "fx_coin_trail"});
        Tables().m_UIResSettings.Insert(41, {41, "fx_item_drop"});
        Tables().m_UIResSettings.Insert(kEquipRes, {kEquipRes, "knight"});
        // Each bullet row from 990 to 995 has its own id, so m_BulletID alone tells which one a
        // star level chose.
        for (int32_t id = 990; id <= 995; ++id) {
            Put(BulletRow(id, 3, 20));
        }
        // The two card rows differ in nothing but their id and isplayercard, so a different
        // outcome in the deploy test comes down to that flag.
        game::CardSetting card;
        card.cardid = kPlayerCard;
        card.isplayercard = 1;
        Tables().m_CardSettings.Insert(kPlayerCard, card);
        card.cardid = kOtherCard;
        card.isplayercard = 0;
        Tables().m_CardSettings.Insert(kOtherCard, card);
        // A drop finds its model in two steps: equipment 5 names resource 50, and resource 50
        // names "knight".
        game::EquipSetting equip;
        equip.equipid = kEquip;
        equip.dropresid = kEquipRes;
        Tables().m_EquipSettings.Insert(kEquip, equip);
        m_Data = std::make_unique<game::DataManager>();
        W().m_ClientPlayerID = kClient;
        // The towers share x 400 and differ in y, 1800 against 200, so a bullet's starting y is
        // enough to tell which tower fired it. Their numbers 10 and 11 become the ids 0x4000000A
        // and 0x4000000B.
        m_SelfTower = Unit(10, 400, 1800);
        m_DestTower = Unit(11, 400, 200);
        m_Data->m_Battle.m_SelfTowerNpcID = m_SelfTower->m_ID;
        m_Data->m_Battle.m_DestTowerNpcID = m_DestTower->m_ID;
        m_Unit = Unit(1, 800, 1000, false);
        // Phases are counted from the frame in which a coin is made, so a coin made at the start
        // of a test sees frame 101 first.
        W().m_GameLoop = 100;
    }
    // Undoes SetUp in reverse: the data manager was made after the base's set-up and goes before
    // the base's tear-down.
    void TearDown() override {
        m_Data.reset();
        SkillFixture::TearDown();
    }
    game::BulletManager& Mgr() { return *W().m_BulletMgr; }
    // Gives an empty string while there is no character, so a comparison with "mark" or "at01"
    // fails as an ordinary expectation instead of dereferencing null.
    static std::string Animation(Npc* npc) {
        return npc->m_RLObj->RLCharacter() ? npc->m_RLObj->RLCharacter()->AnimationName() : "";
    }
    // "mark" is a sentinel animation. A tower still showing it after a call has played nothing
    // since, which is how the tests prove that an animation did not start.
    void MarkTowers() {
        for (Npc* tower : {m_SelfTower, m_DestTower}) {
            tower->m_RLObj->PlayAnimation("mark");
        }
    }
    // A logic frame for one coin.
    static void LogicFrame(game::World& world, MoneyDoodad& coin) {
        // The counter moves before Activate, so the coin already sees the new frame. The other
        // order would shift every phase count by one.
        ++world.m_GameLoop;
        coin.Activate();
    }

    std::unique_ptr<game::DataManager> m_Data;
    // These are plain pointers to units obtained from Unit(); the fixture never deletes them.
    Npc* m_SelfTower = nullptr;
    Npc* m_DestTower = nullptr;
    Npc* m_Unit = nullptr;
};

// In these cases star 0 uses bullet 991 from the opposite side's tower; stars 1 and 2 use 990, 3
// and 4 use 994, 5 and 6 use 995, all from the unit's own side, and star 9 goes back to 990. The
// firing tower animates at 1, 3 and 5. A named caster replaces the tower, and an unknown one does
// not fall back to it.
TEST_F(SceneItemTest, StarUpBulletsComeFromTheCasterOrTheTowerOfTheirSide) {
    struct Case {
        const char* name;
        uint32_t employer;
        uint32_t caster;  // 0: a tower
        uint8_t upStar;
        int32_t bullet;  // 0: none
        // Not read when bullet is 0, since the loop moves on before it picks a tower.
        bool fromSelfTower;
        bool towerAnimation;
    } cases[] = {
        {"star 0 of the client comes from the other tower", kClient, 0, 0, 991, false, false},
        {"star 0 of the rival comes from the client's tower", kRival, 0, 0, 991, true, false},
        {"star 1 of the client", kClient, 0, 1, 990, true, true},
        {"star 1 of the rival", kRival, 0, 1, 990, false, true},
        {"star 2", kClient, 0, 2, 990, true, false},
        {"star 3", kClient, 0, 3, 994, true, true},
        {"star 4", kClient, 0, 4, 994, true, false},
        {"star 5", kClient, 0, 5, 995, true, true},
        {"star 6", kClient, 0, 6, 995, true, false},
        {"star 9", kClient, 0, 9, 990, true, false},
        {"a named caster", kClient, 0x4000000Bu, 3, 994, false, true},
        {"an unknown caster", kClient, 0x40000063u, 3, 0, true, false},
        {"no employer", 0, 0, 3, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Bullets of the previous case would otherwise still be in the list and break the size
        // check of exactly one.
        Mgr().RemoveAllBullet();
        MarkTowers();
        m_Unit->m_Employer = c.employer;
        m_Unit->PlayUpStarEffect(c.caster, c.upStar, 7);
        if (c.bullet == 0) {
            EXPECT_TRUE(Mgr().m_BulletList.empty());
            EXPECT_EQ(Animation(m_SelfTower), "mark");
            continue;
        }
        ASSERT_EQ(Mgr().m_BulletList.size(), 1u);
        const game::Bullet& bullet = *Mgr().m_BulletList[0];
        // For the named caster, 0x4000000B is unit 11, which is m_DestTower, so the flag is false
        // there although the employer is the client.
        Npc* tower = c.fromSelfTower ? m_SelfTower : m_DestTower;
        EXPECT_EQ(bullet.m_BulletID, c.bullet);
        EXPECT_FLOAT_EQ(bullet.m_RLY, static_cast<float>(tower->m_Y)) << "starts at the caster";
        EXPECT_EQ(bullet.m_TargetID, m_Unit->m_ID);
        EXPECT_EQ(bullet.m_ResponseParam, 7);
        EXPECT_EQ(Animation(tower), c.towerAnimation ? "at01" : "mark");
    }
}

// The star level picks the bullet, 992 for three and 993 for four, and the employer picks the
// tower. A card that is not a player card, or an employer of 0, stops the whole effect, animation
// included.
TEST_F(SceneItemTest, ADeployedPlayerCardGetsTheDeployBulletFromItsSidesTower) {
    struct Case {
        const char* name;
        int32_t card;
        uint32_t employer;
        int32_t star;
        int32_t bullet;  // 0: none
        bool fromSelfTower;
    } cases[] = {
        {"a fourth star", kPlayerCard, kClient, 4, 993, true},
        {"a third star", kPlayerCard, kClient, 3, 992, true},
        {"the rival's card", kPlayerCard, kRival, 4, 993, false},
        {"not a player card", kOtherCard, kClient, 4, 0, true},
        {"no employer", kPlayerCard, 0, 4, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mgr().RemoveAllBullet();
        MarkTowers();
        // m_CardID is set through a byte, so card ids used here must stay below 256.
        m_Unit->m_CardID = static_cast<uint8_t>(c.card);
        m_Unit->m_Employer = c.employer;
        m_Unit->m_StarLevel = c.star;
        m_Unit->PlayBirthTowerEffect();
        if (c.bullet == 0) {
            EXPECT_TRUE(Mgr().m_BulletList.empty());
            EXPECT_EQ(Animation(m_SelfTower), "mark");
            continue;
        }
        ASSERT_EQ(Mgr().m_BulletList.size(), 1u);
        Npc* tower = c.fromSelfTower ? m_SelfTower : m_DestTower;
        EXPECT_EQ(Mgr().m_BulletList[0]->m_BulletID, c.bullet);
        EXPECT_FLOAT_EQ(Mgr().m_BulletList[0]->m_RLY, static_cast<float>(tower->m_Y));
        EXPECT_EQ(Animation(tower), "at01");
        // Asserted first because the next line dereferences m_RLEffect.
        ASSERT_TRUE(tower->m_SkillEffect->HasRLEffect());
        EXPECT_EQ(tower->m_SkillEffect->m_RLEffect->URL(), Npc::kTowerOpenEffect);
    }
}

// Twenty coins are cut to eleven, while six and five are made in full. The scatter range doubles
// from 64 to 128 between five and six coins.
TEST_F(SceneItemTest, CoinDropsSpreadByTheirCountAndFlyOnlyWhenNothingNewDrops) {
    struct Case {
        int32_t count;
        size_t made;
        int32_t range;
    } cases[] = {{20, 11, 128}, {6, 6, 128}, {5, 5, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        m_Unit->AddBattleMoney(m_SelfTower->m_ID, c.count, 0);
        // A new drop replaces the coins still lying there: after twenty and then six the list
        // holds 6, not 17.
        ASSERT_EQ(m_Unit->m_MoneyDoodads.size(), c.made) << "the earlier coins went";
        for (const auto& coin : m_Unit->m_MoneyDoodads) {
            ASSERT_NE(coin->m_RLObj, nullptr);
            EXPECT_EQ(coin->m_EndPosX, m_SelfTower->m_X);
            EXPECT_EQ(coin->m_EndPosY, m_SelfTower->m_Y);
            // The distance is measured from the unit's spot at (800, 1000). Scatter offsets are
            // cut toward zero, so the check against the range needs no tolerance.
            const double spread = std::hypot(coin->m_DestX - 800, coin->m_DestY - 1000);
            EXPECT_LE(spread, c.range);
            EXPECT_EQ(coin->m_State, MoneyDoodad::kPopUp);
            EXPECT_EQ(coin->m_RotateSpeed, 4);
        }
    }
    // A call with neither coins nor equipment makes nothing and removes nothing; it sends the five
    // coins of the last case into flight, each with one trail effect.
    m_Unit->AddBattleMoney(m_SelfTower->m_ID, 0, 0);
    ASSERT_EQ(m_Unit->m_MoneyDoodads.size(), 5u);
    for (const auto& coin : m_Unit->m_MoneyDoodads) {
        EXPECT_EQ(coin->m_State, MoneyDoodad::kFlight);
    }
    EXPECT_EQ(Live("fx_coin_trail"), 5);
    // One new coin replaces the five flying ones. Without a tower to fly to, its end point is the
    // fixed fallback position.
    m_Unit->AddBattleMoney(0x40000063u, 1, 0);
    ASSERT_EQ(m_Unit->m_MoneyDoodads.size(), 1u);
    EXPECT_EQ(m_Unit->m_MoneyDoodads[0]->m_EndPosX, Npc::kNoTowerX) << "no such tower";
    EXPECT_EQ(m_Unit->m_MoneyDoodads[0]->m_EndPosY, Npc::kNoTowerY);
    m_Unit->RemoveAllMoney();
    EXPECT_TRUE(m_Unit->m_MoneyDoodads.empty());
    EXPECT_EQ(Live("fx_coin_trail"), 0) << "the flight effects went with their coins";
}

// A co-operative battle always uses the offset (192, -32). Otherwise the offset depends on both
// the player's end of the map and the tower's owner, and it is not a plain mirror: the other tower
// gives -160 from the bottom but 192 from the top.
TEST_F(SceneItemTest, AnEquipmentDropLandsBesideTheTowerByTheBattlesSides) {
    struct Case {
        const char* name;
        int32_t matchType;
        bool bottom;
        bool ownTower;
        int32_t dx;
        int32_t dy;
    } cases[] = {
        {"co-operative", game::BattleData::smrtMatchCooperate, false, false, 192, -32},
        {"bottom, own tower", 0, true, true, 192, -32},
        {"bottom, other tower", 0, true, false, -160, 0},
        {"top, own tower", 0, false, true, -192, -32},
        {"top, other tower", 0, false, false, 192, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Data->m_Battle.m_MatchType = c.matchType;
        m_Data->m_Battle.m_IsBottom = c.bottom;
        Npc* tower = c.ownTower ? m_SelfTower : m_DestTower;
        m_Unit->AddBattleMoney(tower->m_ID, 2, kEquip);
        // Two coins and the equipment make three. The equipment is added after the coins, which is
        // why back() is the drop to look at.
        ASSERT_EQ(m_Unit->m_MoneyDoodads.size(), 3u);
        const MoneyDoodad& drop = *m_Unit->m_MoneyDoodads.back();
        EXPECT_EQ(drop.m_EndPosX, tower->m_X + c.dx);
        EXPECT_EQ(drop.m_EndPosY, tower->m_Y + c.dy);
        // Unlike a coin, which spins at 4 from a random angle, equipment lies still at angle 0 and
        // shows no end tag.
        EXPECT_EQ(drop.m_RotateSpeed, 0);
        EXPECT_FALSE(drop.m_ShowEndTag);
        EXPECT_FLOAT_EQ(drop.m_RLDir, 0.0f);
    }
    // Equipment counts as a new drop even with a coin count of 0, so the three earlier doodads are
    // replaced rather than sent into flight.
    m_Unit->AddBattleMoney(0x40000063u, 0, kEquip);
    ASSERT_EQ(m_Unit->m_MoneyDoodads.size(), 1u) << "equipment alone drops";
    EXPECT_EQ(m_Unit->m_MoneyDoodads[0]->m_EndPosX, Npc::kNoTowerX);
    m_Unit->AddBattleMoney(m_SelfTower->m_ID, 1, 77);
    EXPECT_EQ(m_Unit->m_MoneyDoodads.size(), 1u) << "an unknown equipment drops nothing more";
}

// The test makes the four draws itself, sets the same seed again and lets the coin repeat them. An
// extra, missing or reordered draw in LoadDoodad would shift the values that follow.
TEST_F(SceneItemTest, ACoinDrawsItsSpinHeightAndScatterPointInThatOrder) {
    game::ZvRandom::RandomSeed(1234);
    // Each draw has its own statement because C++ does not fix the order in which the arguments of
    // one call are evaluated.
    const uint32_t spin = game::ZvRandom::Random(360);
    const uint32_t height = game::ZvRandom::Random(40) + 30;
    const auto direction = static_cast<int32_t>(game::ZvRandom::Random(256));
    const auto r = static_cast<int32_t>(game::ZvRandom::Random(64));
    game::ZvRandom::RandomSeed(1234);
    MoneyDoodad coin;
    coin.Init();
    coin.LoadDoodad(801, 999, 400, 1800, 6, 64);
    EXPECT_FLOAT_EQ(coin.m_RLDir, static_cast<float>(spin));
    EXPECT_EQ(coin.m_MaxHeight, static_cast<int32_t>(height));
    // Sine and cosine are whole numbers scaled by 4096. The product has to come before the
    // division, and the division cuts toward zero, so the same formula is needed to get the same
    // unit.
    EXPECT_EQ(coin.m_DestX, 801 + r * game::ZvMath::Cos(direction) / 4096);
    EXPECT_EQ(coin.m_DestY, 999 + r * game::ZvMath::Sin(direction) / 4096);
    EXPECT_FLOAT_EQ(coin.m_RLZ, MoneyDoodad::kGround);
    // The arc tops at its height half-way and is back on the ground at 500 ms.
    EXPECT_NEAR(coin.m_A * 250 * 250 + coin.m_B * 250 + coin.m_C, height, 0.01);
    // The time in the arc is in milliseconds. With C at 0, a height of 50 would mean A = -0.0008
    // and B = 0.4: at 250 ms that gives -50 + 100 = 50, and at 500 ms -200 + 200 = 0.
    EXPECT_NEAR(coin.m_A * 500 * 500 + coin.m_B * 500 + coin.m_C, 0.0, 0.01);
    coin.UnInit();

    MoneyDoodad none;
    none.Init();
    // Set beforehand, so that the check below can tell that a failed load left the flag alone.
    none.m_IsRemove = true;
    none.LoadDoodad(800, 1000, 400, 1800, 99, 64);
    EXPECT_TRUE(none.m_IsRemove) << "a resource without a path loads nothing";
    EXPECT_EQ(none.m_RLObj->RLCharacter(), nullptr);
    none.UnInit();
}

// The test before this one recomputes its expectations with the same generator and sine table, so
// it would not notice a change in either. Here the expected values are written out.
TEST_F(SceneItemTest, ScriptedDrawsGiveTheCoinsSpinHeightAndScatterPoint) {
    // Seeds whose four draws are known: spin, height - 30, direction, distance.
    struct Case {
        uint32_t seed;
        int32_t range;
        float spin;
        int32_t height;
        int32_t destX;
        int32_t destY;
    } cases[] = {
        // Draws 202, 7, 64 (straight along y), 69.
        {137, 128, 202.0f, 37, 801, 999 + 69},
        // Draws 338, 39, 160 (both axes -2896 / 4096), 37: -26.2 truncates toward zero.
        {105, 64, 338.0f, 69, 801 - 26, 999 - 26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        game::ZvRandom::RandomSeed(c.seed);
        MoneyDoodad coin;
        coin.Init();
        // The range bounds the fourth draw. The distance of 69 for seed 137 is possible with a
        // range of 128 but not with 64.
        coin.LoadDoodad(801, 999, 400, 1800, 6, c.range);
        EXPECT_FLOAT_EQ(coin.m_RLDir, c.spin);
        EXPECT_EQ(coin.m_MaxHeight, c.height);
        EXPECT_EQ(coin.m_DestX, c.destX);
        EXPECT_EQ(coin.m_DestY, c.destY);
        coin.UnInit();
    }
}

// Made in frame 100, the coin pops up in 101 to 104, bounces in 105 to 114 and rests from 115 on.
// Thirty frames run well past that, so a coin leaving its rest would also show.
TEST_F(SceneItemTest, ACoinPopsForFiveLogicFramesBouncesForTenThenRests) {
    MoneyDoodad coin;
    coin.Init();
    coin.LoadDoodad(800, 1000, 400, 1800, 6, 64);
    int popped = 0;
    int bounced = 0;
    for (int i = 0; i < 30; ++i) {
        LogicFrame(W(), coin);
        // The comparison adds 1 or 0, so each counter ends as the number of frames after which the
        // coin was in that state.
        popped += coin.m_State == MoneyDoodad::kPopUp;
        bounced += coin.m_State == MoneyDoodad::kBounce;
    }
    EXPECT_EQ(popped, 4) << "frames 101 to 104 after creation in 100; the fifth switches";
    EXPECT_EQ(bounced, 10);
    EXPECT_EQ(coin.m_State, MoneyDoodad::kRest);
    coin.UnInit();
}

// A destination of 0 on either axis means that there is no scatter point, so the coin stays where
// it is. Reaching the point is recorded the same way, by setting m_DestX to 0.
TEST_F(SceneItemTest, TheScatterGlideStopsNearItsPointAndNeverStartsOnAZeroCoordinate) {
    struct Case {
        const char* name;
        int32_t destX;
        int32_t destY;
        bool moves;
    } cases[] = {
        {"far", 900, 1000, true},
        {"within 10 units", 809, 1000, false},
        {"a zero x", 0, 1000, false},
        {"a zero y", 900, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoneyDoodad coin;
        coin.Init();
        coin.LoadDoodad(800, 1000, 400, 1800, 6, 64);
        // Puts the coin straight into its rest, so no logic frames are needed before the glide can
        // be seen.
        coin.m_State = MoneyDoodad::kRest;
        coin.m_DestX = c.destX;
        coin.m_DestY = c.destY;
        coin.FrameMove(0.5f);
        EXPECT_FALSE(coin.m_IsRemove);
        EXPECT_EQ(coin.m_RLX != 800.0f, c.moves);
        if (c.moves) {
            EXPECT_FLOAT_EQ(coin.m_RLX, 832.0f) << "64 units a second";
            // After the first step to 832 the coin goes to 864 and 896. There it is 4 units away,
            // so the next call clears the point instead of moving. The remaining calls show that
            // it stays put.
            for (int i = 0; i < 20; ++i) {
                coin.FrameMove(0.5f);
            }
            EXPECT_EQ(coin.m_DestX, 0) << "cleared once within 10 units";
            EXPECT_GE(coin.m_RLX, 890.0f);
            // The coin is not snapped to its point: it stops short of 900.
            EXPECT_LT(coin.m_RLX, 900.0f);
        } else if (c.destX == 809) {
            EXPECT_EQ(coin.m_DestX, 0);
        }
        coin.UnInit();
    }
}

// First checks the speed on the coin alone, then lets the unit drive it to the tower and remove
// it.
TEST_F(SceneItemTest, AFlyingCoinSpeedsUpAndEndsNearTheTowerWhereItsNpcDropsIt) {
    m_Unit->AddBattleMoney(m_SelfTower->m_ID, 1, 0);
    ASSERT_EQ(m_Unit->m_MoneyDoodads.size(), 1u);
    MoneyDoodad& coin = *m_Unit->m_MoneyDoodads[0];
    // Clears the scatter point, so no glide is left over when the flight begins.
    coin.m_DestX = 0;
    m_Unit->AddBattleMoney(m_SelfTower->m_ID, 0, 0);
    EXPECT_EQ(coin.m_State, MoneyDoodad::kFlight);
    EXPECT_EQ(Live("fx_coin_trail"), 1);
    for (int i = 0; i < 4; ++i) {
        LogicFrame(W(), coin);
    }
    EXPECT_FLOAT_EQ(coin.m_Velocity, 20.0f);
    const float beforeX = coin.m_RLX;
    const float beforeY = coin.m_RLY;
    // Velocity is in units per logic frame, not per second: 20 units in 1/16 of a second is 320 a
    // second.
    coin.FrameMove(kFrameSeconds);
    EXPECT_NEAR(std::hypot(coin.m_RLX - beforeX, coin.m_RLY - beforeY), 20.0f, 0.01f)
        << "20 units per logic frame after 4";
    int frames = 0;
    // The limit of 400 ends the loop if the coin never arrives. The condition asks the unit's list
    // because the reference named coin is dangling once the unit has dropped it.
    while (!m_Unit->m_MoneyDoodads.empty() && frames < 400) {
        ++W().m_GameLoop;
        m_Unit->Activate();
        // The position is read before FrameMove because that call may destroy the coin. One unit
        // of slack is allowed over the 16 at which the flight ends.
        const float x = m_Unit->m_MoneyDoodads[0]->m_RLX;
        const float y = m_Unit->m_MoneyDoodads[0]->m_RLY;
        m_Unit->FrameMove(kFrameSeconds);
        if (m_Unit->m_MoneyDoodads.empty()) {
            EXPECT_LE(std::hypot(x - 400.0f, y - 1800.0f), 17.0f) << "ended within 16 units";
        }
        ++frames;
    }
    EXPECT_TRUE(m_Unit->m_MoneyDoodads.empty());
    EXPECT_EQ(Live("fx_coin_trail"), 0);
}

// Adds item templates and one item that is rebuilt for each case. Renew leaves it without a drop;
// UpdateModel then picks the model from the template and starts the drop.
class DoodadTest : public SceneItemTest {
protected:
    void SetUp() override {
        SceneItemTest::SetUp();
        // Each row holds the id, the kind and a model path. Template 3 has the same path as
        // template 2 but another kind, so a missing model there is due to the kind.
        Tables().m_DoodadTemplates.Insert(2, {2, 2, "knight"});
        Tables().m_DoodadTemplates.Insert(3, {3, 3, "knight"});
        Tables().m_DoodadTemplates.Insert(1, {1, 1, ""});
        Renew(0);
    }
    void TearDown() override {
        // The item is a member and outlives TearDown, so it gives up what it holds here, before
        // the base's tear-down.
        m_Item.UnInit();
        SceneItemTest::TearDown();
    }
    // The item made again at its spot, of the template, before any drop.
    void Renew(int32_t templateID) {
        // SetUp calls Renew on an item that was never initialised, so UnInit has to accept a fresh
        // object as well as a used one.
        m_Item.UnInit();
        m_Item.Init();
        m_Item.m_ID = 0x80000006u;
        m_Item.m_X = 300;
        m_Item.m_Y = 500;
        m_Item.m_Z = 2048;
        // 0 means no drop is running and 2 means the item is falling, so a 2 after UpdateModel
        // shows that this call started the drop.
        m_Item.m_AniState = 0;
        m_Item.m_TemplateID = templateID;
    }
    Doodad m_Item;
};

// Whether an item drops and whether it gets a model are separate outcomes: kind 3 drops without a
// model, while a missing template or element row does neither.
TEST_F(DoodadTest, TheTemplateKindDecidesTheModelAndWhetherTheItemDrops) {
    struct Case {
        const char* name;
        int32_t templateID;
        bool drops;
        bool model;
    } cases[] = {
        {"no template", 9, false, false},
        {"a scene element without the map's element row", 1, false, false},
        {"another kind", 3, true, false},
        {"a model", 2, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Renew(c.templateID);
        m_Item.UpdateModel();
        EXPECT_EQ(m_Item.m_AniState, c.drops ? 2 : 0);
        // The result is ignored on purpose, since some cases expect no model. Waiting gives a
        // model loaded by mistake time to appear.
        RunUntil([&] { return m_Item.m_RLObj->RLCharacter() != nullptr; }, 10);
        EXPECT_EQ(m_Item.m_RLObj->RLCharacter() != nullptr, c.model);
        if (c.drops) {
            // The drop starts 160 above the item's own height, at 2208.
            EXPECT_FLOAT_EQ(m_Item.m_RLZ, 2048.0f + 160.0f);
        }
        if (c.model) {
            EXPECT_EQ(Live("fx_item_drop"), 1) << "the drop effect on the model";
        }
    }
}

// The variant counts from 1 into the row's paths: 2 gives "knight", 1 gives the entry without a
// path and 3 is past the end. Those last two still drop, but without a row or a client player in a
// scene nothing happens.
TEST_F(DoodadTest, ASceneElementShowsTheElementOfTheClientPlayersMapVariant) {
    game::MapList map;
    map.id = 101;
    // Used when the world's own index is 0; a non-zero m_UseDynamicIndex overrides it.
    map.usedynamicindex = 2;
    Tables().m_MapLists.Insert(101, map);
    W().m_ClientMapID = 101;
    game::Scene* scene = W().CreateSceneRaw(101, zvtest::GroundMap(1, 1));
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(W().AddPlayer(W().NewPlayer(kClient), scene, 100, 100, 2048));
    ASSERT_NE(W().NewPlayer(kRival), nullptr) << "a player in no scene";
    struct Case {
        const char* name;
        bool elementRow;
        uint32_t clientPlayer;
        int32_t variant;  // 0: the map's
        bool drops;
        bool model;
    } cases[] = {
        {"the map's variant", true, kClient, 0, true, true},
        {"a variant without a path", true, kClient, 1, true, false},
        {"a variant past the row's paths", true, kClient, 3, true, false},
        {"without the element row", false, kClient, 0, false, false},
        {"without a client player", true, 0, 0, false, false},
        {"a client player in no scene", true, kRival, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table is emptied for each case, or the case without the row would still find the one
        // inserted before.
        Tables().m_MapDynamicItems.Clear();
        if (c.elementRow) {
            Tables().m_MapDynamicItems.Insert(Doodad::kSceneElementKey,
                                              {Doodad::kSceneElementKey, {"", "knight"}});
        }
        W().m_ClientPlayerID = c.clientPlayer;
        W().m_UseDynamicIndex = c.variant;
        Renew(1);
        m_Item.UpdateModel();
        EXPECT_EQ(m_Item.m_AniState, c.drops ? 2 : 0);
        RunUntil([&] { return m_Item.m_RLObj->RLCharacter() != nullptr; }, 10);
        EXPECT_EQ(m_Item.m_RLObj->RLCharacter() != nullptr, c.model);
        EXPECT_EQ(Live("fx_item_drop"), c.model ? 1 : 0) << "the drop effect on the model";
        // Drop effects are counted over the whole world, so they are cleared to keep each count to
        // its own case.
        W().m_EffectMgr->RemoveAllEffect();
    }
    W().m_ClientPlayerID = kClient;
}

TEST_F(DoodadTest, ItemsWhoseIdsDifferBy48QueueForTheValidityCheckInTheSameFrames) {
    // Frame 10 queues id 58 although 10 - 58 is negative.
    const uint32_t ids[] = {6, 54, 102, 58, 7};
    std::vector<std::unique_ptr<Doodad>> items;
    for (uint32_t id : ids) {
        items.push_back(std::make_unique<Doodad>());
        items.back()->Init();
        items.back()->m_ID = id;
    }
    std::map<uint32_t, std::vector<int32_t>> queued;
    // 150 frames cover three full rounds of 48, so each id should be queued three times.
    for (int32_t frame = 0; frame < 150; ++frame) {
        W().m_GameLoop = frame;
        W().m_CheckDoodadInvalids.clear();
        for (const auto& item : items) {
            item->Activate();
        }
        for (uint32_t id : W().m_CheckDoodadInvalids) {
            queued[id].push_back(frame);
        }
    }
    EXPECT_EQ(queued[6], (std::vector<int32_t>{6, 54, 102}));
    EXPECT_EQ(queued[54], queued[6]);
    EXPECT_EQ(queued[102], queued[6]);
    EXPECT_EQ(queued[58], (std::vector<int32_t>{10, 58, 106}));
    EXPECT_EQ(queued[7], (std::vector<int32_t>{7, 55, 103}));
    for (const auto& item : items) {
        item->UnInit();
    }
}

// Only the step from another state into the special idle, or from it to the plain idle, plays an
// animation. Staying in it or leaving it for birth changes the state and leaves "mark" playing.
TEST_F(DoodadTest, GoingIntoAndOutOfTheSpecialIdlePlaysThePushAnimations) {
    m_Item.m_TemplateID = 2;
    m_Item.UpdateModel();
    ASSERT_TRUE(RunUntil([&] { return m_Item.m_RLObj->RLCharacter() != nullptr; }, 10));
    struct Case {
        DS from;
        DS to;
        const char* animation;
    } cases[] = {
        {DS::dsIdle, DS::dsSpecialIdle, "push_in"},  {DS::dsQueue, DS::dsSpecialIdle, "push_in"},
        {DS::dsSpecialIdle, DS::dsIdle, "push_out"}, {DS::dsSpecialIdle, DS::dsSpecialIdle, "mark"},
        {DS::dsQueue, DS::dsIdle, "mark"},           {DS::dsSpecialIdle, DS::dsBirth, "mark"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.from)) + " to " +
                     std::to_string(static_cast<int>(c.to)));
        m_Item.m_RLObj->PlayAnimation("mark");
        // Written directly rather than through ChangeState, so that setting up the case plays no
        // animation.
        m_Item.m_State = c.from;
        m_Item.ChangeState(c.to, false);
        EXPECT_EQ(m_Item.m_State, c.to);
        EXPECT_EQ(m_Item.m_RLObj->RLCharacter()->AnimationName(), c.animation);
    }
}

TEST_F(DoodadTest, TheDropEndsExactlyOnTheSpotInTheFirstFrameAfter500Ms) {
    m_Item.m_TemplateID = 2;
    m_Item.UpdateModel();
    ASSERT_TRUE(RunUntil(
        [&] {
            return m_Item.m_RLObj->RLCharacter() != nullptr &&
                   m_Item.m_RLObj->RLCharacter()->canUpdate;
        },
        10));
    game::ECharacter* model = m_Item.m_RLObj->RLCharacter();
    EXPECT_EQ(model->AnimationName(), "birth") << "played once loaded";
    const uint32_t start = m_Item.m_BeginTime;
    // Waiting for the model has already used part of the 500 ms, so only the rest is added: after
    // 30 ms of loading, 470. The clock then stands exactly on the limit, which still counts as
    // falling.
    AdvanceMs(static_cast<int64_t>(start + 500 - game::ZvTime::GetTickCount()));
    m_Item.FrameMove(kFrameSeconds);
    EXPECT_EQ(m_Item.m_AniState, 2) << "500 ms is not past the drop";
    AdvanceMs(1);
    m_Item.FrameMove(kFrameSeconds);
    EXPECT_EQ(m_Item.m_AniState, 0);
    // An exact comparison: the end of the drop sets the item on its spot instead of leaving it
    // where the last step of the fall put it.
    EXPECT_EQ(model->Position(), At(300, 500, 2048));

    struct Case {
        DS state;
        const char* animation;
    } cases[] = {{DS::dsQueue, "battle_idle"},
                 {DS::dsBirth, "battle_idle"},
                 {DS::dsIdle, "idle"},
                 {DS::dsSpecialIdle, "mark"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        m_Item.m_RLObj->PlayAnimation("mark");
        m_Item.m_State = c.state;
        // What follows a finished animation depends on the state: queue and birth go to the battle
        // idle, idle to the plain one, and the special idle starts nothing.
        m_Item.OnAnimationFinish();
        EXPECT_EQ(model->AnimationName(), c.animation);
    }
}

}  // namespace
