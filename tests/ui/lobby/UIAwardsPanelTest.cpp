// The awards pop-up as the player meets it: opened by the game server's presents message
// (except for the battle sources), its rows revealed one by one 0.2 s apart over the effect and
// the sound, and its close emptying the list and starting the pending tutorial step and, once a
// run, the newbie-benefit offer.
#include "ui/lobby/UIAwardsPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/EventType.h"
#include "data/DataManager.h"
#include "data/PlayerData.h"
#include "net/NetClientMsg.h"
#include "platform/ui/Component.h"
#include "platform/ui/List.h"
#include "platform/ui/Transition.h"
#include "tests/support/CaseName.h"
#include "tests/support/StoreMsgTestSupport.h"
#include "tests/support/WindowHarness.h"
#include "ui/core/UICommonFun.h"
#include "world/EngineObj.h"

using namespace game;
using zvtest::Bytes;
using zvtest::Cat;
using zvtest::U32;

namespace {

// Encodes one award as the drop type byte, the param byte and the count as a U32. The cast keeps
// the bit pattern of the signed count, so a negative one would go out as its two's complement.
Bytes Award(uint8_t dropType, uint8_t param, int32_t count) {
    return Cat({{dropType, param}, U32(static_cast<uint32_t>(count))});
}

// Builds the message body as the source byte, a one-byte number of awards, then the awards back to
// back. Presents(2, {Award(1, 0, 30)}) begins 2, 1, 1, 0 and goes on with the U32 of 30. The
// number is cast to a byte, so a list must stay at 255 awards or fewer.
Bytes Presents(uint8_t source, const std::vector<Bytes>& awards) {
    Bytes body{source, static_cast<uint8_t>(awards.size())};
    for (const Bytes& award : awards) {
        body.insert(body.end(), award.begin(), award.end());
    }
    return zvtest::VarMsg(s2c_sync_player_presents, body);
}

// Each test logs in through its own harness and starts with no tutorial step pending and both
// newbie-benefit flags off, so closing the pop-up opens nothing further unless the test asks for
// it.
class UIAwardsPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_Harness.Start()) << "failed at " << m_Harness.Failure();
        // The login's own syncs land first, so that the presents below are the last to come.
        ASSERT_TRUE(m_Harness.AwaitHandshakeSyncs());
        // These three values are reached through the global managers and decide what the pop-up's
        // close starts; a test that needs one sets it after this point.
        DataManager::Inst->m_Quest.m_NextGuideID = 0;
        UIManager::Inst->m_RunFlags.m_IsLoginShowInitialPanel = false;
        UIManager::Inst->m_RunFlags.m_ShowGuideInitialPanel = false;
    }
    void TearDown() override {
        DataManager::Inst->m_Quest.m_NextGuideID = 0;
        // The login flag goes back to true here although SetUp turned it off; the other two values
        // return to what SetUp gave them.
        UIManager::Inst->m_RunFlags.m_IsLoginShowInitialPanel = true;
        UIManager::Inst->m_RunFlags.m_ShowGuideInitialPanel = false;
    }
    // The game server sends the presents; true once event 109 has come.
    bool Receive(const Bytes& message) {
        // The count is taken before sending, because the event may already have been recorded
        // during the login. Waiting for a higher count ties the result to this message, and a
        // failed send returns false without waiting.
        const int before = m_Events.Count(EVENT_TYPE_N_OnSyncPlayerPresents);
        return m_Harness.Server().SendPayload(0, message) && m_Harness.RunUntil([&] {
            return m_Events.Count(EVENT_TYPE_N_OnSyncPlayerPresents) > before;
        });
    }
    UIAwardsPanel* Awards() { return m_Harness.Window<UIAwardsPanel>(UI_WND::WT_AwardsPanel); }
    bool Shown(UI_WND wnd) { return m_Harness.UI().m_WndMgr->IsPanelShow(wnd); }
    // Gives null when the child is not a component. The pop-up's window must exist, and callers
    // stay within the number of rows they have checked.
    platform::ui::Component* Row(int index) {
        return dynamic_cast<platform::ui::Component*>(Awards()->_dropList->GetChildAt(index));
    }
    // A row counts as revealed from the moment its transition has been played once, not from the
    // transition's end. A row without that transition is reported as not revealed.
    bool Revealed(int index) {
        const auto* show = Row(index)->GetTransition("delayShow");
        return show != nullptr && !show->PlayLog().empty();
    }
    // Taps the real close button and gives the hide half a second to finish. A failed assertion
    // here leaves only this helper, so the calling test still runs its remaining lines.
    void Close() {
        ASSERT_TRUE(m_Harness.Driver().Tap("WT_AwardsPanel.bg.closeBtn"));
        m_Harness.Advance(0.5f);
        ASSERT_FALSE(Shown(UI_WND::WT_AwardsPanel));
    }

    // Declared before the recorder, so the harness is built first and destroyed last.
    zvtest::WindowHarness m_Harness{std::string(ZV_SOURCE_DIR) + "/data"};
    zvtest::EventRecorder m_Events;
};

