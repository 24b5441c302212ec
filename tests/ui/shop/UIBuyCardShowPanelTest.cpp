// The pack opening show on the manual clock, with drawn lists written into the shop store: the
// timing of a card's opening by quality, the fly-in and its lock, the back button without a list
// and after a short list, the sounds of a quick opening, the new cards presented one after
// another, and the pictures and pooled handles over several draws.
#include "ui/shop/UIBuyCardShowPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/EventType.h"
#include "core/ZvObjectPool.h"
#include "core/ZvRandom.h"
#include "data/DataManager.h"
#include "framework/ECharacter.h"
#include "net/NetProtocol.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolkit.h"
#include "tests/support/CaseName.h"
#include "tests/support/WindowHarness.h"
#include "ui/cards/UINewCardPanel.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIResManager.h"
#include "ui/shop/UIBuyCardPanel.h"
#include "world/EngineObj.h"

using namespace game;

namespace {

// Bundled cards by quality: 1 and 4 are of quality 1, 2 of 2, 5 of 3, 7 of 4.
struct Drawn {
    int32_t cardID;
    // Stays false unless a test wants the new-card window, since the flag goes straight into the
    // shop store with the card.
    bool isNew = false;
};

// Each test gets its own harness, so store contents, sounds and windows do not carry over between
// tests. Time passes only where a test calls Advance, Frames or RunUntil, so the seconds written
// in a test add up exactly.
class BuyCardShowTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so the tests can rely on a started
    // harness whose first syncs have arrived.
    void SetUp() override {
        ASSERT_TRUE(m_Harness.Start()) << "failed at " << m_Harness.Failure();
        ASSERT_TRUE(m_Harness.AwaitHandshakeSyncs());
    }

    // The 0.3 s spent here belong to the window's life. Tests that measure from the opening have
    // to add them to their own waits.
    UIBuyCardShowPanel* Open() {
        m_Harness.Open(UI_WND::WT_BuyCardShowPanel);
        m_Harness.Advance(0.3f);
        return m_Harness.Window<UIBuyCardShowPanel>(UI_WND::WT_BuyCardShowPanel);
    }
    // The drawn list as the server's answer leaves it, and its event.
    void Draw(const std::vector<Drawn>& cards) {
        ShopData& shop = m_Harness.Data().m_Shop;
        // Clearing first keeps a second draw in the same test from being appended to the previous
        // list.
        shop.ClearBuyCard();
        for (const Drawn& card : cards) {
            shop.AddBuyCard(card.cardID, 1, card.isNew);
        }
        // Fired after the store is complete, because the event carries only the number of cards
        // and the list itself has to be in the store by then.
        m_Harness.Fire(EVENT_TYPE_N_OnSyncBuyCardList, static_cast<int32_t>(cards.size()));
    }
    // Frames of 1/60 s until the condition holds; the seconds that took, or -1.
    float TimeUntil(const std::function<bool()>& done, float limit = 5.0f) {
        // The condition is tested before the first frame, so one that already holds gives 0. The
        // limit is checked before stepping, so the wait can run about one frame past it. Callers
        // assert a result of at least 0 to catch the -1.
        float waited = 0;
        while (!done()) {
            if (waited > limit) {
                return -1;
            }
            m_Harness.Frames(1);
            waited += zvtest::WindowHarness::kFrame;
        }
        return waited;
    }
    // A handle without a character gives the empty string, which lets the quality table state "no
    // effect" as "" and compare it like any other asset.
    static std::string EffectUrl(EngineObj& handle) {
        ECharacter* shown = handle.RLCharacter();
        return shown != nullptr ? shown->URL() : std::string();
    }
    bool Tweening(const platform::ui::Object* object) const {
        return platform::ui::Toolkit::Inst()->GetTweens().IsTweening(object);
    }
    // Collects from the whole log since the harness started, in playing order. A test interested
    // in one opening notes the size beforehand and looks only at the tail.
    std::vector<std::string> OpenSounds() {
        std::vector<std::string> sounds;
        for (const auto& play : m_Harness.Driver().SoundLog()) {
            if (play.clip.find("draw_open") != std::string::npos) {
                sounds.push_back(play.clip);
            }
        }
        return sounds;
    }
    // Clicks on the cards a few UI passes apart, so that their turns come in that order.
    void OpenInTurn(const std::vector<std::string>& cards) {
        for (const std::string& name : cards) {
            m_Harness.Driver().FireClick("WT_BuyCardShowPanel.tenCom." + name);
            m_Harness.Advance(0.1f);
        }
        m_Harness.Advance(0.4f);
    }
    // Gives nullptr unless the window is among the shown ones, so the result doubles as the test
    // for "a new card is on screen".
    UINewCardPanel* NewCard() const {
        const std::vector<UI_WND> shown = m_Harness.ShownWindows();
        return std::find(shown.begin(), shown.end(), UI_WND::WT_NewCardPanel) != shown.end()
                   ? m_Harness.Window<UINewCardPanel>(UI_WND::WT_NewCardPanel)
                   : nullptr;
    }
    // The assertion inside only leaves this helper, not the calling test. The short advance lets
    // the window react to the tap before the caller looks at it.
    void CloseNewCard() {
        ASSERT_TRUE(m_Harness.Driver().Tap("WT_NewCardPanel.closeEvtbg"))
            << m_Harness.Driver().LastFailure();
        m_Harness.Advance(0.05f);
    }
    // A picture without an entry and one whose count has dropped to zero both give 0, so a balance
    // check need not care whether entries are erased.
    int32_t PictureCount(int32_t resID) const {
        const auto& counts = m_Harness.UI().m_ResMgr->m_LoadedRefCount;
        const auto it = counts.find(resID);
        return it != counts.end() ? it->second : 0;
    }

