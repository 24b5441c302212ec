/*
 * Drives the season passport and its purchase window through the harness. A test writes the
 * experience, the purchase flag and the claim masks straight into the rebate data, shows the
 * window, clicks, and reads what was drawn, sent or refused. Data must be written before the show,
 * or be followed by something that redraws the window. The picked card is kept apart from the
 * pass, in the map of selected cards, and decides whether a bought pass sends its claims or opens
 * the reward box. Where the server has to answer, the test runs frames until the data or the
 * window changes.
 */
#include "ui/shop/UIPassportMain.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "config/ConfigManager.h"
#include "config/tables/NpcRepresent.h"
#include "core/EventType.h"
#include "core/ZvObjectPool.h"
#include "framework/ECharacter.h"
#include "net/NetProtocol.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/ScrollPane.h"
#include "tests/ui/shop/BenefitTestSupport.h"
#include "ui/core/UICommonFun.h"
#include "ui/shop/UIPassportBuy.h"
#include "world/EngineObj.h"

// The season passport on the bundled group 1: nine levels at 100 to 900 experience; level 6's
// special reward is chest 2006, level 7's the quality-4 card choice 2005, level 8's chest 2007,
// level 9's present 2008; the other specials are plain presents. Its purchase window on the
// bundled products 13 and 14 (present 110: three drops).

using namespace game;