// One source byte of the presents message and whether the pop-up is expected to open for it.
struct SourceCase {
    const char* name;
    uint8_t source;
    bool opens;
};

class AwardsSourceTest : public UIAwardsPanelTest,
                         public ::testing::WithParamInterface<SourceCase> {};

// The award is stored whatever the source is; the source decides just whether the window opens.
// Both are checked, since a battle source that dropped the award would also leave the window
// closed.
TEST_P(AwardsSourceTest, BattleSourcesFillTheListWithoutOpeningThePopUp) {
    const SourceCase& c = GetParam();
    ASSERT_TRUE(Receive(Presents(c.source, {Award(1, 0, 30)})));
    EXPECT_EQ(m_Harness.Data().m_Player.m_AwardsInfos.size(), 1u);
    EXPECT_EQ(Shown(UI_WND::WT_AwardsPanel), c.opens);
}

INSTANTIATE_TEST_SUITE_P(Sources, AwardsSourceTest,
                         ::testing::Values(SourceCase{"Battle", 11, false},
                                           SourceCase{"BattleRoyaleRank", 14, false},
                                           SourceCase{"Rebate", 2, true}),
                         zvtest::CaseName{});

// A message with zero awards still opens the window, so the effect and the sound cannot depend on
// there being rows.
TEST_F(UIAwardsPanelTest, AnEmptyListOpensWithTheEffectAndTheSound) {
    ASSERT_TRUE(Receive(Presents(2, {})));
    ASSERT_TRUE(Shown(UI_WND::WT_AwardsPanel));
    UIAwardsPanel* awards = Awards();
    EXPECT_EQ(awards->_dropList->numItems(), 0);
    ASSERT_NE(awards->_effectObj, nullptr);
    // The effect's asset loads on the loader's threads.
    EXPECT_TRUE(m_Harness.RunUntil([&] { return awards->_effectObj->HasRLEffect(); }));
    EXPECT_EQ(awards->_effectObj->m_UIGraph, awards->_effectBox);
    // A short run of frames before the sound is looked for. The check finds its name among the
    // loaded ones, which shows that it was requested, not that it was heard.
    m_Harness.Advance(0.1f);
    const auto& sounds = UIManager::Inst->m_LoadedAudioAssistNames;
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "sound/ui_awards"), sounds.end());
    // One second covers five reveal intervals of 0.2 s, so a timer that kept rearming itself on an
    // empty list would show up as a nonzero time.
    m_Harness.Advance(1.0f);
    EXPECT_EQ(awards->_nextShowTime, 0) << "the reveal stops without rows";

    Close();
    // The pointer was taken before the close and is still read here, which relies on a hidden
    // window keeping its object.
    EXPECT_EQ(awards->_effectObj, nullptr) << "the effect goes back to the pool";
}

TEST_F(UIAwardsPanelTest, RowsAreRevealedOneEveryIntervalAndTheGuildExperienceIsNotListed) {
    // Kept as the presents message keeps them, and timed from the show with no frame between.
    PlayerData& player = m_Harness.Data().m_Player;
    // Four awards go in and three rows come out: type 24 is the guild experience and is left out.
    // The two awards of type 1 stay separate rows, 30 and 7, and are not added together.
    for (const auto& [type, count] : {std::pair{1, 30}, {24, 5}, {2, 12}, {1, 7}}) {
        player.AddAwardsInfo(type, 0, count);
    }
    m_Harness.Open(UI_WND::WT_AwardsPanel);
    UIAwardsPanel* awards = Awards();
    ASSERT_NE(awards, nullptr);
    ASSERT_EQ(awards->_dropList->numItems(), 3);
    // The report follows the rows: same order, and the guild experience is missing here too.
    EXPECT_EQ(awards->GetReportTexts(),
              (std::vector<std::string>{UICommonFun::GetDropName(1, 0, 30, true),
                                        UICommonFun::GetDropName(2, 0, 12, true),
                                        UICommonFun::GetDropName(1, 0, 7, true)}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Row(i)->GetChild("item")->visible()) << "row " << i << " shows at once";
    }

    // Frames of the window manager, timed from the open, until each row starts its reveal.
    std::vector<float> revealedAt(3, -1.0f);
    float elapsed = 0;
    for (int frame = 0; frame < 80; ++frame) {
        // The window is stepped directly instead of through the harness, so the elapsed time here
        // is exactly what the window has been given. 80 frames of 0.01 s make 0.8 s, past the
        // third reveal at 0.6 s.
        awards->FrameLoop(0.01f);
        elapsed += 0.01f;
        for (int i = 0; i < 3; ++i) {
            if (revealedAt[i] < 0 && Revealed(i)) {
                revealedAt[i] = elapsed;
            }
        }
    }
    for (int i = 0; i < 3; ++i) {
        // Rows 0, 1 and 2 are due at 0.2, 0.4 and 0.6 s. The tolerance is one frame of 0.01 s plus
        // a little for the rounding of the summed floats.
        EXPECT_NEAR(revealedAt[i], 0.2f * static_cast<float>(i + 1), 0.011f) << "row " << i;
    }
    // After the last row both the timer and the index are back at zero, so nothing is left to
    // reveal.
    EXPECT_EQ(awards->_nextShowTime, 0);
    EXPECT_EQ(awards->_nextShowIndex, 0);
    m_Harness.Advance(0.5f);
    EXPECT_TRUE(Row(2)->GetChild("item")->visible());

    Close();
    EXPECT_TRUE(m_Harness.Data().m_Player.m_AwardsInfos.empty());
}