    zvtest::WindowHarness m_Harness{std::string(ZV_SOURCE_DIR) + "/data"};
};

struct QualityCase {
    const char* name;
    int32_t cardID;
    // Seconds from the click until the back begins to shrink.
    float turnAt;
    // Seconds for one half of the turn: the back takes this long to shrink to nothing, and the
    // face as long again to grow.
    float half;
    // The assets of the opening effect and of the effect behind the turned card ("" for none).
    const char* openEffect;
    const char* endEffect;
};

// Joins the fixture's helpers with the table parameter, so the one test body below runs once per
// quality.
class BuyCardShowQualityTest : public BuyCardShowTest,
                               public ::testing::WithParamInterface<QualityCase> {};

// One frame of 1/60 s and one UI pass of 0.03 s either way.
constexpr float kSlack = 0.05f;

// Steps frame by frame and notes when each stage is first seen, then compares differences between
// stages. Measuring from the previous stage keeps a late start from failing the later checks as
// well.
TEST_P(BuyCardShowQualityTest, TurnsTheSingleCardOnTheQualitysTimes) {
    const QualityCase& c = GetParam();
    UIBuyCardShowPanel* window = Open();
    ASSERT_NE(window, nullptr);
    Draw({{c.cardID}});
    // The single card ignores clicks during its flight, so the tap has to wait until that is over.
    m_Harness.Advance(0.4f);
    // Held by reference, so the conditions below read the card's current state on each frame.
    const UIBuyCardShowPanel::CardView& card = window->_singleCard;
    ASSERT_TRUE(m_Harness.Driver().Tap("WT_BuyCardShowPanel.singleCard"))
        << m_Harness.Driver().LastFailure();

    // The first moment, counted from the click, at which each step is seen.
    enum Step { kTurn, kShrunk, kFace, kGrown, kBack, kSteps };
    // Indexed by Step, so the conditions must stay in the order of the enum.
    const std::array<std::function<bool()>, kSteps> seen = {
        [&] { return Tweening(card.back) || card.back->scaleX() < 1.0f; },
        [&] { return card.back->scaleX() == 0.0f; }, [&] { return card.face->visible(); },
        [&] { return card.face->visible() && card.face->scaleX() == 1.0f; },
        [&] { return window->_backBtn->visible(); }};
    // -1 marks a stage not yet seen, and only the first sighting overwrites it.
    std::array<float, kSteps> at{-1, -1, -1, -1, -1};
    // Waits for both the button and the full face, because their order depends on the quality.
    // With a half of 0.15 s the face is full before the button appears at 0.2 s; with 0.45 s the
    // button comes first. The slowest turn takes 2.0 + 0.45 + 0.05 + 0.45 = 2.95 s, which fits in
    // the 3.5 s limit.
    for (float t = 0; t < 3.5f && (at[kBack] < 0 || at[kGrown] < 0);
         t += zvtest::WindowHarness::kFrame) {
        m_Harness.Frames(1);
        for (int step = 0; step < kSteps; ++step) {
            if (at[step] < 0 && seen[step]()) {
                at[step] = t;
            }
        }
    }
    EXPECT_NEAR(at[kTurn], c.turnAt, kSlack);
    EXPECT_NEAR(at[kShrunk] - at[kTurn], c.half, kSlack) << "the back shrinks";
    EXPECT_NEAR(at[kFace] - at[kTurn], c.half + 0.05f, kSlack) << "50 ms after the shrink";
    EXPECT_NEAR(at[kGrown] - at[kFace], c.half, kSlack) << "the face grows";
    EXPECT_NEAR(at[kBack] - at[kFace], 0.2f, kSlack) << "the back button 200 ms after the end";
    EXPECT_FALSE(card.back->visible());
    EXPECT_EQ(EffectUrl(*window->_singleEffectOut), c.openEffect);
    EXPECT_EQ(EffectUrl(*window->_singleEffectIn), c.endEffect);
    EXPECT_TRUE(window->_isEnd);
}

