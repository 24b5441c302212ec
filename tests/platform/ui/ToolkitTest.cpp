// The UI toolkit's root and stage as the camera fit and the camera stack use them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/EngineLog.h"
#include "platform/engine/EngineScene.h"
#include "platform/engine/IHostBehaviour.h"
#include "platform/engine/Node.h"
#include "platform/engine/Player.h"
#include "platform/engine/Scenes.h"
#include "platform/ui/Toolkit.h"
#include "tests/support/EngineFixture.h"

using platform::ui::Toolkit;

namespace {

class ToolkitTest : public zvtest::EngineFixture {};

TEST_F(ToolkitTest, TheNewestToolkitIsTheInstanceUntilItGoes) {
    EXPECT_EQ(Toolkit::Inst(), nullptr);
    {
        Toolkit first;
        EXPECT_EQ(Toolkit::Inst(), &first);
        // The test sets no size itself, so 828 x 1792 is what the root takes on under the fixture.
        EXPECT_FLOAT_EQ(first.GetRoot().GetActualWidth(), 828.0f);
        EXPECT_FLOAT_EQ(first.GetRoot().GetActualHeight(), 1792.0f);
        {
            // While it lives, the second toolkit replaces the first as the instance. Its end
            // leaves the instance null, although the first is still alive in the outer block.
            Toolkit second;
            EXPECT_EQ(Toolkit::Inst(), &second);
        }
        EXPECT_EQ(Toolkit::Inst(), nullptr) << "an older toolkit does not come back";
    }
    EXPECT_EQ(Toolkit::Inst(), nullptr);
}

TEST_F(ToolkitTest, TheStageCameraLivesOnAPersistentNodeUntilRemoved) {
    platform::engine::Camera* camera = nullptr;
    {
        Toolkit toolkit;
        camera = toolkit.GetStage().GetCamera();
        ASSERT_NE(camera, nullptr);
        platform::engine::Node* node = camera->GetNode();
        EXPECT_EQ(node->GetName(), "Stage Camera");
        EXPECT_EQ(node->GetScene(), platform::engine::Scenes::GetPersistent());
        EXPECT_EQ(camera->GetRenderType(), platform::engine::Camera::RenderType::Base);

        // The reference tests false once its node is destroyed, so the check after the removal
        // does not have to touch the raw node pointer.
        platform::engine::Ref<platform::engine::Node> held(node);

        toolkit.GetStage().RemoveCamera();
        EXPECT_EQ(toolkit.GetStage().GetCamera(), nullptr);
        EXPECT_FALSE(held) << "its node goes with it";

        // A removed camera can be made again. This one's node is then destroyed from outside the
        // stage, so the toolkit's destructor at the end of the block has to cope with a camera
        // that is already gone.
        ASSERT_TRUE(toolkit.GetStage().CreateCamera());
        camera = toolkit.GetStage().GetCamera();
        ASSERT_NE(camera, nullptr);
        held = platform::engine::Ref<platform::engine::Node>(camera->GetNode());
        ASSERT_TRUE(held);
        platform::engine::Object::DestroyImmediate(held);
    }
    // Covers both cameras: neither the removed one nor the one destroyed from outside leaves a
    // root node in the persistent scene.
    EXPECT_EQ(platform::engine::Scenes::GetPersistent()->GetRoots().size(), 0u);
}

// Logs its update and, from its update, whether the toolkit's clock has moved yet this frame.
class ClockWatcher : public platform::engine::IHostBehaviour {
public:
    // The log is borrowed, so the string must outlive the behaviour, which the player holds.
    explicit ClockWatcher(std::string* log) : m_Log(log) {}
    // Reads the clock before the toolkit has advanced it for this frame; -1 would show that there
    // is no toolkit.
    void Update(float) override {
        const Toolkit* toolkit = Toolkit::Inst();
        *m_Log += "host@" + std::to_string(toolkit != nullptr ? toolkit->Time() : -1.0) + " ";
    }

private:
    std::string* m_Log;
};

TEST_F(ToolkitTest, ThePlayerUpdatesItsToolkitRightAfterTheHostsUpdate) {
    EXPECT_EQ(Toolkit::Find(Engine()), nullptr) << "made on first use only";
    std::string log;
    Engine().AddBehaviour(std::make_unique<ClockWatcher>(&log));
    Toolkit& toolkit = Toolkit::Of(Engine());
    EXPECT_EQ(Toolkit::Inst(), &toolkit);
    EXPECT_EQ(&Toolkit::Of(Engine()), &toolkit) << "one per player";
    toolkit.AddTicker(Toolkit::Phase::Timers, {},
                      [&](float dt) { log += "toolkit+" + std::to_string(dt) + " "; });
    Frames(2, 0.25f);
    // Within each frame the host logs first and sees the time of the frame before: 0 in the first
    // frame, 0.25 in the second. The toolkit then ticks by 0.25, which brings its clock to 0.5
    // after two frames.
    EXPECT_EQ(log, "host@0.000000 toolkit+0.250000 host@0.250000 toolkit+0.250000 ");
    EXPECT_DOUBLE_EQ(toolkit.Time(), 0.5);

    {
        // Unlike the two plain toolkits in the first test, the end of this one does not leave the
        // instance null, because the player's own toolkit takes the place again.
        Toolkit standalone;
        EXPECT_EQ(Toolkit::Inst(), &standalone);
    }
    EXPECT_EQ(Toolkit::Inst(), &toolkit) << "the player's own toolkit stands in again";
    Engine().Shutdown();
    EXPECT_EQ(Toolkit::Inst(), nullptr) << "it goes with the player's shut-down";
}

// Uses TEST without the engine fixture, so no player is set up for the stage to put a camera in.
TEST(ToolkitWithoutPlayerTest, HasNoStageCameraAndLogsNothing) {
    // The log is a shared instance, so entries left by earlier tests in the same process must go
    // before emptiness means anything.
    platform::engine::EngineLog::Instance().ClearRecent();
    Toolkit toolkit;
    EXPECT_EQ(toolkit.GetStage().GetCamera(), nullptr);
    EXPECT_FALSE(toolkit.GetStage().CreateCamera());
    EXPECT_TRUE(platform::engine::EngineLog::Instance().Recent().empty());
}

}  // namespace
