// Characters on real models and effects: the buff effects kept in line with the server's list,
// the fades, what an NPC loads from its model row and birth action, a missile's bullet effect,
// the box's drop smoke, the arcs of jumps, knock-offs, hit recoveries and death glides, the death
// effects by template, what a shown cast leaves alone, and a player's model.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "core/ZvMath.h"
#include "core/ZvPoolManager.h"
#include "framework/ECharacter.h"
#include "framework/ESfx.h"
#include "tests/framework/SfxFixture.h"
#include "world/EffectManager.h"
#include "world/Npc.h"
#include "world/Player.h"
#include "world/World.h"

using game::ESfx;
using game::Npc;
using MS = game::LogicDef::MOVE_STATE;
using CS = game::LogicDef::SSKILL_CAST_STATE;

namespace {

// Keys of the rows that SetUp puts into the tables. Tests that need a missing row use keys outside
// this set, such as model 99, missile 51 and skill 99.
constexpr int32_t kModelRow = 7;
constexpr int32_t kBirthAction = 3;
constexpr int32_t kMissileRow = 50;
constexpr int32_t kStorageSkill = 60;
constexpr int32_t kOneAnimationSkill = 61;

// Runs one NPC against a world that has just a config manager and an effect manager, with tables
// filled by hand. The NPC belongs to the fixture and is not registered in the world, so its
// template is set directly; a test that needs a lookup through the world makes its own NPC.
class CharacterPresentationTest : public zvtest::SfxFixture {
protected:
    void SetUp() override {
        SfxFixture::SetUp();
        for (const char* key :
             {"fx_loop_a", "fx_loop_b", "fx_die_a", "fx_fade_in", "fx_birth", "fx_missile",
              "fx_death", "fx_death_box", "fx_death_tower", "fx_jump", "fx_charge", "fx_release",
              "sfx_p_yanchen_01_xiangzi_drop"}) {
            // Each effect key that the tables or handlers name is described before anything can
            // load it.
            Describe(key, {{"lifeTime", 0}});
        }
        game::ZvPoolManager::Inst().Init();
        m_World = std::make_unique<game::World>();
        m_World->m_ConfigMgr = std::make_unique<game::ConfigManager>();
        m_World->m_ConfigMgr->m_Configs = std::make_unique<game::ConfigExport>();
        m_World->m_EffectMgr = std::make_unique<game::EffectManager>();
        m_World->m_EffectMgr->Init();
        game::ConfigExport& t = *m_World->m_ConfigMgr->m_Configs;
        // The handlers find these effects by fixed row numbers. Rows 4 and 5 have to exist because
        // tests below change their paths through Find.
        t.m_UIResSettings.Insert(2, {2, "fx_fade_in"});
        t.m_UIResSettings.Insert(4, {4, "fx_jump"});
        t.m_UIResSettings.Insert(5, {5, "fx_death"});
        t.m_UIResSettings.Insert(9, {9, "fx_death_box"});
        t.m_UIResSettings.Insert(34, {34, "fx_death_tower"});
        game::Skill storage;
        storage.id = kStorageSkill;
        storage.anicount = 1;
        storage.animname = {"charge", "release"};
        storage.tagname = {"fx_charge", "fx_release"};
        t.m_Skills.Insert(kStorageSkill, storage);
        game::Skill single;
        // Differs from the storage skill in having a single animation name, so there is nothing at
        // index 1 to go on to. Both have the same anicount, so that the names make the difference.
        single.id = kOneAnimationSkill;
        single.anicount = 1;
        single.animname = {"charge"};
        single.tagname = {"fx_charge"};
        t.m_Skills.Insert(kOneAnimationSkill, single);
        t.m_BuffRepresents.Insert(1, {1, "fx_loop_a", "fx_die_a"});
        // The empty end effect means that this buff's loop stops without anything following it.
        t.m_BuffRepresents.Insert(2, {2, "fx_loop_b", ""});
        // The tests read these values back from the NPC and its model: head height 120, animation
        // move speed 64, and scale 1.5 once loaded.
        t.m_NpcRepresents.Insert(kModelRow, {kModelRow, 120, 64, "knight", "", 1, 1.5f});
        t.m_CharacterActions.Insert(kBirthAction, {kBirthAction, 0, "fx_birth", "run"});
        m_Template.id = 20;
        m_Template.actionidonbirth = kBirthAction;
        game::BulletRepresent missile;
        missile.id = kMissileRow;
        missile.path = "fx_missile";
        t.m_BulletRepresents.Insert(kMissileRow, missile);
        m_Npc.Init();
        m_Npc.m_ID = 0x40000001u;
        m_Npc.m_NpcTemplate = &m_Template;
        // This only chooses the row. The model is loaded by UpdateModel, so a test can still
        // change the template, shield or position before that.
        m_Npc.SetModelID(kModelRow);
    }
    // The reverse of SetUp: the NPC gives up its model and effects while the effect manager and
    // the pool still exist, then the manager, the world and the pool go, and the base fixture
    // comes last.
    void TearDown() override {
        m_Npc.UnInit();
        m_World->m_EffectMgr->UnInit();
        m_World.reset();
        game::ZvPoolManager::Inst().UnInit();
        SfxFixture::TearDown();
    }