INSTANTIATE_TEST_SUITE_P(
    Qualities, BuyCardShowQualityTest,
    ::testing::Values(QualityCase{"green", 1, 0.01f, 0.15f, "model/draw_open_1", ""},
                      QualityCase{"blue", 2, 0.2f, 0.3f, "model/draw_open_2", "model/draw_end_2"},
                      QualityCase{"purple", 5, 2.0f, 0.45f, "model/draw_open_3",
                                  "model/draw_end_3"},
                      QualityCase{"gold", 7, 2.0f, 0.45f, "model/draw_open_4", "model/draw_end_4"}),
    zvtest::CaseName{});

// Predicts the random flight times by running the same generator beside the panel, then checks
// start, arrival and the lock on clicks.
TEST_F(BuyCardShowTest, TenCardsFlyToTheirPlacesInSeededTimesAndWaitOutTheirLock) {
    UIBuyCardShowPanel* window = Open();
    // Seeded after the window is open, so that random numbers used while opening cannot shift the
    // sequence the cards draw from.
    ZvRandom::RandomSeed(4242);
    uint32_t seed = 4242;
    std::array<float, UIBuyCardShowPanel::kCardCount> flight{};
    for (float& seconds : flight) {
        // One step per card in position order, wrapping at 32 bits. The prediction holds only
        // while the panel takes its numbers in the same order and nothing else draws in between.
        seed = seed * ZvRandom::IA + ZvRandom::IC;
        // The remainder runs from 0 to 5, so a flight lasts 0 to 0.25 s. A seed ending in 9999,
        // for example, gives 9999 % 6 = 3 and thus 0.15 s.
        seconds = static_cast<float>(seed % 10000 % 6) * 0.05f;
    }
    Draw(std::vector<Drawn>(10, Drawn{1}));
    constexpr std::array<std::array<float, 2>, 10> places = {{{0, 812},
                                                              {0, 492},
                                                              {0, 172},
                                                              {241, 0},
                                                              {482, 172},
                                                              {482, 492},
                                                              {482, 812},
                                                              {241, 990},
                                                              {241, 660},
                                                              {241, 330}}};
    for (int p = 0; p < 10; ++p) {
        platform::ui::Button* button = window->_cards[p].button;
        EXPECT_TRUE(button->visible());
        // A card with a flight time of zero does not wait at the starting point, so only the
        // others are checked there.
        if (flight[p] > 0) {
            EXPECT_EQ(button->x(), -200.0f) << p;
            EXPECT_EQ(button->y(), 1000.0f) << p;
        }
    }
    std::array<float, 10> arrived{};
    arrived.fill(-1);
    for (float t = 0; t < 0.4f; t += zvtest::WindowHarness::kFrame) {
        // Looked at before the frame is stepped, so a card that needs no flight is recorded at 0.
        // The exact comparison works because a finished flight has to leave the card on its place
        // precisely.
        for (int p = 0; p < 10; ++p) {
            const platform::ui::Button* button = window->_cards[p].button;
            if (arrived[p] < 0 && button->x() == places[p][0] && button->y() == places[p][1]) {
                arrived[p] = t;
            }
        }
        m_Harness.Frames(1);
    }
    for (int p = 0; p < 10; ++p) {
        // The tolerance is a little more than one frame of about 0.017 s.
        EXPECT_NEAR(arrived[p], flight[p], 0.02f) << "position " << p;
    }
    // 0.4 s have passed: still within the 600 ms lock.
    ASSERT_TRUE(m_Harness.Driver().Tap("WT_BuyCardShowPanel.tenCom.Card1"));
    // Both taps must land on their buttons, yet neither a single opening nor the automatic one may
    // start.
    ASSERT_TRUE(m_Harness.Driver().Tap("WT_BuyCardShowPanel.oneKeyOpen"));
    EXPECT_TRUE(window->_showAniIndexs.empty());
    EXPECT_FALSE(window->_isAuto);
    // Brings the time since the draw to about 0.65 s, just past the lock.
    m_Harness.Advance(0.25f);
    ASSERT_TRUE(m_Harness.Driver().Tap("WT_BuyCardShowPanel.tenCom.Card1"));
    EXPECT_EQ(window->_showAniIndexs, std::vector<int32_t>{0});
}

