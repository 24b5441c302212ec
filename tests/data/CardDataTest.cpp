// The card store over small tables, a window side with its notices and a valid game-server
// session on a scripted transport: the card sections of the login sync and its follow-up, the
// level-up check, the requests with their refusals, and the values derived from the cards.
#include "data/CardData.h"

#include <gtest/gtest.h>

#include <functional>
#include <locale>
#include <memory>
#include <string>
#include <vector>

#include "config/AttributeConfig.h"
#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "core/EventManager.h"
#include "data/DataManager.h"
#include "framework/PreloadAssets.h"
#include "net/BinaryReader.h"
#include "net/ByteStream.h"
#include "net/NetClientMsg.h"
#include "tests/support/AppTestSupport.h"
#include "tests/support/CaseName.h"
#include "tests/support/NetClientTestSupport.h"
#include "tests/support/PanelParams.h"
#include "tests/support/ResetGlobals.h"
#include "ui/core/UIManager.h"
#include "ui/core/UINotifyPanel.h"
#include "ui/core/UIWndManager.h"
#include "world/World.h"

using namespace game;
using zvtest::Bytes;
using zvtest::Cat;
using zvtest::U16;
using zvtest::U32;

namespace {

// A view without a copy, so the text must outlive the call that reads it. The literals do, and the
// temporary from Attributes() lives until the end of the full expression that loads it.
std::span<const uint8_t> Text(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Occupation, quality and level cap of each card; card 6 is not a player's card and card 7
// waits for season 2.
constexpr std::string_view kCards =
    "CardID\tOccupation\tIsPlayerCard\tQuality\tMaxLevel\tNpcTemplateID\tBaseAttributeID\tAddLife\n"
    "1\t1\t1\t1\t5\t1001\t1\t291\n"
    "2\t2\t1\t1\t5\t1002\t2\t7\n"
    "3\t0\t1\t2\t5\t1003\t0\t0\n"
    "4\t1\t1\t3\t4\t1004\t0\t0\n"
    "5\t1\t1\t2\t5\t1005\t3\t0\n"
    "6\t3\t0\t1\t5\t0\t0\t0\n"
    "7\t2\t1\t4\t5\t0\t0\t0\n"
    "9\t1\t1\t1\t5\t0\t4\t0\n"
    "11\t1\t1\t1\t5\t0\t0\t0\n";

// Rows are found by quality and target level: a quality 1 card going from level 2 to 3 uses row
// 103 and needs 50 money, 1 stone and 4 copies. Quality 2 stops at level 1, so card 5 has no next
// row although its own cap is 5. AddLifeRate is in ten-thousandths, so 15000 multiplies a card's
// life by 1.5.
constexpr std::string_view kUpLevels =
    "id\tQuality\tLevel\tRequireMoney\tRequireStone\tRequireSelfCount\tAddLifeRate\n"
    "101\t1\t1\t0\t0\t0\t10000\n"
    "102\t1\t2\t20\t0\t2\t15000\n"
    "103\t1\t3\t50\t1\t4\t20000\n"
    "201\t2\t1\t0\t0\t0\t10000\n"
    "304\t3\t4\t100\t0\t1\t10000\n"
    "305\t3\t5\t100\t0\t1\t10000\n";

// A skill's level is the position of the highest threshold reached, plus one, and a threshold of 0
// is skipped. For skill 1 with 3, 6, 0, 9: card level 2 gives 1, level 7 reaches the second and
// gives 3, level 9 reaches the fourth and gives 5. LevelParam1 is indexed by that level, so level
// 2 shows 20 and level 4 runs past the list and shows a blank. Skill 2 picks one of its special
// texts instead and returns to the first when the level exceeds them.
constexpr std::string_view kSkills =
    "id\tCardID\tSkillIndex\tCardLevel1\tCardLevel2\tCardLevel3\tCardLevel4\tUseSpDesc\t"
    "LevelParam1\tLevelParam2\tDesc\tSpecialDesc1\tSpecialDesc2\n"
    "11\t1\t1\t3\t6\t0\t9\t0\t1.5|20|3\t\t100\t\t\n"
    "12\t1\t2\t\t\t\t\t1\t\t\t100\t201\t202\n";

// Builds the table in code because its width follows MAX_ATTRIBUTE_COUNT: an id and then three
// columns per attribute. Key 26 is the attack speed, and the interval is 100 divided by it with
// two decimals: 20 gives 5.00 and 3 gives 33.33. A speed of 0 or no such key gives an empty text.
std::string Attributes() {
    std::string text = "id";
    for (int i = 1; i <= AttributeConfig::MAX_ATTRIBUTE_COUNT; ++i) {
        const std::string n = std::to_string(i);
        text += "\tKey" + n + "\tValueA" + n + "\tValueB" + n;
    }
    text += "\n";
    // Card 1 attacks at speed 20, card 2 has no attack speed, card 5 speed 3, card 9 speed 0.
    const char* rows[][2] = {
        {"1", "26\t20\t0"}, {"2", "7\t900\t0"}, {"3", "26\t3\t0"}, {"4", "26\t0\t0"}};
    for (const auto& row : rows) {
        text += std::string(row[0]) + "\t" + row[1];
        // Starts at 1 because the row's own text already fills the first three columns; the empty
        // ones bring the row to the width of the header.
        for (int i = 1; i < AttributeConfig::MAX_ATTRIBUTE_COUNT; ++i) {
            text += "\t\t\t";
        }
        text += "\n";
    }
    return text;
}

// A one-byte type, a 32-bit payload length and the payload. The length is what a section's content
// is checked against, as the test with the missing pets shows.
Bytes Section(uint8_t type, const Bytes& payload) {
    return Cat({Bytes{type}, U32(static_cast<uint32_t>(payload.size())), payload});
}

// A card in the full form of section 6.
Bytes FullCard(uint8_t id, uint16_t level, uint16_t skin, uint32_t copies) {
    return Cat({Bytes{id}, U16(level), U16(skin), U32(copies)});
}

// A deck of section 2: ten card ids and a 9-byte name field.
Bytes Deck(std::vector<uint8_t> cards, std::string name) {
    // Fills short decks with 0, the id of an empty slot, and would cut longer ones to ten.
    cards.resize(CardData::BATTLE_CARD_COUNT, 0);
    Bytes field(name.begin(), name.end());
    // The name field has a fixed width, so "main" travels as four letters and five zero bytes.
    field.resize(CardData::BATTLE_CARD_NAME_SIZE, 0);
    return Cat({Bytes(cards.begin(), cards.end()), field});
}

// Writes down every event with its first two arguments.
class ArgsPanel : public UIBasePanel {
public:
    ArgsPanel() : UIBasePanel(UI_WND::WT_GuidePanel) {}
    void OnNotifyUI(int32_t evt) override {
        // Window events come from the panels themselves, including the showing of this one.
        // Skipping them leaves the events the store fires, so tests can compare the whole list.
        if (zvtest::IsWindowEvent(evt)) {
            return;
        }
        // The arguments are not passed in but stay on the bus, which has one set of them, so they
        // are copied while the notification is running.
        const EventManager& bus = EventManager::Inst();
        m_Events.push_back({evt, bus.m_Arg1, bus.m_Arg2});
    }
    std::vector<std::vector<int32_t>> m_Events;
};

class CardStoreTest : public ::testing::Test {
protected:
    // Brings up a complete small game around the store: clock, tables, texts, window side, world,
    // then an open session. The tables come first because everything after them may look up a row.
    // Tests change single pieces of this state, such as the map, the season or the socket state.
    void SetUp() override {
        zvtest::ResetGlobals();
        platform::engine::Clock::Instance().UseManual(0, zvtest::kStartMs);
        m_Config = std::make_unique<ConfigManager>();
        m_Config->m_Configs = std::make_unique<ConfigExport>();
        m_Config->m_Attribute = std::make_unique<AttributeConfig>();
        ConfigExport& t = *m_Config->m_Configs;
        ASSERT_TRUE(t.LoadCardSetting("CardSetting.bytes", Text(kCards)));
        ASSERT_TRUE(t.LoadCardUpLevel("CardUpLevel.bytes", Text(kUpLevels)));
        ASSERT_TRUE(t.LoadCardSkillSetting("CardSkillSetting.bytes", Text(kSkills)));
        ASSERT_TRUE(
            t.LoadCardSkinSetting("CardSkinSetting.bytes",
                                  Text("SkinID\tCardID\tSkinNpcID\n81\t4\t1104\n82\t4\t1105\n")));
        ASSERT_TRUE(t.LoadNpcTemplate(
            "NpcTemplate.bytes",
            Text("Id\tRepresentID\n1001\t101\n1002\t102\n1003\t103\n1004\t104\n1104\t114\n")));
        ASSERT_TRUE(t.LoadNpcRepresent("NpcRepresent.bytes",
                                       Text("id\tpath\n101\tmodel/a\n102\tmodel/b\n103\tmodel/"
                                            "c\n104\tmodel/d\n114\tmodel/d_gold\n")));
        ASSERT_TRUE(t.LoadSeasonUnlockCard(
            "SeasonUnlockCard.bytes",
            Text("CardID\tUnlockSeasonIndex\tReplaceCard1\tReplaceCard2\n7\t2\t9\t11\n")));
        ASSERT_TRUE(
            t.LoadConfigSetting("ConfigSetting.bytes",
                                Text("Id\tvalue\tvalues\n5\t5000\t\n12\t1000\t\n44\t0\t1|5|10\n")));
        ASSERT_TRUE(m_Config->m_Attribute->LoadAttrFile("CardAttribute.bytes", Text(Attributes())));
        ASSERT_TRUE(m_Config->ParseMultKeySetting());
        auto& errors = m_Config->m_Languages[LAN_TYPE::Error];
        // Each text carries its own number, so comparing the notices shows which rule refused a
        // request.
        for (int n : {1, 2, 3, 5, 6, 7, 11, 31, 105}) {
            errors[std::to_string(n)] = "error " + std::to_string(n);
        }
        // Text 100 has two placeholders, but the skill row fills just the first parameter list.
        // The second therefore comes out blank, as in "deals 20 over s".
        m_Config->m_Languages[LAN_TYPE::CardSkillTB] = {
            {"100", "deals {0} over {1}s"}, {"201", "first"}, {"202", "second"}};

        ASSERT_TRUE(m_UI.Init());
        ASSERT_TRUE(m_UI.GameInit());
        // The window manager takes ownership of the panel, and m_Events merely borrows it. The
        // pointer must not be used after m_UI.UnInit().
        m_Events = static_cast<ArgsPanel*>(m_UI.m_WndMgr->AddPanel(std::make_unique<ArgsPanel>()));
        m_UI.m_WndMgr->ShowPanel(UI_WND::WT_GuidePanel);
        // The starting point for every test here: in the lobby, where a deck change also refreshes
        // the preload list, and in season 1, where card 7 is still locked.
        m_World->m_ClientMapID = LogicDef::CITY_MAP_ID;
        m_World->m_SeasonIndex = 1;
        ASSERT_TRUE(m_Client.Init());
        m_Client.Open(NetClient::SOCKET_STATE::ConnectSuccess);
        // Setting up may log messages of its own; tests that compare the log need it to start
        // empty.
        platform::engine::EngineLog::Instance().ClearRecent();
    }
    // Takes things down from the outside in: the session, the world, the data, the windows, and
    // the tables last of these. The globals are reset once nothing built on them is left.
    void TearDown() override {
        m_Client.UnInit();
        m_World.reset();
        m_Data.reset();
        m_UI.UnInit();
        m_Config.reset();
        zvtest::ResetGlobals();
    }

    CardData& Cards() { return m_Data->m_Card; }
    // The login sync's card part: the pad byte and the sections.
    void Sync(std::initializer_list<Bytes> sections) {
        // The size handed to the store includes the pad byte, so the walk over the sections has to
        // count that byte as consumed.
        const Bytes body = Cat({Bytes{0}, Cat(sections)});
        ByteStream stream;
        stream.Assign(body);
        BinaryReader reader(stream);
        Cards().UpdateAllCardData(reader, static_cast<int32_t>(body.size()));
    }
    // The bodies of the requests of the id sent so far.
    std::vector<Bytes> Sent(uint16_t id) {
        // Drops the six header bytes, so tests compare bodies alone. The order of sending is kept,
        // and requests with other ids are skipped.
        std::vector<Bytes> bodies;
        for (const Bytes& b : m_Client.Conn().m_Sent) {
            if ((b.at(0) | b.at(1) << 8) == id) {
                bodies.emplace_back(b.begin() + 6, b.end());
            }
        }
        return bodies;
    }
    std::size_t SentCount() { return m_Client.Conn().m_Sent.size(); }
    // Gives the live list by reference, which lets tests clear it between two steps.
    std::vector<std::string>& Notices() {
        return dynamic_cast<UINotifyPanel*>(m_UI.m_WndMgr->GetPanel(UI_WND::WT_NotifyPanel))
            ->m_ErrorNotices;
    }
    // The order of the arguments changes here: this helper takes copies before the skin,
    // UpdateCardInfo takes the skin before the copies.
    void Own(int32_t card, int32_t level, int32_t copies, int32_t skin = 0) {
        Cards().UpdateCardInfo(card, level, skin, copies);
    }
    // Writes the deck directly, so no request goes out and no event fires. Decks are numbered from
    // 1 while the array starts at 0, and slots not named become 0.
    void SetDeck(int32_t deck, std::vector<int32_t> cards, const std::string& name = "") {
        cards.resize(CardData::BATTLE_CARD_COUNT, 0);
        std::copy(cards.begin(), cards.end(),
                  Cards().m_BattleCardGroups[deck - 1].m_CardIDs.begin());
        Cards().m_BattleCardGroups[deck - 1].m_Name = name;
    }

    std::unique_ptr<ConfigManager> m_Config;
    UIManager m_UI;
    ArgsPanel* m_Events = nullptr;
    std::unique_ptr<DataManager> m_Data = std::make_unique<DataManager>();
    std::unique_ptr<World> m_World = std::make_unique<World>();
    zvtest::TestClient m_Client;
};

// --- the card sections -------------------------------------------------------------------------

TEST_F(CardStoreTest, TheFullCardsAfterTheShortOnesAreAllThatRemain) {
    // A short card is an id, a 16-bit level and 16-bit copies; the full form adds the skin and
    // widens the copies to 32 bits. Each card section replaces the whole list instead of merging
    // into it, so cards 1 and 2 vanish once section 6 has been read.
    Sync({Section(1, Cat({{2}, {1}, U16(3), U16(5), {2}, U16(1), U16(2)})),
          Section(6, Cat({{1}, FullCard(3, 2, 81, 9)}))});
    ASSERT_EQ(Cards().m_CardList.size(), 1u);
    const CardData::CardInfo* card = Cards().GetCardInfo(3);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(
        (std::vector<int32_t>{card->m_CardID, card->m_Level, card->m_UseSkinID, card->m_HaveCount}),
        (std::vector<int32_t>{3, 2, 81, 9}));

    // The short form alone: every card in its default look.
    Own(9, 1, 1, 82);
    // Card 9, owned a moment ago with skin 82, disappears for the same reason. The short form
    // carries no skin, so card 2 gets skin 0.
    Sync({Section(1, Cat({{1}, {2}, U16(4), U16(6)}))});
    ASSERT_EQ(Cards().m_CardList.size(), 1u);
    EXPECT_EQ(Cards().GetCardInfo(2)->m_Level, 4);
    EXPECT_EQ(Cards().GetCardInfo(2)->m_UseSkinID, 0);
    EXPECT_EQ(Cards().GetCardInfo(2)->m_HaveCount, 6);
}

TEST_F(CardStoreTest, PetMachineAndSkinSectionsKeepWhatTheyDoNotName) {
    Cards().UpdatePetInfo(1, 1, 0);
    Cards().UpdatePetInfo(2, 1, 1);
    Cards().UpdateMachineInfo(1, 1, 0);
    Cards().UpdateMachineInfo(2, 5, 1);
    Cards().UpdateCardSkinInfo(81, 1, 1);
    Cards().UpdateCardSkinInfo(82, 1, 1);
    Cards().IsShowCardSkinNotice(4);  // the notices are built, the flag is clear
    ASSERT_FALSE(Cards()._cardSkinNoticeChange);

    // Pet and machine sections start with the one in use and a count. Section 3 then has id and
    // copies per pet, sections 4 and 5 add a seen flag, and section 7 starts with a 16-bit count
    // and uses 16-bit skin ids. Entries are updated by id, so machine 2 and skin 81 keep their
    // values.
    Sync({Section(3, {2, 1, 2, 4}), Section(4, {1, 1, 1, 3, 1}), Section(5, {1, 1, 1, 2, 1}),
          Section(7, Cat({U16(1), U16(82), {3, 0}}))});
    // Section 3 chose pet 2, but section 5 comes later in the sync and its choice of pet 1 wins.
    EXPECT_EQ(Cards().m_UsePetID, 1);
    EXPECT_EQ(Cards().GetPetInfo(1)->m_Count, 2);
    EXPECT_TRUE(Cards().GetPetInfo(1)->m_NoticeFinish);
    EXPECT_EQ(Cards().GetPetInfo(2)->m_Count, 4);
    EXPECT_FALSE(Cards().GetPetInfo(2)->m_NoticeFinish) << "the short pet form is never seen";
    EXPECT_EQ(Cards().m_UseMachineID, 1);
    EXPECT_EQ(Cards().GetMachineInfo(1)->m_Count, 3);
    EXPECT_TRUE(Cards().GetMachineInfo(1)->m_NoticeFinish);
    EXPECT_EQ(Cards().GetMachineInfo(2)->m_Count, 5);
    EXPECT_TRUE(Cards().GetCardSkinInfo(81)->m_NoticeFinish);
    EXPECT_EQ(Cards().GetCardSkinInfo(82)->m_Count, 3);
    EXPECT_TRUE(Cards()._cardSkinNoticeChange);
    // Skin 82 belongs to card 4 and has just been marked unseen. The raised flag makes this call
    // rebuild the notices, where a stale result would still say there is nothing new.
    EXPECT_TRUE(Cards().IsShowCardSkinNotice(4));
    EXPECT_FALSE(Cards().IsShowCardSkinNotice(5));
}

TEST_F(CardStoreTest, ADeckSectionAloneReplacesTheDecksItCarriesAndNothingElse) {
    Own(1, 2, 3);
    Cards().UpdatePetInfo(1, 1, 0);
    Cards().UpdateMachineInfo(1, 1, 0);
    Cards().UpdateCardSkinInfo(81, 1, 0);
    SetDeck(3, {9, 11}, "third");
    // The payload is the deck in use, the number of decks, then 19 bytes per deck: ten card ids
    // and nine bytes of name.
    Sync({Section(2, Cat({{2}, {2}, Deck({1, 2, 3}, "main"), Deck({4}, {'a', 'b', 0, 'c'})}))});
    EXPECT_EQ(Cards().m_UseBattleCardGroup, 2);
    EXPECT_EQ(Cards().m_BattleCardGroups[0].m_CardIDs[2], 3);
    EXPECT_EQ(Cards().GetBattleCardGroupName(1), "main");
    EXPECT_EQ(Cards().GetBattleCardGroupName(2), "ab") << "the name ends at its first zero byte";
    EXPECT_EQ(Cards().m_BattleCardGroups[2].m_CardIDs[1], 11) << "decks beyond the count stay";
    EXPECT_EQ(Cards().GetBattleCardGroupName(3), "third");
    EXPECT_EQ(Cards().m_CardList.size(), 1u);
    EXPECT_EQ(Cards().m_PetInfos.size(), 1u);
    EXPECT_EQ(Cards().m_MachineInfos.size(), 1u);
    EXPECT_EQ(Cards().m_CardSkinInfos.size(), 1u);
}

TEST_F(CardStoreTest, ADeckSectionOfElevenDecksFillsTheTenAndTheWalkGoesOn) {
    // Deck 1 in use and eleven decks announced. The eleventh has no place to go, but its 19 bytes
    // must still be consumed, or the card section behind it would be read from the wrong position.
    Bytes decks = {1, 11};
    for (uint8_t k = 0; k < 11; ++k) {
        decks = Cat({decks, Deck({static_cast<uint8_t>(k + 1)}, "d" + std::to_string(k + 1))});
    }
    Sync({Section(2, decks), Section(6, Cat({{1}, FullCard(5, 1, 0, 1)}))});
    for (int32_t deck = 1; deck <= CardData::BATTLE_CARD_GROUP_COUNT; ++deck) {
        EXPECT_EQ(Cards().m_BattleCardGroups[deck - 1].m_CardIDs[0], deck);
        EXPECT_EQ(Cards().GetBattleCardGroupName(deck), "d" + std::to_string(deck));
    }
    EXPECT_EQ(Cards().GetBattleCardGroupName(11), "");
    EXPECT_NE(Cards().GetCardInfo(5), nullptr) << "the section after the decks is read";
    EXPECT_TRUE(zvtest::LoggedMessages().empty());
}

TEST_F(CardStoreTest, ACountPastItsSectionFailsItAndKeepsTheSectionsBefore) {
    Cards().UpdatePetInfo(7, 1, 1);
    Cards().m_UsePetID = 7;
    // A short pet entry takes two bytes, so five need ten, and after the first two bytes of the
    // payload just two are left. The section also names pet 1 as the one in use; that value must
    // not be stored before the whole section is known to fit, hence the check for pet 7.
    Sync({Section(6, Cat({{1}, FullCard(3, 1, 0, 2)})),
          // Five pets announced, one present.
          Section(3, {1, 5, 1, 1}), Section(4, {2, 1, 2, 1, 1})});
    EXPECT_NE(Cards().GetCardInfo(3), nullptr);
    EXPECT_EQ(Cards().m_UsePetID, 7) << "the failed section changes nothing";
    EXPECT_EQ(Cards().m_PetInfos.size(), 1u);
    EXPECT_TRUE(Cards().m_MachineInfos.empty()) << "the walk stopped";
    EXPECT_EQ(zvtest::LoggedMessages(),
              std::vector<std::string>{
                  "card data: section of type 3 does not fit its 4 bytes; the walk ends there"});
}

TEST_F(CardStoreTest, InTheLobbyADeckInUseOfZeroFallsBackToDeckOneOnceAndFillsThePreload) {
    Own(4, 1, 0, 81);
    // Has to exist before the sync, because the sync hands it the models of the deck.
    game::PreloadAssets display;
    // Card 1 leads through NPC 1001 and look 101 to model/a, and card 4 through 1004 and 104 to
    // model/d. Card 4 wears skin 81, whose NPC 1104 would give model/d_gold, but the preload takes
    // the default look. The empty slot and card 99 add nothing.
    Sync({Section(2, Cat({{0}, {1}, Deck({1, 0, 4, 99}, "")}))});
    EXPECT_EQ(display.currentCards, (std::vector<std::string>{"model/a", "model/d"}))
        << "the home scene's display gets the deck's models";
    EXPECT_EQ(Cards().m_UseBattleCardGroup, 1);
    EXPECT_EQ(Sent(c2s_change_battle_group_request), std::vector<Bytes>{{1}});
    // The default look of each card with a model; card 99 has none.
    EXPECT_EQ(Cards().m_CurUseCardRes, (std::vector<std::string>{"model/a", "model/d"}));
    Cards().GetUseBattleCardList();
    Cards().OnCardDataChange();
    EXPECT_EQ(Sent(c2s_change_battle_group_request).size(), 1u) << "later calls find deck 1";
}

TEST_F(CardStoreTest, OutsideTheLobbyTheSyncLeavesThePreloadListAlone) {
    m_World->m_ClientMapID = 101;
    // A recognizable entry, so a list that was left alone can be told from one that was emptied or
    // filled again.
    Cards().m_CurUseCardRes = {"model/old"};
    Sync({Section(2, Cat({{0}, {1}, Deck({1}, "")}))});
    // The battle's match groups read the deck in use, which falls back to deck 1 and says so.
    EXPECT_EQ(Cards().m_UseBattleCardGroup, 1);
    EXPECT_EQ(Sent(c2s_change_battle_group_request), std::vector<Bytes>{{1}});
    EXPECT_EQ(Cards().m_CurUseCardRes, std::vector<std::string>{"model/old"});
}

TEST_F(CardStoreTest, ClearDataEmptiesTheCollectionAndKeepsTheChoices) {
    Own(1, 1, 1);
    SetDeck(2, {1, 2}, "x");
    Cards().m_UseBattleCardGroup = 2;
    Cards().m_UsePetID = 3;
    Cards().UpdateCardSkinInfo(81, 1, 0);
    Cards().m_AllCardSortList = {1};
    Cards().m_CurUseCardRes = {"model/a"};
    // Contents go and selections stay: the cards, skins, deck slots and names are emptied, while
    // the number of the deck in use and the pet in use survive. The skin notice flag is raised
    // because notices built from the old skins no longer apply.
    Cards().ClearData();
    EXPECT_TRUE(Cards().m_CardList.empty());
    EXPECT_TRUE(Cards().m_CardSkinInfos.empty());
    EXPECT_TRUE(Cards().m_AllCardSortList.empty());
    EXPECT_TRUE(Cards().m_CurUseCardRes.empty());
    EXPECT_EQ(Cards().m_BattleCardGroups[1].m_CardIDs[0], 0);
    EXPECT_EQ(Cards().GetBattleCardGroupName(2), "");
    EXPECT_EQ(Cards().m_UseBattleCardGroup, 2);
    EXPECT_EQ(Cards().m_UsePetID, 3);
    EXPECT_TRUE(Cards()._cardSkinNoticeChange);
}

// --- the level-up check ------------------------------------------------------------------------

struct UpCase {
    const char* name;
    int32_t card;
    bool owned;
    int32_t level;
    int32_t copies;
    int32_t money;
    int32_t stones;
    // Covers the stones as well as the money: the case with neither of them passes when this is
    // false. The copies are still required.
    bool checkMoney;
    bool allowed;
    const char* notice;
};

class CanUpLvCardTest : public CardStoreTest, public ::testing::WithParamInterface<UpCase> {};

// Runs the check silently, then again with its notice, and expects the same verdict. One notice at
// most appears, even when several requirements are missing.
TEST_P(CanUpLvCardTest, TheFirstFailingRuleDecides) {
    const UpCase& c = GetParam();
    if (c.owned) {
        Own(c.card, c.level, c.copies);
    }
    m_Data->m_Player.m_Money = c.money;
    // Stones are kept as currency 8 of the player, apart from the money.
    m_Data->m_Player.SetCurrency(8, c.stones);
    EXPECT_EQ(Cards().CanUpLvCard(c.card, c.checkMoney, false), c.allowed);
    EXPECT_TRUE(Notices().empty()) << "nothing shown unless asked";
    EXPECT_EQ(Cards().CanUpLvCard(c.card, c.checkMoney, true), c.allowed);
    const std::vector<std::string> shown =
        *c.notice != '\0' ? std::vector<std::string>{c.notice} : std::vector<std::string>{};
    EXPECT_EQ(Notices(), shown);

    // The request sends only what the check allows with the money checked.
    Notices().clear();
    // The request does its own check with the money included. The case that passes without the
    // money check therefore sends nothing, because the player has 0 money.
    Cards().RequestUpCardLevel(c.card);
    const bool sends = c.allowed && c.checkMoney;
    EXPECT_EQ(Sent(c2s_up_card_level_request),
              sends ? std::vector<Bytes>{{static_cast<uint8_t>(c.card)}} : std::vector<Bytes>{});
}

// Card 4 stops at its own cap of 4 although the level table has a row for quality 3 at level 5;
// card 5 stops because its row is missing. Both give the same notice. Card 1 at level 2 needs 50
// money, 1 stone and 4 copies: holding exactly that is enough, and 3 copies are not. When money
// and stones are both short, the money is reported. Card 99 is owned but has no row and is refused
// like a card that isn't owned.
const UpCase kUpCases[] = {
    {"at its max level whatever it holds", 4, true, 4, 99, 9999, 99, true, false, "error 5"},
    {"no row for the next level", 5, true, 1, 9, 9999, 99, true, false, "error 5"},
    {"money and stones short", 1, true, 2, 4, 10, 0, true, false, "error 6"},
    {"stones short", 1, true, 2, 4, 100, 0, true, false, "error 31"},
    {"money not checked", 1, true, 2, 4, 0, 0, false, true, ""},
    {"not owned", 2, false, 0, 0, 9999, 99, true, false, "error 1"},
    {"no card row", 99, true, 1, 9, 9999, 99, true, false, "error 1"},
    {"copies short", 1, true, 2, 3, 100, 5, true, false, "error 7"},
    {"everything there", 1, true, 2, 4, 50, 1, true, true, ""},
};
INSTANTIATE_TEST_SUITE_P(Rules, CanUpLvCardTest, ::testing::ValuesIn(kUpCases), zvtest::CaseName{});

// --- the requests ------------------------------------------------------------------------------

TEST_F(CardStoreTest, ChangeBattleCardSendsTheDeckInUseOrRefuses) {
    SetDeck(1, {1, 2, 3});
    // The body is the deck in use, the slot and the card, one byte each. Putting 0 into a slot
    // empties it, and the deck already holds several zeros, so 0 has to be exempt from the
    // duplicate rule.
    Cards().RequestChangeBattleCard(7, 4);
    Cards().RequestChangeBattleCard(0, 4);  // an empty slot is no duplicate
    EXPECT_EQ(Sent(c2s_change_battle_card_request), (std::vector<Bytes>{{1, 4, 7}, {1, 4, 0}}));

    struct Refusal {
        int32_t card;
        int32_t slot;
        int32_t deck;
        const char* notice;
    };
    // Card 2 already sits in the deck, slots and decks run from 1 to 10, and card 99 has no row.
    // Each refusal shows a notice of its own kind and sends nothing.
    const Refusal refusals[] = {
        {2, 5, 1, "error 3"},  {7, 11, 1, "error 2"}, {7, 0, 1, "error 2"},
        {99, 4, 1, "error 1"}, {7, 4, 0, "error 2"},  {7, 4, 11, "error 2"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(std::to_string(r.card) + " in slot " + std::to_string(r.slot) + " of deck " +
                     std::to_string(r.deck));
        Notices().clear();
        Cards().m_UseBattleCardGroup = r.deck;
        Cards().RequestChangeBattleCard(r.card, r.slot);
        EXPECT_EQ(Notices(), std::vector<std::string>{r.notice});
        EXPECT_EQ(SentCount(), 2u) << "nothing more sent, and no fallback to deck 1";
    }
}

TEST_F(CardStoreTest, ChangeUseCardGroupChangesAtOnceAndTellsEvenWhenTheSendFails) {
    // Deck numbers run from 1 to 10. A refused number leaves the deck in use alone and fires no
    // event.
    Cards().RequestChangeUseCardGroup(11);
    Cards().RequestChangeUseCardGroup(0);
    EXPECT_EQ(Notices(), (std::vector<std::string>{"error 11", "error 11"}));
    EXPECT_EQ(Cards().m_UseBattleCardGroup, 1);
    EXPECT_TRUE(m_Events->m_Events.empty());

    Cards().RequestChangeUseCardGroup(3);
    EXPECT_EQ(Sent(c2s_change_battle_group_request), std::vector<Bytes>{{3}});

    // With the session down the change still takes effect locally and fires its event. The request
    // is parked in the client with its deck number, in contrast to a rename, which is not kept for
    // later.
    m_Client.m_SocketConnectState = NetClient::SOCKET_STATE::Invalid;
    Cards().RequestChangeUseCardGroup(4);
    EXPECT_EQ(Cards().m_UseBattleCardGroup, 4);
    EXPECT_EQ(m_Events->m_Events,
              (std::vector<std::vector<int32_t>>{{EVENT_TYPE_N_OnChangeBattleCard, 0, 0},
                                                 {EVENT_TYPE_N_OnChangeBattleCard, 0, 0}}));
    EXPECT_EQ(m_Client.m_NetClientMsg->m_CacheProtoID, c2s_change_battle_group_request);
    EXPECT_EQ(m_Client.m_NetClientMsg->m_CacheParam1, 4);
}

TEST_F(CardStoreTest, ADeckNameIsKeptOnlyWhenItWentOut) {
    SetDeck(1, {}, "main");
    // The field on the wire holds nine bytes and the last must be zero, so eight letters are the
    // most a name can have. A longer one is dropped without a notice, unlike a bad deck number.
    Cards().SetBattleCardGroupName(1, "abcdefghi");  // 9 bytes
    EXPECT_EQ(SentCount(), 0u);
    EXPECT_EQ(Cards().GetBattleCardGroupName(1), "main");
    EXPECT_TRUE(m_Events->m_Events.empty());
    EXPECT_TRUE(Notices().empty());

    Cards().SetBattleCardGroupName(11, "x");
    EXPECT_EQ(Notices(), std::vector<std::string>{"error 2"});

    Cards().SetBattleCardGroupName(1, "abcdefgh");
    EXPECT_EQ(Sent(c2s_change_battle_card_name_request),
              std::vector<Bytes>{Cat({{1}, Bytes{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 0}})});
    EXPECT_EQ(Cards().GetBattleCardGroupName(1), "abcdefgh");
    EXPECT_EQ(m_Events->m_Events,
              (std::vector<std::vector<int32_t>>{{EVENT_TYPE_N_OnChangeCardGroupName, 1, 0}}));

    // Offline the rename is neither parked nor kept.
    m_Client.m_SocketConnectState = NetClient::SOCKET_STATE::Invalid;
    // The store updates its copy of the name after a successful send, so here the old name
    // remains, and the client's parked request is still at the value it has when nothing waits.
    Cards().SetBattleCardGroupName(1, "new");
    EXPECT_EQ(Cards().GetBattleCardGroupName(1), "abcdefgh");
    EXPECT_EQ(m_Client.m_NetClientMsg->m_CacheProtoID, client_gs_connection_begin);
}

TEST_F(CardStoreTest, ChangeUseCardSkinNeedsAnOwnedSkinWithARowAndAnOwnedCard) {
    Own(4, 1, 0);
    // Level 0 with a copy in hand: for a change of skin, such a card counts as not owned.
    Own(5, 0, 1);
    Cards().UpdateCardSkinInfo(81, 1, 0);
    Cards().UpdateCardSkinInfo(99, 1, 0);  // owned, without a row

    Cards().ChangeUseCardSkin(4, 50);  // not owned
    // The order inside the call shows here: the skin is looked up among the owned ones, marked as
    // seen, and then refused because no row describes it. Both skin refusals are silent, while the
    // card refusals below show a notice.
    Cards().ChangeUseCardSkin(4, 99);
    EXPECT_TRUE(Cards().GetCardSkinInfo(99)->m_NoticeFinish) << "seen, then refused for its row";
    EXPECT_EQ(SentCount(), 0u);
    EXPECT_TRUE(Notices().empty());

    Cards().ChangeUseCardSkin(5, 0);  // level 0
    Cards().ChangeUseCardSkin(2, 0);  // not owned
    EXPECT_EQ(Notices(), (std::vector<std::string>{"error 105", "error 105"}));
    EXPECT_EQ(SentCount(), 0u);

    Cards().ChangeUseCardSkin(4, 81);
    // Skin 0 is the default look and needs no owned skin. On the wire the skin takes two bytes,
    // low byte first, so 81 becomes 81, 0.
    Cards().ChangeUseCardSkin(4, 0);
    EXPECT_TRUE(Cards().GetCardSkinInfo(81)->m_NoticeFinish);
    EXPECT_EQ(Sent(c2s_change_use_card_skin_request), (std::vector<Bytes>{{4, 81, 0}, {4, 0, 0}}));
    EXPECT_EQ(Cards().GetCardInfo(4)->m_UseSkinID, 0) << "the server's answer changes the card";
}

TEST_F(CardStoreTest, DeckQueriesReadTheDeckInUse) {
    SetDeck(2, {3, 0, 5});
    Cards().m_UseBattleCardGroup = 2;
    // Positions count from 1, which leaves 0 free to mean not found. Card 5 sits in the third
    // slot, and the first empty slot is the second.
    EXPECT_EQ(Cards().GetBattleCardIndex(5), 3);
    EXPECT_EQ(Cards().GetBattleCardIndex(9), 0);
    EXPECT_EQ(Cards().GetNotUseBattleCardIndex(), 2);
    EXPECT_FALSE(Cards().CheckBattleCardFull());
    // Full means that no slot is 0. Cards 6 and 8 fill a slot like the others, although 6 is no
    // player's card and 8 has no row.
    SetDeck(2, {1, 2, 3, 4, 5, 7, 9, 11, 6, 8});
    EXPECT_EQ(Cards().GetNotUseBattleCardIndex(), 0);
    EXPECT_TRUE(Cards().CheckBattleCardFull());
    Cards().m_UseBattleCardGroup = 11;
    EXPECT_EQ(Cards().GetBattleCardIndex(5), 0);
    EXPECT_EQ(Cards().GetNotUseBattleCardIndex(), 0);
    EXPECT_EQ(SentCount(), 0u) << "the indexes do not fall back";
}

// --- the card values ---------------------------------------------------------------------------

struct ValueCase {
    const char* name;
    // Returns text so that numbers, flags and descriptions fit in one table; integers pass through
    // Str.
    std::function<std::string(CardData&)> value;
    std::string want;
};

class CardValueTest : public CardStoreTest, public ::testing::WithParamInterface<ValueCase> {
protected:
    void SetUp() override {
        CardStoreTest::SetUp();
        // Life 291 at rate 10000 and 7 at rate 15000 (10), card 3 adds 0, card 99 has no row.
        Own(1, 1, 0);
        Own(2, 2, 0);
        Own(3, 1, 0);
        Own(4, 0, 0);
        Own(99, 7, 0);
        // The slots hold cards 1 and 2 of quality 1 and card 4 of quality 3. Card 4 has level 0,
        // so the deck's quality count includes it and the count of the collection does not. Card
        // 99 has the highest level, 7, but no row, so it counts toward the overall maximum and
        // toward no quality.
        SetDeck(1, {1, 2, 3, 0, 99, 4});
        // The thresholds 1, 5 and 10 come from setting 44. Seven copies pass the first two and
        // give level 2, ten reach the third and give 3. Owning a machine is worth level 1 even
        // with 0 copies, while one that isn't owned has level 0.
        Cards().UpdateMachineInfo(1, 0, 1);
        Cards().UpdateMachineInfo(2, 7, 1);
        Cards().UpdateMachineInfo(3, 10, 1);
    }
};

TEST_P(CardValueTest, Is) {
    EXPECT_EQ(GetParam().value(Cards()), GetParam().want);
}

std::string Str(int32_t v) {
    return std::to_string(v);
}

// Life adds up as 291 for card 1 and 7 × 1.5 = 10.5, cut to 10, for card 2, which makes 301. The
// tower's 1150 is setting 12, 1000, plus 5000 ten-thousandths of 301, that is 150.5 with the half
// dropped. A skin is found through its own NPC: 1105 gives skin 82, while 1004 is card 4's default
// look and gives 0.
const ValueCase kValueCases[] = {
    {"skill level at card level 7", [](CardData& c) { return Str(c.GetCardSkillLevel(1, 1, 7)); },
     "3"},
    {"skill level at card level 9", [](CardData& c) { return Str(c.GetCardSkillLevel(1, 1, 9)); },
     "5"},
    {"skill level at card level 2", [](CardData& c) { return Str(c.GetCardSkillLevel(1, 1, 2)); },
     "1"},
    {"skill level without a row", [](CardData& c) { return Str(c.GetCardSkillLevel(2, 1, 9)); },
     "1"},
    {"description at skill level 2", [](CardData& c) { return c.GetCardSkillDesc(1, 1, 0, 2); },
     "deals 20 over s"},
    {"description beyond the parameters",
     [](CardData& c) { return c.GetCardSkillDesc(1, 1, 0, 4); }, "deals  over s"},
    {"description of card level 0", [](CardData& c) { return c.GetCardSkillDesc(1, 1, 0, 0); },
     "deals 1.5 over s"},
    {"description of the card level", [](CardData& c) { return c.GetCardSkillDesc(1, 1, 6, 0); },
     "deals 3 over s"},
    {"special description beyond its keys",
     [](CardData& c) { return c.GetCardSkillDesc(1, 2, 0, 5); }, "first"},
    {"special description at its level", [](CardData& c) { return c.GetCardSkillDesc(1, 2, 0, 2); },
     "second"},
    {"description without a row", [](CardData& c) { return c.GetCardSkillDesc(2, 1, 1, 1); }, ""},
    {"attack speed 20", [](CardData& c) { return c.GetAttackInterval(1); }, "5.00"},
    {"attack speed 3", [](CardData& c) { return c.GetAttackInterval(5); }, "33.33"},
    {"attack speed 0", [](CardData& c) { return c.GetAttackInterval(9); }, ""},
    {"no attack speed", [](CardData& c) { return c.GetAttackInterval(2); }, ""},
    {"no attribute list", [](CardData& c) { return c.GetAttackInterval(3); }, ""},
    {"no card row", [](CardData& c) { return c.GetAttackInterval(99); }, ""},
    {"total card life", [](CardData& c) { return Str(c.GetTotalCardLife()); }, "301"},
    {"tower life", [](CardData& c) { return Str(c.GetTowerLife()); }, "1150"},
    {"highest level", [](CardData& c) { return Str(c.GetMaxCardLv(0)); }, "7"},
    {"highest level of quality 1", [](CardData& c) { return Str(c.GetMaxCardLv(1)); }, "2"},
    {"highest level of quality 4", [](CardData& c) { return Str(c.GetMaxCardLv(4)); }, "0"},
    {"quality 1 cards", [](CardData& c) { return Str(c.GetQualityCardCount(1)); }, "2"},
    {"quality 3 cards skip level 0", [](CardData& c) { return Str(c.GetQualityCardCount(3)); },
     "0"},
    {"quality 1 slots", [](CardData& c) { return Str(c.GetBattleGroupCardQualityCount(1)); }, "2"},
    {"quality 3 slots", [](CardData& c) { return Str(c.GetBattleGroupCardQualityCount(3)); }, "1"},
    {"machine of 0 copies", [](CardData& c) { return Str(c.GetMachineLevel(1)); }, "1"},
    {"machine of 7 copies", [](CardData& c) { return Str(c.GetMachineLevel(2)); }, "2"},
    {"machine of 10 copies", [](CardData& c) { return Str(c.GetMachineLevel(3)); }, "3"},
    {"machine not owned", [](CardData& c) { return Str(c.GetMachineLevel(4)); }, "0"},
    {"skin of a model", [](CardData& c) { return Str(c.GetCardSkinID(4, 1105)); }, "82"},
    {"skin of an unknown model", [](CardData& c) { return Str(c.GetCardSkinID(4, 1004)); }, "0"},
    {"card of a later season", [](CardData& c) { return Str(c.IsUnlockCardBySeasonIndex(7)); },
     "0"},
    {"card without a season row", [](CardData& c) { return Str(c.IsUnlockCardBySeasonIndex(9)); },
     "1"},
};
INSTANTIATE_TEST_SUITE_P(Values, CardValueTest, ::testing::ValuesIn(kValueCases),
                         zvtest::CaseName{});

TEST_F(CardStoreTest, TheAttackIntervalIgnoresTheLocale) {
    // A locale whose decimal point is a comma.
    struct Comma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    // Installing the global locale returns the old one, kept here for restoring. The new locale
    // owns the Comma facet and deletes it, so there is no delete to write.
    const std::locale previous =
        std::locale::global(std::locale(std::locale::classic(), new Comma));
    const std::string text = Cards().GetAttackInterval(1);
    // Restored before the comparison, so a failing check is reported under the usual locale and
    // later tests are not affected.
    std::locale::global(previous);
    EXPECT_EQ(text, "5.00");
}

TEST_F(CardStoreTest, MachineLevelWithoutThresholdsIsOne) {
    // Removes the threshold list. With it, 50 copies would reach level 3; without it, an owned
    // machine stays at level 1.
    m_Config->m_Configs->m_ConfigSettings.Clear();
    Cards().UpdateMachineInfo(1, 50, 1);
    EXPECT_EQ(Cards().GetMachineLevel(1), 1);
}

TEST_F(CardStoreTest, TheCollectionIsBuiltOnceAndSortedByEitherKey) {
    // A positive result puts the first card later. Cards 3 and 5 share quality 2; card 3 has the
    // lower occupation and so the higher key, and higher keys come first. With equal quality and
    // occupation the higher id leads, hence 11, 9, 1 in the list below.
    EXPECT_GT(CardData::_fnSortCardListQuality(5, 3), 0) << "key 27,005 after 28,003";
    EXPECT_LT(CardData::_fnSortCardListQuality(3, 5), 0);
    EXPECT_EQ(CardData::_fnSortCardListQuality(3, 3), 0);

    Cards().SortCardList(0);
    // Player cards of the season (not 6, not 7), highest quality first.
    EXPECT_EQ(Cards().m_AllCardSortList, (std::vector<int32_t>{4, 3, 5, 11, 9, 1, 2}));
    // Turned around by hand, the list shows whether the next call sorts: asking for the type
    // already in effect leaves card 2 at the front.
    std::reverse(Cards().m_AllCardSortList.begin(), Cards().m_AllCardSortList.end());
    Cards().SortCardList(0);
    EXPECT_EQ(Cards().m_AllCardSortList.front(), 2) << "the same type does not sort again";

    // After the reversal card 4 is the last entry. Sorting by the other key orders what the list
    // holds and doesn't collect the cards again, so 4 stays away. Occupation now counts before
    // quality: 3 has occupation 0, then come 5, 11, 9 and 1, then 2.
    Cards().m_AllCardSortList.pop_back();  // card 4 leaves; the list is not rebuilt
    Cards().SortCardList(1);
    EXPECT_EQ(Cards().m_SortType, 1);
    EXPECT_EQ(Cards().m_AllCardSortList, (std::vector<int32_t>{3, 5, 11, 9, 1, 2}));
}

TEST_F(CardStoreTest, KeysBeyondThirtyTwoBitsStillSort) {
    m_Config->m_Configs->m_CardSettings.Clear();
    // The first id is 647 below the largest 32-bit value, so adding any quality or occupation
    // share of a thousand or more would overflow. The qualities of opposite sign also push the
    // difference of two keys out of range. A wrapped result would flip the sign the order depends
    // on, so both keys and their difference need 64 bits.
    ASSERT_TRUE(m_Config->m_Configs->LoadCardSetting(
        "CardSetting.bytes", Text("CardID\tOccupation\tIsPlayerCard\tQuality\n"
                                  "2147483000\t0\t1\t200000\n1\t9\t1\t-200000\n2\t0\t1\t1\n")));
    Cards().SortCardList(0);
    EXPECT_EQ(Cards().m_AllCardSortList, (std::vector<int32_t>{2147483000, 2, 1}));
    Cards().SortCardList(1);
    EXPECT_EQ(Cards().m_AllCardSortList, (std::vector<int32_t>{2147483000, 2, 1}));
}

TEST_F(CardStoreTest, LockedCardsTakeTheFirstReplacementNotInTheList) {
    // Card 7 opens in season 2 and names 9 and 11 as replacements. 9 is already in the list and
    // would appear twice, so 11 takes the place, in the same slot.
    std::vector<int32_t> deck = {7, 9};
    Cards().TryReplaceListCardBySeasonUnlockCheck(deck);
    EXPECT_EQ(deck, (std::vector<int32_t>{11, 9}));
    EXPECT_EQ(zvtest::LoggedMessages(),
              (std::vector<std::string>{"7 need replace...", "7 replace =>11"}));

    platform::engine::EngineLog::Instance().ClearRecent();
    // With 9 and 11 both present there is nothing left to swap in, so the locked card stays and
    // just the first of the two log lines appears.
    std::vector<int32_t> full = {9, 7, 11};
    Cards().TryReplaceListCardBySeasonUnlockCheck(full);
    EXPECT_EQ(full, (std::vector<int32_t>{9, 7, 11})) << "every replacement is there";
    EXPECT_EQ(zvtest::LoggedMessages(), std::vector<std::string>{"7 need replace..."});

    // From the unlock season on, card 7 counts as open and the list is left as it is.
    m_World->m_SeasonIndex = 2;
    std::vector<int32_t> later = {7, 9};
    Cards().TryReplaceListCardBySeasonUnlockCheck(later);
    EXPECT_EQ(later, (std::vector<int32_t>{7, 9}));
}

}  // namespace
