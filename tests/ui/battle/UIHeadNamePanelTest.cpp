// The head bars over the battle's units: which units get one, its side colour, stars and bar
// widths, its place over the head, the pooling of bars whose unit left, the wait out of a camera
// shake, and the window's hide and un-initialisation.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/EventType.h"
#include "core/LogicDef.h"
#include "data/BattleData.h"
#include "data/DataManager.h"
#include "framework/ECamera.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Node.h"
#include "platform/engine/Screen.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Image.h"
#include "platform/ui/Loader.h"
#include "tests/support/CaseName.h"
#include "tests/support/WindowHarness.h"
#include "ui/battle/UIHeadNamePanel.h"
#include "ui/core/UICommonFun.h"
#include "world/Npc.h"
#include "world/World.h"

using namespace game;

namespace {

// Both ids stay below 2^31, so the cast to the events' signed parameter keeps them positive and
// unchanged.
constexpr uint32_t kUnit = 0x40000101u;
constexpr uint32_t kOther = 0x40000102u;

class HeadNameTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_Harness.Start()) << m_Harness.Failure(); }

    World& W() { return m_Harness.GetWorld(); }
    // Looked up anew on each call and dereferenced at once, so the window must exist. No test here
    // opens it itself.
    UIHeadNamePanel& Bars() { return *m_Harness.Window<UIHeadNamePanel>(UI_WND::WT_HeadNamePanel); }
    // A unit of the client player at half life and a third of its mana, star 1.
    Npc* Unit(uint32_t id, int32_t templateID = 1001) {
        // The values are chosen for easy shares: 50 of 100 is 50 %, 20 of 60 is 33 %. Template
        // 1001 lies outside the excluded ranges. The unit is only put into the world here; a bar
        // needs an event such as the one from Enter, so tests can alter the unit first.
        Npc* npc = W().NewNpc(id);
        if (npc != nullptr) {
            npc->m_TemplateID = templateID;
            npc->m_Employer = zvtest::WindowHarness::kRole;
            npc->m_StarLevel = 1;
            npc->m_CurrentLife = 50;
            npc->m_MaxLife = 100;
            npc->m_CurrentMana = 20;
            npc->m_MaxMana = 60;
            npc->m_RepresentX = 1024;
            npc->m_RepresentY = 1024;
            npc->m_HeadHeight = 64;
        }
        return npc;
    }
    // Announces a unit by its id alone. The window has to find the unit in the world, which is why
    // Unit comes first.
    void Enter(uint32_t id) { m_Harness.Fire(EVENT_TYPE_S_OnAddNpc, static_cast<int32_t>(id)); }
    // Null means the unit has no bar in use; a pooled bar does not count. The pointer leads into
    // the window's own map, so it must not be used once the unit's entry has been removed.
    const HeadNameCom* Bar(uint32_t id) {
        const auto found = Bars()._usedHeadTemps.find(id);
        return found != Bars()._usedHeadTemps.end() ? &found->second : nullptr;
    }
    // Counts by name and ignores visibility, so a hidden bar that is still a child counts too.
    // This is how the tests tell a reused component from an additional one.
    int HeadComponents() {
        int count = 0;
        for (int i = 0; i < Bars().m_View->numChildren(); ++i) {
            count += Bars().m_View->GetChildAt(i)->name() == "HeadNameSub" ? 1 : 0;
        }
        return count;
    }
    static int StarPage(const HeadNameCom& bar) {
        return bar.Star->GetController("star")->selectedIndex();
    }

    zvtest::WindowHarness m_Harness{std::string(ZV_SOURCE_DIR) + "/data"};
};

// The change is applied to a plain unit before the window hears of it.
struct EligibleCase {
    const char* name;
    std::function<void(Npc&)> make;
    bool bar;
};

class HeadNameEligibleTest : public HeadNameTest,
                             public ::testing::WithParamInterface<EligibleCase> {};

