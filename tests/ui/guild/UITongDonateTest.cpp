// The guild donation over the bundled rewards 107 (by advert) and 80 (by gold): the amounts their
// presents give, the claims against the daily limit in the titles, the donation notice switched
// off by showing, the advert donation through the video stand-in and the gold one after its
// question.
#include "ui/guild/UITongDonate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "config/ConfigExport.h"
#include "data/DataManager.h"
#include "data/RebateData.h"
#include "net/NetProtocol.h"
#include "platform/sdk/PublisherBridge.h"
#include "tests/support/SdkHostTestSupport.h"
#include "tests/ui/guild/GuildTestSupport.h"
#include "ui/core/UICommonFun.h"

using namespace game;

namespace {

// The tests set claim counts and reward tables first, then show the window and read its texts,
// since the window draws from both. A tap leads through the video or the question to a claim
// request, and the claims are counted from the bodies the server received. The side adtL and the
// button diamondBtn belong to the gold reward, adtR and adtBtn to the advert one. Tables changed
// by a test are put back before the next case opens the window.
constexpr const char* kWnd = "WT_TongDonate";
constexpr int32_t kAd = RebateData::TONG_DONATE_AD_REBATE_ID;
constexpr int32_t kGold = RebateData::TONG_DONATE_GOLD_REBATE_ID;

class TongDonateTest : public zvtest::GuildTest {
protected:
    void SetUp() override {
        GuildTest::SetUp();
        // A fatal failure in the base set-up only returns from that function, so it is checked
        // here before the store is used.
        if (HasFatalFailure()) {
            return;
        }
        // The privilege and both counts get known values because the titles show the claims and
        // the advert test expects a video to be played.
        Rebate().m_HaveFreeADPrivilege = false;
        Rebate().m_RebateCounts[kAd] = 0;
        Rebate().m_RebateCounts[kGold] = 0;
    }
    void Open() {
        m_Harness.Open(UI_WND::WT_TongDonate);
        m_Harness.Advance(0.2f);
    }
    std::string Text(const std::string& child) {
        return m_Harness.Driver().Text(std::string(kWnd) + "." + child);
    }
    // The three amounts come in a fixed order: experience, medals, contribution. The expected
    // lists rely on it.
    std::vector<std::string> Side(const char* side) {
        return {Text(std::string(side) + ".addExpValue"), Text(std::string(side) + ".medalValue"),
                Text(std::string(side) + ".contributeValue")};
    }
    static std::string Title(const char* key, int32_t claims, int32_t limit) {
        return UICommonFun::FormatStr(UICommonFun::GetUIStr(key), claims, limit);
    }
    // The claims of the reward the server received.
    std::size_t Claims(int32_t rebateID) {
        const auto bodies = m_Harness.SentBodies(c2s_request_rebate_present);
        // The reward id leads the body as two bytes, low one first. Requiring a zero high byte
        // makes this right for ids below 256, which both rewards here are. Shorter bodies are
        // skipped before their bytes are read.
        return static_cast<std::size_t>(
            std::count_if(bodies.begin(), bodies.end(), [&](const auto& b) {
                return b.size() >= 2 && b[0] == static_cast<uint8_t>(rebateID) && b[1] == 0;
            }));
    }
    // The reference points into the loaded table itself, so a write changes what the window reads
    // next, and the id must exist there.
    static PresentSetting& Present(int32_t id) { return *Tables().m_PresentSettings.Find(id); }
};

TEST_F(TongDonateTest, EachSideShowsWhatItsPresentGivesAndTheClaimsAgainstTheLimit) {
    Rebate().m_RebateCounts[kGold] = 2;
    Open();
    EXPECT_EQ(Side("adtR"), (std::vector<std::string>{"+30", "+40", "+20"}));
    EXPECT_EQ(Side("adtL"), (std::vector<std::string>{"+20", "+20", "+10"}));
    EXPECT_EQ(Text("adtBtn.title"), Title("ad_donate", 0, 1));
    EXPECT_EQ(Text("diamondBtn.title"), Title("gold_donate", 2, 3));

    // The window-shown line is told before the window draws, so it reads the store.
    Rebate().m_RebateCounts[kGold] = 3;
    // The count was raised with no redraw, so the report gives 3 of 3 although the title was last
    // drawn with 2 of 3.
    const auto* window = m_Harness.Window<UITongDonate>(UI_WND::WT_TongDonate);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetReportTexts(),
              (std::vector<std::string>{Title("ad_donate", 0, 1), Title("gold_donate", 3, 3)}));
}