    // Loads the NPC's model and runs until its load callback has shown it.
    bool LoadNpc() {
        m_Npc.UpdateModel();
        return RunUntil(
            [&] {
                // The model object exists as soon as UpdateModel has run; canUpdate turns true
                // later, when loading has finished. Waiting for the object alone would be too
                // early for the scale and the stand animation.
                return m_Npc.m_RLObj->RLCharacter() != nullptr &&
                       m_Npc.m_RLObj->RLCharacter()->canUpdate;
            },
            10);
    }
    game::ConfigExport& Tables() { return *m_World->m_ConfigMgr->m_Configs; }
    game::ECharacter* Model() { return m_Npc.m_RLObj->RLCharacter(); }
    // The key of the skill effect shown with the model's animation, "" for none.
    std::string SkillEffect() {
        return m_Npc.m_SkillEffect->HasRLEffect() ? m_Npc.m_SkillEffect->m_RLEffect->URL() : "";
    }
    // Marks the model's animation and rate, so that a test sees what a handler left alone.
    void Mark() {
        m_Npc.m_RLObj->SetPlaySpeed(1.0f);
        m_Npc.m_RLObj->PlayAnimation("mark");
        m_Npc.m_SkillEffect->StopEffect();
    }
    // Live effects of the registry showing that key.
    int Live(const std::string& key) {
        int n = 0;
        for (const auto& [id, info] : m_World->m_EffectMgr->m_AllEffects) {
            // The handle is tested first, because a registered effect may have no loaded object.
            // The bool then adds 0 or 1.
            n += info->m_RLObj && info->m_RLObj->URL() == key;
        }
        return n;
    }

    // The registry's only live effect of that key, or null.
    ESfx* LiveEffect(const std::string& key) {
        for (const auto& [id, info] : m_World->m_EffectMgr->m_AllEffects) {
            if (info->m_RLObj && info->m_RLObj->URL() == key) {
                return info->m_RLObj.Get();
            }
        }
        return nullptr;
    }

