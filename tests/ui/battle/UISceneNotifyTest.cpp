// The floating combat text: each battle event as the label it shows (text, size, colour by side
// and animation) or nothing, a label handed back at once for a unit the world does not have,
// white labels outside a scene and the pool of labels in flight.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventType.h"
#include "platform/ui/Component.h"
#include "platform/ui/TextField.h"
#include "tests/support/CaseName.h"
#include "tests/support/WindowHarness.h"
#include "ui/battle/UISceneNotify.h"
#include "world/Npc.h"
#include "world/World.h"

using namespace game;

namespace {

// The first three ids become units in SetUp. kGone is never created, so an event naming it reaches
// a world that has no such unit.
constexpr int32_t kMine = 0x40000201;
constexpr int32_t kTheirs = 0x40000202;
constexpr int32_t kNoCard = 0x40000203;
constexpr int32_t kGone = 0x40000299;

class SceneNotifyTest : public ::testing::Test {
protected:
    // Sets up one unit for each way an event can be judged: the player's own with card 1, one of
    // player 1001 with card 2, and one of 1001 with card 0, which the kill cases treat as having
    // no card.
    void SetUp() override {
        ASSERT_TRUE(m_Harness.Start()) << m_Harness.Failure();
        Unit(kMine, zvtest::WindowHarness::kRole, 1);
        Unit(kTheirs, 1001, 2);
        Unit(kNoCard, 1001, 0);
    }
    // The employer decides the side, and with it the label's colour. All units stand on the same
    // spot, since no case here checks where a label appears.
    void Unit(int32_t id, uint32_t employer, uint8_t card) {
        Npc* npc = m_Harness.GetWorld().NewNpc(static_cast<uint32_t>(id));
        ASSERT_NE(npc, nullptr);
        npc->m_Employer = employer;
        npc->m_CardID = card;
        npc->m_X = 1024;
        npc->m_Y = 1024;
    }
    UISceneNotify& Labels() { return *m_Harness.Window<UISceneNotify>(UI_WND::WT_SceneNotify); }
    // The labels made so far, shown or idle.
    std::vector<platform::ui::Component*> Made() {
        std::vector<platform::ui::Component*> made;
        platform::ui::Component* view = Labels().m_View;
        for (int i = 0; i < view->numChildren(); ++i) {
            // Labels are found by name among all children of the window, hidden ones included. An
            // idle label stays a child, which is why Made keeps its count when labels return to
            // the pool.
            if (view->GetChildAt(i)->name() == "SceneNotifySub") {
                made.push_back(dynamic_cast<platform::ui::Component*>(view->GetChildAt(i)));
            }
        }
        return made;
    }
    // Visibility is what separates a label in flight from an idle one, so this is the part of Made
    // that a player would see at this moment.
    std::vector<platform::ui::Component*> InFlight() {
        std::vector<platform::ui::Component*> shown;
        for (platform::ui::Component* label : Made()) {
            if (label->visible()) {
                shown.push_back(label);
            }
        }
        return shown;
    }
    static const platform::ui::TextField& Content(const platform::ui::Component* label) {
        return *dynamic_cast<const platform::ui::TextField*>(label->GetChildByPath("content"));
    }

