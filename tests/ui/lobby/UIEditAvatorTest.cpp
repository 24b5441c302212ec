// The avatar editor on the bundled data (cards 1 to 8 as heads, frames 1 to 3, pets 1 and 2):
// the lists with owned entries first, the entry in use selected, the rows, the head and frame
// requests with their refusals, and the pet details by copies owned.
#include "ui/lobby/UIEditAvator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/EventType.h"
#include "data/CardData.h"
#include "data/DataManager.h"
#include "data/PlayerData.h"
#include "net/NetProtocol.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Image.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/TextField.h"
#include "tests/support/WindowHarness.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "world/Player.h"
#include "world/World.h"

using namespace game;

namespace {

using Bytes = std::vector<uint8_t>;

// Fixture for the avatar editor tests: it starts a real client against the bundled server, then
// empties the cards, pets and frames, so that what a test lists as owned is what it granted
// itself. Grant entries and set the ones in use before calling Open, because the rows and the
// selection are built when the window or one of its tabs is shown.
class EditAvatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_Harness.Start()) << "failed at " << m_Harness.Failure();
        // The wait comes before the clearing below; a sync arriving later could fill the emptied
        // lists again.
        ASSERT_TRUE(m_Harness.AwaitHandshakeSyncs());
        Cards().m_CardList.clear();
        Cards().m_PetInfos.clear();
        Cards().m_UsePetID = 0;
        m_Harness.Data().m_Player.m_HeadBoxs.clear();
        // Index 0 stands for the default head and the default frame; neither is an owned card or
        // frame.
        Self().m_HeadIndex = 0;
        Self().m_HeadBoxIndex = 0;
    }
    void TearDown() override {
        // Checked after each test, so a single entry in either log fails a test whose own
        // expectations passed.
        EXPECT_TRUE(BindLog::Entries().empty());
        EXPECT_TRUE(UrlLog::Entries().empty());
    }

    Player& Self() { return *m_Harness.GetWorld().GetClientPlayer(); }
    CardData& Cards() { return m_Harness.Data().m_Card; }
    UIEditAvator* Open(int32_t tab = UIEditAvator::kTabHead) {
        m_Harness.Open(UI_WND::WT_EditAvator);
        m_Harness.Advance(0.5f);
        auto* window = m_Harness.Window<UIEditAvator>(UI_WND::WT_EditAvator);
        // The window opens on the heads, so that tab needs no tap. A null window is handed back as
        // it is, for the caller to check.
        if (window != nullptr && tab != UIEditAvator::kTabHead) {
            EXPECT_TRUE(m_Harness.Driver().Tap("WT_EditAvator.bg.tab" + std::to_string(tab)))
                << m_Harness.Driver().LastFailure();
            m_Harness.Advance(0.1f);
        }
        return window;
    }
    // Taps by id and not by row, because the row depends on what is owned: with heads {0, 3, 1, 2,
    // ...}, id 1 is row 2. A failed ASSERT leaves this helper but not the test that called it,
    // which then goes on to its own checks.
    void TapEntry(UIEditAvator* window, int32_t id) {
        const auto it = std::find(window->_showIds.begin(), window->_showIds.end(), id);
        ASSERT_NE(it, window->_showIds.end()) << id << " not listed";
        ASSERT_TRUE(m_Harness.Driver().TapItem("WT_EditAvator.AvatarList",
                                               static_cast<int>(it - window->_showIds.begin())))
            << m_Harness.Driver().LastFailure();
        m_Harness.Advance(0.5f);
    }
    bool Shown() const { return m_Harness.UI().m_WndMgr->IsPanelShow(UI_WND::WT_EditAvator); }
    static platform::ui::Component* Row(UIEditAvator* window, int index) {
        return dynamic_cast<platform::ui::Component*>(window->_list->GetChildAt(index));
    }
    static platform::ui::Loader* Loader(platform::ui::Component* row, const char* name) {
        return dynamic_cast<platform::ui::Loader*>(row->GetChildByPath(name));
    }
    static std::string Level(platform::ui::Component* row) {
        return dynamic_cast<platform::ui::TextField*>(row->GetChildByPath("level"))->text();
    }

    zvtest::WindowHarness m_Harness{std::string(ZV_SOURCE_DIR) + "/data"};
};