    std::unique_ptr<game::World> m_World;
    game::NpcTemplate m_Template;
    Npc m_Npc;
};

// m_OldBuffRepresentIDs maps each shown id to its effect, and a refresh compares it with the
// server's list. Ids new to the map start their loop; ids gone from the list stop theirs and play
// the end effect. Since an ended id also leaves the map, the next refresh has nothing to end
// again.
TEST_F(CharacterPresentationTest, BuffEffectsFollowTheListAndAnEndedBuffPlaysItsEndEffectOnce) {
    ASSERT_TRUE(LoadNpc());
    m_Npc.m_BuffRepresentIDs = {1, 1, 2, 9};  // 9 has no row
    m_Npc.RefreshRepresentEffect(false);
    EXPECT_EQ(Live("fx_loop_a"), 1) << "an id listed twice starts one effect";
    EXPECT_EQ(Live("fx_loop_b"), 1);
    // An id without a row is still remembered, with effect id 0 because nothing was started.
    EXPECT_EQ(m_Npc.m_OldBuffRepresentIDs.at(9), 0);
    m_Npc.RefreshRepresentEffect(false);
    EXPECT_EQ(Live("fx_loop_a"), 1) << "nothing new";

    m_Npc.m_BuffRepresentIDs = {2};
    m_Npc.RefreshRepresentEffect(false);
    EXPECT_EQ(Live("fx_loop_a"), 0);
    EXPECT_EQ(Live("fx_die_a"), 1);
    m_Npc.RefreshRepresentEffect(false);
    EXPECT_EQ(Live("fx_die_a"), 1) << "the end effect plays once";

    // The chain effect borrows the key fx_loop_a, which has no live effect at this point, so the
    // count after RemovePartable speaks for the chain effect alone.
    m_Npc.m_ChainEffectID =
        m_World->m_EffectMgr->CreateEffect(m_Npc.m_RLObj.get(), "fx_loop_a", nullptr, false);
    m_Npc.RemovePartable();
    EXPECT_EQ(Live("fx_loop_b"), 0);
    EXPECT_EQ(Live("fx_loop_a"), 0) << "the chain effect too";
    EXPECT_TRUE(m_Npc.m_OldBuffRepresentIDs.empty());
    EXPECT_EQ(m_Npc.m_ChainEffectID, 0);
}

// The model gets its place, facing and start animation when it is requested, and its stand state,
// scale and logic id when its load ends. The birth action's animation and effect are used only for
// an NPC that is entering now. The last case has to switch off the colour change that the pooled
// model brings along.
TEST_F(CharacterPresentationTest, AnNpcLoadsItsModelRowWithItsBirthActionWhenEnteringNow) {
    struct Case {
        const char* name;
        bool enteringNow;
        uint32_t employer;
        const char* animation;
        const char* birthEffect;
        bool changeColour;  // not the client player's unit
    } cases[] = {{"entering now", true, 0, "run", "fx_birth", true},
                 {"already there", false, 0, "battle_idle", "", true},
                 {"the client player's", false, 5, "battle_idle", "", false}};
    m_World->m_ClientPlayerID = 5;
    m_Npc.m_X = 320;
    m_Npc.m_Y = 640;
    m_Npc.m_Z = 2048;
    m_Npc.m_FaceDirection = 32;
    // Each case gets the pooled model back, with the tint the case before left on it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Npc.m_DisableOnBirth = c.enteringNow;
        m_Npc.m_Employer = c.employer;
        m_Npc.m_RLDir = 32;
        m_Npc.UpdateModel();
        game::ECharacter* model = m_Npc.m_RLObj->RLCharacter();
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->URL(), "knight");
        EXPECT_EQ(model->AnimationName(), c.animation) << "its start animation";
        EXPECT_EQ(model->birthTag, c.birthEffect);
        EXPECT_EQ(model->ShowChangeColor(), c.changeColour);
        EXPECT_EQ(m_Npc.m_HeadHeight, 120);
        EXPECT_EQ(m_Npc.m_AniMoveSpeed, 64);
        EXPECT_TRUE(m_Npc.m_EnableDir);
        // Engine units are logic units / 32, with the height counted from 2048 and placed on y:
        // (320, 640, 2048) becomes (10, 0, 20).
        EXPECT_EQ(model->Position(), (platform::engine::Vec3{10.0f, 0.0f, 20.0f}))
            << "placed before it has loaded";
        // Direction 32 of 256 is 45 degrees; the yaw has a full turn added, and RotateAngle gives
        // it back reduced.
        EXPECT_NEAR(model->RotateAngle(), 45.0f, 0.01f) << "facing 32: yaw 405";
        ASSERT_TRUE(RunUntil([&] { return model->canUpdate; }, 10));
        EXPECT_EQ(model->AnimationName(), "battle_idle") << "the stand state once loaded";
        EXPECT_EQ(model->logicID, static_cast<int32_t>(m_Npc.m_ID));
        EXPECT_EQ(model->Scale(), 1.5f);
        EXPECT_EQ(Live("fx_fade_in"), 0) << "not shielded";
    }
}