// Fires both events that can make a bar. An excluded unit must get none from either, and an
// eligible one must not get a second from the level change.
TEST_P(HeadNameEligibleTest, OnlyPlainUnitsOutsideTheExcludedTemplatesGetABar) {
    const EligibleCase& c = GetParam();
    Npc* npc = Unit(kUnit);
    ASSERT_NE(npc, nullptr);
    c.make(*npc);
    Enter(kUnit);
    m_Harness.Fire(EVENT_TYPE_N_OnNotifyBattleCardUpLevel, static_cast<int32_t>(kUnit));
    EXPECT_EQ(Bar(kUnit) != nullptr, c.bar);
    EXPECT_EQ(HeadComponents(), c.bar ? 1 : 0);
}

// The id is captured by value because the function object outlives this call.
EligibleCase Template(const char* name, int32_t id, bool bar) {
    return {name, [id](Npc& npc) { npc.m_TemplateID = id; }, bar};
}

// The template cases test the edges of the excluded ranges: 301 to 350, 1000 alone, and 1010 to
// 1100. The neighbours 300, 351, 1009 and 1101 get a bar, and so does 1001 in the plain case.
INSTANTIATE_TEST_SUITE_P(
    Units, HeadNameEligibleTest,
    ::testing::Values(
        EligibleCase{"Plain", [](Npc&) {}, true},
        EligibleCase{"Missile",
                     [](Npc& npc) { npc.m_ObjectType = LogicDef::SCENE_OBJ_TYPE::Missile; }, false},
        EligibleCase{"SkillUnit", [](Npc& npc) { npc.m_IsSkillNpc = true; }, false},
        Template("Template300", 300, true), Template("Template301", 301, false),
        Template("Template350", 350, false), Template("Template351", 351, true),
        Template("Template1000", 1000, false), Template("Template1009", 1009, true),
        Template("Template1010", 1010, false), Template("Template1100", 1100, false),
        Template("Template1101", 1101, true)),
    zvtest::CaseName{});

// Neither id was made with NewNpc: the first is unknown to the world, the second is the player's
// own role.
TEST_F(HeadNameTest, AnIdTheWorldDoesNotFindGetsNoBar) {
    Enter(kUnit);
    Enter(zvtest::WindowHarness::kRole);
    EXPECT_TRUE(Bars()._usedHeadTemps.empty()) << "players are never units";
}

TEST_F(HeadNameTest, StarLevelsOneToFourArePagesZeroToThree) {
    Npc* npc = Unit(kUnit);
    // A level change names a unit without a bar: it gets one; later events only refresh it.
    m_Harness.Fire(EVENT_TYPE_N_OnNotifyBattleCardUpLevel, static_cast<int32_t>(kUnit));
    ASSERT_NE(Bar(kUnit), nullptr);
    // Remembered to show that the later events refresh this component and do not replace it.
    const platform::ui::Component* com = Bar(kUnit)->Com;
    // The order matters. Level 0 comes after page 2 and level 5 after page 3, so their page 0 has
    // to be set anew and cannot be a leftover. Levels outside 1 to 4 fall back to page 0.
    for (const auto& [level, page] :
         std::vector<std::pair<int32_t, int>>{{3, 2}, {0, 0}, {1, 0}, {2, 1}, {4, 3}, {5, 0}}) {
        npc->m_StarLevel = level;
        Enter(kUnit);
        EXPECT_EQ(StarPage(*Bar(kUnit)), page) << "star level " << level;
    }
    EXPECT_EQ(Bar(kUnit)->Com, com);
    EXPECT_EQ(HeadComponents(), 1);
}

