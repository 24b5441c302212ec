// Characters on real models and effects: the buff effects kept in line with the server's list,
// the fades, what an NPC loads from its model row and birth action, a missile's bullet effect and
// the box's drop smoke.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "core/ZvPoolManager.h"
#include "framework/ECharacter.h"
#include "framework/ESfx.h"
#include "tests/framework/SfxFixture.h"
#include "world/EffectManager.h"
#include "world/Npc.h"
#include "world/World.h"

using game::ESfx;
using game::Npc;

namespace {

constexpr int32_t kModelRow = 7;
constexpr int32_t kBirthAction = 3;
constexpr int32_t kMissileRow = 50;

class CharacterPresentationTest : public zvtest::SfxFixture {
protected:
    void SetUp() override {
        SfxFixture::SetUp();
        for (const char* key : {"fx_loop_a", "fx_loop_b", "fx_die_a", "fx_fade_in", "fx_birth",
                                "fx_missile", "fx_death", "sfx_p_yanchen_01_xiangzi_drop"}) {
            Describe(key, {{"lifeTime", 0}});
        }
        game::ZvPoolManager::Inst().Init();
        m_World = std::make_unique<game::World>();
        m_World->m_ConfigMgr = std::make_unique<game::ConfigManager>();
        m_World->m_ConfigMgr->m_Configs = std::make_unique<game::ConfigExport>();
        m_World->m_EffectMgr = std::make_unique<game::EffectManager>();
        m_World->m_EffectMgr->Init();
        game::ConfigExport& t = *m_World->m_ConfigMgr->m_Configs;
        t.m_UIResSettings.Insert(2, {2, "fx_fade_in"});
        t.m_UIResSettings.Insert(5, {5, "fx_death"});
        t.m_BuffRepresents.Insert(1, {1, "fx_loop_a", "fx_die_a"});
        t.m_BuffRepresents.Insert(2, {2, "fx_loop_b", ""});
        t.m_NpcRepresents.Insert(kModelRow, {kModelRow, 0, 64, "knight", "", 0, 1.5f});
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
        m_Npc.SetModelID(kModelRow);
    }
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
                return m_Npc.m_RLObj->RLCharacter() != nullptr &&
                       m_Npc.m_RLObj->RLCharacter()->canUpdate;
            },
            10);
    }
    // Live effects of the registry showing that key.
    int Live(const std::string& key) {
        int n = 0;
        for (const auto& [id, info] : m_World->m_EffectMgr->m_AllEffects) {
            n += info->m_RLObj && info->m_RLObj->URL() == key;
        }
        return n;
    }

    std::unique_ptr<game::World> m_World;
    game::NpcTemplate m_Template;
    Npc m_Npc;
};

TEST_F(CharacterPresentationTest, BuffEffectsFollowTheListAndAnEndedBuffPlaysItsEndEffectOnce) {
    ASSERT_TRUE(LoadNpc());
    m_Npc.m_BuffRepresentIDs = {1, 1, 2, 9};  // 9 has no row
    m_Npc.RefreshRepresentEffect(false);
    EXPECT_EQ(Live("fx_loop_a"), 1) << "an id listed twice starts one effect";
    EXPECT_EQ(Live("fx_loop_b"), 1);
    EXPECT_EQ(m_Npc.m_OldBuffRepresentIDs.at(9), 0);
    m_Npc.RefreshRepresentEffect(false);
    EXPECT_EQ(Live("fx_loop_a"), 1) << "nothing new";

    m_Npc.m_BuffRepresentIDs = {2};
    m_Npc.RefreshRepresentEffect(false);
    EXPECT_EQ(Live("fx_loop_a"), 0);
    EXPECT_EQ(Live("fx_die_a"), 1);
    m_Npc.RefreshRepresentEffect(false);
    EXPECT_EQ(Live("fx_die_a"), 1) << "the end effect plays once";

    m_Npc.m_ChainEffectID =
        m_World->m_EffectMgr->CreateEffect(m_Npc.m_RLObj.get(), "fx_loop_a", nullptr, false);
    m_Npc.RemovePartable();
    EXPECT_EQ(Live("fx_loop_b"), 0);
    EXPECT_EQ(Live("fx_loop_a"), 0) << "the chain effect too";
    EXPECT_TRUE(m_Npc.m_OldBuffRepresentIDs.empty());
    EXPECT_EQ(m_Npc.m_ChainEffectID, 0);
}