// Both rows are needed, and each half of the test takes away one of them. The valid birth action
// is put back before the model row is changed, so that the second result depends on the model row
// alone.
TEST_F(CharacterPresentationTest, WithoutItsModelRowOrBirthActionRowAnNpcGetsNoModel) {
    m_Template.actionidonbirth = 0;  // the bundled templates' old value, with no row
    m_Npc.UpdateModel();
    EXPECT_FALSE(m_Npc.m_RLObj->HasRLCharacter());
    m_Template.actionidonbirth = kBirthAction;
    m_Npc.SetModelID(99);
    m_Npc.UpdateModel();
    EXPECT_FALSE(m_Npc.m_RLObj->HasRLCharacter());
}

// The fade-in needs both the shield and a birth action id of 0. The row for id 0 has to be
// inserted first, because without one the NPC gets no model at all, as the test above shows.
TEST_F(CharacterPresentationTest, AShieldedNpcFadesInUnlessItsTemplateNamesABirthAction) {
    m_Npc.SetSystemShield(true);
    m_Template.actionidonbirth = kBirthAction;
    ASSERT_TRUE(LoadNpc());
    EXPECT_EQ(Live("fx_fade_in"), 0) << "takes its birth action";

    // A template whose birth action is 0 but that still has a row for it fades in.
    m_World->m_ConfigMgr->m_Configs->m_CharacterActions.Insert(0, {0, 0, "", ""});
    m_Template.actionidonbirth = 0;
    ASSERT_TRUE(LoadNpc());
    EXPECT_EQ(Live("fx_fade_in"), 1);
}

// Template id 999 marks the box. Its smoke is shown through the skill effect, beside the model, so
// the stand animation is not disturbed.
TEST_F(CharacterPresentationTest, TheBoxShowsItsDropSmoke) {
    m_Npc.m_TemplateID = 999;
    ASSERT_TRUE(LoadNpc());
    ASSERT_TRUE(m_Npc.m_SkillEffect->m_RLEffect);
    EXPECT_EQ(m_Npc.m_SkillEffect->m_RLEffect->URL(), "sfx_p_yanchen_01_xiangzi_drop");
    EXPECT_EQ(m_Npc.m_RLObj->RLCharacter()->AnimationName(), "battle_idle");
}

// For a missile the template id is a key into the bullet table, not the NPC one, and the result is
// an effect in place of a character model. The effect has no owner, so its position is its own:
// (320, 640, 2048) becomes (10, 0, 20).
TEST_F(CharacterPresentationTest, AMissileShowsItsBulletEffectAtItsPlace) {
    m_Npc.m_ObjectType = game::LogicDef::SCENE_OBJ_TYPE::Missile;
    m_Npc.m_TemplateID = kMissileRow;
    m_Npc.m_X = 320;
    m_Npc.m_Y = 640;
    m_Npc.m_Z = 2048;
    m_Npc.UpdateModel();
    EXPECT_FALSE(m_Npc.m_RLObj->HasRLCharacter());
    ASSERT_TRUE(m_Npc.m_RLObj->HasRLEffect());
    ESfx* effect = m_Npc.m_RLObj->m_RLEffect.Get();
    EXPECT_EQ(effect->URL(), "fx_missile");
    EXPECT_EQ(effect->Owner(), nullptr);
    EXPECT_EQ(effect->logicID, static_cast<int32_t>(m_Npc.m_ID));
    EXPECT_EQ(effect->Position(), (platform::engine::Vec3{10.0f, 0.0f, 20.0f}));

    // An unknown row leaves the effect already shown in place instead of clearing it.
    m_Npc.m_TemplateID = 51;  // no row: nothing changes
    m_Npc.UpdateModel();
    EXPECT_TRUE(m_Npc.m_RLObj->HasRLEffect());
}