namespace {

constexpr const char* kView = "WT_PassportMain.";
constexpr const char* kBuyView = "WT_PassportBuy.";
constexpr int32_t kChoice = UIPassportMain::kGoldFrameA;  // present 2005, the card choice
constexpr int32_t kChoiceCard = 7;                        // a quality-4 card

class PassportTest : public zvtest::BenefitWindowTest {
protected:
    RebateData::PassportInfo& Pass() { return Rebates().GetPassportInfo(1); }
    // Overwrites the whole state, so a case inherits no claims from the one before. Bit n of a
    // mask stands for level n: 1u << 1 is level 1 claimed, 1u << 2 is level 2.
    void SetPass(int32_t exp, bool bought, uint32_t normal = 0, uint32_t special = 0) {
        RebateData::PassportInfo& pass = Pass();
        pass.exp = exp;
        pass.isBuy = bought;
        pass.normalPresentMask = normal;
        pass.specialPresentMask = special;
    }
    // The second argument of the open call is the passport group. The advance leaves time for the
    // window to open and draw its road before a level is read or clicked.
    UIPassportMain* Show() {
        m_Harness.Open(UI_WND::WT_PassportMain, 1);
        m_Harness.Advance(0.4f);
        return m_Harness.Window<UIPassportMain>(UI_WND::WT_PassportMain);
    }
    void Close(UI_WND wnd) {
        m_Harness.Hide(wnd);
        m_Harness.Advance(0.3f);
    }
    // Levels are addressed by their number from 1, as their items are named in the list, and not
    // by a row index from 0.
    static std::string Level(int index, const char* child) {
        return std::string(kView) + "awardsTemp.list.level" + std::to_string(index) + "." + child;
    }
    static std::string Error(int32_t key) {
        return ConfigManager::Inst->GetStr(LAN_TYPE::Error, std::to_string(key));
    }
    // The reward box's kind and present while it shows, else {0, 0}; it is closed again.
    std::vector<int32_t> TakeBox() {
        if (!Shown(UI_WND::WT_AwardsBoxPanel)) {
            return {0, 0};
        }
        // The parameters are copied out before the box is closed, so the result does not depend on
        // what hiding does to the panel. Closing it keeps the box from still being there when the
        // next case looks.
        const UIBasePanel* box = m_Harness.UI().m_WndMgr->GetPanel(UI_WND::WT_AwardsBoxPanel);
        std::vector<int32_t> shown{box->m_ShowParam1, box->m_ShowParam2};
        Close(UI_WND::WT_AwardsBoxPanel);
        return shown;
    }
    // The card of the passport's card choice picked, or not yet.
    void ChooseCard(bool chosen) {
        // Writes only the map and fires nothing: a window already open shows the card after the
        // select event or after the box closes.
        if (chosen) {
            Rebates().m_SelectCardIDs[kChoice] = kChoiceCard;
        } else {
            Rebates().m_SelectCardIDs.erase(kChoice);
        }
    }
    std::size_t NoticeCount() const { return m_Harness.Notices().size(); }
    std::string LastNotice() const {
        // back() on an empty list is undefined, so the case without notices is answered
        // separately.
        const std::vector<std::string> notices = m_Harness.Notices();
        return notices.empty() ? "" : notices.back();
    }
};

TEST_F(PassportTest, TheRoadFillsToTheLevelsReachedAndDrawsEachLevelsState) {
    const struct {
        int32_t exp;
        // The fill goes by whole levels of 220 each, and is 35 when none is reached. 350 is past
        // level 3 at 300 but short of level 4 at 400, so it gives 3 * 220 = 660, and the 50 left
        // over are not drawn.
        float value;
        int reached;
    } cases[] = {{0, 35, 0}, {350, 660, 3}, {900, 1980, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exp);
        // Level 1's normal reward claimed, level 2's special one claimed.
        SetPass(c.exp, false, 1u << 1, 1u << 2);
        UIPassportMain* window = Show();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->_showPassportIDs,
                  (std::vector<int32_t>{101, 102, 103, 104, 105, 106, 107, 108, 109}));
        // Group 1 has a single card choice, on level 7, so the other id stays 0.
        EXPECT_EQ(window->_selectCardPresentID4, kChoice);
        EXPECT_EQ(window->_selectCardPresentID3, 0);
        EXPECT_EQ(window->_bar->max(), 9 * 220);
        EXPECT_EQ(window->_bar->value(), c.value);
        // The marker's y shrinks as the road scrolls, so the scroll position is added back to get
        // its place along the road. That place is 35 short of the fill: 0 with no level reached,
        // 625 at three levels.
        EXPECT_NEAR(window->_myPts->y() + window->_subTemp->scrollPane()->posY(), c.value - 35,
                    0.01);
        // The road scrolls to the last level reached, or stays at 0 when there is none.
        EXPECT_EQ(window->_ladder._scrollToIndex, c.reached);
        EXPECT_EQ(Text(std::string(kView) + "awardsTemp.contributeValue"), std::to_string(c.exp));
        EXPECT_EQ(Text(std::string(kView) + "CtbBtn.title"), std::to_string(c.exp));
        EXPECT_TRUE(Visible(std::string(kView) + "buyBtn"));
        EXPECT_EQ(Visible(std::string(kView) + "notice1"), c.reached >= 2)
            << "level 1's free reward is claimed: a claim opens from level 2 on";
        EXPECT_EQ(Text(Level(3, "ptsValue")), "300");
        EXPECT_TRUE(Visible(Level(3, "lockIcon")));
        // State 0 cannot be claimed yet, 1 can be claimed and 2 is claimed. The mask is looked at
        // first: level 1 shows 2 even at 0 experience, and level 2's special shows 2 although the
        // pass is not bought.
        EXPECT_EQ(Page(Level(1, "itemL"), "state"), 2);
        EXPECT_EQ(Page(Level(3, "itemL"), "state"), c.reached >= 3 ? 1 : 0);
        EXPECT_EQ(Page(Level(2, "itemR"), "state"), 2);
        EXPECT_EQ(Page(Level(3, "itemR"), "state"), 0) << "not bought";
        Close(UI_WND::WT_PassportMain);
    }
    // Bought: the lock goes and reached specials can be claimed.
    SetPass(350, true);
    Show();
    EXPECT_FALSE(Visible(Level(3, "lockIcon")));
    EXPECT_FALSE(Visible(std::string(kView) + "buyBtn"));
    // Level 3 needs 300 and is reached at 350, so its special opens with the purchase. Level 4
    // needs 400 and stays at 0 although the pass is bought.
    EXPECT_EQ(Page(Level(3, "itemR"), "state"), 1);
    EXPECT_EQ(Page(Level(4, "itemR"), "state"), 0);
}

