// The guild red packets over the bundled packages of group 15 (151: 10 to 100 gold, 152: 60 to
// 600): the send window's rows and selection, the collect window's packet names, its count-down
// that closes it, the collection, the sender drawn once, and the background texture given back
// once per load.
#include "ui/guild/UICollectRedPacketPanel.h"
#include "ui/guild/UISendRedPacketPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/EventType.h"
#include "data/DataManager.h"
#include "net/NetProtocol.h"
#include "tests/support/SdkHostTestSupport.h"
#include "tests/ui/guild/GuildTestSupport.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIResManager.h"

using namespace game;

namespace {

constexpr const char* kSend = "WT_SendRedPacketPanel";
constexpr const char* kCollect = "WT_CollectRedPacketPanel";
constexpr uint32_t kSender = 4242;

// Fixture for both red packet windows. A test puts one packet into the guild data with Packet,
// opens a window with Open and reads its children by path through the harness's driver. Packet has
// to come before Open, because the collect window draws its packet and sender as it shows.
class RedPacketTest : public zvtest::GuildTest {
protected:
    void SetUp() override {
        GuildTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so this check keeps
        // the next line from using a harness that was not fully set up.
        if (HasFatalFailure()) {
            return;
        }
        // The default sender is in the name cache from the start, so its name is there at the
        // first draw. The test of an uncached sender passes another id.
        m_Harness.Data().m_Cache.UpdateRoleCache(kSender, 0, 5, 300, 3, 2, true, 50, 0, "Giver", 0);
    }
    // The age is given in seconds before Now(), so 86400 - 30 leaves half a minute of the day. The
    // id is a fixed 9, which lets the collection test tell a cleared packet by its id of 0.
    void Packet(uint32_t minGold, uint32_t maxGold, int32_t sentAgo, uint32_t sender = kSender) {
        Tong().m_RedPacketInfo = {9, sender, Now() - sentAgo, minGold, maxGold};
    }
    void Open(UI_WND wnd) {
        m_Harness.Open(wnd);
        m_Harness.Advance(0.2f);
    }
    // The half second covers the hide's animation, so that the next Open is a new show which draws
    // the window again.
    void Close(UI_WND wnd) {
        m_Harness.Hide(wnd);
        m_Harness.Advance(0.5f);
    }
    std::string Text(const char* wnd, const std::string& child) {
        return m_Harness.Driver().Text(std::string(wnd) + "." + child);
    }
    static std::string Ui(const char* key) { return UICommonFun::GetUIStr(key); }
    static std::string Package(int32_t desc) {
        return UICommonFun::FormatStr2(LAN_TYPE::RedeemTB, std::to_string(desc));
    }
};

TEST_F(RedPacketTest, ThePacketIsNamedByThePackageOfItsGoldRangeElseByItsSmallestGold) {
    // The first two rows match a package in both bounds. 60 to 70 shares just its minimum with
    // package 152, and 10 to 600 takes one bound from each package, so neither counts as a match
    // and the name falls back to the smallest gold: 10 and 30 give one name, 60 another and 90 a
    // third.
    const struct {
        uint32_t minGold;
        uint32_t maxGold;
        std::string name;
    } cases[] = {{10, 100, Package(151)},        {60, 600, Package(152)},
                 {60, 70, Ui("MagicRedPacket")}, {90, 900, Ui("PowerRedPacket")},
                 {30, 300, Ui("TongRedPacket")}, {10, 600, Ui("TongRedPacket")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " " + std::to_string(c.minGold) + "-" + std::to_string(c.maxGold));
        Packet(c.minGold, c.maxGold, 60);
        Open(UI_WND::WT_CollectRedPacketPanel);
        EXPECT_EQ(Text(kCollect, "desc"), UICommonFun::FormatStr(Ui("RedPacketDesc"), c.name));
        EXPECT_EQ(Text(kCollect, "name"), "Giver");
        Close(UI_WND::WT_CollectRedPacketPanel);
    }
}

TEST_F(RedPacketTest, TheCountDownClosesTheWindowOnceTheDayIsOver) {
    // The end is inclusive: a packet exactly 86400 seconds old is already over, as is one of
    // 90000. The last row has thirty seconds left, which the steps below use up.
    const struct {
        int32_t sentAgo;
        bool open;
    } cases[] = {{86400, false}, {90000, false}, {86400 - 30, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sentAgo);
        Packet(10, 100, c.sentAgo);
        Open(UI_WND::WT_CollectRedPacketPanel);
        if (!c.open) {
            m_Harness.Advance(0.5f);  // the hide's animation
            EXPECT_FALSE(Shown(UI_WND::WT_CollectRedPacketPanel));
            continue;
        }
        auto* wnd = m_Harness.Window<UICollectRedPacketPanel>(UI_WND::WT_CollectRedPacketPanel);
        ASSERT_NE(wnd, nullptr);
        EXPECT_EQ(wnd->_endTime, Tong().m_RedPacketInfo.sendTime + 86400);
        // The text is worked out at each call, not once, so the same lambda gives the expected
        // value before and after the clock moves.
        const auto timeText = [&] {
            return UICommonFun::FormatStr(Ui("RedPacketTime"),
                                          UICommonFun::GetNearTime(wnd->_endTime - Now()));
        };
        EXPECT_EQ(Text(kCollect, "time"), timeText());
        // Time passes on the server's clock: the text follows, then the window goes.
        m_Harness.GetWorld().m_ServerTimeDiff += 20;
        m_Harness.Advance(0.1f);
        EXPECT_EQ(Text(kCollect, "time"), timeText());
        // With the 20 seconds added before, this makes 30 and uses up what was left of the day.
        // The advance that follows gives the count-down time to notice and the window time to
        // hide.
        m_Harness.GetWorld().m_ServerTimeDiff += 10;
        m_Harness.Advance(0.6f);
        EXPECT_FALSE(Shown(UI_WND::WT_CollectRedPacketPanel));
        m_Harness.Advance(0.5f);
    }
}

TEST_F(RedPacketTest, CollectingSendsOperationFiveClearsThePacketAndCloses) {
    Packet(10, 100, 60);
    // Counted before the window opens, so the single extra operation expected at the end also
    // shows that opening sends none of its own.
    const std::size_t before = Operations(5);
    Open(UI_WND::WT_CollectRedPacketPanel);
    Click(std::string(kCollect) + ".getBtn");
    m_Harness.Advance(0.5f);
    EXPECT_EQ(Tong().m_RedPacketInfo.redPacketID, 0u) << "cleared as the request goes";
    EXPECT_FALSE(Shown(UI_WND::WT_CollectRedPacketPanel));
    EXPECT_EQ(Operations(5), before + 1);
}

// Kept as the window was designed: the sender is drawn when the window shows, not when the name
// arrives later.
TEST_F(RedPacketTest, ASenderNotCachedIsAskedForAndShowsOnlyAtTheNextShow) {
    constexpr uint32_t kStranger = 5151;
    Packet(10, 100, 60, kStranger);
    Open(UI_WND::WT_CollectRedPacketPanel);
    EXPECT_EQ(Text(kCollect, "name"), "");
    bool asked = false;
    for (const auto& body : m_Harness.SentBodies(c2s_request_get_player_name)) {
        // The id as four bytes, low byte first: 5151 is 0x141f, hence 0x1f then 0x14. It is
        // searched for anywhere in the body, so the check does not depend on where the request
        // places it.
        const uint8_t id[] = {0x1f, 0x14, 0, 0};  // 5151
        asked = asked || std::search(body.begin(), body.end(), id, id + 4) != body.end();
    }
    EXPECT_TRUE(asked);

    // The cache is filled before the event is fired, so a listener would find the name already
    // there. The text still has to stay empty until the window is hidden and shown again.
    m_Harness.Data().m_Cache.UpdateRoleCache(kStranger, 0, 2, 90, 1, 1, true, 50, 0, "Late", 0);
    m_Harness.Fire(EVENT_TYPE_N_RespondGetPlayerName);
    m_Harness.Advance(0.1f);
    EXPECT_EQ(Text(kCollect, "name"), "");
    Close(UI_WND::WT_CollectRedPacketPanel);
    Open(UI_WND::WT_CollectRedPacketPanel);
    EXPECT_EQ(Text(kCollect, "name"), "Late");
}

TEST_F(RedPacketTest, TheBackgroundTextureIsGivenBackOncePerLoad) {
    // A texture without an entry counts as 0, so the check holds whether the manager drops the
    // entry or keeps it at zero. The table is looked up afresh at each call.
    const auto count = [&] {
        const auto& counts = m_Harness.UI().m_ResMgr->m_LoadedRefCount;
        const auto it = counts.find(UICollectRedPacketPanel::kBgTexture);
        return it != counts.end() ? it->second : 0;
    };
    Packet(10, 100, 60);
    // The second round shows that a reopened window loads the texture again and does not lean on
    // the first load.
    for (int round = 0; round < 2; ++round) {
        Open(UI_WND::WT_CollectRedPacketPanel);
        EXPECT_EQ(count(), 1);
        Close(UI_WND::WT_CollectRedPacketPanel);
        EXPECT_EQ(count(), 0);
    }
    // Destroyed while shown, the window still gives its load back.
    Open(UI_WND::WT_CollectRedPacketPanel);
    m_Harness.Window<UICollectRedPacketPanel>(UI_WND::WT_CollectRedPacketPanel)->Destory();
    m_Harness.Advance(0.1f);
    EXPECT_EQ(count(), 0);
}

TEST_F(RedPacketTest, TheSendWindowListsTheGroupAndShowsTheSelectionsCoinsAndGold) {
    // Held as a local so that it lasts until the end of the test, over the opening, the selection
    // and the sending.
    zvtest::FixedSdkHost purchasesOn;
    Open(UI_WND::WT_SendRedPacketPanel);
    platform::ui::TestDriver& d = m_Harness.Driver();
    const std::string list = std::string(kSend) + ".List";
    ASSERT_EQ(d.NumItems(list), 2);
    EXPECT_EQ(d.Text(RowPath(list, 0) + ".title"), Package(151));
    EXPECT_EQ(d.Text(RowPath(list, 1) + ".price"), UICommonFun::FormatStr(Ui("RMBCount"), 30));
    // No row has been tapped yet, so these are the values of the first package, selected as the
    // window opens.
    EXPECT_EQ(Text(kSend, "ctbCount"), "100");
    EXPECT_EQ(Text(kSend, "diamondCount"), "10-100");

    ASSERT_TRUE(d.TapItem(list, 1)) << d.LastFailure();
    m_Harness.Advance(0.1f);
    EXPECT_EQ(Text(kSend, "ctbCount"), "300");
    EXPECT_EQ(Text(kSend, "diamondCount"), "60-600");

    const std::size_t before = m_Harness.SentBodies(c2s_request_redeem).size();
    Click(std::string(kSend) + ".sendBtn");
    const auto sent = m_Harness.SentBodies(c2s_request_redeem);
    ASSERT_EQ(sent.size(), before + 1);
    // The body is compared whole: seven bytes, zero except for the fifth, which holds 152. A
    // selection that changed just the texts would still send 151 here.
    EXPECT_EQ(sent.back(), (std::vector<uint8_t>{0, 0, 0, 0, 152, 0, 0})) << "the package chosen";

    Click(std::string(kSend) + ".RuleBtn");
    EXPECT_TRUE(Shown(UI_WND::WT_RulePanel));
}

}  // namespace
