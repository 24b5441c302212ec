// The skill, buff and combat group from literal bytes through the dispatch of a session over a
// scripted transport: the events of skill results, the packed cast state, life and mana, the
// buff presentation list and the cast's presentation; the loopback server's builders of these
// messages against the same bytes.
#include "msg/SkillMsg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <ostream>
#include <vector>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "core/ZvPoolManager.h"
#include "testpeer/SkillMessages.h"
#include "tests/support/NetClientTestSupport.h"

using namespace game;
using namespace zvtest;
using testpeer::SkillMessages;

namespace {

// Ids travel with the low byte first, so this one appears in the literal messages as 01 00 00 40.
constexpr uint32_t kCaster = 0x40000001u;
constexpr uint32_t kTarget = 0x40000002u;
constexpr int32_t kSkill = 7;

// Event arguments are signed 32-bit numbers. Both ids are below 0x80000000, so the cast keeps
// their value.
constexpr int32_t AsArg(uint32_t id) {
    return static_cast<int32_t>(id);
}

// One event as the panel saw it. Equality includes the bullet count, so each expected event also
// fixes what was already flying when it fired.
struct Fired {
    int32_t evt;
    int32_t args[5];
    std::size_t bullets;
    bool operator==(const Fired& o) const {
        return evt == o.evt && std::equal(std::begin(args), std::end(args), std::begin(o.args)) &&
               bullets == o.bullets;
    }
};

// GoogleTest uses this to print a mismatch as numbers instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Fired& f) {
    os << "{" << f.evt;
    for (int32_t a : f.args) {
        os << ", " << a;
    }
    return os << " | " << f.bullets << "}";
}

// Writes down every event with its five numbers and the bullets flying at that moment.
class ArgsPanel : public UIBasePanel {
public:
    ArgsPanel() : UIBasePanel(UI_WND::WT_Main) {}
    // The arguments live in the shared event manager, so they are copied now, before another event
    // can replace them. The bullet manager must exist by the time any event is fired; SetUp
    // creates it before adding this panel.
    void OnNotifyUI(int32_t evt) override {
        const EventManager& bus = EventManager::Inst();
        const World* world = World::Current();
        m_Fired.push_back({evt,
                           {bus.m_Arg1, bus.m_Arg2, bus.m_Arg3, bus.m_Arg4, bus.m_Arg5},
                           world->m_BulletMgr->m_BulletList.size()});
    }
    std::vector<Fired> m_Fired;
};

// A world with two characters and one skill, linked to one bullet, driven by raw messages. Tests
// read the events through Receive and the state from the target character.
class SkillMsgTest : public NetClientTest {
protected:
    void SetUp() override {
        NetClientTest::SetUp();
        ZvPoolManager::Inst().Init();
        m_World->m_ConfigMgr = std::make_unique<ConfigManager>();
        m_World->m_ConfigMgr->m_Configs = std::make_unique<ConfigExport>();
        ConfigExport& t = *m_World->m_ConfigMgr->m_Configs;
        Skill skill;
        skill.id = kSkill;
        skill.castmode = static_cast<int32_t>(LogicDef::SSKILL_CAST_MODE::TargetSingle);
        // Skill 7 points to bullet 5, whose row is added below. The cast test depends on this link
        // to see one bullet flying.
        skill.bulletid = 5;
        t.m_Skills.Insert(kSkill, skill);
        BulletRepresent bullet;
        bullet.id = 5;
        bullet.tracktype = 3;
        bullet.velocity = 20;
        bullet.path = "fx_bullet";
        t.m_BulletRepresents.Insert(5, bullet);
        m_World->m_EffectMgr = std::make_unique<EffectManager>();
        m_World->m_BulletMgr = std::make_unique<BulletManager>();
        m_World->m_SkillRepresent = std::make_unique<SkillRepresent>();
        // The window manager takes ownership of the panel; m_Args only borrows it and must not be
        // used after the panel is gone.
        m_Args = static_cast<ArgsPanel*>(m_UI->m_WndMgr->AddPanel(std::make_unique<ArgsPanel>()));
        m_UI->m_WndMgr->ShowPanel(UI_WND::WT_Main);
        m_Client->Open(State::ConnectSuccess);
        for (uint32_t id : {kCaster, kTarget}) {
            Npc* npc = m_World->NewNpc(id);
            ASSERT_NE(npc, nullptr);
            npc->m_X = 400;
            // The two share the same X and stand 1000 apart in Y.
            npc->m_Y = id == kCaster ? 400 : 1400;
        }
    }
    void TearDown() override {
        // Teardown runs against the order of SetUp: the world goes first and the pools last, so
        // the pools are still there while the world is taken down.
        m_World->UnInit();
        NetClientTest::TearDown();
        ZvPoolManager::Inst().UnInit();
    }
    // The events the message fired.
    std::vector<Fired> Receive(const Bytes& message) {
        // Clearing first means that the result holds this message's events only, even when a test
        // receives several.
        m_Args->m_Fired.clear();
        m_Client->Receive(message);
        return m_Args->m_Fired;
    }
    // Dereferences without a check, which holds as long as the target created in SetUp stays in
    // the world.
    Npc& Target() { return *m_World->GetNpc(kTarget); }

