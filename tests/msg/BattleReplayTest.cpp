// A recorded battle stream (tests/fixtures/battle_stream.txt: the bundled battle's payloads with
// the logic frame and the millisecond each arrived at) replayed into a fresh client on the
// manual clock, twice: both runs end with the same battle store, field by field, the same
// events in the same order, and the result window open.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "data/DataManager.h"
#include "tests/support/StoreMsgTestSupport.h"
#include "ui/core/UIBasePanel.h"

using namespace game;
using namespace zvtest;

namespace {

constexpr uint32_t kRole = 42;

// A file that can't be opened gives an empty buffer and no exception. Binary mode and the stream
// buffer iterators keep every byte, whitespace and line ends included.
Bytes SourceFile(const std::string& relative) {
    std::ifstream in(std::string(ZV_SOURCE_DIR) + "/" + relative, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Arrival {
    // ms counts from the start of the replay, not from the payload before. Neither value may fall
    // from one entry to the next, since the replay walks the list once.
    int frame = 0;
    int64_t ms = 0;
    Bytes payload;
};

std::vector<Arrival> ReadStream(const std::string& relative) {
    // A missing file yields an empty stream, which has to be caught before Replay is called, as
    // that takes stream.back().
    std::ifstream in(std::string(ZV_SOURCE_DIR) + "/" + relative);
    std::vector<Arrival> stream;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        Arrival a;
        fields >> a.frame >> a.ms;
        std::string hex;
        std::string word;
        // The hex words are joined before they are split into bytes, so spaces may stand anywhere:
        // "5 700" and "57 00" both give 0x57, 0x00.
        while (fields >> word) {
            hex += word;
        }
        // Comparing i + 1 keeps the last pair whole: a lone digit at the end is dropped, and an
        // empty string runs no round. Text that is not hex makes std::stoi throw.
        for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
            a.payload.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
        }
        stream.push_back(std::move(a));
    }
    return stream;
}

template <class List>
std::string Join(const List& list) {
    std::string text;
    for (const auto& n : list) {
        text += std::to_string(n) + ",";
    }
    return text;
}

std::string Stage(const std::vector<BattleData::BattleCardInfo>& cards) {
    std::string text;
    for (const auto& c : cards) {
        text += std::to_string(c.m_CardID) + "/" + std::to_string(c.m_NpcID) + "/" +
                std::to_string(c.m_StarLevel) + ",";
    }
    return text;
}

// Every field of the store, one per line.
std::string Dump(const BattleData& b) {
    std::ostringstream out;
// #f turns the field's name into text, so a difference between two dumps names its field. A field
// added to the store has to be added below by hand; without that, two runs could differ in it and
// still compare equal.
#define ZV_FIELD(f) out << #f << "=" << (b.f) << "\n"
#define ZV_LIST(f) out << #f << "=" << Join(b.f) << "\n"
    ZV_FIELD(m_BattleState);
    ZV_FIELD(m_RoundIndex);
    ZV_FIELD(m_BattleMoney);
    ZV_FIELD(m_BattleCardCount);
    ZV_FIELD(m_RefreshCount);
    ZV_LIST(m_HandCards);
    ZV_FIELD(m_IsBottom);
    ZV_FIELD(m_MatchType);
    ZV_FIELD(m_DummyID);
    ZV_FIELD(m_BeginFrame);
    ZV_FIELD(m_SelfTowerLife);
    ZV_FIELD(m_SelfTowerMaxLife);
    ZV_FIELD(m_DestTowerLife);
    ZV_FIELD(m_DestTowerMaxLife);
    ZV_FIELD(m_SelfTowerNpcID);
    ZV_FIELD(m_DestTowerNpcID);
    ZV_FIELD(m_DestPlayerID);
    ZV_FIELD(m_CooperateRandomSeed);
    ZV_FIELD(m_SceneBuffID1);
    ZV_FIELD(m_SceneBuffID2);
    ZV_FIELD(m_TopMachineID);
    ZV_FIELD(m_BottomMachineID);
    ZV_FIELD(m_TopMachineLevel);
    ZV_FIELD(m_BottomMachineLevel);
    ZV_FIELD(m_ReadyFrame);
    out << "m_BattleCards=" << Stage(b.m_BattleCards) << "\n";
    out << "m_DestBattleCards=" << Stage(b.m_DestBattleCards) << "\n";
    for (const auto& [occ, count] : b.m_OccCounts) {
        out << "m_OccCounts[" << occ << "]=" << count << "\n";
    }
    ZV_LIST(m_CoreIDs);
    ZV_LIST(m_SelfGroupIDs);
    ZV_LIST(m_DestGroupIDs);
    ZV_LIST(m_SelfGroupBuffLvs);
    ZV_LIST(m_DestGroupBuffLvs);
    ZV_FIELD(m_SelfEquipID);
    ZV_FIELD(m_SelfEquipQuality);
    ZV_FIELD(m_DestEquipID);
    ZV_FIELD(m_DestEquipQuality);
    ZV_FIELD(m_WaitDestTime);
    for (const auto& [core, cards] : b.m_AllMatchGroupCards) {
        out << "m_AllMatchGroupCards[" << core << "]=" << Join(cards) << "\n";
    }
    ZV_FIELD(m_Attack);
    ZV_FIELD(m_Shield);
    ZV_FIELD(m_Life);
    ZV_FIELD(m_SellMoney);
    ZV_FIELD(m_FinishIsCooperate);
    // int{} is needed because a stream writes a byte-sized value as a character, not as a number.
    out << "m_FinishType=" << int{b.m_FinishType} << "\n";
    ZV_FIELD(m_FinishRoundCount);
    ZV_FIELD(m_WinSuccessiveCount);
    ZV_FIELD(m_WinPlayerID);
    ZV_FIELD(m_WinCup);
    ZV_FIELD(m_PetAddCup);
    ZV_FIELD(m_WinTotalDamage);
    ZV_FIELD(m_WinTotalBehitDamage);
    ZV_FIELD(m_WinTotalTherapy);
    ZV_FIELD(m_WinMaxDamage);
    ZV_FIELD(m_WinMaxDamageCardID);
    ZV_FIELD(m_WinAddCup);
    ZV_FIELD(m_WinRefreshCount);
    ZV_FIELD(m_WinTotalMoney);
    ZV_FIELD(m_WinUpStarCount);
    ZV_FIELD(m_WinUseCardCount);
    ZV_FIELD(m_WinKillCount);
    ZV_FIELD(m_WinKillBossCount);
    ZV_LIST(m_WinBattleCards);
    ZV_LIST(m_WinBattleCardLevels);
    ZV_FIELD(m_LoseSuccessiveCount);
    ZV_FIELD(m_LosePlayerID);
    ZV_FIELD(m_LoseCup);
    ZV_FIELD(m_LoseTotalDamage);
    ZV_FIELD(m_LoseTotalBehitDamage);
    ZV_FIELD(m_LoseTotalTherapy);
    ZV_FIELD(m_LoseMaxDamage);
    ZV_FIELD(m_LoseMaxDamageCardID);
    ZV_FIELD(m_LoseAddCup);
    ZV_FIELD(m_LoseRefreshCount);
    ZV_FIELD(m_LoseTotalMoney);
    ZV_FIELD(m_LoseUpStarCount);
    ZV_FIELD(m_LoseUseCardCount);
    ZV_FIELD(m_LoseKillCount);
    ZV_FIELD(m_LoseKillBossCount);
    ZV_FIELD(m_ShowResultWndTime);
    ZV_LIST(m_LoseBattleCards);
    ZV_LIST(m_LoseBattleCardLevels);
    ZV_LIST(m_WinUseSkinIDs);
    ZV_LIST(m_LoseUseSkinIDs);
    for (const auto& [round, battle] : b.m_CooperateBattleIDs) {
        out << "m_CooperateBattleIDs[" << round << "]=" << battle << "\n";
    }
    ZV_LIST(m_TempBattleIDs);
    ZV_FIELD(m_CreateRoomUIType);
    ZV_FIELD(m_CreateRoomType);
    ZV_FIELD(m_CreateRoomID);
    ZV_FIELD(m_CreateRoomTime);
#undef ZV_FIELD
#undef ZV_LIST
    return out.str();
}

struct Fired {
    int32_t evt;
    int32_t arg1;
    int32_t arg2;
    bool operator==(const Fired&) const = default;
};

struct ReplayRun {
    // Holds copies, because the first run's store is destroyed when the second run starts.
    std::string state;
    std::vector<Fired> events;
    bool resultShown = false;
};

class BattleReplayTest : public StoreMsgTest {
protected:
    void SetUp() override {
        StoreMsgTest::SetUp();
        ConfigExport& c = *m_Config->m_Configs;
        for (const char* table : {"CardSetting", "CardGroup", "ConfigSetting", "NpcTemplate"}) {
            const std::string file = std::string(table) + ".bytes";
            const Bytes bytes = SourceFile("data/tables/" + file);
            // The last branch takes any name not matched before it, so a new table in the list
            // needs a branch of its own. Replay leaves the config alone, so both runs share the
            // tables loaded here.
            const bool loaded = std::string(table) == "CardSetting" ? c.LoadCardSetting(file, bytes)
                                : std::string(table) == "CardGroup" ? c.LoadCardGroup(file, bytes)
                                : std::string(table) == "ConfigSetting"
                                    ? c.LoadConfigSetting(file, bytes)
                                    : c.LoadNpcTemplate(file, bytes);
            ASSERT_TRUE(loaded) << table;
        }
    }