// The click after 0.2 s is dropped and the one after 0.35 s counts, which places the end of the
// single card's lock between the two.
TEST_F(BuyCardShowTest, TheSingleCardIgnoresClicksDuringItsFlight) {
    UIBuyCardShowPanel* window = Open();
    Draw({{1}});
    m_Harness.Advance(0.2f);
    m_Harness.Driver().FireClick("WT_BuyCardShowPanel.singleCard");
    EXPECT_TRUE(window->_showAniIndexs.empty());
    m_Harness.Advance(0.15f);
    m_Harness.Driver().FireClick("WT_BuyCardShowPanel.singleCard");
    EXPECT_EQ(window->_showAniIndexs, std::vector<int32_t>{0});
}

TEST_F(BuyCardShowTest, WithoutAListThePlayerMayLeaveAfterTwoSeconds) {
    UIBuyCardShowPanel* window = Open();
    // With the 0.3 s from Open the window is now 1.9 s old; the next advance takes it to 2.1 s,
    // past the two seconds.
    m_Harness.Advance(1.6f);
    EXPECT_FALSE(window->_backBtn->visible());
    m_Harness.Advance(0.2f);
    EXPECT_TRUE(window->_backBtn->visible());
}

TEST_F(BuyCardShowTest, AListOfThreeEndsOnceItsThreeCardsHaveTurned) {
    UIBuyCardShowPanel* window = Open();
    Draw({{1}, {4}, {1}});
    // Longer than the 600 ms lock on the cards after a draw.
    m_Harness.Advance(0.7f);
    m_Harness.Driver().FireClick("WT_BuyCardShowPanel.tenCom.Card1");
    m_Harness.Driver().FireClick("WT_BuyCardShowPanel.tenCom.Card2");
    m_Harness.Advance(2.0f);
    EXPECT_FALSE(window->_isEnd);
    EXPECT_FALSE(window->_backBtn->visible()) << "a card is still face down";
    m_Harness.Driver().FireClick("WT_BuyCardShowPanel.tenCom.Card3");
    // A card of quality 1 shows its face after about 0.01 + 0.15 + 0.05 = 0.21 s, so the end is
    // reached here. The back button follows 0.2 s later, at about 0.41 s, and is checked after the
    // next advance.
    m_Harness.Advance(0.3f);
    EXPECT_TRUE(window->_isEnd);
    m_Harness.Advance(0.3f);
    EXPECT_TRUE(window->_backBtn->visible());
    EXPECT_FALSE(window->_autoBtn->visible());
}

