// The friend invitation window: the milestone shown after the collected ones, its slots counted
// from the previous milestone and filled with the invited players, the claim of a reached
// milestone or else a share, and the invited-players request at most every six seconds.
#include "ui/guild/UIInviteFriendPanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventType.h"
#include "data/DataManager.h"
#include "net/NetProtocol.h"
#include "services/SDK.h"
#include "tests/support/ListRowReads.h"
#include "tests/ui/guild/SocialTestSupport.h"

using namespace game;

namespace {

std::string At(const std::string& child) {
    return "WT_InviteFriendPanel." + child;
}

// The bundled milestones need 1, 3 and 6 invited players, counted by the server under this kind.
constexpr auto kInvitedKind = static_cast<SACHIEVE_TYPE>(90);
constexpr int32_t kMilestones[3] = {151, 152, 153};

class InviteWindowTest : public zvtest::SocialWindowTest {
protected:
    RebateData& Rebate() { return m_Harness.Data().m_Rebate; }
    std::size_t ListRequests() {
        std::size_t count = 0;
        for (const auto& body : m_Harness.SentBodies(c2s_transfer_message)) {
            count += body.size() >= 2 && body[0] == 1 && body[1] == 2 ? 1 : 0;
        }
        return count;
    }
    // Opens the window and lets the bundled invitation list arrive, then writes the fixture:
    // the milestones collected, the players counted and the invited players.
    UIInviteFriendPanel* OpenWith(int collected, int32_t counted, std::vector<uint32_t> invited) {
        const std::size_t asked = ListRequests();
        Rebate().m_InviteRoleInfos.clear();
        m_Harness.Open(UI_WND::WT_InviteFriendPanel);
        EXPECT_TRUE(m_Harness.Flush());
        // A request this show made is answered before the fixture is written.
        if (ListRequests() > asked) {
            EXPECT_TRUE(m_Harness.RunUntil([&] { return !Rebate().m_InviteRoleInfos.empty(); }));
        }
        for (int i = 0; i < 3; ++i) {
            Rebate().m_RebateCounts[kMilestones[i]] = i < collected ? 1 : 0;
        }
        Rebate().m_AchieveCounts[kInvitedKind] = counted;
        Rebate().m_InviteRoleInfos.clear();
        for (uint32_t id : invited) {
            Rebate().m_InviteRoleInfos.emplace_back(1, id);
        }
        m_Harness.Fire(EVENT_TYPE_N_OnResponseInviteRoleList);
        // The pop-up's show animation runs out before a finger reaches it.
        m_Harness.Advance(0.5f);
        return m_Harness.Window<UIInviteFriendPanel>(UI_WND::WT_InviteFriendPanel);
    }
    // The player whose profile a tap on the first slot's avatar opens; 0 for none.
    uint32_t FirstSlotsPlayer() {
        platform::ui::Object* slot = D().Find(At("InviteList"), 0);
        if (slot == nullptr) {
            return 0;
        }
        slot->SetName("first");
        if (!D().FireClick(At("InviteList.first.avatar"))) {
            return 0;
        }
        m_Harness.Advance(0.1f);
        const UIBasePanel* profile = m_Harness.UI().m_WndMgr->GetPanel(UI_WND::WT_FetchPlayer);
        if (profile == nullptr || !profile->IsShow()) {
            return 0;
        }
        const auto player = static_cast<uint32_t>(profile->m_ShowParam2);
        m_Harness.Hide(UI_WND::WT_FetchPlayer);
        m_Harness.Advance(0.5f);
        return player;
    }
};

TEST_F(InviteWindowTest, TheSlotsCountFromThePreviousMilestone) {
    const struct {
        const char* what;
        int collected;
        int32_t counted;
        int32_t shown;
        std::string slots;
        std::vector<int> filled;  // "add" page of each slot
        uint32_t first;           // the invited player in the first slot
    } cases[] = {
        {"none collected: from the first invited player", 0, 1, 151, "1", {0}, 7001},
        {"the first collected, two invited", 1, 2, 152, "2", {0, 1}, 7002},
        {"two collected, four invited", 2, 4, 153, "3", {0, 1, 1}, 7004},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UIInviteFriendPanel* panel = OpenWith(c.collected, c.counted, {7001, 7002, 7003, 7004});
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->_showRebateID, c.shown);
        EXPECT_EQ(D().Text(At("InviteValue")), c.slots);
        ASSERT_EQ(D().NumItems(At("InviteList")), static_cast<int>(c.filled.size()));
        for (std::size_t i = 0; i < c.filled.size(); ++i) {
            EXPECT_EQ(zvtest::RowPage(D().Find(At("InviteList"), static_cast<int>(i)), "add"),
                      c.filled[i])
                << i;
        }
        EXPECT_EQ(FirstSlotsPlayer(), c.first);
        m_Harness.Hide(UI_WND::WT_InviteFriendPanel);
        m_Harness.Advance(0.5f);
    }
    // The first slot of the second milestone shows the second invited player.
    UIInviteFriendPanel* panel = OpenWith(1, 2, {7001, 7002});
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->_beginIndex, 1);
    EXPECT_EQ(panel->_curCount, 1);
    EXPECT_EQ(FirstSlotsPlayer(), 7002u);
}