    ArgsPanel* m_Args = nullptr;
};

constexpr int32_t kDodge = EVENT_TYPE_N_OnDodge;
constexpr int32_t kResult = EVENT_TYPE_N_OnSkillResult;

TEST_F(SkillMsgTest, ASkillResultFiresTheEventOfEachEntryOrOneDodge) {
    struct Case {
        const char* name;
        Bytes message;
        std::vector<Fired> fired;
        Bytes built;  // the loopback server's bytes, when it builds the same
    };
    // After the id 0x30 comes the length of the whole message, then caster, target, skill, a flag
    // byte and an entry count, 16 bytes in all. Each entry adds 5, a type and a signed 32-bit
    // value, so three entries make 31, or 0x1F. Flag 0 is a miss, 1 a hit, and 9 a hit with -1 as
    // its event's fifth argument. Types 0 to 2 fire the result event, 3 to 7 their own, and 9 is
    // skipped without stopping the entries after it.
    const Case cases[] = {
        {"a miss whatever the entries",
         {0x30, 0x00, 0x1F, 0x00, 0x01, 0x00, 0x00, 0x40, 0x02, 0x00, 0x00,
          0x40, 0x07, 0x00, 0x00, 0x03, 0x00, 0x10, 0x00, 0x00, 0x00, 0x00,
          0x20, 0x00, 0x00, 0x00, 0x01, 0x30, 0x00, 0x00, 0x00},
         {{kDodge, {AsArg(kTarget), 0, 0, 0, 0}, 0}},
         SkillMessages::SkillEffectResult(kCaster, kTarget, 7, 0, {{0, 16}, {0, 32}, {1, 48}})},
        {"an unknown target",
         {0x30, 0x00, 0x10, 0x00, 0x01, 0x00, 0x00, 0x40, 0x09, 0x00, 0x00, 0x40, 0x07, 0x00, 0x00,
          0x00},
         {},
         SkillMessages::SkillEffectResult(kCaster, 0x40000009u, 7, 0, {})},
        {"an entry of type 9 between two damages",
         {0x30, 0x00, 0x1F, 0x00, 0x01, 0x00, 0x00, 0x40, 0x02, 0x00, 0x00,
          0x40, 0x07, 0x00, 0x01, 0x03, 0x00, 0x64, 0x00, 0x00, 0x00, 0x09,
          0x05, 0x00, 0x00, 0x00, 0x02, 0xC8, 0x00, 0x00, 0x00},
         {{kResult, {AsArg(kCaster), AsArg(kTarget), 7, 100, 0}, 0},
          {kResult, {AsArg(kCaster), AsArg(kTarget), 7, 200, 0}, 0}},
         SkillMessages::SkillEffectResult(kCaster, kTarget, 7, 1, {{0, 100}, {9, 5}, {2, 200}})},
        {"a critical hit",
         {0x30, 0x00, 0x15, 0x00, 0x01, 0x00, 0x00, 0x40, 0x02, 0x00, 0x00,
          0x40, 0x07, 0x00, 0x09, 0x01, 0x01, 0x64, 0x00, 0x00, 0x00},
         {{kResult, {AsArg(kCaster), AsArg(kTarget), 7, 100, -1}, 0}},
         SkillMessages::SkillEffectResult(kCaster, kTarget, 7, 9, {{1, 100}})},
        {"healing, absorbing, rebounding and mana",
         {0x30, 0x00, 0x29, 0x00, 0x01, 0x00, 0x00, 0x40, 0x02, 0x00, 0x00, 0x40, 0x07, 0x00,
          0x01, 0x05, 0x03, 0x0A, 0x00, 0x00, 0x00, 0x04, 0x0B, 0x00, 0x00, 0x00, 0x05, 0x0C,
          0x00, 0x00, 0x00, 0x06, 0x0D, 0x00, 0x00, 0x00, 0x07, 0xF2, 0xFF, 0xFF, 0xFF},
         {{EVENT_TYPE_N_OnPlayerAddLife, {10, AsArg(kTarget), 0, 0, 0}, 0},
          {EVENT_TYPE_N_OnPlayerAddLife, {11, AsArg(kCaster), 0, 0, 0}, 0},
          {EVENT_TYPE_N_OnAbsorbDamage, {AsArg(kTarget), 12, 0, 0, 0}, 0},
          {EVENT_TYPE_N_OnReboundDamage, {AsArg(kCaster), AsArg(kTarget), 13, 0, 0}, 0},
          {EVENT_TYPE_N_OnPlayerAddMana, {-14, AsArg(kTarget), 0, 0, 0}, 0}},
         SkillMessages::SkillEffectResult(kCaster, kTarget, 7, 1,
                                          {{3, 10}, {4, 11}, {5, 12}, {6, 13}, {7, -14}})},
        // Three entries announced, one sent: a broken message shows nothing, not even a miss.
        {"more entries than the message holds",
         {0x30, 0x00, 0x15, 0x00, 0x01, 0x00, 0x00, 0x40, 0x02, 0x00, 0x00,
          0x40, 0x07, 0x00, 0x00, 0x03, 0x00, 0x64, 0x00, 0x00, 0x00},
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Receive(c.message), c.fired);
        // Only the broken message has no built bytes: its count contradicts its content, so it is
        // written by hand and not compared with the builder.
        if (!c.built.empty()) {
            EXPECT_EQ(c.built, c.message);
        }
    }
}