// The tutorial step waiting when the pop-up closes, whether the guide window then starts, and
// whether the card window opened beforehand is gone afterwards.
struct GuideCase {
    const char* name;
    int32_t pending;
    bool guideStarts;
    bool queueHidden;
};

class AwardsGuideTest : public UIAwardsPanelTest,
                        public ::testing::WithParamInterface<GuideCase> {};

TEST_P(AwardsGuideTest, ClosingStartsOnlyThePendingStepsOfTheChestAndTheCards) {
    const GuideCase& c = GetParam();
    m_Harness.Open(UI_WND::WT_CardMain);
    ASSERT_TRUE(Receive(Presents(2, {Award(1, 0, 30)})));
    // Set once the pop-up is already showing, so that the close is what acts on it.
    DataManager::Inst->m_Quest.m_NextGuideID = c.pending;

    Close();

    EXPECT_EQ(Shown(UI_WND::WT_GuidePanel), c.guideStarts);
    if (c.guideStarts) {
        // The step reaches the guide window as its first show parameter. The pending value is then
        // cleared, so a later close does not start the same step again.
        EXPECT_EQ(m_Harness.UI().m_WndMgr->GetPanel(UI_WND::WT_GuidePanel)->m_ShowParam1,
                  c.pending);
        EXPECT_EQ(DataManager::Inst->m_Quest.m_NextGuideID, 0);
    } else {
        EXPECT_EQ(DataManager::Inst->m_Quest.m_NextGuideID, c.pending)
            << "nothing is started or dropped";
    }
    EXPECT_EQ(!Shown(UI_WND::WT_CardMain), c.queueHidden);
}

// Step 33 starts the guide and also hides the card window, while 37 and 38 start it with that
// window left open. Step 36, next to 37, shows that neighbouring steps are left pending, and 0
// stands for no step at all.
INSTANTIATE_TEST_SUITE_P(Pending, AwardsGuideTest,
                         ::testing::Values(GuideCase{"ChestAfterTheQueue", 33, true, true},
                                           GuideCase{"Card37", 37, true, false},
                                           GuideCase{"Card38", 38, true, false},
                                           GuideCase{"Other36", 36, false, false},
                                           GuideCase{"None", 0, false, false}),
                         zvtest::CaseName{});

TEST_F(UIAwardsPanelTest, TheNewbieBenefitOpensAtMostOncePerRunAfterItsTutorialStep) {
    struct Case {
        bool loginFlag;
        bool guideFlag;
        bool opens;
    };
    // The order matters: the first two rounds each lack one flag and open nothing, and the third
    // has both. Opening uses up the login flag, so a round after it could no longer open the offer
    // without setting the flag again.
    for (const Case& c :
         {Case{true, false, false}, Case{false, true, false}, Case{true, true, true}}) {
        SCOPED_TRACE(::testing::Message() << c.loginFlag << c.guideFlag);
        UIManager::Inst->m_RunFlags.m_IsLoginShowInitialPanel = c.loginFlag;
        UIManager::Inst->m_RunFlags.m_ShowGuideInitialPanel = c.guideFlag;
        ASSERT_TRUE(Receive(Presents(2, {Award(1, 0, 30)})));
        Close();
        EXPECT_EQ(Shown(UI_WND::WT_NewbieBenefit), c.opens);
        // The login flag is used up just when the offer opens. With only the login flag set it
        // stays true for a later close; with both set it turns false.
        EXPECT_EQ(UIManager::Inst->m_RunFlags.m_IsLoginShowInitialPanel, c.loginFlag && !c.opens);
    }

    // The flag is set only when the client starts: a later close opens nothing.
    m_Harness.Hide(UI_WND::WT_NewbieBenefit);
    m_Harness.Advance(0.5f);
    ASSERT_TRUE(Receive(Presents(2, {Award(1, 0, 30)})));
    Close();
    EXPECT_FALSE(Shown(UI_WND::WT_NewbieBenefit));
}

}  // namespace