    zvtest::WindowHarness m_Harness{std::string(ZV_SOURCE_DIR) + "/data"};
};

// One event and the label expected from it. When the text is empty the test stops after finding no
// visible label, so colour, size and animation of such a case are not looked at.
struct LabelCase {
    const char* name;
    int32_t evt;
    std::vector<int32_t> args;
    // Empty for no label.
    std::string text;
    uint32_t color = 0;
    float size = 0;
    std::string animation;
};

class SceneNotifyEventTest : public SceneNotifyTest,
                             public ::testing::WithParamInterface<LabelCase> {};

TEST_P(SceneNotifyEventTest, EachEventShowsItsLabelOrNothing) {
    const LabelCase& c = GetParam();
    std::vector<int32_t> a = c.args;
    // Cases list just the arguments they need, and the rest become zero because five are always
    // passed on. Dodge, for example, is fired as kTheirs, 0, 0, 0, 0.
    a.resize(5);
    m_Harness.Fire(c.evt, a[0], a[1], a[2], a[3], a[4]);
    const std::vector<platform::ui::Component*> shown = InFlight();
    if (c.text.empty()) {
        EXPECT_TRUE(shown.empty());
        return;
    }
    // Stops the test unless there is exactly one label, since the lines below read the first
    // entry.
    ASSERT_EQ(shown.size(), 1u);
    const platform::ui::TextField& content = Content(shown[0]);
    EXPECT_EQ(content.text(), c.text);
    EXPECT_EQ(content.color(), c.color);
    EXPECT_EQ(content.fontSize(), c.size);
    const std::string path = platform::ui::TestDriver::PathOf(shown[0]);
    // Counts plays of the named animation on this very label, so a wrong animation gives 0 and a
    // double start gives 2. A look at the text alone would miss both.
    EXPECT_EQ(m_Harness.Driver().TransitionPlays(path, c.animation).size(), 1u);
    // Back in the pool once its animation is over.
    m_Harness.Advance(1.0f);
    EXPECT_TRUE(InFlight().empty());
    EXPECT_EQ(Labels()._damageSubCacheList.size(), 1u);
}

// The two side colours apply to worded labels: kOwn for the player's side, kEnemy for the other.
// Plain damage is white on either side, while critical hits, healing and mana have colours of
// their own.
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kOwn = 0x2ADBFD;
constexpr uint32_t kEnemy = 0xFD2D2A;

// Argument order differs by event. Damage names the units first and the amount fourth, with 2 in
// fifth place for a critical hit; healing and mana put the amount first and the unit second. A
// rebound takes its colour from the second unit, so kMine, kTheirs, 30 is red, while a kill takes
// it from the first. Amounts from the thousands are shortened: 1500 reads "1.5K". Zero amounts, a
// unit killing itself, and kills with a cardless unit on either side show nothing.
INSTANTIATE_TEST_SUITE_P(
    Events, SceneNotifyEventTest,
    ::testing::Values(
        LabelCase{
            "NoDamage", EVENT_TYPE_N_OnSkillResult, {kMine, kTheirs, 1104, 0, 0}, "", 0, 0, ""},
        LabelCase{"Damage",
                  EVENT_TYPE_N_OnSkillResult,
                  {kMine, kTheirs, 1104, 1, 0},
                  "-1",
                  kWhite,
                  20,
                  "normal"},
        LabelCase{"Critical",
                  EVENT_TYPE_N_OnSkillResult,
                  {kMine, kTheirs, 1104, 1500, 2},
                  "-1.5K",
                  0xBC0805,
                  24,
                  "crit"},
        LabelCase{"ReboundColouredByTheRebounder",
                  EVENT_TYPE_N_OnReboundDamage,
                  {kMine, kTheirs, 30},
                  "反弹30",
                  kEnemy,
                  18,
                  "font"},
        LabelCase{"ReboundByOwnUnit",
                  EVENT_TYPE_N_OnReboundDamage,
                  {kTheirs, kMine, 7},
                  "反弹7",
                  kOwn,
                  18,
                  "font"},
        LabelCase{
            "Kill", EVENT_TYPE_N_OnCharacterDeath, {kMine, kTheirs}, "击杀", kOwn, 24, "font"},
        LabelCase{"KillOfItself", EVENT_TYPE_N_OnCharacterDeath, {kTheirs, kTheirs}, "", 0, 0, ""},
        LabelCase{
            "KillOfACardlessUnit", EVENT_TYPE_N_OnCharacterDeath, {kMine, kNoCard}, "", 0, 0, ""},
        LabelCase{
            "KillByACardlessUnit", EVENT_TYPE_N_OnCharacterDeath, {kNoCard, kMine}, "", 0, 0, ""},
        LabelCase{"Dodge", EVENT_TYPE_N_OnDodge, {kTheirs}, "闪避", kEnemy, 24, "font"},
        LabelCase{"Immunity", EVENT_TYPE_N_OnImmunity, {kMine}, "免疫", kOwn, 24, "font"},
        LabelCase{"Absorb", EVENT_TYPE_N_OnAbsorbDamage, {kTheirs}, "吸收", kEnemy, 24, "font"},
        LabelCase{"NoHeal", EVENT_TYPE_N_OnPlayerAddLife, {0, kMine, 0}, "", 0, 0, ""},
        LabelCase{"Heal",
                  EVENT_TYPE_N_OnPlayerAddLife,
                  {1500, kMine, 0},
                  "+1.5K",
                  0x09EC09,
                  24,
                  "lifemana"},
        LabelCase{"NoMana", EVENT_TYPE_N_OnPlayerAddMana, {0, kMine}, "", 0, 0, ""},
        LabelCase{
            "ManaLost", EVENT_TYPE_N_OnPlayerAddMana, {-5, kMine}, "-5", 0x00A1FB, 24, "lifemana"},
        LabelCase{"ManaGained",
                  EVENT_TYPE_N_OnPlayerAddMana,
                  {12, kTheirs},
                  "+12",
                  0x00A1FB,
                  24,
                  "lifemana"}),
    zvtest::CaseName{});

TEST_F(SceneNotifyTest, AMissingUnitHandsItsLabelBackAtOnce) {
    // The label is made before the unit is found to be missing, so one exists afterwards, but
    // hidden and already back in the pool. Without that return each such event would cost another
    // label.
    m_Harness.Fire(EVENT_TYPE_N_OnDodge, kGone);
    EXPECT_EQ(Made().size(), 1u);
    EXPECT_TRUE(InFlight().empty());
    EXPECT_EQ(Labels()._damageSubCacheList.size(), 1u);
    m_Harness.Fire(EVENT_TYPE_N_OnDodge, kTheirs);
    EXPECT_EQ(Made().size(), 1u) << "the idle label is used";
    EXPECT_EQ(InFlight().size(), 1u);
}

TEST_F(SceneNotifyTest, WordedLabelsAreWhiteWithoutAClientPlayer) {
    World& world = m_Harness.GetWorld();
    const uint32_t client = world.m_ClientPlayerID;
    // With no client player there is no side to compare with, so even the opponent's unit, red in
    // the cases above, gets white.
    world.m_ClientPlayerID = 0;
    EXPECT_EQ(UISceneNotify::GetFontColor(static_cast<uint32_t>(kTheirs)), "#ffffff");
    m_Harness.Fire(EVENT_TYPE_N_OnDodge, kTheirs);
    ASSERT_EQ(InFlight().size(), 1u);
    EXPECT_EQ(Content(InFlight()[0]).color(), kWhite);
    // The id is put back before the last check. That check passes a player's id and not a unit's:
    // 1001 itself gets the own colour, although the unit it employs is shown as an enemy.
    world.m_ClientPlayerID = client;
    EXPECT_EQ(UISceneNotify::GetFontColor(1001), "#2adbfd") << "a player who is no enemy";
}

TEST_F(SceneNotifyTest, AsManyLabelsAreMadeAsAreInFlightAndReusedAfterwards) {
    // No time passes between the three events, so no label is back in the pool when the next one
    // is needed and each event has to make its own.
    for (int i = 0; i < 3; ++i) {
        m_Harness.Fire(EVENT_TYPE_N_OnSkillResult, kMine, kTheirs, 1104, 10 + i, 0);
    }
    EXPECT_EQ(InFlight().size(), 3u);
    EXPECT_EQ(Made().size(), 3u);
    m_Harness.Advance(1.0f);
    EXPECT_TRUE(InFlight().empty());
    // All three labels are idle by now. Two events take two of them, which leaves three made, two
    // in flight and one in the pool.
    for (int i = 0; i < 2; ++i) {
        m_Harness.Fire(EVENT_TYPE_N_OnDodge, kTheirs);
    }
    EXPECT_EQ(InFlight().size(), 2u);
    EXPECT_EQ(Made().size(), 3u) << "reused, first in first out";
    EXPECT_EQ(Labels()._damageSubCacheList.size(), 1u);
}

}  // namespace