TEST_F(EditAvatorTest, HeadsListTheDefaultThenOwnedCardsThenTheOthers) {
    m_Harness.GiveCard(6, 1, 0);
    m_Harness.GiveCard(3, 1, 0);
    Self().m_HeadIndex = 6;
    UIEditAvator* window = Open();
    ASSERT_NE(window, nullptr);

    // Card 6 was granted before card 3, yet 3 comes first: the owned ids follow the default in
    // ascending order, then the others do the same. Head 6 therefore sits at row 2, which is the
    // selection expected next.
    EXPECT_EQ(window->_showIds, (std::vector<int32_t>{0, 3, 6, 1, 2, 4, 5, 7, 8, 9, 10}));
    EXPECT_EQ(window->_list->selectedIndex(), 2) << "the head in use";
    EXPECT_EQ(window->_petCtrl->selectedIndex(), UIEditAvator::kPetPageHidden);
    platform::ui::Component* owned = Row(window, 1);
    platform::ui::Component* other = Row(window, 3);
    EXPECT_EQ(Loader(owned, "icon")->url(), "ui://avatar/card_icon_3");
    EXPECT_FALSE(Loader(owned, "icon")->grayed());
    EXPECT_EQ(Loader(other, "icon")->url(), "ui://avatar/card_icon_1");
    // Unowned heads stay in the list with their own icon and are told apart by the gray alone.
    EXPECT_TRUE(Loader(other, "icon")->grayed());
    EXPECT_EQ(Loader(other, "frame")->url(), "ui://avatar/i_wjtxk0");
}

TEST_F(EditAvatorTest, AnOwnedHeadIsAskedForAndTheDefaultOrAnUnownedOneRefused) {
    m_Harness.GiveCard(3, 1, 0);
    struct Case {
        int32_t head;
        bool sent;
    };
    // Grows over the loop, since SentBodies returns what was sent since the start and not just in
    // the current round.
    std::vector<Bytes> expected;
    for (const Case& c : {Case{0, false}, Case{1, false}, Case{3, true}}) {
        SCOPED_TRACE(c.head);
        UIEditAvator* window = Open();
        // Head 0 is in use and so already selected on opening; clearing the selection lets the tap
        // on that same row count as a new choice.
        window->_list->ClearSelection();
        TapEntry(window, c.head);
        if (c.sent) {
            expected.push_back({static_cast<uint8_t>(c.head)});
        }
        EXPECT_EQ(m_Harness.SentBodies(c2s_request_modify_head_index), expected);
        // A sent request closes the window, while a refusal leaves it open with a notice. The
        // default head is refused with the same text as an unowned card.
        EXPECT_EQ(Shown(), !c.sent);
        EXPECT_EQ(m_Harness.Notices(),
                  c.sent ? std::vector<std::string>{} : std::vector<std::string>{"尚未拥有该头像"});
        m_Harness.Hide(UI_WND::WT_EditAvator);
        // Each round expects the notice list to hold its own notice alone, so one round's notice
        // must not be left over for the next.
        m_Harness.Advance(3.0f);
    }
}

TEST_F(EditAvatorTest, FramesListOwnedFirstAndSelectTheFirstForTheDefaultFrame) {
    m_Harness.Data().m_Player.m_HeadBoxs = {2};
    struct Case {
        int32_t inUse;
        int selected;
    };
    // With frame 2 owned the order is 2, 1, 3. Frame 0 has no row of its own and falls back to row
    // 0; frame 3 is selected at row 2 although it isn't owned; frame 2 is found at row 0.
    for (const Case& c : {Case{0, 0}, Case{3, 2}, Case{2, 0}}) {
        SCOPED_TRACE(c.inUse);
        Self().m_HeadBoxIndex = static_cast<uint8_t>(c.inUse);
        UIEditAvator* window = Open();
        window->OnTabBtnClick(UIEditAvator::kTabHeadBox);
        EXPECT_EQ(window->_showIds, (std::vector<int32_t>{2, 1, 3}));
        EXPECT_EQ(window->_list->selectedIndex(), c.selected);
        m_Harness.Hide(UI_WND::WT_EditAvator);
        m_Harness.Advance(0.5f);
    }
    UIEditAvator* window = Open(UIEditAvator::kTabHeadBox);
    EXPECT_EQ(Loader(Row(window, 0), "frame")->url(), "ui://avatar/frame_2");
    EXPECT_FALSE(Loader(Row(window, 0), "frame")->grayed());
    EXPECT_EQ(Loader(Row(window, 1), "frame")->url(), "ui://avatar/frame_1");
    EXPECT_TRUE(Loader(Row(window, 1), "frame")->grayed());
    // A frame row has no head to show, so its icon address ends after the package name.
    EXPECT_EQ(Loader(Row(window, 1), "icon")->url(), "ui://avatar/");
}