TEST_F(InviteWindowTest, AReachedMilestoneIsClaimedOtherwiseTheGameIsShared) {
    const struct {
        int32_t counted;
        int canCollect;
        std::size_t claims;
        std::size_t shares;
    } cases[] = {
        {3, 1, 1, 0},
        {2, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.counted);
        SDK::Ins().m_ShareCalls.clear();
        const std::size_t before = m_Harness.SentBodies(c2s_request_rebate_present).size();
        OpenWith(1, c.counted, {7001, 7002, 7003});
        EXPECT_EQ(D().Page("WT_InviteFriendPanel", "canCollect"), c.canCollect);
        TapOrFail(At("InviteBtn"));
        const auto claims = m_Harness.SentBodies(c2s_request_rebate_present);
        ASSERT_EQ(claims.size(), before + c.claims);
        if (c.claims > 0) {
            EXPECT_EQ(claims.back()[0], 152);
        }
        ASSERT_EQ(SDK::Ins().m_ShareCalls.size(), c.shares);
        if (c.shares > 0) {
            EXPECT_EQ(SDK::Ins().m_ShareCalls.back(), (SDK::ShareCall{0, 1}));
        }
        m_Harness.Hide(UI_WND::WT_InviteFriendPanel);
        m_Harness.Advance(0.5f);
    }
}

TEST_F(InviteWindowTest, TwoShowsWithinSixSecondsAskForTheListOnce) {
    // Past the login's request: the first show asks, the second within six seconds does not.
    m_Harness.Advance(0.1f);
    Rebate().m_InviteRequested = false;
    const std::size_t before = ListRequests();
    OpenWith(0, 0, {});
    EXPECT_EQ(ListRequests(), before + 1);
    m_Harness.Hide(UI_WND::WT_InviteFriendPanel);
    m_Harness.Advance(0.1f);
    m_Harness.Open(UI_WND::WT_InviteFriendPanel);
    m_Harness.Advance(0.1f);
    ASSERT_TRUE(m_Harness.Flush());
    EXPECT_EQ(ListRequests(), before + 1);
}

TEST_F(InviteWindowTest, TheRuleButtonOpensTheShownMilestonesRewardBox) {
    OpenWith(1, 2, {});
    TapOrFail(At("ruleBtn"));
    const UIBasePanel* box = m_Harness.UI().m_WndMgr->GetPanel(UI_WND::WT_AwardsBoxPanel);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsShow());
    EXPECT_EQ(box->m_ShowParam1, 1);
    EXPECT_EQ(box->m_ShowParam2, 152);
    EXPECT_EQ(box->m_ShowParam3, 1);
}

}  // namespace