// The walk rate is velocity / model speed, 96 / 64 = 1.5, and it falls back to 1 when the model
// speed is 0. Battle speed doubles stand and walk, giving 2 and 3, but death goes from 0.5 to a
// fixed 2. Freeze sets the rate to 0 and leaves the animation where it is.
TEST_F(CharacterPresentationTest, EachMoveStateShowsItsAnimationAndRateOnTheModel) {
    using MS = game::LogicDef::MOVE_STATE;
    struct Case {
        const char* name;
        MS state;
        int32_t velocity;
        int32_t aniMoveSpeed;
        bool speedUp;
        const char* animation;  // null: the animation is left as it was
        float rate;
    } cases[] = {
        {"stand", MS::OnStand, 0, 64, false, "battle_idle", 1.0f},
        {"stand sped up", MS::OnStand, 0, 64, true, "battle_idle", 2.0f},
        {"walk", MS::OnWalk, 96, 64, false, "run", 1.5f},
        {"walk without a model speed", MS::OnWalk, 96, 0, false, "run", 1.0f},
        {"walk sped up", MS::OnWalk, 96, 64, true, "run", 3.0f},
        {"halt", MS::OnHalt, 0, 64, false, "stun", 1.0f},
        {"freeze", MS::OnFreeze, 0, 64, false, nullptr, 0.0f},
        {"entrap", MS::OnEntrap, 0, 64, false, "battle_idle", 1.0f},
        {"rise", MS::OnRise, 0, 64, false, "battle_idle", 1.0f},
        {"pull", MS::OnPull, 0, 64, false, "jumploop", 1.0f},
        {"death", MS::OnDeath, 0, 64, false, "dead", 0.5f},
        {"death sped up", MS::OnDeath, 0, 64, true, "dead", 2.0f},
    };
    ASSERT_TRUE(LoadNpc());
    game::ECharacter* model = m_Npc.m_RLObj->RLCharacter();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Effects from the case before would be counted again, so the registry is emptied before
        // the state is shown.
        m_World->m_EffectMgr->RemoveAllEffect();
        m_World->m_IsBattleSpeed = c.speedUp;
        m_Npc.m_RLObj->SetPlaySpeed(1.0f);
        m_Npc.m_RLObj->PlayAnimation("mark");
        // The state is written directly, so that UpdateMoveState alone is responsible for what
        // appears on the model.
        m_Npc.m_MoveState = c.state;
        m_Npc.m_VelocityXY = c.velocity;
        m_Npc.m_AniMoveSpeed = c.aniMoveSpeed;
        m_Npc.UpdateMoveState(true, false);
        EXPECT_EQ(model->AnimationName(), c.animation != nullptr ? c.animation : "mark");
        EXPECT_FLOAT_EQ(m_Npc.m_RLObj->GetPlaySpeed(), c.rate);
        EXPECT_EQ(Live("fx_death"), c.state == MS::OnDeath ? 1 : 0);
    }
}

