// The season road on the bundled stages (a normal stage is 400 high, a big one 600): where the
// cup marker and the cover sit for cups below, between and above the stages, the note placed
// under the lower of two 3000-cup stages, the box kinds by cups, a big stage's buffs and their
// tip, the darkened pictures of unreached stages, components made once for every later show, and
// the season challenge's button while that feature is open.
#include "ui/cards/UIRankSeasonMain.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "config/tables/SysOpenSetting.h"
#include "config/tables/UnLockMapSetting.h"
#include "core/LogicDef.h"
#include "platform/ui/Loader.h"
#include "platform/ui/ScrollPane.h"
#include "tests/ui/cards/QuestRankTestSupport.h"
#include "world/Player.h"
#include "world/World.h"

using namespace game;

namespace {

constexpr const char* kPanel = "WT_RankSeasonMain.SeasonPanel";

class SeasonRoadTest : public zvtest::QuestRankWindowTest {
protected:
    UnLockMapSetting& Stage(int32_t id) { return *Tables().m_UnLockMapSettings.Find(id); }
    void SetCup(int32_t cup) { m_Harness.GetWorld().GetClientPlayer()->m_Cup = cup; }
    // Shown, with its scroll run out; the components named after their kind and place.
    UIRankSeasonMain* Show() {
        Open(UI_WND::WT_RankSeasonMain);
        m_Harness.Advance(0.5f);
        auto* road = m_Harness.Window<UIRankSeasonMain>(UI_WND::WT_RankSeasonMain);
        if (road != nullptr) {
            for (std::size_t i = 0; i < road->_norTemps.size(); ++i) {
                road->_norTemps[i]->SetName("nor" + std::to_string(i));
            }
            for (std::size_t i = 0; i < road->_bigBuffTemps.size(); ++i) {
                road->_bigBuffTemps[i]->SetName("buff" + std::to_string(i));
            }
        }
        return road;
    }
    static float PosY(UIRankSeasonMain* road) { return road->_seasonPanel->scrollPane()->posY(); }
    // An object's place in the road's own units (the panel's children move as it scrolls).
    float RoadY(UIRankSeasonMain* road, const std::string& child) {
        return D().Pos(std::string(kPanel) + "." + child).y + PosY(road);
    }
};

TEST_F(SeasonRoadTest, TheMarkerSitsBetweenTheReachedStageAndTheNextInProportionToTheCups) {
    // Top to bottom: stage 3 (big, 0 to 600, point 300), stage 2 (600 to 1000, point 800),
    // stage 1 (1000 to 1400, point 1200).
    struct Case {
        std::array<int32_t, 3> cups;  // stages 1, 2, 3
        int32_t cup;
        float marker;
        bool bottom;  // scrolled to the bottom, no stage reached
    };
    const Case cases[] = {
        {{100, 300, 800}, 50, 0, true},       // below every stage
        {{0, 300, 800}, 900, 15, false},      // at the top
        {{0, 1000, 2000}, 1500, 550, false},  // 800 - 500 x (800 - 300) / 1000
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cup);
        for (int32_t id = 1; id <= 3; ++id) {
            Stage(id).requirecup = c.cups[id - 1];
        }
        SetCup(c.cup);
        UIRankSeasonMain* road = Show();
        ASSERT_NE(road, nullptr);
        EXPECT_FLOAT_EQ(D().Height(std::string(kPanel) + ".fullBox"), 1400);
        EXPECT_FLOAT_EQ(RoadY(road, "cover"), c.marker - 1);
        EXPECT_FLOAT_EQ(D().Height(std::string(kPanel) + ".cover"), 1400 - c.marker - 2);
        EXPECT_FLOAT_EQ(RoadY(road, "cupGroup"), c.marker - 30);
        EXPECT_FLOAT_EQ(RoadY(road, "line"), 30);
        platform::ui::ScrollPane* pane = road->_seasonPanel->scrollPane();
        EXPECT_EQ(pane->IsBottomMost(), c.bottom);
        EXPECT_EQ(D().Text(std::string(kPanel) + ".pointValue"), std::to_string(c.cup));
        Close(UI_WND::WT_RankSeasonMain);
    }
}

TEST_F(SeasonRoadTest, TheNoteGoesUnderTheLowerOfTwoBigStagesOf3000Cups) {
    Stage(2).isbigtemp = 1;
    Stage(2).showbuffids = "";
    Stage(2).requirecup = 3000;
    Stage(3).requirecup = 3000;
    SetCup(0);
    UIRankSeasonMain* road = Show();
    ASSERT_NE(road, nullptr);
    // Stage 3 on top (0..600), stage 2 below it (600..1200).
    EXPECT_FLOAT_EQ(RoadY(road, "descCom"), 600 + 30);
}

