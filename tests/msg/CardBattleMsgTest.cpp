// The card messages of the game server from literal bytes through the dispatch of a session over
// a scripted transport: what each writes into the card store, the window it opens and the event
// it fires with its arguments.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "data/DataManager.h"
#include "tests/support/NetClientTestSupport.h"
#include "tests/support/PanelParams.h"

using namespace game;
using namespace zvtest;

namespace {

// An event with its first two arguments, and whether the level-up window was shown by then.
struct Fired {
    int32_t evt;
    int32_t arg1;
    int32_t arg2;
    bool levelUpShown;
    bool operator==(const Fired&) const = default;
};

class ArgsPanel : public UIBasePanel {
public:
    ArgsPanel() : UIBasePanel(UI_WND::WT_Main) {}
    void OnNotifyUI(int32_t evt) override {
        // The level-up window has no layout in this fixture: the misses of its binding are
        // logged as errors, which are no server event.
        if (zvtest::IsWindowEvent(evt) || evt == EVENT_TYPE_UI_LogError) {
            return;
        }
        const EventManager& bus = EventManager::Inst();
        UIBasePanel* window = m_Windows->GetPanel(UI_WND::WT_CardUpSucPanel);
        m_Fired.push_back({evt, bus.m_Arg1, bus.m_Arg2, window != nullptr && window->IsShow()});
    }
    UIWndManager* m_Windows = nullptr;
    std::vector<Fired> m_Fired;
};

class CardBattleMsgTest : public NetClientTest {
protected:
    void SetUp() override {
        NetClientTest::SetUp();
        m_Args = static_cast<ArgsPanel*>(m_UI->m_WndMgr->AddPanel(std::make_unique<ArgsPanel>()));
        m_Args->m_Windows = m_UI->m_WndMgr.get();
        m_UI->m_WndMgr->ShowPanel(UI_WND::WT_Main);
        m_Client->Open(State::ConnectSuccess);
    }
    void TearDown() override {
        m_Data.reset();
        NetClientTest::TearDown();
    }
    CardData& Cards() { return m_Data->m_Card; }

    std::unique_ptr<DataManager> m_Data = std::make_unique<DataManager>();
    ArgsPanel* m_Args = nullptr;
};

TEST_F(CardBattleMsgTest, CardInfoStoresTheCardAndItsReasonDecidesTheRest) {
    struct Case {
        uint8_t reason;
        uint32_t copies;
        std::vector<Fired> fired;
        bool window;
    };
    const Case cases[] = {
        {1, 4, {{EVENT_TYPE_N_OnAddCard, 7, 5, false}}, false},
        // The largest count: copies + 1 wraps instead of overflowing.
        {1, 0x7fffffff, {{EVENT_TYPE_N_OnAddCard, 7, INT32_MIN, false}}, false},
        {2, 4, {{EVENT_TYPE_N_OnUpCardLevel, 7, 0, true}}, true},
        {3, 4, {{EVENT_TYPE_N_OnChangeCardSkin, 7, 0, false}}, false},
        {4, 4, {}, false},
        {0, 4, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.reason));
        Cards().ClearData();
        m_UI->m_WndMgr->HidePanel(UI_WND::WT_CardUpSucPanel);
        m_Args->m_Fired.clear();
        m_Client->Receive(Cat({U16(80), {c.reason, 7}, U16(1), U16(0), U32(c.copies)}));
        const CardData::CardInfo* card = Cards().GetCardInfo(7);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->m_Level, 1);
        EXPECT_EQ(card->m_UseSkinID, 0);
        EXPECT_EQ(card->m_HaveCount, static_cast<int32_t>(c.copies));
        EXPECT_EQ(m_Args->m_Fired, c.fired);
        UIBasePanel* window = m_UI->m_WndMgr->GetPanel(UI_WND::WT_CardUpSucPanel);
        EXPECT_EQ(window != nullptr && window->IsShow(), c.window);
        if (c.window) {
            EXPECT_EQ(window->m_ShowParam1, 7);
        }
    }
}