TEST_F(CharacterPresentationTest, AnNpcLoadsItsModelRowWithItsBirthActionWhenEnteringNow) {
    struct Case {
        const char* name;
        bool enteringNow;
        const char* animation;
        const char* birthEffect;
    } cases[] = {{"entering now", true, "run", "fx_birth"},
                 {"already there", false, "battle_idle", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Npc.m_DisableOnBirth = c.enteringNow;
        m_Npc.UpdateModel();
        game::ECharacter* model = m_Npc.m_RLObj->RLCharacter();
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->URL(), "knight");
        EXPECT_EQ(model->AnimationName(), c.animation) << "its start animation";
        EXPECT_EQ(model->birthTag, c.birthEffect);
        ASSERT_TRUE(RunUntil([&] { return model->canUpdate; }, 10));
        EXPECT_EQ(model->AnimationName(), "battle_idle") << "the stand state once loaded";
        EXPECT_EQ(model->logicID, static_cast<int32_t>(m_Npc.m_ID));
        EXPECT_EQ(model->Scale(), 1.5f);
        EXPECT_EQ(Live("fx_fade_in"), 0) << "not shielded";
    }
}

TEST_F(CharacterPresentationTest, WithoutItsModelRowOrBirthActionRowAnNpcGetsNoModel) {
    m_Template.actionidonbirth = 0;  // the bundled templates' old value, with no row
    m_Npc.UpdateModel();
    EXPECT_FALSE(m_Npc.m_RLObj->HasRLCharacter());
    m_Template.actionidonbirth = kBirthAction;
    m_Npc.SetModelID(99);
    m_Npc.UpdateModel();
    EXPECT_FALSE(m_Npc.m_RLObj->HasRLCharacter());
}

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

TEST_F(CharacterPresentationTest, TheBoxShowsItsDropSmoke) {
    m_Npc.m_TemplateID = 999;
    ASSERT_TRUE(LoadNpc());
    ASSERT_TRUE(m_Npc.m_SkillEffect->m_RLEffect);
    EXPECT_EQ(m_Npc.m_SkillEffect->m_RLEffect->URL(), "sfx_p_yanchen_01_xiangzi_drop");
    EXPECT_EQ(m_Npc.m_RLObj->RLCharacter()->AnimationName(), "battle_idle");
}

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

    m_Npc.m_TemplateID = 51;  // no row: nothing changes
    m_Npc.UpdateModel();
    EXPECT_TRUE(m_Npc.m_RLObj->HasRLEffect());
}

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
        m_World->m_EffectMgr->RemoveAllEffect();
        m_World->m_IsBattleSpeed = c.speedUp;
        m_Npc.m_RLObj->SetPlaySpeed(1.0f);
        m_Npc.m_RLObj->PlayAnimation("mark");
        m_Npc.m_MoveState = c.state;
        m_Npc.m_VelocityXY = c.velocity;
        m_Npc.m_AniMoveSpeed = c.aniMoveSpeed;
        m_Npc.UpdateMoveState(true, false);
        EXPECT_EQ(model->AnimationName(), c.animation != nullptr ? c.animation : "mark");
        EXPECT_FLOAT_EQ(m_Npc.m_RLObj->GetPlaySpeed(), c.rate);
        EXPECT_EQ(Live("fx_death"), c.state == MS::OnDeath ? 1 : 0);
    }
}

}  // namespace