TEST_F(SeasonRoadTest, BoxesByCupsBuffsByTheirListAndDarkPicturesWhileUnreached) {
    SetCup(0);
    Stage(3).showbuffids = "1|x|3";
    struct Case {
        int32_t cup;
        int box;
    };
    const Case cases[] = {{2999, 0}, {3000, 1}, {10000, 2}};
    for (const Case& c : cases) {
        Stage(1).requirecup = c.cup;
        UIRankSeasonMain* road = Show();
        ASSERT_NE(road, nullptr);
        // The road's normal stages from the top: stage 2, then stage 1.
        EXPECT_EQ(D().Page(std::string(kPanel) + ".fullBox.nor1.stage.boxBtn", "state"), c.box)
            << c.cup;
        Close(UI_WND::WT_RankSeasonMain);
    }
    UIRankSeasonMain* road = Show();
    EXPECT_EQ(D().NumItems(std::string(kPanel) + ".fullBox.buff0.buffList"), 2)
        << "the part that is no number is left out";

    // Stage 1's reward (reward 1) needs one login day.
    auto* picture = dynamic_cast<platform::ui::Loader*>(
        D().Find(std::string(kPanel) + ".fullBox.nor1.stage.stage"));
    ASSERT_NE(picture, nullptr);
    m_Harness.Data().m_Rebate.m_AchieveCounts[static_cast<SACHIEVE_TYPE>(1)] = 0;
    road->RefreshState();
    EXPECT_EQ(picture->blendMode(), platform::ui::BlendMode::Multiply);
    m_Harness.Data().m_Rebate.m_AchieveCounts[static_cast<SACHIEVE_TYPE>(1)] = 1;
    road->RefreshState();
    EXPECT_EQ(picture->blendMode(), platform::ui::BlendMode::Normal);
}

TEST_F(SeasonRoadTest, ASecondShowReusesTheStageComponents) {
    UIRankSeasonMain* road = Show();
    ASSERT_NE(road, nullptr);
    auto* box = dynamic_cast<platform::ui::Component*>(D().Find(std::string(kPanel) + ".fullBox"));
    ASSERT_NE(box, nullptr);
    const int made = box->numChildren();
    EXPECT_EQ(made, 3);
    const std::vector<platform::ui::Component*> normals = road->_norTemps;
    Close(UI_WND::WT_RankSeasonMain);
    Show();
    EXPECT_EQ(box->numChildren(), made);
    EXPECT_EQ(road->_norTemps, normals);
}

TEST_F(SeasonRoadTest, ABuffTapListsTheStagesBuffsInATipOfAtMost840UntilTheBackgroundIsTapped) {
    constexpr const char* kTip = "WT_RankSeasonMain.buffList";
    const auto text = [](int32_t key) {
        return ConfigManager::Inst->GetStr(LAN_TYPE::SceneBuffTB, key);
    };
    // The tip's rows are 120 high.
    struct Case {
        const char* ids;
        int rows;
        float height;
    };
    const Case cases[] = {{"3|4", 2, 240}, {"3|4|3|4|3|4|3|4", 8, 840}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ids);
        Stage(3).showbuffids = c.ids;
        ASSERT_NE(Show(), nullptr);
        EXPECT_EQ(D().Page("WT_RankSeasonMain", "tip"), 0);
        Click(Row(std::string(kPanel) + ".fullBox.buff0.buffList", 1));
        EXPECT_EQ(D().Page("WT_RankSeasonMain", "tip"), 1);
        ASSERT_EQ(D().NumItems(kTip), c.rows);
        EXPECT_FLOAT_EQ(D().Height(kTip), c.height);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(D().Text(Row(kTip, i) + ".title"), text(3 + i)) << i;
            EXPECT_EQ(D().Text(Row(kTip, i) + ".desc"), text(13 + i)) << i;
        }
        Click("WT_RankSeasonMain.bgEvent");
        EXPECT_EQ(D().Page("WT_RankSeasonMain", "tip"), 0);
        Close(UI_WND::WT_RankSeasonMain);
    }
}

TEST_F(SeasonRoadTest, TheChallengeButtonShowsWhileTheSeasonChallengeIsOpenAndOpensIt) {
    const auto id = static_cast<int32_t>(LogicDef::SYS_TYPE::SeasonChallege);
    auto& rows = Tables().m_SysOpenSettings;
    SetCup(100);
    struct Case {
        const char* what;
        bool row;
        int32_t openCup;
        bool shown;
    };
    const Case cases[] = {
        {"the bundled row", true, -1, true},
        {"open at the player's cups", true, 100, true},
        {"open above the player's cups", true, 101, false},
        {"no row", false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.row) {
            std::vector<SysOpenSetting> kept;
            for (const auto& [key, row] : rows) {
                if (key != id) {
                    kept.push_back(row);
                }
            }
            rows.Clear();
            for (const SysOpenSetting& row : kept) {
                rows.Insert(row.id, row);
            }
        } else if (c.openCup >= 0) {
            *rows.Find(id) = SysOpenSetting{id, c.openCup, 0, 0};
        }
        ASSERT_EQ(rows.Find(id) != nullptr, c.row);
        ASSERT_NE(Show(), nullptr);
        EXPECT_EQ(D().Visible("WT_RankSeasonMain.sjtzBtn"), c.shown);
        if (c.shown) {
            ASSERT_TRUE(D().Tap("WT_RankSeasonMain.sjtzBtn")) << D().LastFailure();
            m_Harness.Advance(0.1f);
            const UIBasePanel* challenge =
                m_Harness.UI().m_WndMgr->GetPanel(UI_WND::WT_SeasonChallengePanel);
            ASSERT_NE(challenge, nullptr);
            EXPECT_TRUE(challenge->IsShow());
            EXPECT_EQ(challenge->m_ShowParam1, 0);
            Close(UI_WND::WT_SeasonChallengePanel);
        }
        Close(UI_WND::WT_RankSeasonMain);
    }
}

}  // namespace