TEST_F(SkillMsgTest, ACastStateUnpacksItsByteAndClearsTheImmediateTurn) {
    struct Case {
        // The low seven bits hold the state and the top bit whether the caster may move: 0x83 is
        // state 3 with movement, 0x03 the same state without.
        uint8_t packed;
        bool canMove;
    } cases[] = {{0x83, true}, {0x03, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.packed));
        // Both fields are set to the opposite of what is expected on every pass, or the second
        // case could pass on what the first left behind.
        Target().m_ImmediateTurn = true;
        Target().m_CastState = LogicDef::SSKILL_CAST_STATE::scsNotCast;
        const Bytes message = {0x34, 0x00, 0x02, 0x00, 0x00, 0x40, 0x01,
                               0x00, 0x00, 0x40, 0x07, 0x00, 0x02, c.packed};
        EXPECT_EQ(SkillMessages::SyncCastState(kTarget, kCaster, 7, 2, 3, c.canMove), message);
        Receive(message);
        EXPECT_EQ(Target().m_CastState, LogicDef::SSKILL_CAST_STATE::scsPrepare);
        EXPECT_EQ(Target().m_CastCanMove, c.canMove);
        EXPECT_EQ(Target().m_CurSkillID, 7);
        EXPECT_FALSE(Target().m_ImmediateTurn);
    }
}