TEST_F(TongDonateTest, OnlyCoinsOfTheGuildCurrencyCountAndAMissingPresentGivesNothing) {
    m_Harness.Hide(UI_WND::WT_TongDonate);
    const struct {
        const char* name;
        int32_t coinParam;
        int32_t presentID;
        std::vector<std::string> shown;
    } cases[] = {{"coins of another currency", 4, 119, {"+20", "+20", "+0"}},
                 {"no present", 5, 9999, {"+0", "+0", "+0"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // This parameter names the currency of the present's coins. With 5 they count as
        // contribution, +10 in the test above; with 4 the third amount falls to +0 and the other
        // two stay.
        Present(119).dropparam[2] = c.coinParam;
        // The id is kept before it is overwritten. The checks in between do not stop the test, so
        // the restoring lines are reached even when one fails.
        const int32_t kept = Tables().m_RebateSettings.Find(kGold)->presentid;
        Tables().m_RebateSettings.Find(kGold)->presentid = c.presentID;
        Open();
        EXPECT_EQ(Side("adtL"), c.shown);
        // The title is built from the claim count and the limit, so it does not depend on the
        // present being found.
        EXPECT_EQ(Text("diamondBtn.title"), Title("gold_donate", 0, 3)) << "the claims still show";
        Tables().m_RebateSettings.Find(kGold)->presentid = kept;
        Present(119).dropparam[2] = 5;
        // The window is hidden and given time to close, so the next case draws from a fresh show
        // with its own table values.
        m_Harness.Hide(UI_WND::WT_TongDonate);
        m_Harness.Advance(0.5f);
    }
}

TEST_F(TongDonateTest, ShowingTheWindowSwitchesTheDonationNoticeOff) {
    Tong().m_IsShowDonateNotice = true;
    Open();
    EXPECT_FALSE(Tong().IsShowDonateNotice());
    m_Harness.Hide(UI_WND::WT_TongDonate);
    m_Harness.Advance(0.5f);
    // The flag is raised again while the window is hidden, so only the second show can have
    // cleared it.
    Tong().m_IsShowDonateNotice = true;
    Open();
    EXPECT_FALSE(Tong().IsShowDonateNotice()) << "at every show, with no donation made";
}

TEST_F(TongDonateTest, TheAdvertDonationPlaysTheVideoClaims107AndThenMeetsTheLimit) {
    // The scope is a named object so that the publisher service stays in place until the end of
    // the test.
    const zvtest::PublisherServiceScope publisher;
    auto& bridge = platform::sdk::PublisherBridge::Instance();
    // The bridge is shared, so calls are compared with the number counted before the tap and not
    // with zero.
    const std::size_t videos = bridge.CallCount("showVideo");
    Open();
    Click(std::string(kWnd) + ".adtBtn");
    EXPECT_EQ(bridge.CallCount("showVideo"), videos + 1);
    // The stand-in's video ends well; the claim follows and the server's count redraws.
    ASSERT_TRUE(m_Harness.RunUntil([this] { return Rebate().GetRebateCount(kAd) == 1; }));
    m_Harness.Advance(0.1f);
    EXPECT_EQ(Claims(kAd), 1u);
    EXPECT_EQ(Text("adtBtn.title"), Title("ad_donate", 1, 1));

    // A further tap meets the limit: a notice, no video, no claim.
    Click(std::string(kWnd) + ".adtBtn");
    EXPECT_EQ(bridge.CallCount("showVideo"), videos + 1);
    EXPECT_EQ(Claims(kAd), 1u);
    // The whole list is searched because the limit notice need not be the last one shown.
    const auto notices = m_Harness.Notices();
    EXPECT_NE(std::find(notices.begin(), notices.end(),
                        UICommonFun::FormatStr2(LAN_TYPE::Error,
                                                std::to_string(RebateData::kErrRebateLimit))),
              notices.end());
}

TEST_F(TongDonateTest, TheGoldDonationAsksFirstAndClaims80OnlyOnConfirmation) {
    m_Harness.SetGold(1000);
    Open();
    // The refusal comes first: claims add up over both rounds, so 0 is expected after it and 1
    // after the confirmation.
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm);
        Click(std::string(kWnd) + ".diamondBtn");
        const auto box = m_Harness.MessageBox();
        ASSERT_TRUE(box.shown);
        EXPECT_EQ(box.text, UICommonFun::GetUIStr("gold_donate_msg"));
        // Both buttons are picked by index below, the first to confirm and the second to refuse,
        // so their number must be certain.
        ASSERT_EQ(box.buttons.size(), 2u);
        Click("WT_MessageBox." + box.buttons[confirm ? 0 : 1].name);
        m_Harness.Advance(0.5f);
        EXPECT_EQ(Claims(kGold), confirm ? 1u : 0u);
    }
}

}  // namespace
