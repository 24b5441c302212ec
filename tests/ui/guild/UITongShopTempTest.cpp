// The guild shop tab on its component in a host of the guild home, over the bundled guild shop
// of eight slots: the slots a guild's level opens, free and sold-out goods, and the card offers'
// way to the card's detail.
#include "ui/guild/UITongShopTemp.h"

#include <gtest/gtest.h>

#include <string>

#include "core/EventType.h"
#include "core/LogicDef.h"
#include "data/DataManager.h"
#include "net/NetProtocol.h"
#include "platform/ui/Label.h"
#include "tests/ui/guild/GuildTestSupport.h"
#include "ui/core/UICommonFun.h"
#include "ui/widgets/UICardCom.h"

using namespace game;

namespace {

// The name the tab gets inside its host. Open passes it to Host, and the element paths below are
// built from it, so both have to use the same one.
constexpr const char* kTab = "guildShop";

// The goods and the money are written before a test hosts the tab, because the tab draws its slots
// from the shop data when it opens.
class TongShopTabTest : public zvtest::GuildTest {
protected:
    void SetUp() override {
        GuildTest::SetUp();
        // The bundled goods 21 to 28 in slots 1 to 8, none bought yet.
        for (int32_t slot = 1; slot <= 8; ++slot) {
            // The pair is the goods id and the number already bought, so slot 3 holds goods 23
            // with a count of 0.
            m_Harness.Data().m_Shop.m_ShopBoxInfos[UITongShopTemp::TONG_SHOP_ID][slot] = {20 + slot,
                                                                                          0};
        }
        m_Harness.SetCurrency(static_cast<int32_t>(LogicDef::CURRENCY_TYPE::ctTong), 5000);
    }
    // The level is set before the tab is hosted, since it decides which slots are drawn locked.
    void Open(int32_t level) {
        Tong().m_Level = level;
        ASSERT_NE((Host<UITongShopTemp>("TongShopTemp", kTab)), nullptr);
    }
    // Slots count from 1 and list rows from 0, so Slot(3, "buyBtn") is the buy button in row 2.
    std::string Slot(int32_t slot, const char* child = nullptr) {
        const std::string row = RowPath(TabPath(kTab, "shopList"), slot - 1);
        return child != nullptr ? row + "." + child : row;
    }
    std::string Title(const std::string& path) {
        auto* label = dynamic_cast<platform::ui::Label*>(m_Harness.Driver().Find(path));
        return label != nullptr ? label->title() : "<none>";
    }
    static std::string Error(int32_t number) {
        return UICommonFun::FormatStr2(LAN_TYPE::Error, std::to_string(number));
    }
};

// A slot opens when the guild's level reaches its number: level 4 locks slots 5 to 8, level 6
// locks 7 and 8. With level 8 the bound is 9, which no slot reaches. The lock text names the level
// needed, which equals the slot number.
TEST_F(TongShopTabTest, TheGuildsLevelOpensTheHigherSlotsAndALockedSlotRefusesItsPurchase) {
    const struct {
        int32_t level;
        int lockedFrom;
    } cases[] = {{4, 5}, {6, 7}, {8, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        Open(c.level);
        platform::ui::TestDriver& d = m_Harness.Driver();
        ASSERT_EQ(d.NumItems(TabPath(kTab, "shopList")), 8);
        for (int32_t slot = 1; slot <= 8; ++slot) {
            const bool locked = slot >= c.lockedFrom;
            EXPECT_EQ(d.Page(Slot(slot), "lock"), locked ? 1 : 0) << slot;
            if (locked) {
                EXPECT_EQ(d.Text(Slot(slot, "lock")),
                          UICommonFun::FormatStr(UICommonFun::GetUIStr("TongShopLock"), slot))
                    << slot;
            }
        }
    }
    // The loop ended at level 8, where slot 6 is open, so the tab is opened again at level 4 to
    // have it locked.
    Open(4);
    Click(Slot(6, "buyBtn"));
    ASSERT_FALSE(m_Harness.Notices().empty());
    EXPECT_EQ(m_Harness.Notices().back(), Error(UITongShopTemp::kErrorSlotLocked));
    EXPECT_TRUE(m_Harness.SentBodies(c2s_request_buy_shop_goods).empty());
    // Slot 3 lies below the locked ones. The locked click sent nothing, so exactly one request in
    // total must come from this click.
    Click(Slot(3, "buyBtn"));
    EXPECT_EQ(m_Harness.SentBodies(c2s_request_buy_shop_goods).size(), 1u) << "an open slot buys";
}

// State page 1 stands for a word in place of a price, and both "free" and the used-up limit have
// it. Greying is what tells them apart; slot 5 with its price of 300 is on page 0.
TEST_F(TongShopTabTest, FreeGoodsSayFreeAndSoldOutGoodsAreGreyedAndRefusedByTheStore) {
    // Slot 3 holds free goods; slot 4 goods of two buys a period, both used.
    m_Harness.Data().m_Shop.m_ShopBoxInfos[UITongShopTemp::TONG_SHOP_ID][4].buyCount = 2;
    Open(8);
    platform::ui::TestDriver& d = m_Harness.Driver();
    EXPECT_EQ(Title(Slot(3, "buyBtn")), UICommonFun::GetUIStr("free"));
    EXPECT_EQ(d.Page(Slot(3, "buyBtn"), "state"), 1);
    EXPECT_FALSE(d.Grayed(Slot(3, "buyBtn")));
    EXPECT_EQ(Title(Slot(5, "buyBtn")), "300");
    EXPECT_EQ(d.Page(Slot(5, "buyBtn"), "state"), 0);

    EXPECT_EQ(Title(Slot(4, "buyBtn")), UICommonFun::GetUIStr("limitcount"));
    EXPECT_EQ(d.Page(Slot(4, "buyBtn"), "state"), 1);
    EXPECT_TRUE(d.Grayed(Slot(4, "buyBtn")));
    // The greyed button still takes the click. The refusal comes from the store with its own limit
    // error, and no request goes out.
    Click(Slot(4, "buyBtn"));
    ASSERT_FALSE(m_Harness.Notices().empty());
    EXPECT_EQ(m_Harness.Notices().back(), Error(ShopData::kErrBuyLimit));
    EXPECT_TRUE(m_Harness.SentBodies(c2s_request_buy_shop_goods).empty());

    // The purchase's answer redraws the slot.
    m_Harness.Data().m_Shop.m_ShopBoxInfos[UITongShopTemp::TONG_SHOP_ID][4].buyCount = 0;
    // The changed count reaches the button through this event, after which the price of 200 is
    // back and the greying is gone.
    m_Harness.Fire(EVENT_TYPE_N_OnSyncShopBoxInfo);
    m_Harness.Advance(0.1f);
    EXPECT_EQ(Title(Slot(4, "buyBtn")), "200");
    EXPECT_FALSE(d.Grayed(Slot(4, "buyBtn")));
}

TEST_F(TongShopTabTest, ALockedCardOfferStillOpensTheCardsDetail) {
    Open(4);
    // Slot 5 offers card 6, locked for a level-4 guild.
    EXPECT_EQ(m_Harness.Driver().Page(Slot(5, "card"), "state"), UICardCom::kStateNotOwned);
    // The lock refuses the purchase but not a look at the card, so the click opens the detail
    // window with card id 6 as its first parameter.
    Click(Slot(5, "card"));
    auto* detail = m_Harness.UI().m_WndMgr->GetPanel(UI_WND::WT_CardDetail);
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(Shown(UI_WND::WT_CardDetail));
    EXPECT_EQ(detail->m_ShowParam1, 6);
}

}  // namespace