TEST_F(CardBattleMsgTest, BattleCardInfoSetsASlotOnlyInsideTheDecks) {
    m_Client->Receive(Cat({U16(81), {1, 4, 7}}));
    EXPECT_EQ(Cards().m_BattleCardGroups[0].m_CardIDs[3], 7);
    m_Client->Receive(Cat({U16(81), {10, 10, 9}}));
    EXPECT_EQ(Cards().m_BattleCardGroups[9].m_CardIDs[9], 9);

    const std::vector<std::vector<uint8_t>> outside = {
        {0, 4, 5}, {11, 4, 5}, {1, 0, 5}, {1, 11, 5}, {255, 255, 5}};
    for (const auto& body : outside) {
        m_Client->Receive(Cat({U16(81), body}));
    }
    int filled = 0;
    for (const auto& deck : Cards().m_BattleCardGroups) {
        for (int32_t card : deck.m_CardIDs) {
            filled += card != 0;
        }
    }
    EXPECT_EQ(filled, 2) << "numbers outside 1 to 10 change nothing";
    EXPECT_EQ(m_Args->m_Fired.size(), 7u);
    EXPECT_EQ(m_Args->m_Fired.front(), (Fired{EVENT_TYPE_N_OnChangeBattleCard, 7, 0, false}));
}

TEST_F(CardBattleMsgTest, PetsMachinesAndSkinsAreStoredAndTheirNoticesFire) {
    m_Client->Receive(Cat({U16(82), {3, 2, 0}}));
    m_Client->Receive(Cat({U16(84), {5, 7, 1}}));
    m_Client->Receive(Cat({U16(86), U16(300), {1, 0}}));
    EXPECT_EQ(Cards().GetPetInfo(3)->m_Count, 2);
    EXPECT_FALSE(Cards().GetPetInfo(3)->m_NoticeFinish);
    EXPECT_EQ(Cards().GetMachineInfo(5)->m_Count, 7);
    EXPECT_TRUE(Cards().GetMachineInfo(5)->m_NoticeFinish);
    EXPECT_EQ(Cards().GetCardSkinInfo(300)->m_Count, 1);
    EXPECT_TRUE(Cards()._cardSkinNoticeChange);

    // The pet and machine in use: the owned one is seen and says so; an unknown one is taken
    // in use all the same.
    m_Client->Receive(Cat({U16(83), {3}}));
    m_Client->Receive(Cat({U16(83), {9}}));
    m_Client->Receive(Cat({U16(85), {5}}));
    EXPECT_EQ(Cards().m_UsePetID, 9);
    EXPECT_EQ(Cards().m_UseMachineID, 5);
    EXPECT_TRUE(Cards().GetPetInfo(3)->m_NoticeFinish);
    std::vector<int32_t> events;
    for (const Fired& f : m_Args->m_Fired) {
        events.push_back(f.evt);
    }
    EXPECT_EQ(events, (std::vector<int32_t>{
                          EVENT_TYPE_N_OnSyncPetInfo, EVENT_TYPE_N_OnSyncMachineInfo,
                          EVENT_TYPE_N_OnSyncCardSkinInfo, EVENT_TYPE_N_OnPetFinishNotice,
                          EVENT_TYPE_N_OnSyncPetUseID, EVENT_TYPE_N_OnSyncPetUseID,
                          EVENT_TYPE_N_OnMachineFinishNotice, EVENT_TYPE_N_OnSyncMachineUseID}));
}

TEST_F(CardBattleMsgTest, TheCardSyncIsWalkedThenTellsTheWindowsAndFallsBackToDeckOne) {
    m_World->m_ClientMapID = LogicDef::CITY_MAP_ID;
    // Cards 7 and 8, then deck in use 0 with one deck, then a part this client does not read.
    const Bytes cards =
        Cat({{6}, U32(19), {2, 7}, U16(3), U16(0), U32(2), {8}, U16(1), U16(0), U32(0)});
    const Bytes decks = Cat(
        {{2}, U32(21), {0, 1, 7, 8, 0, 0, 0, 0, 0, 0, 0, 0}, {'m', 'a', 'i', 'n', 0, 0, 0, 0, 0}});
    const Bytes unknown = Cat({{12}, U32(2), {9, 9}});
    const Bytes body = Cat({{0}, cards, decks, unknown});
    const Bytes message = Cat({U16(79), U16(static_cast<uint16_t>(6 + body.size())),
                               U16(static_cast<uint16_t>(body.size())), body});
    m_Client->Receive(Cat({message, U16(83), {4}}));
    EXPECT_EQ(Cards().m_CardList.size(), 2u);
    EXPECT_EQ(Cards().GetCardInfo(7)->m_Level, 3);
    EXPECT_EQ(Cards().GetBattleCardGroupName(1), "main");
    EXPECT_EQ(Cards().m_UseBattleCardGroup, 1);
    EXPECT_EQ(m_Client->SentIds(), std::vector<uint16_t>{52});
    EXPECT_EQ(Cards().m_UsePetID, 4) << "the message after the sync is read";
    ASSERT_FALSE(m_Args->m_Fired.empty());
    EXPECT_EQ(m_Args->m_Fired.front().evt, EVENT_TYPE_N_OnChangeBattleCard);
}

}  // namespace