// The full width is 56, so half the life is 28. The share is cut to a whole percent and the width
// to a whole unit: 33 % of 56 is 18.48 and gives 18.
TEST_F(HeadNameTest, TheBarsShowTheSharesAndTheTrailFollowsOnlyAChange) {
    Unit(kUnit);
    Enter(kUnit);
    const HeadNameCom* bar = Bar(kUnit);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Life->width(), 28.0f);
    EXPECT_EQ(bar->Mana->width(), 18.0f) << "20 of 60 is 33 %, 18 of 56";
    EXPECT_TRUE(m_Harness.Driver().IsTweening(platform::ui::TestDriver::PathOf(bar->Bai)));
    // Every frame that finds the trail off the bar starts it afresh from where it stands, so it
    // closes in on the bar frame by frame.
    m_Harness.Advance(0.15f);
    // Somewhere between the full 56 and the 28 of the life bar; the exact value depends on the
    // frames that ran.
    const float trail = bar->Bai->width();
    EXPECT_LT(trail, 56.0f);
    EXPECT_GT(trail, 28.0f);
    m_Harness.Advance(3.0f);
    // Compared with a tolerance because each restart covers only part of the remaining gap, so the
    // trail nears 28 without having to hit it.
    EXPECT_NEAR(bar->Bai->width(), 28.0f, 0.05f);

    // Centred 30 units above the head point.
    const platform::engine::Vec3 head =
        UICommonFun::GameToScreenPoint(1024.0f, 1024.0f, 64.0f, false);
    // Half the size turns the bar's corner into its centre, and the view's offset moves it into
    // the coordinates of the head point. Y grows downwards, so adding 30 to the centre leads back
    // down to the head.
    EXPECT_FLOAT_EQ(bar->Com->x() + bar->Com->width() * 0.5f + Bars().m_View->x(), head.x);
    EXPECT_FLOAT_EQ(bar->Com->y() + bar->Com->height() * 0.5f + 30.0f + Bars().m_View->y(), head.y);

    Npc* npc = W().GetNpc(kUnit);
    // With a maximum of 0 the share cannot be computed by division, so both bars must come out
    // empty.
    npc->m_MaxLife = 0;
    npc->m_MaxMana = 0;
    m_Harness.Advance(0.05f);
    EXPECT_EQ(bar->Life->width(), 0.0f) << "a maximum of 0 is an empty bar";
    EXPECT_EQ(bar->Mana->width(), 0.0f);

    // Life times 100 past 32 bits.
    npc->m_MaxLife = 2000000000;
    // 1000000000 times 100 is 10^11, far above 2^32. The share must be worked out in a wider type
    // to give 50 % and the width 28 again.
    npc->m_CurrentLife = 1000000000;
    m_Harness.Advance(0.05f);
    EXPECT_EQ(bar->Life->width(), 28.0f);
}

TEST_F(HeadNameTest, AGoneUnitsBarIsPooledOnTheNextFrameAndReusedByTheNextUnit) {
    Unit(kUnit);
    Enter(kUnit);
    ASSERT_NE(Bar(kUnit), nullptr);
    // The component is kept rather than the bar's entry, because the entry leaves the map with the
    // unit while the pooled component lives on.
    platform::ui::Component* com = Bar(kUnit)->Com;
    W().DelNpc(W().GetNpc(kUnit));
    EXPECT_NE(Bar(kUnit), nullptr) << "found by the frame loop, not by an event";
    // One frame is enough for the loop to miss the unit and move its bar into the pool.
    m_Harness.Advance(0.05f);
    EXPECT_EQ(Bar(kUnit), nullptr);
    ASSERT_EQ(Bars()._cacheHeadTemps.size(), 1u);
    EXPECT_FALSE(com->visible());

    // A different id, so the match below can come only from the pool and not from an entry kept
    // for the old unit.
    Unit(kOther);
    Enter(kOther);
    ASSERT_NE(Bar(kOther), nullptr);
    EXPECT_EQ(Bar(kOther)->Com, com);
    EXPECT_TRUE(com->visible());
    EXPECT_EQ(HeadComponents(), 1) << "no new component";
}