// The helper is called directly and needs no session, hence a plain TEST.
TEST(SkillMsgBits, GetBitValueCopiesTheFieldsTopBitUpwardAndHasNoValueOutsideTheNumber) {
    // A field is read as signed. In 0x40 the three bits from position 4 are 100; their top bit is
    // set, so it fills the upper bits and gives 0xFC. A one-bit field that is set therefore comes
    // out as 255, not 1, and must be tested against zero. The low seven bits of 0x83 have a clear
    // top bit and stay 3.
    struct Case8 {
        uint8_t number;
        int32_t position, count;
        uint8_t want;
    } cases8[] = {
        {0x83, 0, 7, 3}, {0x83, 7, 1, 255}, {0x03, 7, 1, 0}, {0x40, 4, 3, 0xFC}, {0x83, 30, 4, 0}};
    for (const Case8& c : cases8) {
        EXPECT_EQ(SkillMsg::GetBitValue(c.number, c.position, c.count), c.want)
            << static_cast<int>(c.number) << " " << c.position << " " << c.count;
    }
    // Four bits of 0xF0 from position 4 are all set and give -1, while the eight bits 0x67 have a
    // clear top bit and stay as they are. The full width of 32 is still valid. A count of 0, a
    // negative position, or 28 + 8 = 36 bits reaching past the number gives 0.
    struct Case32 {
        int32_t number;
        int32_t position, count;
        int32_t want;
    } cases32[] = {{0xF0, 4, 4, -1},      {0x12345678, 4, 8, 0x67}, {-1, 0, 32, -1},
                   {0x12345678, 0, 0, 0}, {0x12345678, 28, 8, 0},   {0x12345678, -1, 4, 0}};
    for (const Case32& c : cases32) {
        EXPECT_EQ(SkillMsg::GetBitValue(c.number, c.position, c.count), c.want)
            << c.number << " " << c.position << " " << c.count;
    }
}

TEST_F(SkillMsgTest, LifeAndManaReachTheCharacterAndTheValueMessageAlwaysFiresItsEvent) {
    // Life and mana are one byte each here. Life 0xC8 has to be read as unsigned 200; as a signed
    // byte it would be -56.
    const Bytes life = {0x23, 0x00, 0x02, 0x00, 0x00, 0x40, 0xC8, 0x32};
    EXPECT_EQ(SkillMessages::BroadcastLifeMana(kTarget, 200, 50), life);
    EXPECT_TRUE(Receive(life).empty());
    EXPECT_EQ(Target().m_CurrentLife, 200);
    EXPECT_EQ(Target().m_CurrentMana, 50);

    // The four bytes after the id are the life lost, 0x1E or 30, followed by one byte each for the
    // life left, 100, and the mana, 10.
    const Bytes value = {0x24, 0x00, 0x02, 0x00, 0x00, 0x40, 0x1E, 0x00, 0x00, 0x00, 0x64, 0x0A};
    EXPECT_EQ(SkillMessages::BroadcastLifeManaValue(kTarget, 30, 100, 10), value);
    const std::vector<Fired> event = {{EVENT_TYPE_N_OnBroadcastLifeManaValue, {0, 0, 0, 0, 0}, 0}};
    EXPECT_EQ(Receive(value), event);
    EXPECT_EQ(Target().m_CurrentLife, 100);
    EXPECT_EQ(Target().m_CurrentMana, 10);
    EXPECT_EQ(Target().m_CostLife, 30);

    Bytes unknown = value;
    // Byte 2 is the low byte of the id, so the message now names 0x40000009, which no character
    // has.
    unknown[2] = 0x09;
    EXPECT_EQ(Receive(unknown), event) << "also for a character not in the world";
    EXPECT_EQ(Target().m_CurrentLife, 100);
}

