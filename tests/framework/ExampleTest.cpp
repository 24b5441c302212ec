// The developer scene's operations: models by key, the idle breaker and the capsule flights.
#include <gtest/gtest.h>

#include <string>

#include "framework/ECharacter.h"
#include "framework/ESfx.h"
#include "framework/Example.h"
#include "platform/engine/Node.h"
#include "platform/engine/Random.h"
#include "tests/framework/SfxFixture.h"

using namespace platform::engine;
using game::Example;

namespace {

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
        m_Example = Node::Create("example")->AddComponent<Example>();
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
    for (int loop = 1; loop <= 4; ++loop) {
        shown->OnAnimationPlayEnd("idle");
        EXPECT_EQ(shown->AnimationName(), "idle") << "loop " << loop;
    }
    shown->OnAnimationPlayEnd("idle");
    EXPECT_EQ(shown->AnimationName(), Example::kBreakAnimation);
    EXPECT_EQ(m_Example->idleLoops, 0);
    shown->OnAnimationPlayEnd(Example::kBreakAnimation);
    EXPECT_EQ(shown->AnimationName(), "idle");
}

TEST_F(ExampleTest, AFlightClosesInOnTheTargetByItsAgeShareAndEndsAfterThreeSeconds) {
    m_Example->target->Position(Vec3{0, 0, 0});
    Random::Script({1.0, 2.0, 4.0});
    m_Example->LaunchFly();
    ASSERT_EQ(m_Example->flights.size(), 1u);
    Ref<game::ESfx> effect = m_Example->flights[0].effect;
    EXPECT_EQ(effect->Position(), (Vec3{1, 2, 4}));
    Frame(0.5f);
    // Half a second old: 5 % of the way.
    Vec3 at = effect->Position();
    EXPECT_NEAR(at.x, 0.95f, 1e-4f);
    EXPECT_NEAR(at.y, 1.9f, 1e-4f);
    EXPECT_NEAR(at.z, 3.8f, 1e-4f);
    Frames(5, 0.5f);
    EXPECT_TRUE(m_Example->flights.empty());
    EXPECT_TRUE(!effect || effect->isDisposed);
}

}  // namespace