// Shown at 0 experience and not bought, as the faces of the rewards depend on neither.
TEST_F(PassportTest, SpecialRewardsShowTheirChestCardChoiceOrFirstDrop) {
    SetPass(0, false);
    Show();
    EXPECT_EQ(m_Harness.Driver().Url(Level(6, "itemR.item")), "ui://avatar/icon_item_baoxiang2");
    EXPECT_EQ(Text(Level(6, "itemR.itemName")), UICommonFun::GetUIStr("BoxName2"));
    EXPECT_EQ(m_Harness.Driver().Url(Level(8, "itemR.item")), "ui://avatar/icon_item_baoxiang3");
    EXPECT_EQ(Text(Level(8, "itemR.itemName")), UICommonFun::GetUIStr("BoxName3"));
    // A plain present and a chest differ in their background too, seen here on levels 9 and 6.
    EXPECT_EQ(m_Harness.Driver().Url(Level(9, "itemR.itembg")), "ui://common/i_itembg_passport2");
    EXPECT_EQ(m_Harness.Driver().Url(Level(6, "itemR.itembg")), "ui://common/i_itembg_passport3");
    // A plain present has no name of its own and takes that of its first drop.
    EXPECT_EQ(Text(Level(9, "itemR.itemName")), UICommonFun::GetDropName(2, 0, 800, true));
    // The card choice without its card: an empty face, the "+" and the change button.
    EXPECT_EQ(m_Harness.Driver().Url(Level(7, "itemR.item")), "");
    EXPECT_TRUE(Visible(Level(7, "addImg")));
    EXPECT_TRUE(Visible(Level(7, "changeBtn")));
    EXPECT_FALSE(Visible(Level(6, "changeBtn")));
    // The box is opened with kind 3 and the choice's present. Kind 3 is also what a chest opens
    // with, so the present tells the two apart.
    Click(Level(7, "changeBtn"));
    EXPECT_EQ(TakeBox(), (std::vector<int32_t>{3, kChoice}));

    // The card chosen: its icon and its name with the copies.
    ChooseCard(true);
    // ChooseCard only writes the map, so this event is what makes the open window draw the picked
    // card.
    m_Harness.Fire(EVENT_TYPE_N_OnSyncPresentSelectCard);
    const CardSetting* card = Tables().GetCardSetting(kChoiceCard);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(m_Harness.Driver().Url(Level(7, "itemR.item")),
              "ui://avatar/" + ConfigManager::Inst->GetCardIcon(card, 0));
    EXPECT_EQ(Text(Level(7, "itemR.itemName")), ConfigManager::Inst->GetCardName(card, 0) + "X1");
    EXPECT_FALSE(Visible(Level(7, "addImg")));
}