TEST_F(EditAvatorTest, AnUnownedFrameTellsHowToGetItAndAnOwnedOneIsAskedFor) {
    m_Harness.Data().m_Player.m_HeadBoxs = {2};
    UIEditAvator* window = Open(UIEditAvator::kTabHeadBox);
    // The refusal comes first because it leaves the window open, so the owned frame can be tapped
    // in the same showing.
    TapEntry(window, 3);
    EXPECT_EQ(m_Harness.Notices(), std::vector<std::string>{"通过活动获得"});
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(m_Harness.SentBodies(c2s_request_modify_head_box_index).empty());

    // No clearing of the selection is needed here: the tap on frame 3 moved it to row 2, so frame
    // 2 at row 0 is a change again.
    TapEntry(window, 2);
    EXPECT_EQ(m_Harness.SentBodies(c2s_request_modify_head_box_index), std::vector<Bytes>{{2}});
    EXPECT_FALSE(Shown());
}

// One number of copies of pet 2 with the texts expected for it. The level is empty for a pet not
// owned, and the reward is the pair of numbers given to GetDropIcon.
struct PetCase {
    const char* name;
    int32_t copies;
    const char* level;
    const char* bonus;
    const char* drop;
    const char* count;
    std::array<int32_t, 2> reward;
};

class EditAvatorPetTest : public EditAvatorTest, public ::testing::WithParamInterface<PetCase> {};

TEST_P(EditAvatorPetTest, ShowsTheBonusAndTheRewardTierOfTheCopiesOwned) {
    const PetCase& c = GetParam();
    // Pet 2: 3 cups and 2 more a level; its five tiers' rates 100, 2.5, 60, 40 and 25 %.
    if (c.copies > 0) {
        // The last argument, 1, enters the pet as already seen; with 0 it would carry the notice
        // dot. With no copies the pet gets no entry at all.
        Cards().UpdatePetInfo(2, c.copies, 1);
    }
    UIEditAvator* window = Open(UIEditAvator::kTabPet);
    EXPECT_EQ(window->_petCtrl->selectedIndex(), UIEditAvator::kPetPageShown);
    // Flushing first puts requests still under way into the count, so what follows the first
    // "before" bodies comes from the tap and not from opening the tab.
    ASSERT_TRUE(m_Harness.Flush());
    const std::size_t before = m_Harness.Sent(c2s_change_use_pet_request).size();

    TapEntry(window, 2);

    // Row 0 is the entry for no pet. An owned pet 2 moves ahead of pet 1 to row 1; unowned, it
    // stays behind it at row 2.
    EXPECT_EQ(Level(Row(window, c.copies > 0 ? 1 : 2)), c.level);
    EXPECT_EQ(window->_petDesc1->text(), "小猫:战斗胜利额外获得奖杯");
    EXPECT_EQ(window->_petCount1->text(), c.bonus);
    EXPECT_EQ(window->_petDesc2->text(), std::string("胜利后有") + c.drop + "%的概率获得奖励");
    EXPECT_EQ(window->_petCount2->text(), c.count);
    EXPECT_EQ(window->_petAward2->url(), UICommonFun::GetDropIcon(c.reward[0], c.reward[1]));
    EXPECT_TRUE(window->_petAward1->visible());
    EXPECT_TRUE(window->_petAward2->visible());
    EXPECT_TRUE(Shown()) << "a pet tap keeps the window";
    const auto uses = m_Harness.SentBodies(c2s_change_use_pet_request);
    if (c.copies > 0) {
        EXPECT_EQ(std::vector<Bytes>(uses.begin() + before, uses.end()), std::vector<Bytes>{{2}});
        EXPECT_TRUE(m_Harness.Notices().empty());
    } else {
        // An unowned pet sends no request, but its details are still filled in, so the player can
        // see what it would give.
        EXPECT_EQ(uses.size(), before);
        EXPECT_EQ(m_Harness.Notices(), std::vector<std::string>{"参加活动获得"});
    }
}