TEST_F(SkillMsgTest, TheBuffPresentationListIsReplacedWhenItFitsItsMessage) {
    Npc& target = Target();
    // The character starts with two buffs and an effect entry for each, so both keeping and
    // removing them can be seen.
    target.m_BuffRepresentIDs = {1, 2};
    target.m_OldBuffRepresentIDs = {{1, 0}, {2, 0}};
    // The length of 10 is true to the bytes sent; only the count of 5 is wrong. The handler has to
    // check the count against the message and not rely on the length alone.
    const Bytes broken = {0x37, 0x00, 0x0A, 0x00, 0x02, 0x00, 0x00, 0x40, 0x05, 0x03};
    Receive(broken);
    EXPECT_EQ(target.m_BuffRepresentIDs, (std::vector<uint8_t>{1, 2})) << "5 ids announced, 1 sent";

    // Id 3 is sent twice. The list keeps both, while the effects are keyed by id and hold it once.
    const Bytes two = {0x37, 0x00, 0x0B, 0x00, 0x02, 0x00, 0x00, 0x40, 0x02, 0x03, 0x03};
    EXPECT_EQ(SkillMessages::SyncBuffRepresent(kTarget, {3, 3}), two);
    Receive(two);
    EXPECT_EQ(target.m_BuffRepresentIDs, (std::vector<uint8_t>{3, 3}));
    EXPECT_EQ(target.m_OldBuffRepresentIDs.count(1), 0u) << "the ended buffs' effects go";
    EXPECT_EQ(target.m_OldBuffRepresentIDs.count(3), 1u);

    // A count of 0 is a valid message and clears everything, unlike the broken one above, which
    // changes nothing.
    const Bytes none = {0x37, 0x00, 0x09, 0x00, 0x02, 0x00, 0x00, 0x40, 0x00};
    EXPECT_EQ(SkillMessages::SyncBuffRepresent(kTarget, {}), none);
    Receive(none);
    EXPECT_TRUE(target.m_BuffRepresentIDs.empty());
    EXPECT_TRUE(target.m_OldBuffRepresentIDs.empty()) << "every buff effect removed";
}

TEST_F(SkillMsgTest, ACastIsPresentedBeforeItsEventAndTheMessagesReadNothingElseLeaveNoTrace) {
    const Bytes cast = {0x33, 0x00, 0x01, 0x00, 0x00, 0x40, 0x02, 0x00, 0x00,
                        0x40, 0x00, 0x00, 0x00, 0x00, 0x07, 0x00, 0x02};
    EXPECT_EQ(SkillMessages::SkillCast(kCaster, kTarget, 0, 7, 2), cast);
    // The expected bullet count of 1 proves the order: the cast is presented first and the event
    // fired afterwards. Firing the event first would record 0.
    const std::vector<Fired> fired = {{EVENT_TYPE_N_OnCastSkill, {AsArg(kCaster), 7, 0, 0, 0}, 1}};
    EXPECT_EQ(Receive(cast), fired) << "the bullet flies when the event comes";

    // The rest of the group, one after another in one payload: the cast state of the next
    // message still arrives.
    const Bytes rest = Cat({SkillMessages::SetTarget(), SkillMessages::ResetCooldown(7, 1, 2),
                            SkillMessages::SyncBuffList(kTarget, 2),
                            SkillMessages::SyncBuffSingle(), SkillMessages::CastManaSkill(kCaster),
                            SkillMessages::SkillApplyBullet(kCaster, kTarget, 7),
                            SkillMessages::SyncBehitRepresent(kCaster, kTarget, 7),
                            SkillMessages::SyncCastState(kTarget, 0, 7, 1, 5, false)});
    // Each handler has to consume exactly its own bytes. One byte too many or too few would shift
    // the reading of all that follows, and the cast state at the end would not arrive as expected.
    EXPECT_TRUE(Receive(rest).empty());
    EXPECT_EQ(Target().m_CastState, LogicDef::SSKILL_CAST_STATE::scsChannel);
    // The one bullet is still the one from the cast above.
    EXPECT_EQ(m_World->m_BulletMgr->m_BulletList.size(), 1u) << "no chain skill, no bullet";
    EXPECT_EQ(CountLines("no handler yet"), 0);
}

}  // namespace