// Both units do get a bar, which is merely invisible. It therefore exists already when the delay
// ends and needs no further event.
TEST_F(HeadNameTest, DyingAndDelayedUnitsKeepTheirBarHidden) {
    Npc* dying = Unit(kUnit);
    Npc* delayed = Unit(kOther);
    dying->m_MoveState = LogicDef::MOVE_STATE::OnDeath;
    delayed->m_DelayShowHeadNameTime = 0.5f;
    Enter(kUnit);
    Enter(kOther);
    ASSERT_NE(Bar(kUnit), nullptr);
    ASSERT_NE(Bar(kOther), nullptr);
    EXPECT_FALSE(Bar(kUnit)->Com->visible());
    EXPECT_FALSE(Bar(kOther)->Com->visible());
    m_Harness.Advance(0.05f);
    EXPECT_FALSE(Bar(kOther)->Com->visible());
    // Ended by hand, so the test does not rest on anything counting the delay down. The dying
    // unit's bar must stay hidden through the same frame.
    delayed->m_DelayShowHeadNameTime = 0.0f;
    m_Harness.Advance(0.05f);
    EXPECT_TRUE(Bar(kOther)->Com->visible()) << "shown once the delay ends";
    EXPECT_FALSE(Bar(kUnit)->Com->visible());
}

// While the shake time is above 0, events only put their unit's id into a waiting list, which the
// first frame after the shake works off.
TEST_F(HeadNameTest, EventsDuringACameraShakeAreAppliedInOrderAfterIt) {
    Unit(kUnit);
    Unit(kOther);
    W().m_CameraShakeAniTime = 0.5f;
    Enter(kUnit);
    m_Harness.Fire(EVENT_TYPE_N_OnNotifyBattleCardUpLevel, static_cast<int32_t>(kUnit));
    Enter(kOther);
    // The list keeps duplicates and the order of arrival: the level change adds kUnit a second
    // time.
    EXPECT_EQ(Bars()._waitUpdateNpcIDs, (std::vector<uint32_t>{kUnit, kUnit, kOther}));
    EXPECT_TRUE(Bars()._usedHeadTemps.empty());
    // Removed while its id is waiting, so the later pass has to look the unit up again and cope
    // with not finding it.
    W().DelNpc(W().GetNpc(kOther));
    m_Harness.Advance(0.1f);
    EXPECT_TRUE(Bars()._usedHeadTemps.empty()) << "nothing is made while the camera shakes";
    EXPECT_EQ(Bars()._waitUpdateNpcIDs.size(), 3u);

    W().m_CameraShakeAniTime = 0.0f;
    m_Harness.Advance(0.05f);
    EXPECT_TRUE(Bars()._waitUpdateNpcIDs.empty());
    EXPECT_NE(Bar(kUnit), nullptr);
    EXPECT_EQ(Bar(kOther), nullptr) << "a unit gone meanwhile is skipped";
    // kUnit was waiting twice, yet only the first entry makes a bar; the second refreshes it.
    EXPECT_EQ(HeadComponents(), 1);
}

// A bar follows its unit and the camera: a change of either, or one made while the bar was
// hidden, places it where the head point projects now.
struct FollowCase {
    const char* name;
    // Run after a first placed frame; the bar must then stand over the head point again.
    std::function<void(zvtest::WindowHarness&, Npc&, platform::engine::Camera&)> change;
    // Whether the bar is expected to shift by more than one unit, x and y together.
    bool moves;
};

