// The battle messages of the game server from literal bytes through the dispatch of a session
// over a scripted transport: what each writes into the battle store and the world, the camera
// it sets and the event it fires with its arguments; a body shorter than its fields changes
// nothing and leaves the rest of its frame to the messages after it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/CameraManager.h"
#include "framework/EExten.h"
#include "tests/support/StoreMsgTestSupport.h"

using namespace game;
using namespace zvtest;

namespace {

constexpr uint32_t kClient = 42;
constexpr uint32_t kRival = 9001;

std::span<const uint8_t> Text(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Group 2 has no icon: it shows nothing.
constexpr std::string_view kGroups =
    "Id\tCardID\tNeedOccType\tNeedOccCount\tCardSkillIndex\tIcon\n"
    "1\t1\t1\t2\t1\ti_1\n"
    "2\t5\t2\t2\t2\t\n"
    "3\t6\t2\t2\t1\ti_3\n";

// No group row has card 4 as its CardID, while 1 and 5 belong to groups 1 and 2. The snapshot test
// stages 4, 1 and 5 and so expects just 1 and 5 in m_CoreIDs.
constexpr std::string_view kCards =
    "CardID\tOccupation\tIsPlayerCard\n"
    "1\t1\t1\n"
    "3\t1\t1\n"
    "4\t1\t1\n"
    "5\t2\t1\n";

// The DestInfo test reads both rows back as the ready frame: 48 from row 15 while no scene buff is
// set, 64 from row 76 with buff 2.
constexpr std::string_view kSettings =
    "Id\tvalue\tvalues\n"
    "15\t48\t\n"
    "76\t64\t\n";

// An event with its first two arguments.
struct Fired {
    int32_t evt;
    int32_t arg1;
    int32_t arg2;
    bool operator==(const Fired&) const = default;
};

class RecordingFigures : public PersonBirth {
public:
    void ShowPersonPos(int32_t index) override { m_Shown.push_back(index); }
    std::vector<int32_t> m_Shown;
};

class BattleMsgTest : public StoreMsgTest {
protected:
    // The base fixture must run first, since the config, world and recorder used here come from
    // it. A failed ASSERT_TRUE leaves SetUp at once; gtest then skips the test body but still
    // calls TearDown.
    void SetUp() override {
        StoreMsgTest::SetUp();
        ConfigExport& c = *m_Config->m_Configs;
        ASSERT_TRUE(c.LoadCardGroup("CardGroup.bytes", Text(kGroups)));
        ASSERT_TRUE(c.LoadCardSetting("CardSetting.bytes", Text(kCards)));
        ASSERT_TRUE(c.LoadConfigSetting("ConfigSetting.bytes", Text(kSettings)));
        m_World->m_ClientPlayerID = kClient;
        m_World->m_ClientMapID = 101;
        m_Camera = std::make_unique<CameraManager>();
        // The arguments are copied while the event is being delivered, because they live in shared
        // fields of the bus and a later event can overwrite them.
        m_Recorder->m_OnEvent = [this](int32_t evt) {
            const EventManager& bus = EventManager::Inst();
            m_Fired.push_back({evt, bus.m_Arg1, bus.m_Arg2});
        };
    }
    // The figures object that the bridge test hangs on this static pointer is a local of its body
    // and already destroyed here, so the pointer is cleared before anything else runs.
    void TearDown() override {
        EExten::shiKuaiBirth = nullptr;
        m_Camera.reset();
        m_World->UnInit();
        StoreMsgTest::TearDown();
    }
    BattleData& B() { return m_Data->m_Battle; }
    // Clears the record first, so the checks after a call see the events of that payload alone.
    // When two calls follow each other without a check, the events of the first are lost.
    void Receive(const Bytes& payload) {
        m_Fired.clear();
        m_Client->Receive(payload);
    }
    // The events of the messages, without the error lines' own.
    std::vector<int32_t> Events() const {
        // A body that is too short logs an error, which shows up as an event itself; leaving it
        // out lets a test say that the message fired nothing.
        std::vector<int32_t> out;
        for (const Fired& f : m_Fired) {
            if (f.evt != EVENT_TYPE_UI_LogError) {
                out.push_back(f.evt);
            }
        }
        return out;
    }
    static Bytes SelfInfo(uint8_t bottom, uint8_t matchType) {
        return Cat({U16(92), {bottom, matchType, 0, 0}, U32(3000), U16(1)});
    }

    std::unique_ptr<CameraManager> m_Camera;
    std::vector<Fired> m_Fired;
};

TEST_F(BattleMsgTest, BattleMoneyTellsTheChangeAndTheHandAndSlotsAreStored) {
    B().m_BattleMoney = 30;
    // The event carries the leading byte 4 as it came and the difference to the stored money, 25 -
    // 30 = -5, so the old amount has to be taken before it is overwritten.
    Receive(Cat({U16(87), {4}, U16(25)}));
    EXPECT_EQ(B().m_BattleMoney, 25);
    EXPECT_EQ(m_Fired, (std::vector<Fired>{{EVENT_TYPE_N_OnSyncBattleMoney, 4, -5}}));

    Receive(Cat({U16(88), {4, 5, 1, 2}}));
    EXPECT_EQ(B().m_HandCards, (std::array<int32_t, 3>{4, 5, 1}));
    EXPECT_EQ(B().m_RefreshCount, 2);
    EXPECT_EQ(Events(), std::vector<int32_t>{EVENT_TYPE_N_OnSyncHandCards});

    Receive(Cat({U16(89), {3}}));
    EXPECT_EQ(B().m_BattleCardCount, 3);
    EXPECT_EQ(Events(), std::vector<int32_t>{EVENT_TYPE_N_OnSyncBattleCardCount});
}

TEST_F(BattleMsgTest, SelfInfoClearsTheLastBattleAndSetsTheCameraOfItsSides) {
    struct Case {
        const char* name;
        int32_t map;
        uint8_t bottom;
        uint8_t matchType;
        int32_t cameraType;
        bool beginClip;
    };
    // The map decides first: on the city map the camera is 3 without the begin clip, although side
    // and match type equal those of the bottom case. Match type 6 then gives 2 even with bottom at
    // 0. Otherwise the side picks 0 for the bottom and 1 for the top.
    const Case cases[] = {
        {"lobby", LogicDef::CITY_MAP_ID, 1, 5, 3, false},
        {"co-op, at the top all the same", 102, 0, 6, 2, true},
        {"bottom", 101, 1, 5, 0, true},
        {"top", 101, 0, 5, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_World->m_ClientMapID = c.map;
        // No case expects camera type -1 and the clip starts off, so what is found after the
        // message can't be left over from the case before.
        m_Camera->SetCameraType(-1);
        m_Camera->SetCameraAnimation(false);
        // What the last battle left.
        B().m_BattleMoney = 70;
        B().m_HandCards = {1, 3, 4};
        B().m_BattleCards = {{1, 7, 2}};
        B().m_CoreIDs = {1};
        B().m_WinPlayerID = kRival;
        Receive(SelfInfo(c.bottom, c.matchType));
        EXPECT_EQ(B().m_BattleMoney, 0);
        EXPECT_EQ(B().m_HandCards, (std::array<int32_t, 3>{}));
        // The list isn't emptied: it still has one entry, but {1, 7, 2} has become a default one.
        // m_CoreIDs below does end up empty.
        EXPECT_EQ(B().m_BattleCards, (std::vector<BattleData::BattleCardInfo>{{}}));
        EXPECT_TRUE(B().m_CoreIDs.empty());
        EXPECT_EQ(B().m_WinPlayerID, kRival) << "the last result stays";
        EXPECT_EQ(B().m_MatchType, c.matchType);
        EXPECT_EQ(B().m_IsBottom, c.bottom != 0);
        EXPECT_EQ(B().m_SelfTowerMaxLife, 3000);
        EXPECT_EQ(B().m_CooperateRandomSeed, 1);
        EXPECT_EQ(m_Camera->GetCameraType(), c.cameraType);
        EXPECT_EQ(m_Camera->GetCameraAnimation(), c.beginClip);
        EXPECT_EQ(Events(), std::vector<int32_t>{EVENT_TYPE_N_OnSyncBattleBaseInfo});
    }
}

TEST_F(BattleMsgTest, DestInfoTakesTheReadyFramesOfTheFirstSceneBuff) {
    Receive(Cat({U16(93), U16(7), U32(160), U32(2500), U32(kRival)}));
    EXPECT_EQ(B().m_DummyID, 7);
    EXPECT_EQ(B().m_BeginFrame, 160);
    EXPECT_EQ(B().m_DestTowerMaxLife, 2500);
    EXPECT_EQ(B().m_DestPlayerID, kRival);
    EXPECT_EQ(B().m_ReadyFrame, 48);
    // Message 93 doesn't carry the scene buff, so it is written straight into the store. The
    // second payload equals the first; the step from 48 to 64 comes from the buff alone.
    B().m_SceneBuffID1 = 2;
    Receive(Cat({U16(93), U16(7), U32(160), U32(2500), U32(kRival)}));
    EXPECT_EQ(B().m_ReadyFrame, 64);
    EXPECT_EQ(Events(), std::vector<int32_t>{EVENT_TYPE_N_OnSyncBattleBaseInfo});
}

TEST_F(BattleMsgTest, TowerLifeIsOwnOrOpposingBySide) {
    B().m_IsBottom = true;
    // The wire order is top, then bottom: 100 is the top tower's life, 200 the bottom one's. A
    // player at the bottom therefore owns the 200, one at the top the 100.
    Receive(Cat({U16(94), U16(100), U16(200)}));
    EXPECT_EQ(B().m_SelfTowerLife, 200);
    EXPECT_EQ(B().m_DestTowerLife, 100);
    B().m_IsBottom = false;
    Receive(Cat({U16(94), U16(100), U16(200)}));
    EXPECT_EQ(B().m_SelfTowerLife, 100);
    EXPECT_EQ(B().m_DestTowerLife, 200);
    // m_IsBottom is still false here, so 200 as the own life shows that the match type overrides
    // the side.
    B().m_MatchType = BattleData::smrtMatchCooperate;
    Receive(Cat({U16(94), U16(100), U16(200)}));
    EXPECT_EQ(B().m_SelfTowerLife, 200) << "co-op is always at the bottom";
    EXPECT_EQ(Events(), std::vector<int32_t>{EVENT_TYPE_N_OnSyncTowerLife});
}

TEST_F(BattleMsgTest, SynergyGroupsLeaveOutAGroupWithoutAnIconAndStayAligned) {
    // After the player and the count 3 come pairs of group and level: 1 at 2, 2 at 5, 3 at 1.
    // Dropping group 2 must drop its level 5 too, or the two lists would no longer match index by
    // index.
    Receive(VarMsg(96, Cat({U32(kClient), {3, 1, 2, 2, 5, 3, 1}})));
    EXPECT_EQ(B().m_SelfGroupIDs, (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(B().m_SelfGroupBuffLvs, (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(Events(), std::vector<int32_t>{EVENT_TYPE_N_CardGroupChange});

    Receive(VarMsg(96, Cat({U32(kRival), {1, 3, 4}})));
    EXPECT_EQ(B().m_DestGroupIDs, std::vector<int32_t>{3});
    EXPECT_EQ(B().m_DestGroupBuffLvs, std::vector<int32_t>{4});
    EXPECT_EQ(B().m_SelfGroupIDs.size(), 2u);

    // A count past the body changes neither side.
    const int errors = CountLines("OnCardGroupChange past its size");
    // Three pairs are announced but one is there. The rival's group 3 has to survive, so the
    // handler may not touch the lists before the whole body has been read.
    Receive(VarMsg(96, Cat({U32(kRival), {3, 1, 1}})));
    EXPECT_EQ(CountLines("OnCardGroupChange past its size"), errors + 1);
    EXPECT_EQ(B().m_DestGroupIDs, std::vector<int32_t>{3});
    EXPECT_TRUE(Events().empty());
}

TEST_F(BattleMsgTest, StageCardsJoinAndLeaveTheirSidesStage) {
    // The message gives the card, its owner and its unit but no star level; a new stage entry
    // starts at star 1.
    Receive(Cat({U16(90), {4}, U32(kClient), U32(0x40000301)}));
    Receive(Cat({U16(90), {3}, U32(kRival), U32(0x40000201)}));
    EXPECT_EQ(B().m_BattleCards, (std::vector<BattleData::BattleCardInfo>{{4, 0x40000301, 1}}));
    EXPECT_EQ(B().m_DestBattleCards, (std::vector<BattleData::BattleCardInfo>{{3, 0x40000201, 1}}));
    EXPECT_EQ(Events(), std::vector<int32_t>{EVENT_TYPE_N_OnNotifyAddBattleCard});

    Receive(Cat({U16(102), U32(kRival), {3}}));
    EXPECT_TRUE(B().m_DestBattleCards.empty());
    EXPECT_EQ(Events(), std::vector<int32_t>{EVENT_TYPE_N_OnNotifyRemoveBattleCard});
}

TEST_F(BattleMsgTest, AStarUpOfAnUnknownUnitReachesTheStoreButFiresNothing) {
    B().m_BattleCards = {{4, 0x40000301, 1}};
    // Without a unit of this id in the world the entry keeps star 1 and nothing fires, although
    // the entry itself carries the id. The same bytes take effect further down, once the unit
    // exists.
    Receive(Cat({U16(91), {4, 3}, U32(0x40000301)}));
    EXPECT_EQ(B().m_BattleCards[0].m_StarLevel, 1) << "the store knows no such unit";
    EXPECT_TRUE(Events().empty());

    Npc* unit = m_World->NewNpc(0x40000301);
    unit->m_Employer = kClient;
    Receive(Cat({U16(91), {4, 3}, U32(0x40000301)}));
    EXPECT_EQ(B().m_BattleCards[0].m_StarLevel, 3);
    EXPECT_EQ(unit->m_StarLevel, 3);
    EXPECT_EQ(m_Fired,
              (std::vector<Fired>{{EVENT_TYPE_N_OnNotifyBattleCardUpLevel, 0x40000301, 0}}));
}

TEST_F(BattleMsgTest, StateMachinesAttributesAndEquipmentAreStored) {
    // State 0 starts a wait of 15000 and state 2 sets it back to 0. Sending 0 first makes the
    // later zero proof of a write.
    Receive(Cat({U16(97), {0}, U16(1)}));
    EXPECT_EQ(B().m_WaitDestTime, 15000);
    Receive(Cat({U16(97), {2}, U16(4)}));
    EXPECT_EQ(B().m_BattleState, 2);
    EXPECT_EQ(B().m_RoundIndex, 4);
    EXPECT_EQ(B().m_WaitDestTime, 0);
    EXPECT_EQ(Events(), std::vector<int32_t>{EVENT_TYPE_N_BroadcastBattleState});

    Receive(Cat({U16(100), {1, 2, 3, 4}}));
    EXPECT_EQ(B().m_TopMachineID, 1);
    EXPECT_EQ(B().m_BottomMachineID, 2);
    EXPECT_EQ(B().m_TopMachineLevel, 3);
    EXPECT_EQ(B().m_BottomMachineLevel, 4);

    Receive(Cat({U16(103), U32(0x40000301), U32(100), U32(1000), U32(5), U16(10)}));
    EXPECT_EQ(B().m_Attack, 100);
    EXPECT_EQ(B().m_Life, 1000);
    EXPECT_EQ(B().m_Shield, 5);
    EXPECT_EQ(B().m_SellMoney, 10);
    EXPECT_EQ(m_Fired, (std::vector<Fired>{{EVENT_TYPE_N_OnRespondNpcAttribute, 0x40000301, 0}}));

    Receive(Cat({U16(104), U32(kClient), {7, 2}, U16(104), U32(kRival), {8, 3}}));
    EXPECT_EQ(B().m_SelfEquipID, 7);
    EXPECT_EQ(B().m_SelfEquipQuality, 2);
    EXPECT_EQ(B().m_DestEquipID, 8);
    EXPECT_EQ(B().m_DestEquipQuality, 3);
}

TEST_F(BattleMsgTest, TheBridgeMaskShowsTheFiguresOfBitsOneToEighteen) {
    RecordingFigures figures;
    EExten::shiKuaiBirth = &figures;
    Receive(Cat({U16(105), U32(1)}));
    EXPECT_TRUE(figures.m_Shown.empty()) << "bit 0 names no figure";
    // Bits 19 and 31 lie past the last figure and are ignored. The figures come in rising bit
    // order, 3 before 18, however the mask is put together.
    Receive(Cat({U16(105), U32((1u << 18) | (1u << 3) | (1u << 19) | (1u << 31))}));
    EXPECT_EQ(figures.m_Shown, (std::vector<int32_t>{3, 18}));
    EXPECT_TRUE(Events().empty());
}

// The finished-battle record: 126 bytes with n skin ids, w of them the winner's.
Bytes Finish(uint8_t w, std::vector<uint16_t> skins, uint8_t finishType = 0) {
    Bytes body = {4, 3, 5, 0, 1, 2, finishType, 9};
    for (uint16_t v : {12, 30, 20, 1, 6, 3, 0, 2, 5, 1, 0, 0}) {
        body = Cat({body, U16(v)});
    }
    body = Cat({body, U32(kClient), U32(150), U32(1200), U32(300), U32(7), U32(800), U32(0)});
    body = Cat({body, U32(kRival), U32(100), U32(300), U32(1200), U32(0), U32(300), U32(0)});
    // The cup changes, winner then loser. The cast keeps the bits of -20 as 4294967276, and the
    // store reads them back as a signed -20.
    body = Cat({body, U32(30), U32(static_cast<uint32_t>(-20))});
    // Six cards of the winner and six of the loser, their levels in the same order, then the
    // winner's share of the skins and the total. With no skins the body is 8 + 24 + 56 + 8 + 24 +
    // 2 = 122 bytes; the type and size fields make it 126.
    body = Cat({body,
                {1, 2, 3, 4, 5, 6},
                {7, 8, 9, 10, 11, 12},
                {1, 1, 2, 2, 3, 3},
                {4, 4, 5, 5, 1, 1},
                {w, static_cast<uint8_t>(skins.size())}});
    for (uint16_t skin : skins) {
        body = Cat({body, U16(skin)});
    }
    return VarMsg(98, body);
}

TEST_F(BattleMsgTest, TheFinishRecordSplitsTheSkinsAndArmsTheResult) {
    const Bytes record = Finish(2, {81, 82, 90});
    ASSERT_EQ(record.size(), 126u + 2 * 3);
    B().m_WinUseSkinIDs = {1, 2, 3, 4};
    Receive(record);
    EXPECT_EQ(B().m_WinUseSkinIDs, (std::vector<int32_t>{81, 82}));
    EXPECT_EQ(B().m_LoseUseSkinIDs, std::vector<int32_t>{90});
    EXPECT_EQ(B().m_WinMaxDamageCardID, 4);
    EXPECT_EQ(B().m_LoseMaxDamageCardID, 3);
    EXPECT_EQ(B().m_WinSuccessiveCount, 5);
    EXPECT_EQ(B().m_FinishType, 0);
    EXPECT_EQ(B().m_PetAddCup, 9);
    EXPECT_EQ(B().m_FinishRoundCount, 12);
    EXPECT_EQ(B().m_LoseKillBossCount, 0);
    EXPECT_EQ(B().m_LoseKillCount, 1);
    EXPECT_EQ(B().m_WinPlayerID, kClient);
    EXPECT_EQ(B().m_WinTotalTherapy, 7u);
    EXPECT_EQ(B().m_LosePlayerID, kRival);
    EXPECT_EQ(B().m_LoseMaxDamage, 300u);
    EXPECT_EQ(B().m_LoseAddCup, -20);
    EXPECT_EQ(B().m_LoseBattleCards, (std::array<int32_t, 6>{7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(B().m_LoseBattleCardLevels, (std::array<int32_t, 6>{4, 4, 5, 5, 1, 1}));
    // The record fires no event of its own. It arms this time of two seconds instead, which has to
    // run down in the frame loop before the result window opens.
    EXPECT_EQ(B().m_ShowResultWndTime, 2000.0f);
    EXPECT_FALSE(m_Camera->GetCameraAnimation());
    EXPECT_TRUE(Events().empty());

    // More winner skins than skins: all of them are the winner's.
    Receive(Finish(5, {70}));
    EXPECT_EQ(B().m_WinUseSkinIDs, std::vector<int32_t>{70});
    EXPECT_TRUE(B().m_LoseUseSkinIDs.empty());
}

TEST_F(BattleMsgTest, AShortFinishRecordStoresNothingAndArmsNothing) {
    Bytes record = Finish(1, {81, 82});
    // The size field still counts the two skins, the body holds one.
    record.erase(record.end() - 2, record.end());
    // 126 + 4 - 2 = 128 still fits in the low byte of the size field. Without this the reader
    // would take the first two bytes of the next message for the missing skin, and the record
    // would no longer be short.
    record[2] = static_cast<uint8_t>(record.size());
    const int errors = CountLines("OnBroadcastFinishBattle past its size");
    Receive(Cat({record, U16(89), {3}}));
    EXPECT_EQ(CountLines("OnBroadcastFinishBattle past its size"), errors + 1);
    // The player ids come long before the missing skin, so a zero here means that nothing is
    // stored until everything has been read.
    EXPECT_EQ(B().m_WinPlayerID, 0u);
    EXPECT_EQ(B().m_ShowResultWndTime, 0.0f);
    EXPECT_EQ(B().m_BattleCardCount, 3) << "the next message is read";
}

// The battle snapshot: state 1 round 4, two slots, one refresh, hand 4 5 1, a player battle on
// the bottom, buffs 2 and 0, dummy 0, money 30, frame 160, towers, seed 77, tower and player
// ids, then n stage cards (card, star, npc).
Bytes Snapshot(uint8_t count, const Bytes& stage) {
    Bytes body = {1};
    body = Cat({body, U16(4), {2, 1, 4, 5, 1, 5, 1, 2, 0}, U16(0), U16(30)});
    body = Cat({body, U32(160), U32(2800), U32(3000), U32(2900), U32(3000), U32(77)});
    // The count is passed apart from the stage bytes so that a test can announce more cards than
    // it sends.
    body = Cat({body, U32(0x40000010), U32(0x40000020), U32(kRival), {count}, stage});
    return VarMsg(107, body);
}

TEST_F(BattleMsgTest, TheSnapshotRebuildsTheBattleAndItsStageThenSetsTheCamera) {
    // Four old entries against three new ones: had the handler just overwritten them in place, {6,
    // 6, 6} would remain at the end.
    B().m_BattleCards = {{9, 9, 9}, {8, 8, 8}, {7, 7, 7}, {6, 6, 6}};
    m_Camera->SetCameraAnimation(false);
    Receive(Snapshot(
        3, Cat({{4, 2}, U32(0x40000301), {1, 1}, U32(0x40000302), {5, 3}, U32(0x40000303)})));
    EXPECT_EQ(B().m_BattleState, 1);
    EXPECT_EQ(B().m_RoundIndex, 4);
    EXPECT_EQ(B().m_BattleCardCount, 2);
    EXPECT_EQ(B().m_RefreshCount, 1);
    EXPECT_EQ(B().m_HandCards, (std::array<int32_t, 3>{4, 5, 1}));
    EXPECT_EQ(B().m_MatchType, 5);
    EXPECT_TRUE(B().m_IsBottom);
    EXPECT_EQ(B().m_SceneBuffID1, 2);
    EXPECT_EQ(B().m_BattleMoney, 30);
    EXPECT_EQ(B().m_BeginFrame, 160);
    EXPECT_EQ(B().m_SelfTowerLife, 2800);
    EXPECT_EQ(B().m_DestTowerMaxLife, 3000);
    EXPECT_EQ(B().m_CooperateRandomSeed, 77);
    EXPECT_EQ(B().m_SelfTowerNpcID, 0x40000010u);
    EXPECT_EQ(B().m_DestPlayerID, kRival);
    // The wire has card, star, unit; an entry has card, unit, star. So {4, 2} with 0x40000301
    // becomes {4, 0x40000301, 2}.
    EXPECT_EQ(B().m_BattleCards, (std::vector<BattleData::BattleCardInfo>{
                                     {4, 0x40000301, 2}, {1, 0x40000302, 1}, {5, 0x40000303, 3}}))
        << "the old entries are dropped";
    EXPECT_EQ(B().m_CoreIDs, (std::vector<int32_t>{1, 5}));
    EXPECT_EQ(m_Camera->GetCameraType(), 0);
    EXPECT_TRUE(m_Camera->GetCameraAnimation());
    EXPECT_EQ(Events().back(), EVENT_TYPE_N_OnSyncBattleAllBattleState);
}

TEST_F(BattleMsgTest, ASnapshotWhoseStageCountRunsPastItChangesNothing) {
    B().m_BattleCards = {{9, 9, 9}};
    B().m_BattleMoney = 12;
    // Three cards announced, two in the body; the battle money message after it still counts.
    const int errors = CountLines("OnSyncBattleAllBattleState past its size");
    // A card takes six bytes, so three need 18 and the body has 12. The money message behind it
    // must be found at the end of the frame, not where reading stopped.
    Receive(Cat({Snapshot(3, Cat({{4, 2}, U32(0x40000301), {1, 1}, U32(0x40000302)})),
                 U16(87),
                 {1},
                 U16(40)}));
    EXPECT_EQ(B().m_BattleCards, (std::vector<BattleData::BattleCardInfo>{{9, 9, 9}}));
    EXPECT_EQ(B().m_BattleState, 0);
    EXPECT_EQ(B().m_BattleMoney, 40);
    EXPECT_EQ(Events(), std::vector<int32_t>{EVENT_TYPE_N_OnSyncBattleMoney});
    EXPECT_EQ(CountLines("OnSyncBattleAllBattleState past its size"), errors + 1);
}

TEST_F(BattleMsgTest, CoinsAndStarUpsNeedTheirUnitInTheWorld) {
    // Without the units nothing is asked of the world; the handlers read their whole bodies.
    Receive(Cat({U16(95),
                 U32(0x40000010),
                 U32(0x40000301),
                 {5, 0},
                 U16(106),
                 {3},
                 U16(1),
                 U32(0),
                 U32(0x40000301),
                 U16(89),
                 {4}}));
    // Had either handler left bytes unread or taken too many, message 89 behind them would have
    // been misread; the 4 shows that both bodies were passed exactly.
    EXPECT_EQ(B().m_BattleCardCount, 4);
    m_World->NewNpc(0x40000301);
    Receive(Cat({U16(95),
                 U32(0x40000010),
                 U32(0x40000301),
                 {5, 0},
                 U16(106),
                 {3},
                 U16(1),
                 U32(0),
                 U32(0x40000301)}));
    EXPECT_TRUE(Events().empty());
}

}  // namespace
