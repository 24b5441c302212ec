// The developer scene's operations: models by key, the idle breaker and the capsule flights.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "framework/ECharacter.h"
#include "framework/ESfx.h"
#include "framework/Example.h"
#include "platform/engine/Node.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scenes.h"
#include "tests/framework/SfxFixture.h"

using namespace platform::engine;
using game::Example;

namespace {

// The span points into the caller's text without copying it. The callers pass string literals,
// which outlive the load, and the closing zero is not part of the view.
std::span<const uint8_t> Text(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Puts an Example component into a scene with a described target model and flight effect. The
// tests then call its operations directly.
class ExampleTest : public zvtest::SfxFixture {
protected:
    void SetUp() override {
        SfxFixture::SetUp();
        game::ECharacter::actorPool.Init(6);
        zvtest::TemplateBuilder dummy(Example::kTargetKey);
        dummy.Component(".", "ELocator", {{"socketList", Json::array()}})
            .Component(".", "EAnimation");
        Package().Add(Example::kTargetKey, "models/target.prefab.json", dummy.Text());
        Describe(Example::kFlyKey, {{"lifeTime", 10}});
        // The scene owns the node, so the fixture keeps a plain pointer to the component.
        m_Example = Node::Create("example")->AddComponent<Example>();
        // The component shows its target when it starts in this frame, so the target's template
        // has to be in the package before.
        Frame();
    }

    Example* m_Example = nullptr;
};

TEST_F(ExampleTest, AModelByKeyReplacesTheShownOneAndTheTargetIsShownAtStart) {
    ASSERT_TRUE(m_Example->target);
    EXPECT_EQ(m_Example->target->url, Example::kTargetKey);
    m_Example->ShowModel("knight");
    Ref<game::ECharacter> first = m_Example->model;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->AnimationName(), "idle");
    m_Example->ShowModel(Example::kTargetKey);
    // The replaced model may have been destroyed or may lie idle in its pool. Either is fine, and
    // an empty Ref is not read.
    EXPECT_TRUE(!first || first->isDisposed);
    EXPECT_EQ(m_Example->model->url, Example::kTargetKey);
    EXPECT_FALSE(m_Example->ShowCard(12345)) << "no tables, no card";
    EXPECT_FALSE(m_Example->PlaySkill(1));
}

TEST_F(ExampleTest, TheIdleBreaksIntoSkill02OnlyAfterMoreThanThreeLoopsAtEvenOdds) {
    m_Example->ShowIdleBreaker("knight");
    game::ECharacter* shown = m_Example->model.Get();
    ASSERT_NE(shown, nullptr);
    // Loops 4 and 5 draw: the first draw (1) keeps the idle, the second (0) breaks it.
    Random::Script({1, 0});
    // Loops 1 to 3 take no draw. Loop 4 takes the 1 and stays idle, so the 0 is left for the
    // fifth.
    for (int loop = 1; loop <= 4; ++loop) {
        // Reports the end of the animation by hand, so no frames have to run for a loop to pass.
        shown->OnAnimationPlayEnd("idle");
        EXPECT_EQ(shown->AnimationName(), "idle") << "loop " << loop;
    }
    shown->OnAnimationPlayEnd("idle");
    EXPECT_EQ(shown->AnimationName(), Example::kBreakAnimation);
    // The count starts over with the break, so more than three idle loops are needed before the
    // next draw.
    EXPECT_EQ(m_Example->idleLoops, 0);
    shown->OnAnimationPlayEnd(Example::kBreakAnimation);
    EXPECT_EQ(shown->AnimationName(), "idle");
}

TEST_F(ExampleTest, AFlightClosesInOnTheTargetByItsAgeShareAndEndsAfterThreeSeconds) {
    // With the target at the origin, the effect's position is simply the start scaled by the share
    // of the way still left.
    m_Example->target->Position(Vec3{0, 0, 0});
    // The three draws become x, y and z of the starting point.
    Random::Script({1.0, 2.0, 4.0});
    m_Example->LaunchFly();
    ASSERT_EQ(m_Example->flights.size(), 1u);
    Ref<game::ESfx> effect = m_Example->flights[0].effect;
    EXPECT_EQ(effect->Position(), (Vec3{1, 2, 4}));
    Frame(0.5f);
    // Half a second old: 5 % of the way.
    Vec3 at = effect->Position();
    // 95 % of the start (1, 2, 4) is left: 0.95, 1.9 and 3.8.
    EXPECT_NEAR(at.x, 0.95f, 1e-4f);
    EXPECT_NEAR(at.y, 1.9f, 1e-4f);
    EXPECT_NEAR(at.z, 3.8f, 1e-4f);
    // Five more half seconds make an age of 3. The effect is described with a life of 10, so it is
    // the flight that ends it here.
    Frames(5, 0.5f);
    EXPECT_TRUE(m_Example->flights.empty());
    EXPECT_TRUE(!effect || effect->isDisposed);
}

TEST_F(ExampleTest, ACardsSkillPlaysOnTheModelAndCastsItsEffectsAtTheTargetAndTheArea) {
    // The tables are filled by hand from tab-separated text whose first line names the columns.
    game::ConfigManager tables;
    tables.m_Configs = std::make_unique<game::ConfigExport>();
    game::ConfigExport& c = *tables.m_Configs;
    // The rows form a chain: card 7 leads to template 1001, that to represent 101 with the path
    // "knight", and its second skill slot to skill 51.
    ASSERT_TRUE(c.LoadCardSetting("CardSetting.bytes", Text("CardID\tNpcTemplateID\n7\t1001\n")));
    ASSERT_TRUE(c.LoadNpcTemplate(
        "NpcTemplate.bytes",
        Text("Id\tRepresentID\tSkillID_1\tSkillID_2\tSkillID_3\n1001\t101\t0\t51\t0\n")));
    ASSERT_TRUE(c.LoadNpcRepresent("NpcRepresent.bytes", Text("id\tpath\n101\tknight\n")));
    ASSERT_TRUE(c.LoadSkill("Skill.bytes", Text("Id\tAnimName1\tTagName1\tEffectName\tHitEffect\n"
                                                "51\tattack\tfx_tag\tfx_area\tfx_hit\n")));
    for (const char* key : {"fx_tag", "fx_area", "fx_hit"}) {
        // A life of 5 keeps the three effects in play while the scene is searched.
        Describe(key, {{"lifeTime", 5}});
    }

    ASSERT_TRUE(m_Example->ShowCard(7));
    EXPECT_EQ(m_Example->model->url, "knight");
    // Skills count from 1, and SkillID_1 is 0 in the template, which stands for an empty slot.
    EXPECT_FALSE(m_Example->PlaySkill(1)) << "the card has no first skill";
    // The template has three skill columns, so a fourth is refused.
    EXPECT_FALSE(m_Example->PlaySkill(4));
    ASSERT_TRUE(m_Example->PlaySkill(2));
    EXPECT_EQ(m_Example->model->AnimationName(), "attack");

    std::map<std::string, game::ESfx*> cast;
    for (Node* root : Scenes::GetActive()->GetRoots()) {
        // The argument true includes inactive nodes, so the check below has to sort out the idle
        // ones.
        for (game::ESfx* effect : root->GetComponentsInChildren<game::ESfx>(true)) {
            // Pooled effects stay in the scene graph. An empty url or the disposed flag marks
            // those that are not in use.
            if (!effect->url.empty() && !effect->isDisposed) {
                cast[effect->url] = effect;
            }
        }
    }
    ASSERT_EQ(cast.size(), 3u);
    // Each column of the skill row has its own place: TagName1 goes on the model, HitEffect on the
    // target, and EffectName to a fixed point of the area.
    EXPECT_EQ(cast["fx_tag"]->Owner(), m_Example->model.Get());
    EXPECT_EQ(cast["fx_hit"]->Owner(), m_Example->target.Get());
    EXPECT_EQ(cast["fx_area"]->Position(), (Vec3{3, 0, 3}));
    // The manager is a local of this test, so the static pointer is cleared before it goes out of
    // scope.
    game::ConfigManager::Inst = nullptr;
}

}  // namespace