// The bonus is 3 + 2 * (level - 1): level 5 gives 3 + 8 = 11 and level 20 gives 3 + 38 = 41. A pet
// not owned shows the values of level 1, so +3 and the first tier's 100 %. Five copies reach the
// second tier, 2.5 %, and 25 copies the fifth, 25 %, at level 20.
INSTANTIATE_TEST_SUITE_P(
    Copies, EditAvatorPetTest,
    ::testing::Values(PetCase{"NotOwned", 0, "", "+3", "100", "x50", {1, 0}},
                      PetCase{"Five", 5, "Lv5", "+11", "2.5", "x5", {2, 0}},
                      PetCase{"TwentyFive", 25, "Lv20", "+41", "25", "x1", {11, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditAvatorTest, TheNoPetEntryDropsThePetInUseOnly) {
    Cards().UpdatePetInfo(1, 3, 1);
    for (int32_t inUse : {0, 1}) {
        SCOPED_TRACE(inUse);
        Cards().m_UsePetID = inUse;
        ASSERT_TRUE(m_Harness.Flush());
        // Counted before the window opens, unlike in the parameterized test, so the request made
        // by the tab's own selection stays in the comparison.
        const std::size_t before = m_Harness.Sent(c2s_change_use_pet_request).size();
        UIEditAvator* window = Open(UIEditAvator::kTabPet);
        // With no pet in use, entry 0 is already selected when the tab opens; without the
        // clearing, the tap on it would change nothing.
        window->_list->ClearSelection();
        TapEntry(window, 0);
        auto uses = m_Harness.SentBodies(c2s_change_use_pet_request);
        uses.erase(uses.begin(), uses.begin() + static_cast<std::ptrdiff_t>(before));
        // The pet in use is selected when the tab opens, which asks for it again.
        const std::vector<Bytes> expected =
            inUse != 0 ? std::vector<Bytes>{{1}, {0}} : std::vector<Bytes>{};
        EXPECT_EQ(uses, expected);
        EXPECT_EQ(window->_petDesc1->text(), "不携带宠物");
        EXPECT_EQ(window->_petDesc2->text(), "携带宠物可额外获得奖杯和奖励");
        EXPECT_EQ(window->_petCount1->text(), "");
        EXPECT_EQ(window->_petCount2->text(), "");
        EXPECT_FALSE(window->_petAward1->visible());
        EXPECT_FALSE(window->_petAward2->visible());
        m_Harness.Hide(UI_WND::WT_EditAvator);
        m_Harness.Advance(0.5f);
    }
}

TEST_F(EditAvatorTest, ThePetTabSelectsThePetInUseAndAsksForItAgain) {
    Cards().UpdatePetInfo(1, 1, 1);
    Cards().UpdatePetInfo(2, 4, 1);
    Cards().m_UsePetID = 2;
    UIEditAvator* window = Open(UIEditAvator::kTabPet);
    EXPECT_EQ(window->_showIds, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(window->_list->selectedIndex(), 2);
    // The whole history is compared, so opening the tab asks for pet 2 exactly once.
    EXPECT_EQ(m_Harness.SentBodies(c2s_change_use_pet_request), std::vector<Bytes>{{2}});
    // Four copies are level 4: 3 + 2 * 3 = 9.
    EXPECT_EQ(window->_petCount1->text(), "+9");
}

TEST_F(EditAvatorTest, AnUnseenPetShowsItsDotsUntilTapped) {
    Cards().UpdatePetInfo(2, 1, 0);
    UIEditAvator* window = Open();
    // The dot on the tab shows while the heads are still open, before the pet rows exist.
    EXPECT_TRUE(window->_petRed->visible());
    window->OnTabBtnClick(UIEditAvator::kTabPet);
    EXPECT_TRUE(Row(window, 1)->GetChildByPath("notice")->visible());

    TapEntry(window, 2);
    // The tap marks the pet as seen in the data, and both dots follow from that: the one on the
    // tab and the one on row 1, where the owned pet 2 stands.
    EXPECT_TRUE(Cards().GetPetInfo(2)->m_NoticeFinish);
    EXPECT_FALSE(window->_petRed->visible());
    EXPECT_FALSE(Row(window, 1)->GetChildByPath("notice")->visible()) << "the rows are redrawn";
}

TEST_F(EditAvatorTest, ASelectionSurvivesAReopening) {
    m_Harness.GiveCard(3, 1, 0);
    Self().m_HeadIndex = 3;
    UIEditAvator* window = Open();
    EXPECT_EQ(window->_list->selectedIndex(), 1);
    // Row 4 differs from row 1 of the head in use, so the check after reopening can tell a kept
    // selection from a fresh one.
    window->_list->SetSelectedIndex(4);
    m_Harness.Hide(UI_WND::WT_EditAvator);
    m_Harness.Advance(0.5f);
    Open();
    // The pointer from the first opening is still used here: hiding keeps the window object, and
    // its list with it.
    EXPECT_EQ(window->_list->selectedIndex(), 4) << "kept: only a tab change clears it";
    EXPECT_EQ(window->_tabCtrl->selectedIndex(), 0) << "every opening starts on the heads";
}

TEST_F(EditAvatorTest, TheRuleButtonOpensTheAvatarRule) {
    Open();
    ASSERT_TRUE(m_Harness.Driver().Tap("WT_EditAvator.ruleBtn"))
        << m_Harness.Driver().LastFailure();
    m_Harness.Advance(0.5f);
    const UIBasePanel* rule = m_Harness.UI().m_WndMgr->GetPanel(UI_WND::WT_RulePanel);
    ASSERT_NE(rule, nullptr);
    EXPECT_TRUE(rule->IsShow());
    // The rule panel learns which rule to show from its first show parameter, so the button must
    // pass the editor's own type.
    EXPECT_EQ(rule->m_ShowParam1, UIEditAvator::kRuleType);
}

}  // namespace