// Adds a real camera and a fixed screen size to the fixture, so that the head point's projection
// can be changed on purpose.
class HeadNameFollowTest : public HeadNameTest, public ::testing::WithParamInterface<FollowCase> {
protected:
    void SetUp() override {
        HeadNameTest::SetUp();
        // A fixed size, so the projected points do not depend on the screen's default. The resize
        // case starts from these 800 by 600.
        platform::engine::Screen::Instance().SetSize(800, 600);
        platform::engine::Node* node = platform::engine::Node::Create("camera").Get();
        node->SetPosition({0.0f, 0.0f, -10.0f});
        m_Camera = node->AddComponent<platform::engine::Camera>();
        ECamera::MainCamera = platform::engine::Ref<platform::engine::Camera>(m_Camera);
    }
    // The main camera and the screen are shared by the whole process; left as they are, they would
    // carry over into the tests that follow. This runs before the harness member is destroyed.
    void TearDown() override {
        ECamera::MainCamera = {};
        platform::engine::Screen::Instance().Reset();
    }
    // Where the bar's centre stands, in the UI root, plus its height above the head.
    platform::engine::Vec3 Placed(const HeadNameCom& bar) {
        // Undoes the bar's placement: from the corner to the centre, down by the height above the
        // head, and into the root's coordinates. The result can be compared directly with Head.
        return {bar.Com->x() + bar.Com->width() * 0.5f + Bars().m_View->x(),
                bar.Com->y() + bar.Com->height() * 0.5f + UIHeadNamePanel::kAboveHead +
                    Bars().m_View->y(),
                0.0f};
    }
    // Projects with the camera and the screen as they are at the call, so it must be called after
    // the change. The height is the unit's own plus its head height, for example 1984 + 64 = 2048.
    static platform::engine::Vec3 Head(const Npc& npc) {
        return UICommonFun::GameToScreenPoint(npc.m_RepresentX, npc.m_RepresentY,
                                              npc.m_RLZ + static_cast<float>(npc.m_HeadHeight),
                                              false);
    }
    platform::engine::Camera* m_Camera = nullptr;
};

TEST_P(HeadNameFollowTest, TheBarStandsOverTheHeadPointAsItIsNow) {
    const FollowCase& c = GetParam();
    Npc* npc = Unit(kUnit);
    npc->m_RepresentX = 64;
    npc->m_RepresentY = 64;
    // The head point at the camera's height, some way in front of it.
    npc->m_RLZ = 1984;
    Enter(kUnit);
    m_Harness.Advance(0.05f);
    const HeadNameCom* bar = Bar(kUnit);
    ASSERT_NE(bar, nullptr);
    // A copy of the position, since the bar itself moves on with the next frames.
    const platform::engine::Vec3 before = Placed(*bar);
    c.change(m_Harness, *npc, *m_Camera);
    m_Harness.Advance(0.05f);
    // A hidden bar is not placed, so the comparison below means something only for a visible one.
    ASSERT_TRUE(bar->Com->visible());
    const platform::engine::Vec3 now = Placed(*bar);
    const platform::engine::Vec3 head = Head(*npc);
    EXPECT_NEAR(now.x, head.x, 0.01f);
    EXPECT_NEAR(now.y, head.y, 0.01f);
    // Keeps the position check from passing on a change that moved nothing. The "Nothing" case
    // asks for the opposite: an unchanged scene must leave the bar where it was.
    EXPECT_EQ(std::abs(now.x - before.x) + std::abs(now.y - before.y) > 1.0f, c.moves);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, HeadNameFollowTest,
    ::testing::Values(
        FollowCase{"Nothing", [](zvtest::WindowHarness&, Npc&, platform::engine::Camera&) {},
                   false},
        FollowCase{"TheUnitWalks",
                   [](zvtest::WindowHarness&, Npc& npc, platform::engine::Camera&) {
                       npc.m_RepresentX += 32;
                   },
                   true},
        FollowCase{
            "TheUnitRises",
            [](zvtest::WindowHarness&, Npc& npc, platform::engine::Camera&) { npc.m_RLZ += 32; },
            true},
        FollowCase{"TheCameraMoves",
                   [](zvtest::WindowHarness&, Npc&, platform::engine::Camera& camera) {
                       camera.GetNode()->SetPosition({1.0f, 0.5f, -10.0f});
                   },
                   true},
        FollowCase{"TheCameraTurns",
                   [](zvtest::WindowHarness&, Npc&, platform::engine::Camera& camera) {
                       camera.GetNode()->SetRotation(
                           platform::engine::Quat::Euler(0.0f, 5.0f, 0.0f));
                   },
                   true},
        FollowCase{"TheCameraZooms",
                   [](zvtest::WindowHarness&, Npc&, platform::engine::Camera& camera) {
                       camera.SetFieldOfView(40.0f);
                   },
                   true},
        FollowCase{"TheScreenResizes",
                   [](zvtest::WindowHarness&, Npc&, platform::engine::Camera&) {
                       // Only the width changes, from 800 to 1000. Neither the unit nor the camera
                       // moves, so the screen size has to count as a change of its own.
                       platform::engine::Screen::Instance().SetSize(1000, 600);
                   },
                   true},
        // Frames while the bar is hidden do not place it; the camera's move then must not be
        // missed once it shows again.
        FollowCase{"TheCameraMovesWhileTheBarIsHidden",
                   [](zvtest::WindowHarness& harness, Npc& npc, platform::engine::Camera& camera) {
                       // Longer than the 0.15 s run below, so the delay cannot end early. The
                       // first frame hides the bar before the camera moves.
                       npc.m_DelayShowHeadNameTime = 1.0f;
                       harness.Advance(0.05f);
                       camera.GetNode()->SetPosition({1.0f, 0.5f, -10.0f});
                       harness.Advance(0.05f);
                       // In this second hidden frame the camera already stands still. A window
                       // that took the camera's last position as handled while hidden would see no
                       // change later and leave the bar at its old place.
                       harness.Advance(0.05f);
                       // The test's own frame after this change then shows the bar and has to
                       // place it.
                       npc.m_DelayShowHeadNameTime = 0.0f;
                   },
                   true}),
    zvtest::CaseName{});

