// The skill presenter over a small skill table and real effects: where cast effects stand and
// face, which casts fire bullets, the lasting beam of a chain skill, hit effects under the
// cool-down, the camera shake of the two shaking skills and the delayed hit of a prepared cast.
#include <gtest/gtest.h>

#include <string>

#include "core/ZvMath.h"
#include "framework/ECharacter.h"
#include "tests/world/SkillTestSupport.h"

using game::Npc;
using CastMode = game::LogicDef::SSKILL_CAST_MODE;
using Effect = game::LogicDef::SkillEffectType;
using Target = game::LogicDef::TARGET_TYPE;
using CastState = game::LogicDef::SSKILL_CAST_STATE;

namespace {

// The one bullet row of this fixture. Tests that expect or rule out a bullet give this id to their
// skill row.
constexpr int32_t kBullet = 5;

// A caster and a target with models, at fixed places. A test puts a skill row into the table,
// calls the presenter or changes the caster's cast state, and then counts live effects and bullets
// by name.
class SkillRepresentTest : public zvtest::SkillFixture {
protected:
    void SetUp() override {
        SkillFixture::SetUp();
        Put(BulletRow(kBullet, 3, 20));
        m_Caster = Unit(1, 400, 400);
        m_Target = Unit(2, 800, 600);
        // The facing must differ from the direction toward (800, 600); otherwise an effect that
        // keeps the caster's facing would look the same as one that turns to the point.
        m_Caster->m_FaceDirection = 10;
    }
    game::SkillRepresent& Represent() { return *W().m_SkillRepresent; }
    std::size_t Bullets() { return W().m_BulletMgr->m_BulletList.size(); }

    Npc* m_Caster = nullptr;
    Npc* m_Target = nullptr;
};

// The effect type decides where the effect stands, at the caster or at the point. The cast mode
// decides the facing: a target area turns toward the point, while sector and caster single keep
// the caster's own.
TEST_F(SkillRepresentTest, ACastEffectStandsAndFacesByItsEffectTypeAndCastMode) {
    const int32_t towardPoint = game::ZvMath::GetDirection(400, 400, 800, 600);
    struct Case {
        const char* name;
        CastMode mode;
        Effect effect;
        float x, y;
        int32_t facing;
    } cases[] = {
        {"sector at the caster keeps its facing", CastMode::Sector, Effect::SelfStaticEffect, 400,
         400, 10},
        {"target area at the caster faces the point", CastMode::TargetArea,
         Effect::SelfStaticEffect, 400, 400, towardPoint},
        {"target area at the point faces it", CastMode::TargetArea, Effect::StaticEffect, 800, 600,
         towardPoint},
        {"caster single at the point keeps the facing", CastMode::CasterSingle,
         Effect::StaticEffect, 800, 600, 10},
    };
    int32_t id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // First and Live search by effect name, so an effect from an earlier case would be taken
        // for this one.
        W().m_EffectMgr->RemoveAllEffect();
        Put(SkillRow(++id, c.mode, c.effect));
        Represent().OnCastSkill(m_Caster->m_ID, id, Target::Coordination, 800, 600);
        game::ESfx* effect = First("fx_cast");
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(Live("fx_cast"), 1);
        EXPECT_EQ(effect->Position(), At(c.x, c.y, 2053));
        EXPECT_TRUE(Faces(effect, c.facing));
    }
}

// A bullet needs a valid destination, a point on the map or a character that exists, and a cast
// mode that is not a missile. The cast effect follows its own rule: it shows for a point off the
// map and for a missile without a target, but not for a missing character.
TEST_F(SkillRepresentTest, ACastFiresItsBulletByTargetTypeButAMissileSkillNone) {
    struct Case {
        const char* name;
        CastMode mode;
        Target target;
        // The two parameters change meaning with the target type: x and y for a point, the
        // character's id and 0 for a character.
        uint32_t param1;
        uint32_t param2;
        bool bullet;
        uint32_t bulletTarget;
        bool effect;
    } cases[] = {
        {"at a point", CastMode::TargetArea, Target::Coordination, 800, 600, true, 0, true},
        {"at a point off the map", CastMode::TargetArea, Target::Coordination, 0, 600, false, 0,
         true},
        {"at a character", CastMode::TargetSingle, Target::Character, 0x40000002u, 0, true,
         0x40000002u, true},
        {"at a character not in the world", CastMode::TargetSingle, Target::Character, 0x40000009u,
         0, false, 0, false},
        {"without a target", CastMode::TargetArea, Target::NoTarget, 0, 0, false, 0, false},
        {"a missile at a point", CastMode::PointMissile, Target::Coordination, 800, 600, false, 0,
         true},
        {"a missile without a target", CastMode::PointMissile, Target::NoTarget, 0, 0, false, 0,
         true},
    };
    int32_t id = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        W().m_EffectMgr->RemoveAllEffect();
        W().m_BulletMgr->RemoveAllBullet();
        Put(SkillRow(++id, c.mode, Effect::SelfStaticEffect, kBullet));
        Represent().OnCastSkill(m_Caster->m_ID, id, c.target, c.param1, c.param2);
        // Asserted rather than expected, because the next check reads the first element of the
        // list.
        ASSERT_EQ(Bullets(), c.bullet ? 1u : 0u);
        if (c.bullet) {
            EXPECT_EQ(W().m_BulletMgr->m_BulletList[0]->m_TargetID, c.bulletTarget);
        }
        EXPECT_EQ(Live("fx_cast"), c.effect ? 1 : 0);
    }
    Represent().OnCastSkill(0x40000009u, id, Target::Coordination, 800, 600);
    EXPECT_EQ(Bullets(), 0u) << "an unknown caster shows nothing";
}