// A normal reward is refused with 82 below its level and with 83 once claimed, and is sent
// otherwise. A special one asks for the purchase first, then for the card choice, and only then is
// it claimed.
TEST_F(PassportTest, ClaimsAskTheServerOrShowTheBoxOrTheRefusal) {
    struct Case {
        const char* name;
        int32_t exp;
        bool bought;
        uint32_t normal, special;
        bool chosen;
        int level;
        const char* item;
        // The bytes are the passport group, the level, and 1 for the normal reward or 0 for the
        // special one: {1, 6, 0} claims level 6's chest in group 1.
        std::vector<uint8_t> sent;  // the c2s 71 body, empty for none
        std::vector<int32_t> box;   // the reward box's kind and present, {0, 0} for none
        int32_t error;              // 0 for none
    };
    // Without the purchase, a chest or the card choice opens its box as a look inside, while a
    // plain special does nothing. A bought pass without its card opens level 7's choice even for
    // level 1's plain reward, as the card has to be settled first. Level 6 needs 600 experience:
    // at 150 its chest only opens the box, at 650 it is claimed.
    const Case cases[] = {
        {"normal short of experience", 50, false, 0, 0, false, 1, "itemL", {}, {0, 0}, 82},
        {"normal claimed", 150, false, 1u << 1, 0, false, 1, "itemL", {}, {0, 0}, 83},
        {"normal claim", 150, false, 0, 0, false, 1, "itemL", {1, 1, 1}, {0, 0}, 0},
        {"plain special, not bought", 150, false, 0, 0, false, 1, "itemR", {}, {0, 0}, 0},
        {"chest, not bought", 150, false, 0, 0, false, 6, "itemR", {}, {3, 2006}, 0},
        {"card choice, not bought", 150, false, 0, 0, false, 7, "itemR", {}, {3, kChoice}, 0},
        {"bought, card not chosen", 150, true, 0, 0, false, 1, "itemR", {}, {3, kChoice}, 0},
        {"bought special claim", 150, true, 0, 0, true, 1, "itemR", {1, 1, 0}, {0, 0}, 0},
        {"bought special claimed", 150, true, 0, 1u << 1, true, 1, "itemR", {}, {0, 0}, 83},
        {"bought chest below its level", 150, true, 0, 0, true, 6, "itemR", {}, {3, 2006}, 0},
        {"bought chest reached", 650, true, 0, 0, true, 6, "itemR", {1, 6, 0}, {0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetPass(c.exp, c.bought, c.normal, c.special);
        ChooseCard(c.chosen);
        Show();
        // Read once and thrown away, so that the read after the click holds only what the click
        // sent.
        Requests(c2s_request_passport_present);
        // Notices pile up over the cases, so a click without a refusal is recognised by an
        // unchanged count.
        const std::size_t notices = NoticeCount();
        Click(Level(c.level, c.item));
        const std::vector<std::vector<uint8_t>> sent = Requests(c2s_request_passport_present);
        using Bodies = std::vector<std::vector<uint8_t>>;
        const Bodies expected = c.sent.empty() ? Bodies{} : Bodies{c.sent};
        EXPECT_EQ(sent, expected);
        EXPECT_EQ(TakeBox(), c.box);
        if (c.error != 0) {
            EXPECT_EQ(LastNotice(), Error(c.error));
        } else {
            EXPECT_EQ(NoticeCount(), notices) << "no refusal";
        }
        // Closed so that the next case draws its levels from its own data.
        Close(UI_WND::WT_PassportMain);
    }
}

// Until the pass is bought the special rewards are not part of the claim, so a missing card does
// not hold it up. Once bought, the box for the choice opens instead of the request until a card is
// picked.
TEST_F(PassportTest, TheOneKeyClaimAsksForEveryRewardOnceTheCardIsChosen) {
    const struct {
        const char* name;
        int32_t exp;
        bool bought;
        bool chosen;
        bool sent;
        std::vector<int32_t> box;
        int32_t error;
    } cases[] = {
        {"something to claim", 150, false, false, true, {0, 0}, 0},
        {"bought, card not chosen", 150, true, false, false, {3, kChoice}, 0},
        {"bought, card chosen", 150, true, true, true, {0, 0}, 0},
        {"nothing to claim", 50, false, false, false, {0, 0}, UIPassportMain::kErrNothingToClaim},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetPass(c.exp, c.bought);
        ChooseCard(c.chosen);
        Show();
        // Nothing is claimed in these cases, so the notice depends only on level 1 being reached,
        // at 100 experience.
        EXPECT_EQ(Visible(std::string(kView) + "notice1"), c.exp >= 100);
        Requests(c2s_request_passport_present);
        Click(std::string(kView) + "collectBtn");
        using Bodies = std::vector<std::vector<uint8_t>>;
        // Level 0 in the second byte stands for the whole passport, so a single request covers
        // every reward that can be claimed.
        const Bodies expected = c.sent ? Bodies{{1, 0, 0}} : Bodies{};
        EXPECT_EQ(Requests(c2s_request_passport_present), expected);
        EXPECT_EQ(TakeBox(), c.box);
        if (c.error != 0) {
            EXPECT_EQ(LastNotice(), Error(c.error));
        }
        Close(UI_WND::WT_PassportMain);
    }
}

// Follows the model from the pick to the pool: none before the choice, one once the box has
// closed, and its handle given back when the window hides.
TEST_F(PassportTest, ThePickedCardStandsInTheGraphAfterTheBoxClosesAndGoesBackOnHide) {
    SetPass(0, false);
    ChooseCard(false);
    UIPassportMain* window = Show();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->_showObj, nullptr);
    EXPECT_TRUE(Visible(std::string(kView) + "chooseBtn"));
    Click(std::string(kView) + "chooseBtn");
    ASSERT_TRUE(Shown(UI_WND::WT_AwardsBoxPanel));

    // The card is chosen in the box; the box closes.
    ChooseCard(true);
    // No select event is fired here: the closing of the box is what makes the window look at the
    // choice again and build the model.
    Close(UI_WND::WT_AwardsBoxPanel);
    ASSERT_NE(window->_showObj, nullptr);
    ECharacter* model = window->_showObj->m_RLCharacter.Get();
    ASSERT_NE(model, nullptr);
    const NpcRepresent* look = UICommonFun::GetCardRepresent(kChoiceCard, 0);
    ASSERT_NE(look, nullptr);
    // The path made for the windows goes first and the ordinary one stands in when it is empty.
    // The idle animation follows the same choice, "show" for the ordinary model and "battle_idle"
    // for the other.
    EXPECT_EQ(model->url, look->uipath.empty() ? look->path : look->uipath);
    EXPECT_EQ(window->_showObj->_uiDefaultAni, look->uipath.empty() ? "show" : "battle_idle");
    EXPECT_FALSE(window->_showObj->_isPlayUIShow);
    const auto at = model->LocalPosition();
    EXPECT_EQ(at.x, 130);
    EXPECT_EQ(at.y, -210);
    EXPECT_EQ(at.z, 300);
    EXPECT_EQ(model->Scale(), 90);
    EXPECT_FALSE(Visible(std::string(kView) + "chooseBtn"));

    // Counted while the model is in use, so hiding the window must raise the pool's idle handles
    // by exactly one, and showing it again must bring them back to this number.
    const int32_t idle = ZvObjectPool<EngineObj>::GetCount();
    Close(UI_WND::WT_PassportMain);
    EXPECT_EQ(window->_showObj, nullptr);
    EXPECT_EQ(ZvObjectPool<EngineObj>::GetCount(), idle + 1) << "the handle went back to its pool";
    // A second show takes a handle from the pool again.
    Show();
    EXPECT_NE(window->_showObj, nullptr);
    EXPECT_EQ(ZvObjectPool<EngineObj>::GetCount(), idle);
}

TEST_F(PassportTest, ExperienceIsBoughtThroughItsRewardAfterTheConfirmation) {
    SetPass(150, false);
    Show();
    Click(std::string(kView) + "CtbBtn");
    const auto box = m_Harness.MessageBox();
    ASSERT_TRUE(box.shown);
    EXPECT_EQ(box.text, UICommonFun::GetUIStr("buypassportexp"));
    EXPECT_TRUE(Requests(c2s_request_rebate_present).empty()) << "not before the OK";
    // The OK of the message box. The request goes out on this press and not on the click that
    // opened the box.
    Tap("WT_MessageBox.n9");
    // Experience is sold as a rebate reward, number 53, and so goes out as a claim of that reward
    // and not as a passport request.
    EXPECT_EQ(SentIds(c2s_request_rebate_present), (std::vector<int32_t>{53}));
    // The server's experience redraws the window where it stands.
    ASSERT_TRUE(m_Harness.RunUntil([&] { return Pass().exp == 250; }));
    m_Harness.Advance(0.1f);
    EXPECT_EQ(Text(std::string(kView) + "awardsTemp.contributeValue"), "250");
}

TEST_F(PassportTest, ThePurchaseWindowSellsBothProductsAndClosesOnceTheServerConfirms) {
    SetPass(150, false);
    Show();
    Click(std::string(kView) + "buyBtn");
    ASSERT_TRUE(Shown(UI_WND::WT_PassportBuy));
    auto* buy = m_Harness.Window<UIPassportBuy>(UI_WND::WT_PassportBuy);
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(Text(std::string(kBuyView) + "buyBtn1.title"),
              UICommonFun::FormatStr(UICommonFun::GetUIStr("RMBCount"), 68));
    EXPECT_EQ(Text(std::string(kBuyView) + "buyBtn2.title"),
              UICommonFun::FormatStr(UICommonFun::GetUIStr("RMBCount"), 128));
    // Present 110 has three drops: the fourth row stays empty.
    EXPECT_EQ(buy->_showPresentID, 110);
    const std::string list = std::string(kBuyView) + "itemList";
    // The list has four rows however many drops the present has. The third is filled and the
    // fourth has to be cleared, or it would keep the layout's own icon and count.
    ASSERT_EQ(m_Harness.Driver().NumItems(list), 4);
    EXPECT_EQ(Text(RowPath(list, 0) + ".count"), UICommonFun::GetDropName(2, 0, 680, true));
    EXPECT_NE(m_Harness.Driver().Url(RowPath(list, 2) + ".iconBg"), "");
    EXPECT_EQ(m_Harness.Driver().Url(RowPath(list, 3) + ".icon"), "");
    EXPECT_EQ(Text(RowPath(list, 3) + ".count"), "");

    // The second product at once; the first after its confirmation.
    Requests(c2s_request_redeem);
    // The dearer product, 14 at 128, is sent without a question. Product 13 at 68 first brings up
    // a message box.
    Click(std::string(kBuyView) + "buyBtn2");
    EXPECT_EQ(SentIds(c2s_request_redeem, 4), (std::vector<int32_t>{14}));
    EXPECT_FALSE(m_Harness.MessageBox().shown);
    ASSERT_TRUE(m_Harness.RunUntil([&] { return !Shown(UI_WND::WT_PassportBuy); }))
        << "the passport bought (s2c 114) closes the window";
    EXPECT_TRUE(Pass().isBuy);
    m_Harness.Advance(0.1f);
    EXPECT_FALSE(Visible(std::string(kView) + "buyBtn"));

    // The first purchase left the pass bought, so the flag is taken back to let the second go
    // through. The purchase window is opened directly because the main window's button went away
    // with the purchase.
    Pass().isBuy = false;
    m_Harness.Open(UI_WND::WT_PassportBuy);
    m_Harness.Advance(0.4f);
    Click(std::string(kBuyView) + "buyBtn1");
    const auto box = m_Harness.MessageBox();
    ASSERT_TRUE(box.shown);
    EXPECT_EQ(box.text, UICommonFun::GetUIStr("buypassporttip2"));
    // The message box has to hold the request back. Sending it on the first click would make the
    // question pointless.
    EXPECT_TRUE(Requests(c2s_request_redeem).empty()) << "not before the OK";
    Tap("WT_MessageBox.n9");
    EXPECT_EQ(SentIds(c2s_request_redeem, 4), (std::vector<int32_t>{13}));
    ASSERT_TRUE(m_Harness.RunUntil([&] { return !Shown(UI_WND::WT_PassportBuy); }));
}

// Three rounds bring out a reference left behind: the second show would then count 2 instead of 1,
// and the zeros after the hide would fail already in the first round.
TEST_F(PassportTest, BackgroundTexturesAreGivenBackOnceEachHide) {
    for (int cycle = 0; cycle < 3; ++cycle) {
        SCOPED_TRACE(cycle);
        Show();
        m_Harness.Open(UI_WND::WT_PassportBuy);
        m_Harness.Advance(0.4f);
        EXPECT_EQ(TextureRefs(UIPassportMain::kBgTexture), 1);
        EXPECT_EQ(TextureRefs(UIPassportBuy::kBgTexture1), 1);
        EXPECT_EQ(TextureRefs(UIPassportBuy::kBgTexture2), 1);
        // An event passport redraw leaves the pictures alone.
        m_Harness.Fire(EVENT_TYPE_N_OnSyncPassportExp);
        EXPECT_EQ(TextureRefs(UIPassportMain::kBgTexture), 1);
        // Fired by hand with no purchase made, since only the window's reaction to the answer
        // matters here. The advance gives it time to hide.
        m_Harness.Fire(EVENT_TYPE_N_OnResponseBuyPassport);
        m_Harness.Advance(0.4f);
        EXPECT_FALSE(Shown(UI_WND::WT_PassportBuy)) << "the purchase answer hides it";
        // The purchase window has already gone by itself, so only the main one is closed before
        // the three counts are checked.
        Close(UI_WND::WT_PassportMain);
        EXPECT_EQ(TextureRefs(UIPassportMain::kBgTexture), 0);
        EXPECT_EQ(TextureRefs(UIPassportBuy::kBgTexture1), 0);
        EXPECT_EQ(TextureRefs(UIPassportBuy::kBgTexture2), 0);
    }
}

}  // namespace