// The employer and the match type are the inputs, and life is the image address expected on the
// life bar.
struct SideCase {
    const char* name;
    uint32_t employer;
    int32_t matchType;
    std::string life;
};

class HeadNameSideTest : public HeadNameTest, public ::testing::WithParamInterface<SideCase> {};

TEST_P(HeadNameSideTest, TheLifeImageTellsTheSide) {
    const SideCase& c = GetParam();
    m_Harness.Data().m_Battle.m_MatchType = c.matchType;
    // Replaced before Enter, so the image is chosen for this employer from the start.
    Unit(kUnit)->m_Employer = c.employer;
    Enter(kUnit);
    ASSERT_NE(Bar(kUnit), nullptr);
    EXPECT_EQ(Bar(kUnit)->Life->url(), c.life);
}

// The same employer 1001 is an ally in a cooperative match and an enemy otherwise. Employer 0
// belongs to nobody and counts as an enemy even in a cooperative match.
INSTANTIATE_TEST_SUITE_P(
    Sides, HeadNameSideTest,
    ::testing::Values(SideCase{"Own", zvtest::WindowHarness::kRole, 0, UIHeadNamePanel::kOwnLife},
                      SideCase{"CoopAlly", 1001, BattleData::smrtMatchCooperate,
                               UIHeadNamePanel::kAllyLife},
                      SideCase{"EnemyOutsideCoop", 1001, 0, UIHeadNamePanel::kEnemyLife},
                      SideCase{"NoEmployerInCoop", 0, BattleData::smrtMatchCooperate,
                               UIHeadNamePanel::kEnemyLife}),
    zvtest::CaseName{});

TEST_F(HeadNameTest, AHidePoolsEveryBarAndUnInitDisposesThem) {
    Unit(kUnit);
    Unit(kOther);
    Enter(kUnit);
    Enter(kOther);
    ASSERT_EQ(Bars()._usedHeadTemps.size(), 2u);
    // A weak handle reads null once the component is disposed, so it can tell a pooled bar from a
    // disposed one where a raw pointer would dangle.
    const auto com = Bar(kUnit)->Com->Weak();
    m_Harness.Hide(UI_WND::WT_HeadNamePanel);
    m_Harness.Advance(0.3f);
    EXPECT_TRUE(Bars()._usedHeadTemps.empty());
    // Both bars went to the pool, none was lost or disposed by the hide.
    EXPECT_EQ(Bars()._cacheHeadTemps.size(), 2u);
    EXPECT_NE(com.Get(), nullptr) << "pooled, not disposed";
    EXPECT_FALSE(com.Get()->visible());

    // Only this call disposes the components; the emptied pool and the null handle show it from
    // both sides.
    Bars().UnInit();
    EXPECT_TRUE(Bars()._cacheHeadTemps.empty());
    EXPECT_EQ(com.Get(), nullptr);
}

}  // namespace