TEST_F(BuyCardShowTest, AQuickOpeningPlaysNoSoundBelowTheLastOnePlayed) {
    // Loaded once before, as after an earlier draw: a sound still loading is not played again.
    for (int32_t id : {21, 22, 23}) {
        UICommonFun::PlaySound(id);
    }
    m_Harness.Advance(0.2f);
    // Leaves the sounds of the preloading out of the comparison.
    const std::size_t before = OpenSounds().size();
    UIBuyCardShowPanel* window = Open();
    // Opening sounds 21, 23, 22, 23 by position.
    Draw({{1}, {5}, {2}, {7}});
    m_Harness.Advance(0.7f);
    m_Harness.Driver().FireClick("WT_BuyCardShowPanel.onKeyQuickOpen");
    // The list has four cards, but a quick opening enters the positions without a card as well.
    EXPECT_EQ(window->_showAniIndexs.size(), 10u) << "every position is opened";
    m_Harness.Advance(0.2f);
    const std::vector<std::string> sounds = OpenSounds();
    // Sound 22 is missing because 23 was played just before it. The second 23 is heard, since an
    // equal sound is not below the last one.
    EXPECT_EQ(
        std::vector<std::string>(sounds.begin() + before, sounds.end()),
        (std::vector<std::string>{"sound/draw_open_1", "sound/draw_open_3", "sound/draw_open_3"}));
}

// Cards 1, 4 and 9 are flagged new and card 2 is not, so the window has to go from 1 to 4 to 9 on
// successive closes.
TEST_F(BuyCardShowTest, NewCardsComeOneAfterAnotherOnThePlayersClose) {
    UIBuyCardShowPanel* window = Open();
    Draw({{1, true}, {2}, {4, true}, {9, true}});
    m_Harness.Advance(0.7f);
    OpenInTurn({"Card1", "Card2", "Card3", "Card4"});
    UINewCardPanel* card = NewCard();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->_showCardID, 1);
    EXPECT_TRUE(window->_isShowNewCard);

    // The tap reaches the window but must leave card 1 in place, as its second is not over.
    CloseNewCard();
    EXPECT_EQ(NewCard()->_showCardID, 1) << "locked for a second";
    // Added to the time the card has already been up, this gets past the second, and the hint that
    // it can be closed appears.
    m_Harness.Advance(0.6f);
    EXPECT_TRUE(card->_closeDesc->visible());
    CloseNewCard();
    ASSERT_EQ(NewCard(), card) << "the window stays for the next card";
    EXPECT_EQ(card->_showCardID, 4);
    EXPECT_FALSE(card->_closeDesc->visible());
    // The lock starts afresh with each card, so every further close needs its own wait of more
    // than a second.
    m_Harness.Advance(1.1f);
    CloseNewCard();
    EXPECT_EQ(card->_showCardID, 9);
    m_Harness.Advance(1.1f);
    CloseNewCard();
    m_Harness.Advance(0.5f);
    EXPECT_EQ(NewCard(), nullptr);
    EXPECT_FALSE(window->_isShowNewCard);
}

TEST_F(BuyCardShowTest, AutomaticOpeningWaitsWhileANewCardIsShown) {
    UIBuyCardShowPanel* window = Open();
    Draw({{1, true}, {4}, {9}});
    m_Harness.Advance(0.7f);
    ASSERT_TRUE(m_Harness.Driver().Tap("WT_BuyCardShowPanel.oneKeyOpen"));
    ASSERT_GE(TimeUntil([&] { return NewCard() != nullptr; }), 0);
    // Taken at the moment the new card appears, as the mark against which the pause is measured.
    const std::size_t opened = window->_showAniIndexs.size();
    EXPECT_LT(opened, 3u);
    m_Harness.Advance(2.0f);
    EXPECT_EQ(window->_showAniIndexs.size(), opened) << "nothing opens behind the new card";
    // The 2 s above have also outlasted the window's own lock, so this close takes effect. Card 9
    // is not flagged new in this draw, so no other card follows.
    CloseNewCard();
    m_Harness.Advance(0.5f);
    EXPECT_EQ(NewCard(), nullptr);
    EXPECT_GE(window->_showAniIndexs.size(), 3u) << "the opening goes on";
}

