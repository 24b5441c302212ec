// Particle systems (how long they play, stops, playing on awake), trail clears and line points.
#include <gtest/gtest.h>

#include "platform/engine/EngineLog.h"
#include "platform/engine/LineRenderer.h"
#include "platform/engine/Node.h"
#include "platform/engine/ParticleRenderer.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/TrailRenderer.h"
#include "tests/support/EngineFixture.h"

using namespace platform::engine;

namespace {

// Steps the engine by frames of a fixed length and checks when particle systems start, run out or
// stop. A system begins playing when its node first becomes active, so tests that change
// play-on-awake must keep the node inactive until that is set. Trails and lines are checked
// through the state they keep: a count of clears, and points that ignore the node's movement.
class ParticleLineTest : public zvtest::EngineFixture {
protected:
    // Not looping: 1 s of emission, particles living up to 2 s.
    ParticleSystem* OneShot(float speed) {
        // The node is active, so the system is already playing when AddComponent returns. The
        // settings below therefore apply to a running system.
        ParticleSystem* system = Node::Create("spark")->AddComponent<ParticleSystem>();
        system->SetLooping(false);
        system->SetDuration(1.0f);
        // The upper end of the curve is what counts for the playing time: the last particle may be
        // born at 1 s and live 2 s, which gives 3 s in all.
        system->SetStartLifetime(MinMaxCurve(0.5f, 2.0f));
        system->SetSimulationSpeed(speed);
        return system;
    }
};

TEST_F(ParticleLineTest, AOneShotPlaysForItsDurationAndTheLongestLifetimeScaledBySpeed) {
    for (float speed : {1.0f, 2.0f}) {
        ParticleSystem* system = OneShot(speed);
        ASSERT_TRUE(system->IsPlaying()) << "plays on awake";
        // Stops just short of the 3 s. At speed 1, 29 frames make 2.9 s; at speed 2, 14.5 is cut
        // to 14 frames, and 1.4 s run twice as fast make 2.8 s. The two frames after that lead to
        // 3.1 s and 3.2 s, past the end in both cases.
        Frames(static_cast<int>(29 / speed), 0.1f);
        EXPECT_TRUE(system->IsPlaying()) << speed;
        Frames(2, 0.1f);
        EXPECT_FALSE(system->IsPlaying()) << speed;
        EXPECT_EQ(system->GetStopCount(), 0) << "ending by itself is no Stop";
    }
}

TEST_F(ParticleLineTest, ALoopingSystemPlaysUntilStopAndStopsAreCounted) {
    ParticleSystem* system = Node::Create("aura")->AddComponent<ParticleSystem>();
    EXPECT_TRUE(system->IsLooping());
    Frames(100, 0.1f);
    EXPECT_TRUE(system->IsPlaying());
    system->Stop();
    // A Stop on a system that has already stopped still counts, so the total is the number of
    // calls, not of changes from playing to stopped.
    system->Stop();
    EXPECT_FALSE(system->IsPlaying());
    EXPECT_EQ(system->GetStopCount(), 2);
    system->Play();
    EXPECT_TRUE(system->IsPlaying());
}

TEST_F(ParticleLineTest, PlayOnAwakeDecidesWhenTheNodeFirstBecomesActive) {
    Ref<Node> node = Node::Create("fx");
    // Has to come before AddComponent. On an active node the system would start at once, and
    // SetPlayOnAwake(false) would come too late to prevent it.
    node->SetActive(false);
    ParticleSystem* quiet = node->AddComponent<ParticleSystem>();
    quiet->SetPlayOnAwake(false);
    Ref<Node> other = Node::Create("fx2");
    other->SetActive(false);
    ParticleSystem* loud = other->AddComponent<ParticleSystem>();
    EXPECT_FALSE(loud->IsPlaying());
    node->SetActive(true);
    other->SetActive(true);
    EXPECT_FALSE(quiet->IsPlaying());
    EXPECT_TRUE(loud->IsPlaying());
    // Nobody added a renderer: adding the particle system brings one along, and exactly one.
    EXPECT_NE(node->GetComponent<ParticleRenderer>(), nullptr);
    EXPECT_EQ(node->GetComponents<ParticleRenderer>().size(), 1u);
}

TEST_F(ParticleLineTest, TrailClearsAreCounted) {
    TrailRenderer* trail = Node::Create("trail")->AddComponent<TrailRenderer>();
    // The trail has had no frame to draw anything, yet the clear is counted all the same.
    trail->Clear();
    trail->Clear();
    EXPECT_EQ(trail->GetClearCount(), 2);
}

TEST_F(ParticleLineTest, LinePointsStayInWorldSpaceAndOutOfRangeIsRefused) {
    Ref<Node> node = Node::Create("line");
    LineRenderer* line = node->AddComponent<LineRenderer>();
    EXPECT_TRUE(line->GetUseWorldSpace());
    // Sets the valid indices to 0 and 1; SetPosition does not grow the line by itself.
    line->SetPositionCount(2);
    EXPECT_TRUE(line->SetPosition(0, {0, 0, 0}));
    EXPECT_TRUE(line->SetPosition(1, {3, 0, 4}));
    // Moves the node after the points were set. Point 1 must stay at (3, 0, 4) and not become (13,
    // 0, 4).
    node->SetPosition({10, 0, 0});
    EXPECT_EQ(line->GetPosition(1), (Vec3{3, 0, 4}));

    // Index 2 equals the count and is the first one out of range. A refused call returns false and
    // logs an error that names the index, the number of points and the node.
    EXPECT_FALSE(line->SetPosition(2, {1, 1, 1}));
    EXPECT_FALSE(line->SetPosition(-1, {1, 1, 1}));
    EXPECT_EQ(EngineLog::Instance().Count(
                  "LineRenderer.SetPosition: index 2 out of range (2 points) on line"),
              1u);
    // Reading out of range gives zero instead of failing.
    EXPECT_EQ(line->GetPosition(7), Vec3::Zero());
    // A negative count is taken as 0.
    line->SetPositionCount(-3);
    EXPECT_EQ(line->GetPositionCount(), 0);
}

}  // namespace