// m_ChainEffectID is the caster's record of its running beam. While it is above 0 another cast
// adds none; ending the cast removes the beam and sets it back to 0, without which the last cast
// here would show nothing.
TEST_F(SkillRepresentTest, AChainSkillKeepsOneBeamPerCasterUntilItsCastEnds) {
    Put(SkillRow(300, CastMode::TargetSingle, Effect::StaticChainEffect));
    Represent().OnCastSkill(m_Caster->m_ID, 300, Target::Character, m_Target->m_ID, 0);
    ASSERT_EQ(Live("fx_cast"), 1);
    const int32_t beam = m_Caster->m_ChainEffectID;
    EXPECT_GT(beam, 0);
    EXPECT_EQ(First("fx_cast")->target.Get(), m_Target->m_RLObj->RLCharacter());
    Represent().OnCastSkill(m_Caster->m_ID, 300, Target::Character, m_Target->m_ID, 0);
    EXPECT_EQ(Live("fx_cast"), 1) << "no second beam while one runs";
    EXPECT_EQ(m_Caster->m_ChainEffectID, beam);

    // Its hits stand a static hit effect at the target's display.
    Represent().OnSkillHitTarget(m_Caster->m_ID, m_Target->m_ID, 300, true, false);
    ASSERT_EQ(Live("fx_hit"), 1);
    EXPECT_EQ(First("fx_hit")->Position(), At(800, 600, 2053));

    m_Caster->OnChangeCastState(CastState::scsNotCast, 0, 300, 1, false);
    EXPECT_EQ(Live("fx_cast"), 0);
    EXPECT_EQ(m_Caster->m_ChainEffectID, 0);
    Represent().OnCastSkill(m_Caster->m_ID, 300, Target::Character, m_Target->m_ID, 0);
    EXPECT_EQ(Live("fx_cast"), 1) << "a new cast, a new beam";
}

// The two rows differ in their cast mode alone and both name the bullet, so the mode decides. The
// cases that fire nothing run first, which lets the last one expect exactly one bullet.
TEST_F(SkillRepresentTest, OnlyAChainSkillFiresABulletWhenTheBulletIsApplied) {
    Put(SkillRow(310, CastMode::TargetChain, Effect::Null, kBullet));
    Put(SkillRow(311, CastMode::TargetSingle, Effect::Null, kBullet));
    Represent().OnSkillApplyBullet(m_Caster->m_ID, m_Target->m_ID, 311);
    EXPECT_EQ(Bullets(), 0u);
    Represent().OnSkillApplyBullet(m_Caster->m_ID, 0x40000009u, 310);
    EXPECT_EQ(Bullets(), 0u) << "no target";
    Represent().OnSkillApplyBullet(m_Caster->m_ID, m_Target->m_ID, 310);
    ASSERT_EQ(Bullets(), 1u);
    EXPECT_EQ(W().m_BulletMgr->m_BulletList[0]->m_TargetID, m_Target->m_ID);
}