// One second is the threshold: 24 frames make 1000 ms, and 15 frames make 625 ms. The peaks are
// 120 + 166 = 286 for a jump, 48 + 166 = 214 for a knock-off or hit recovery, and 32 + 166 = 198
// for the low recovery and the glide. Below a second, a jump still shows its animation and effect
// but stays at height 0, while the other states set no arc.
TEST_F(CharacterPresentationTest, TimedStatesSetTheirArcAndTheCharacterFliesAlongIt) {
    // Peaks for T = 1000 ms (24 logic frames): the arc's height plus 1000 / 6 in whole units.
    constexpr float kNoArc = -1.0f;
    struct Case {
        const char* name;
        MS state;
        int32_t frames;
        bool destination;       // a death with somewhere to glide to
        bool jumpEffect;        // UI resource 4 set
        bool casting;           // a cast is shown
        const char* animation;  // null: left as it was
        const char* skillEffect;
        float peak;  // height over the start 500 ms in; kNoArc: no arc is set
    } cases[] = {
        {"jump", MS::OnJump, 24, false, true, false, "jumploop", "fx_jump", 286.0f},
        {"jump without its effect", MS::OnJump, 24, false, false, false, nullptr, "", 286.0f},
        {"jump during a cast", MS::OnJump, 24, false, true, true, nullptr, "", 286.0f},
        {"jump under a second", MS::OnJump, 15, false, true, false, "jumploop", "fx_jump", 0.0f},
        {"knock-off", MS::OnKnockedOff, 24, false, true, false, "jumploop", "", 214.0f},
        {"knock-off under a second", MS::OnKnockedOff, 15, false, true, false, nullptr, "", kNoArc},
        {"hit recovery", MS::OnHitRecover, 24, false, true, false, "jumploop", "", 214.0f},
        {"low hit recovery", MS::OnHitRecover2, 24, false, true, false, "jumploop", "", 198.0f},
        {"hit recovery under a second", MS::OnHitRecover, 15, false, true, false, nullptr, "",
         kNoArc},
        {"death glide", MS::OnDeath, 24, true, true, false, "jumploop", "", 198.0f},
        {"death glide under a second", MS::OnDeath, 15, true, true, false, nullptr, "", kNoArc},
    };
    ASSERT_TRUE(LoadNpc());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_World->m_EffectMgr->RemoveAllEffect();
        // With an empty path the jump shows neither effect nor animation, but its arc is still
        // set, so the flight does not depend on the resource. The same holds during a cast.
        Tables().m_UIResSettings.Find(4)->path = c.jumpEffect ? "fx_jump" : "";
        Mark();
        // Jumps and the other states keep their arcs in separate parameters. Both are cleared, so
        // that a case expecting no arc does not find the one left by the case before.
        m_Npc.m_JumpParam.Reset();
        m_Npc.m_HitRecoverParam.Reset();
        m_Npc.m_Z = 2048;
        m_Npc.m_RLZ = 2048.0f;
        m_Npc.m_MoveFrameCounter = c.frames;
        // A destination of (0, 0) stands for none, so a death glides only if it has been given
        // another one.
        m_Npc.m_DestX = c.destination ? 400 : 0;
        m_Npc.m_DestY = c.destination ? 400 : 0;
        m_Npc.m_CastState = c.casting ? CS::scsPrepare : CS::scsNotCast;
        m_Npc.m_MoveState = c.state;
        m_Npc.UpdateMoveState(true, false);
        EXPECT_EQ(Model()->AnimationName(), c.animation != nullptr ? c.animation : "mark");
        EXPECT_EQ(SkillEffect(), c.skillEffect);
        EXPECT_EQ(Live("fx_death"), 0) << "a glide shows no death effect";
        if (c.peak == kNoArc) {
            EXPECT_EQ(m_Npc.m_HitRecoverParam.beginTime, 0u);
            EXPECT_EQ(m_Npc.m_HitRecoverParam.a, 0.0f);
            continue;
        }
        // Thirty frames of 1/60 s are 500 ms, the middle of the 1000 ms flight, where the arc is
        // highest.
        for (int frame = 0; frame < 30; ++frame) {
            Frame();
            m_Npc.FrameMove(kFrame);
        }
        EXPECT_NEAR(m_Npc.m_RLZ - 2048.0f, c.peak, 1.0f);
        // The height over 2048 is divided by 32 for the engine: a rise of 286 units puts the model
        // at about 8.9.
        EXPECT_NEAR(Model()->Position().y, (m_Npc.m_RLZ - 2048.0f) / 32.0f, 0.01f)
            << "the model follows";
    }
    m_Npc.m_CastState = CS::scsNotCast;
}