// Hides the window from outside instead of through its close button. The cards still waiting must
// not be lost with it.
TEST_F(BuyCardShowTest, AFrameworkHideClosesTheNewCardWindowWithCardsQueued) {
    UIBuyCardShowPanel* window = Open();
    Draw({{1, true}, {4, true}, {9, true}});
    m_Harness.Advance(0.7f);
    OpenInTurn({"Card1", "Card2", "Card3"});
    ASSERT_NE(NewCard(), nullptr);
    // Card 1 is on screen and has left the queue; 4 and 9 are waiting.
    ASSERT_EQ(window->_showNewCardIDs.size(), 2u);
    m_Harness.Hide(UI_WND::WT_NewCardPanel);
    ASSERT_GE(TimeUntil([&] { return NewCard() == nullptr; }), 0) << "it hides";
    // The show presents the next one anew, from its own queue.
    ASSERT_GE(TimeUntil([&] { return NewCard() != nullptr; }, 0.2f), 0);
    EXPECT_EQ(NewCard()->_showCardID, 4);
    EXPECT_EQ(window->_showNewCardIDs, std::deque<int32_t>{9});
}

// Goes through the real purchase, from the buy button to the server's answer, and checks after
// each round that hiding gives back what the windows took.
TEST_F(BuyCardShowTest, PicturesAndPooledHandlesBalanceOverThreeDraws) {
    m_Harness.SetGold(5000);
    std::vector<int32_t> pooled;
    for (int round = 0; round < 3; ++round) {
        m_Harness.Open(UI_WND::WT_BuyCardPanel);
        m_Harness.Advance(0.3f);
        ASSERT_TRUE(m_Harness.Driver().Tap("WT_BuyCardPanel.buy10"));
        // The sent requests pile up over the rounds, so round 0 waits for one and round 2 for
        // three.
        ASSERT_TRUE(m_Harness.RunUntil(
            [&] { return m_Harness.Sent(c2s_request_buy_card).size() == std::size_t(round) + 1; }));
        ASSERT_TRUE(m_Harness.RunUntil([&] {
            auto* show = m_Harness.Window<UIBuyCardShowPanel>(UI_WND::WT_BuyCardShowPanel);
            return show != nullptr && show->_isBegin;
        }));
        UIBuyCardShowPanel* show =
            m_Harness.Window<UIBuyCardShowPanel>(UI_WND::WT_BuyCardShowPanel);
        m_Harness.Advance(0.7f);
        m_Harness.Driver().FireClick("WT_BuyCardShowPanel.onKeyQuickOpen");
        // Long enough for the slowest turn of 2.95 s.
        m_Harness.Advance(3.0f);
        // How many new cards a draw brings is left open, so the loop runs until the window is
        // gone. The wait after each close lets the next card's lock run out.
        while (UINewCardPanel* card = NewCard()) {
            card->OnCloseBtnClick();
            m_Harness.Advance(1.1f);
        }
        EXPECT_TRUE(show->_isEnd);
        m_Harness.Hide(UI_WND::WT_BuyCardShowPanel);
        m_Harness.Hide(UI_WND::WT_BuyCardPanel);
        m_Harness.Advance(0.5f);
        EXPECT_EQ(PictureCount(UIBuyCardPanel::kBgTexture), 0);
        EXPECT_EQ(PictureCount(UINewCardPanel::kPictureRes), 0);
        // The panel object is still read after its hide; only its effect handle has to be gone.
        EXPECT_EQ(show->_singleEffectIn, nullptr);
        pooled.push_back(ZvObjectPool<EngineObj>::GetCount());
    }
    // The first round sets the level, as it may be the one that fills the pool. A handle kept or
    // returned twice would move the count in the later rounds.
    EXPECT_EQ(pooled[1], pooled[0]);
    EXPECT_EQ(pooled[2], pooled[0]);
}

}  // namespace