// A hit effect attached to the target starts a cool-down of 0.1 seconds, and a second hit within
// it shows nothing. The hit effect of a chain stands free at the target and has no owner.
TEST_F(SkillRepresentTest, AHitShowsItsEffectByTypeAndAtMostOneOnTheTargetPerCoolDown) {
    Put(SkillRow(400, CastMode::TargetSingle, Effect::Null));
    Put(SkillRow(401, CastMode::TargetSingle, Effect::ChainEffect));
    Represent().OnSkillHitTarget(m_Caster->m_ID, m_Target->m_ID, 400, false, false);
    Represent().OnSkillHitTarget(m_Caster->m_ID, m_Target->m_ID, 400, false, false);
    ASSERT_EQ(Live("fx_hit"), 1) << "the second hit falls in the cool-down";
    EXPECT_EQ(First("fx_hit")->Owner(), m_Target->m_RLObj->RLCharacter());
    EXPECT_FLOAT_EQ(m_Target->m_BehitEffectCD, 0.1f);

    // Only the effects are cleared. The cool-down of the first hits is still running on the
    // target, so the hit effect below shows that a chain's hit does not wait for it.
    W().m_EffectMgr->RemoveAllEffect();
    Represent().OnSkillHitTarget(m_Caster->m_ID, m_Target->m_ID, 401, false, false);
    ASSERT_EQ(Live("fx_cast"), 1) << "a beam for this hit";
    EXPECT_TRUE(First("fx_cast")->CheckLifeTag());
    EXPECT_EQ(First("fx_cast")->Owner(), m_Caster->m_RLObj->RLCharacter());
    ASSERT_EQ(Live("fx_hit"), 1);
    EXPECT_EQ(First("fx_hit")->Owner(), nullptr) << "standing at the target";
    EXPECT_TRUE(Faces(First("fx_hit"), game::ZvMath::GetDirection(400, 400, 800, 600)));
}

// The shake depends on the skill id, 997 or 999 but not 998, and comes before any need for a
// model: the target here has none and gets no hit effect.
TEST_F(SkillRepresentTest, TheShakingSkillsShakeTheCameraOnEveryHitAlsoWithoutAModel) {
    Npc* bare = Unit(3, 900, 900, false);
    for (int32_t skill : {997, 999, 998}) {
        Put(SkillRow(skill, CastMode::TargetSingle, Effect::Null));
    }
    struct Case {
        int32_t skill;
        float shake;
    } cases[] = {{997, 0.4f}, {999, 0.4f}, {998, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skill);
        for (int hit = 0; hit < 2; ++hit) {
            // Set back before each hit, so the second hit has to start the shake again by itself
            // and cannot pass on what the first one left.
            W().m_CameraShakeAniTime = 0.0f;
            Represent().OnSkillHitTarget(m_Caster->m_ID, bare->m_ID, c.skill, true, false);
            EXPECT_FLOAT_EQ(W().m_CameraShakeAniTime, c.shake);
        }
    }
    EXPECT_EQ(Live("fx_hit"), 0) << "no model, no hit effect";
}