// The normal recovery makes one full turn in 1000 ms, so after 100 ms the pitch is 360 / 10 = 36
// degrees. The low one follows its arc with the pitch left at 0.
TEST_F(CharacterPresentationTest, AHitRecoveryTurnsTheModelAboutItsCentreAndTheLowOneOnlyHops) {
    ASSERT_TRUE(LoadNpc());
    for (MS state : {MS::OnHitRecover, MS::OnHitRecover2}) {
        SCOPED_TRACE(static_cast<int>(state));
        m_Npc.m_MoveFrameCounter = 24;
        m_Npc.m_MoveState = state;
        m_Npc.UpdateMoveState(true, false);
        Frames(6);  // 100 ms of the 1000 ms turn
        m_Npc.FrameMove(kFrame);
        const float pitch = Model()->Locator()->GetNode()->GetLocalEulerAngles().x;
        EXPECT_NEAR(pitch, state == MS::OnHitRecover ? 36.0f : 0.0f, 1.0f);
        // Brings the model upright again; the turn left by the first state would otherwise show up
        // in the pitch of the second.
        m_Npc.m_RLObj->SetRotate(0.0f, 0.0f);
    }
}

// The effect is placed from the drawn coordinates, m_RLX and m_RLY, because a character may be
// drawn away from its logic position; m_X and m_Y are not set here. The height comes from m_Z plus
// 5, hence 2053.
TEST_F(CharacterPresentationTest, ADeathShowsTheEffectOfItsTemplateWhereTheCharacterIsDrawn) {
    struct Case {
        int32_t templateID;
        const char* effect;  // null: the resource is empty
    } cases[] = {{20, "fx_death"}, {999, "fx_death_box"}, {1000, "fx_death_tower"}, {20, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateID);
        m_World->m_EffectMgr->RemoveAllEffect();
        Tables().m_UIResSettings.Find(5)->path = c.effect != nullptr ? c.effect : "";
        // Registered, so the death finds the template through the world.
        Npc* npc = m_World->NewNpc(0x40000002u);
        ASSERT_NE(npc, nullptr);
        npc->m_NpcTemplate = &m_Template;
        npc->m_TemplateID = c.templateID;
        npc->SetModelID(kModelRow);
        npc->UpdateModel();
        ASSERT_TRUE(RunUntil([&] { return npc->m_RLObj->RLCharacter()->canUpdate; }, 10));
        npc->m_RLX = 320.0f;
        npc->m_RLY = 640.0f;
        npc->m_Z = 2048;
        npc->m_RLDir = 32;
        npc->m_MoveState = MS::OnDeath;
        npc->UpdateMoveState(true, false);
        EXPECT_EQ(npc->m_RLObj->RLCharacter()->AnimationName(), "dead");
        // Adding up the three keys also shows that no second death effect appears beside the
        // expected one.
        const int live = Live("fx_death") + Live("fx_death_box") + Live("fx_death_tower");
        if (c.effect == nullptr) {
            EXPECT_EQ(live, 0);
        } else {
            EXPECT_EQ(live, 1);
            ESfx* effect = LiveEffect(c.effect);
            ASSERT_NE(effect, nullptr);
            const game::Vector3 want = game::ZvMath::LOGIC_TO_ENGINE(320.0f, 640.0f, 2053.0f);
            EXPECT_EQ(effect->Position(), (platform::engine::Vec3{want.x, want.y, want.z}));
            EXPECT_NEAR(effect->RotateAngle(), 45.0f, 0.01f) << "facing 32: yaw 405";
        }
        // The next case asks for the same id again, so the NPC is deleted and the world's loop is
        // run before that.
        m_World->DelNpc(npc);
        m_World->FrameLoop(kFrame);
    }
}