    // A fresh world, stores and session on a fresh manual clock, then the stream frame by frame
    // with the stores' timers at 16 frames a second, until 40 frames after the last payload.
    ReplayRun Replay(const std::vector<Arrival>& stream) {
        // The old objects go before the new ones are made. Assigning make_unique straight to the
        // pointers would build each new one while its predecessor still lived.
        m_Client->UnInit();
        m_Client.reset();
        m_Data.reset();
        m_World.reset();
        // The window manager outlives a run. If the panel of the first run stayed open,
        // resultShown of the second could be true without a result of its own.
        m_UI->m_WndMgr->HidePanel(UI_WND::WT_BattleResult);
        // A fresh result window too: it binds its layout (absent here) when it is made.
        if (UIBasePanel* result = m_UI->m_WndMgr->GetPanel(UI_WND::WT_BattleResult)) {
            result->Destory();
        }
        // The clock is set back before the new objects are built, so times taken while they start
        // are the same in both runs too.
        platform::engine::Clock::Instance().UseManual(0, kStartMs);
        m_World = std::make_unique<World>();
        m_World->m_ClientPlayerID = kRole;
        m_World->m_ClientMapID = 101;
        m_Data = std::make_unique<DataManager>();
        m_Data->Init();
        m_Client = std::make_unique<TestClient>();
        // EXPECT rather than ASSERT: a fatal assertion returns without a value, which a function
        // returning ReplayRun can't do.
        EXPECT_TRUE(m_Client->Init());
        m_Client->Open(State::ConnectSuccess, kRole);

        ReplayRun run;
        // The callback holds a reference to a local, so it must be taken off again before Replay
        // returns. It is set after Init and Open, which keeps the events of the start-up out of
        // the record.
        m_Recorder->m_OnEvent = [&run](int32_t evt) {
            const EventManager& bus = EventManager::Inst();
            run.events.push_back({evt, bus.m_Arg1, bus.m_Arg2});
        };
        std::size_t next = 0;
        int64_t now = 0;
        // 40 frames at 16 a second are 2500 ms, enough for the 2000 that the finish record arms to
        // run out before the window is looked at.
        const int last = stream.back().frame + 40;
        for (int frame = 0; frame <= last; ++frame) {
            // Worked out from the frame number, not summed up: a frame lasts 62.5 ms, so the due
            // times are 0, 62, 125, 187 and the rounding doesn't build up.
            const int64_t due = frame * 1000LL / 16;
            for (; next < stream.size() && stream[next].frame == frame; ++next) {
                // now is where the clock stands, and the clock moves by differences. For a payload
                // at 170 in frame 3 it goes from 125 to 170 here, then by 17 to 187 after the
                // loop.
                platform::engine::Clock::Instance().AdvanceMs(stream[next].ms - now);
                now = stream[next].ms;
                m_Client->Receive(stream[next].payload);
            }
            platform::engine::Clock::Instance().AdvanceMs(due - now);
            now = due;
            m_Data->FrameLoop(1.0f / 16.0f);
        }
        m_Recorder->m_OnEvent = nullptr;
        // Read before the world is shut down, so that UnInit can't change what is compared.
        run.state = Dump(m_Data->m_Battle);
        run.resultShown = Shown(UI_WND::WT_BattleResult);
        m_World->UnInit();
        return run;
    }
};

TEST_F(BattleReplayTest, TheRecordedBattleReplaysToTheSameStoreAndEventsEveryTime) {
    const std::vector<Arrival> stream = ReadStream("tests/fixtures/battle_stream.txt");
    ASSERT_EQ(stream.size(), 8u);
    const ReplayRun first = Replay(stream);
    const ReplayRun second = Replay(stream);
    EXPECT_EQ(first.state, second.state);
    EXPECT_EQ(first.events, second.events);
    EXPECT_TRUE(first.resultShown);
    EXPECT_TRUE(second.resultShown);

    // What the battle left, as the stream says.
    const BattleData& b = m_Data->m_Battle;
    // m_Data still holds the store of the second run. In the card/unit/star form of Stage,
    // 1073742593 is unit 0x40000301 and 1073742337 is 0x40000201.
    EXPECT_EQ(Stage(b.m_BattleCards), "4/1073742593/1,");
    EXPECT_EQ(Stage(b.m_DestBattleCards), "3/1073742337/1,");
    EXPECT_EQ(b.m_HandCards, (std::array<int32_t, 3>{6, 5, 1}));
    EXPECT_EQ(b.m_BattleMoney, 25);
    EXPECT_EQ(b.m_RoundIndex, 3);
    EXPECT_EQ(b.m_WinPlayerID, kRole);
    EXPECT_EQ(b.m_SelfGroupIDs, std::vector<int32_t>{1});
    // Has to be fatal, since At(0) below needs an entry.
    ASSERT_EQ(b.m_AllMatchGroupCards.Size(), 1u) << "the deck's knights' group";
    EXPECT_EQ(b.m_AllMatchGroupCards.At(0).first, 2);
    int battleStates = 0;
    for (const Fired& f : first.events) {
        battleStates += f.evt == EVENT_TYPE_N_BroadcastBattleState;
    }
    EXPECT_EQ(battleStates, 4);
}

}  // namespace