// The delay is the prepare frames times the template's attack speed over the caster's: 8 * 100 /
// 200 = 4 frames, so the fifth Activate shows the hit. At 100 it is 8 frames and the ninth call; a
// speed of 0 gives no delay and the first call.
TEST_F(SkillRepresentTest, APreparedCastShowsItsHitAfterTheDelayOfTheAttackSpeed) {
    game::Skill row = SkillRow(500, CastMode::TargetSingle, Effect::TargetHitEffect);
    row.effectname = "fx_delay";
    row.prepareframes = 8;
    row.anicount = 1;
    row.animname = {"at01"};
    row.tagname = {"fx_mark"};
    Put(row);
    game::NpcTemplate tmpl;
    tmpl.attackspeed = 100;
    // The caster points at a local variable, so the pointer is cleared again before the test
    // returns.
    m_Caster->m_NpcTemplate = &tmpl;
    struct Case {
        const char* name;
        int32_t attackSpeed;
        int cancelAfter;  // Activate calls before the cast ends; -1 never
        bool targetLeaves;
        int shownIn;  // the Activate call that shows it; 0 never
    } cases[] = {
        {"twice as fast: four frames", 200, -1, false, 5},
        {"as fast as the template", 100, -1, false, 9},
        {"no attack speed: at once", 0, -1, false, 1},
        {"cancelled before", 200, 2, false, 0},
        {"the target left", 200, -1, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        W().m_EffectMgr->RemoveAllEffect();
        // The leaving target is a unit of its own, because m_Target is needed by the cases around
        // it.
        Npc* target = c.targetLeaves ? Unit(9, 700, 700) : m_Target;
        m_Caster->m_AttackSpeed = c.attackSpeed;
        m_Caster->OnChangeCastState(CastState::scsPrepare, target->m_ID, 500, 1, true);
        EXPECT_EQ(m_Caster->m_CurSkillAniIndex, 1);
        EXPECT_EQ(m_Caster->m_RLObj->RLCharacter()->AnimationName(), "at01");
        EXPECT_TRUE(m_Caster->m_CastCanMove);
        if (c.targetLeaves) {
            W().DelNpc(target);
        }
        int shown = 0;
        for (int call = 1; call <= 12 && shown == 0; ++call) {
            // With 2 the cast ends after two Activate calls, before the third. A value of -1 never
            // matches, as call - 1 starts at 0.
            if (call - 1 == c.cancelAfter) {
                m_Caster->OnChangeCastState(CastState::scsNotCast, 0, 500, 1, false);
            }
            Represent().Activate();
            shown = Live("fx_delay") > 0 ? call : 0;
        }
        EXPECT_EQ(shown, c.shownIn);
        ASSERT_EQ(Represent().m_DelayTags.size(), 1u) << "the one record is reused";
        // A finished or cancelled record stays in the list with its remove flag set, and the next
        // prepared cast takes it over. That is why the size stays at one through all the cases.
        EXPECT_TRUE(Represent().m_DelayTags[0].m_IsRemove);
        // A cool-down left by this case's hit would hide the hit effect of the next one.
        m_Target->m_BehitEffectCD = 0.0f;
    }
    m_Caster->m_NpcTemplate = nullptr;
}

// The play rate is the caster's attack speed over the template's, 200 / 100 = 2, and battle speed
// doubles it to 4. A template speed of 0 cannot be divided by and gives the normal rate of 1.
TEST_F(SkillRepresentTest, APreparedCastFollowsTheAttackSpeedUnlessTheTemplateHasNone) {
    game::Skill row = SkillRow(510, CastMode::TargetSingle, Effect::Null);
    row.canspeed = 1;
    row.anicount = 2;
    row.animname = {"at01", "at02"};
    row.tagname = {"fx_mark", "fx_mark"};
    Put(row);
    game::NpcTemplate tmpl;
    m_Caster->m_NpcTemplate = &tmpl;
    m_Caster->m_AttackSpeed = 200;
    struct Case {
        const char* name;
        int32_t templateSpeed;
        bool speedUp;
        float rate;
    } cases[] = {
        {"twice the template's speed", 100, false, 2.0f},
        {"sped up", 100, true, 4.0f},
        {"a template without a speed plays at the normal rate", 0, false, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tmpl.attackspeed = c.templateSpeed;
        W().m_IsBattleSpeed = c.speedUp;
        m_Caster->OnChangeCastState(CastState::scsPrepare, m_Target->m_ID, 510, 1, false);
        EXPECT_FLOAT_EQ(m_Caster->m_RLObj->GetPlaySpeed(), c.rate);
        const int32_t index = m_Caster->m_CurSkillAniIndex;
        // Either of the two animations may be chosen. The index counts from 1, so it is checked
        // before index - 1 is used to read the name.
        ASSERT_TRUE(index == 1 || index == 2) << index;
        EXPECT_EQ(m_Caster->m_RLObj->RLCharacter()->AnimationName(), row.animname[index - 1]);
    }
    // Put back by hand, together with the template pointer, since tmpl is gone once the test
    // returns.
    W().m_IsBattleSpeed = false;
    m_Caster->m_NpcTemplate = nullptr;
}

// Channel and the prepare phases take the first animation of the skill, read recover the second
// and storage recover the third. With two names in the row the third does not exist, so "mark"
// keeps playing, as it does for plain recover.
TEST_F(SkillRepresentTest, TheOtherCastPhasesPlayTheirAnimationOfTheSkill) {
    game::Skill row = SkillRow(520, CastMode::TargetSingle, Effect::Null);
    row.anicount = 2;
    row.animname = {"at01", "at02"};
    row.tagname = {"fx_mark", "fx_mark"};
    Put(row);
    struct Case {
        CastState state;
        const char* animation;
    } cases[] = {
        {CastState::scsChannel, "at01"},        {CastState::scsReadPrepare, "at01"},
        {CastState::scsStoragePrepare, "at01"}, {CastState::scsReadRecover, "at02"},
        {CastState::scsStorageRecover, "mark"},  // no third entry
        {CastState::scsRecover, "mark"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        m_Caster->m_RLObj->PlayAnimation("mark");
        m_Caster->OnChangeCastState(c.state, m_Target->m_ID, 520, 1, false);
        EXPECT_EQ(m_Caster->m_CastState, c.state);
        // These phases leave the index at 0; the prepare phase of the tests above is the one that
        // sets it to 1 or more.
        EXPECT_EQ(m_Caster->m_CurSkillAniIndex, 0);
        EXPECT_EQ(m_Caster->m_RLObj->RLCharacter()->AnimationName(), c.animation);
    }
}

// The same call on an NPC would set its cast state and skill and record a delayed hit. For a
// player all three stay untouched.
TEST_F(SkillRepresentTest, APlayerIgnoresCastPhases) {
    Put(SkillRow(600, CastMode::TargetSingle, Effect::TargetHitEffect));
    game::Player* player = W().NewPlayer(5);
    ASSERT_NE(player, nullptr);
    player->OnChangeCastState(CastState::scsPrepare, m_Target->m_ID, 600, 1, true);
    EXPECT_EQ(player->m_CastState, CastState::scsNotCast);
    EXPECT_EQ(player->m_CurSkillID, 0);
    EXPECT_TRUE(Represent().m_DelayTags.empty());
}

}  // namespace