// While a cast is shown, a change to stand or walk leaves its animation alone. When the animation
// ends, a standing caster returns to idle, but one in the storage phase goes on to the skill's
// second animation with its effect. If the skill has only one animation, the current one is kept;
// if the skill is unknown, idle is shown.
TEST_F(CharacterPresentationTest, AShownCastKeepsItsAnimationUntilTheAnimationEnds) {
    struct Case {
        const char* name;
        MS state;
        CS cast;
        int32_t skill;
        bool animationEnded;  // OnAnimationFinish rather than a change of move state
        const char* animation;
        const char* skillEffect;
    } cases[] = {
        {"stand", MS::OnStand, CS::scsPrepare, kStorageSkill, false, "mark", ""},
        {"walk", MS::OnWalk, CS::scsPrepare, kStorageSkill, false, "mark", ""},
        {"stand once the animation ended", MS::OnStand, CS::scsPrepare, kStorageSkill, true,
         "battle_idle", ""},
        {"storage goes on to its second animation", MS::OnStand, CS::scsStoragePrepare,
         kStorageSkill, true, "release", "fx_release"},
        {"storage without a second animation", MS::OnStand, CS::scsStoragePrepare,
         kOneAnimationSkill, true, "mark", ""},
        {"storage of an unknown skill", MS::OnStand, CS::scsStoragePrepare, 99, true, "battle_idle",
         ""},
        {"walk once the animation ended", MS::OnWalk, CS::scsRecover, kStorageSkill, true, "mark",
         ""},
    };
    ASSERT_TRUE(LoadNpc());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mark();
        m_Npc.m_CastState = c.cast;
        m_Npc.m_CurSkillID = c.skill;
        m_Npc.m_MoveState = c.state;
        m_Npc.m_VelocityXY = 64;
        if (c.animationEnded) {
            m_Npc.OnAnimationFinish();
        } else {
            m_Npc.UpdateMoveState(true, false);
        }
        EXPECT_EQ(Model()->AnimationName(), c.animation);
        EXPECT_EQ(SkillEffect(), c.skillEffect);
    }
    m_Npc.m_CastState = CS::scsNotCast;
}

// The player remembers the state it has shown last. The second step repeats OnStand, so "mark"
// survives, while the change to OnWalk starts "run".
TEST_F(CharacterPresentationTest, APlayersModelShowsItsMoveStateOnlyWhenItChanged) {
    game::Player player;
    player.Init();
    int loaded = 0;
    player.m_RLObj->LoadCharacter(
        "knight", [&loaded] { ++loaded; }, "", "");
    // The callback holds a reference to the local counter, so the test waits for it before going
    // on; this also shows that it is called once.
    ASSERT_TRUE(RunUntil([&] { return loaded == 1; }, 10));
    game::ECharacter* model = player.m_RLObj->RLCharacter();
    struct Step {
        MS state;
        const char* animation;
    } steps[] = {{MS::OnStand, "battle_idle"}, {MS::OnStand, "mark"}, {MS::OnWalk, "run"}};
    for (const Step& step : steps) {
        player.m_RLObj->PlayAnimation("mark");
        player.m_MoveState = step.state;
        player.UpdateModel();
        EXPECT_EQ(model->AnimationName(), step.animation);
    }
    // The player is local to the test, so it is released here, while the pool is still up, and not
    // left to TearDown.
    player.UnInit();

    game::Player bare;  // no model: nothing to show, nothing breaks
    bare.Init();
    bare.UpdateModel();
    EXPECT_FALSE(bare.m_RLObj->HasRLCharacter());
    bare.UnInit();
}

}  // namespace
