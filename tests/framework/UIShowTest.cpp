// The model show sequence: the decorations' timetable frame by frame, a sequence that never
// ends, the animations it asks of the model's driver, the shadow values it sends, and the
// component as a template file authors it.
#include <gtest/gtest.h>

#include <string>

#include "framework/EAnimation.h"
#include "framework/FrameworkTypes.h"
#include "framework/UIShow.h"
#include "platform/engine/Animator.h"
#include "platform/engine/AnimatorController.h"
#include "platform/engine/Material.h"
#include "platform/engine/Node.h"
#include "platform/engine/Player.h"
#include "tests/support/AssetFixture.h"
#include "tests/support/EngineAssets.h"

using namespace platform::engine;
using game::EAnimation;
using game::UIShow;
using game::UIShowData;

namespace {

// Frames of an eighth of a second add up exactly.
constexpr float kStep = 0.125f;

// The state names here have to match the strings hashed in PlaysShowThenBattleIdleAtItsEnd. "show"
// has no loop flag and so comes to an end, while "battle_idle" loops.
const char* const kController = R"({"format": "controller/1",
  "clips": [{"name": "show", "length": 2}, {"name": "battle_idle", "length": 1, "loop": true}],
  "layers": [{"states": [{"name": "show", "clip": "show"},
                         {"name": "battle_idle", "clip": "battle_idle"}]}]})";

// Every node a test builds hangs below m_Model directly or through the show's holder. The helpers
// set up records first and the component last, and the tests then drive it with frames of kStep.
class UIShowTest : public zvtest::AssetFixture {
protected:
    void SetUp() override {
        AssetFixture::SetUp();
        m_Model = Node::Create("model");
    }

    // A decoration under the model, with a socket to attach it to when asked.
    UIShowData Decoration(const std::string& name, float activeTime, float lifeTime,
                          bool withSocket = false) {
        UIShowData data;
        data.activeTime = activeTime;
        data.lifeTime = lifeTime;
        Ref<Node> sfx = Node::Create(name);
        sfx->SetParent(m_Model.Get());
        data.sfxNode = sfx;
        if (withSocket) {
            // The socket is a sibling of the decoration, not its parent, so a later parent equal
            // to the socket proves that the sequence did the attaching.
            Ref<Node> socket = Node::Create(name + "_socket");
            socket->SetParent(m_Model.Get());
            data.locatorNode = socket;
        }
        return data;
    }

    // The component, made after its records so that creation resets them.
    UIShow& MakeShow(std::vector<UIShowData> list) {
        Ref<Node> holder = Node::Create("show");
        holder->SetParent(m_Model.Get());
        // The holder is switched off before the component is added, so the component wakes only at
        // SetActive(true), when its list is already filled. On an active holder it would wake with
        // an empty list and the records would miss the reset at creation.
        holder->SetActive(false);
        auto* show = holder->AddComponent<UIShow>();
        show->_sfxList = std::move(list);
        holder->SetActive(true);
        m_Show = show;
        return *show;
    }

    // Frames after the start until pred holds; -1 when it does not within the limit.
    template <class Pred>
    int FramesUntil(Pred pred, int limit = 40) {
        // A frame runs before each test of pred, so the smallest result is 1. The count starts at
        // this call and not at Play: successive calls add up, so 1 and then 4 mean frame 5 of the
        // sequence.
        for (int frame = 1; frame <= limit; ++frame) {
            Frame(kStep);
            if (pred()) {
                return frame;
            }
        }
        return -1;
    }

    Ref<Node> m_Model;
    Ref<UIShow> m_Show;
};

TEST_F(UIShowTest, DecorationsAppearAndGoOnTheirTimetable) {
    // The glow is due from 0.5 s to 1.5 s and the spark from 0 s to 0.25 s, so the spark has come
    // and gone before the glow appears.
    UIShow& show =
        MakeShow({Decoration("glow", 0.5f, 1.0f, true), Decoration("spark", 0.0f, 0.25f)});
    Frame(kStep);
    EXPECT_FALSE(show._sfxList[0].sfxNode->IsActiveSelf()) << "hidden at creation";
    EXPECT_TRUE(show.playEnd) << "idle until played";

    show.Play();
    EXPECT_FALSE(show.playEnd);
    Node* glow = show._sfxList[0].sfxNode.Get();
    Node* socket = show._sfxList[0].locatorNode.Get();
    // A position other than zero is needed here; otherwise the reset on attaching could not be
    // told from a node that never moved.
    glow->SetLocalPosition(Vec3{1.0f, 2.0f, 3.0f});

    EXPECT_EQ(FramesUntil([&] { return show._sfxList[1].sfxNode->IsActiveSelf(); }), 1)
        << "activeTime 0 appears in the first frame";
    // 0.5 s is reached in frame 4; more than that first in frame 5.
    EXPECT_EQ(FramesUntil([&] { return glow->IsActiveSelf(); }), 4);
    EXPECT_TRUE(show._sfxList[0].bBind);
    EXPECT_EQ(glow->GetParent(), socket) << "attached to its socket";
    EXPECT_FLOAT_EQ(glow->GetLocalPosition().x, 0.0f) << "and reset there";
    // The spark's 0.25 s are first exceeded in frame 3, at 0.375 s, so by frame 5 its end must
    // have been recorded.
    EXPECT_TRUE(show._sfxList[1].bLifeEnd) << "the spark went after 0.25 s";
    // More than 1.5 s first in frame 13: 8 frames after frame 5.
    EXPECT_EQ(FramesUntil([&] { return !glow->IsActiveSelf(); }), 8);
    EXPECT_TRUE(show._sfxList[0].bLifeEnd);
    EXPECT_EQ(glow->GetParent(), socket) << "it stays attached";
    EXPECT_FALSE(show.playEnd) << "the frame in which the last one went still runs";
    // The end of the whole sequence is noticed one frame after the last decoration is hidden, here
    // in frame 14.
    Frame(kStep);
    EXPECT_TRUE(show.playEnd);
}

TEST_F(UIShowTest, ADecorationWithoutALifeTimeKeepsTheSequenceRunningUntilTheNextPlay) {
    // A lifeTime of 0 means no end, not an immediate one. The 40 frames below make 5 s, far beyond
    // the activeTime of 0.25 s.
    UIShow& show = MakeShow({Decoration("prop", 0.25f, 0.0f)});
    show.Play();
    Frames(40, kStep);
    EXPECT_FALSE(show.playEnd);
    EXPECT_TRUE(show._sfxList[0].sfxNode->IsActiveSelf());

    show.Play();
    EXPECT_FALSE(show._sfxList[0].sfxNode->IsActiveSelf()) << "a new start hides it again";
    // The clock starts again with the second Play: 0.25 s is reached exactly in frame 2 and first
    // exceeded in frame 3. Had the old 5 s been kept, the prop would be back in frame 1.
    EXPECT_EQ(FramesUntil([&] { return show._sfxList[0].sfxNode->IsActiveSelf(); }), 3);
}

TEST_F(UIShowTest, PlaysShowThenBattleIdleAtItsEnd) {
    std::string error;
    auto controller = zvtest::ReadEngineAsset<AnimatorController>("hero", kController, &error);
    ASSERT_TRUE(controller) << error;
    m_Model->AddComponent<Animator>()->SetController(controller);
    auto* driver = m_Model->AddComponent<EAnimation>();
    // With an empty list no decoration takes part, and the requests come from the animation side
    // alone.
    UIShow& show = MakeShow({});
    show._eAnimation = Ref<EAnimation>(driver);
    // The request list is static and shared by all animators, so it is emptied just before Play to
    // make the counts below start at zero.
    Animator::ClearRequests();

    show.Play();
    // This is a copy of the list, which is why it is fetched again after the callback.
    auto requests = Animator::GetRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].state, Animator::StringToHash("show"));
    // An assertion that stops the test is used because the callback is called by hand below.
    ASSERT_TRUE(driver->oncePlayEnd2) << "the end of show comes back to the sequence";

    Frame(kStep);
    // Only an eighth of a second of the 2 s clip has passed. The test reports the end itself
    // instead of running the clip out.
    driver->oncePlayEnd2();
    requests = Animator::GetRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].state, Animator::StringToHash("battle_idle"));
}

TEST_F(UIShowTest, WithoutADriverTheDecorationsStillRun) {
    UIShow& show = MakeShow({Decoration("glow", 0.0f, 0.0f)});
    show.Play();
    // No driver was assigned, so both Play and PlayEnd meet an empty reference. Neither may fail
    // on it or hold back the decoration, which is due in the first frame.
    show.PlayEnd();
    Frame(kStep);
    EXPECT_TRUE(show._sfxList[0].sfxNode->IsActiveSelf());
}

TEST_F(UIShowTest, ChangeShadowHeightSendsTheValuesToEverySkinnedMaterial) {
    Ref<Node> body = Node::Create("body");
    auto* skin = body->AddComponent<SkinnedMeshRenderer>();
    Player& player = *Player::Current();
    auto material = [&] {
        // The object table takes ownership through the unique_ptr; the Ref handed back only refers
        // to the material stored there.
        return Ref<Material>(
            static_cast<Material*>(player.GetObjects().Add(std::make_unique<Material>())));
    };
    skin->SetSharedMaterials({material(), material()});
    UIShow& show = MakeShow({});
    // The body joins the show's node only after the component has woken, so a list of renderers
    // gathered at waking would be empty and the size check below would fail.
    body->SetParent(show.GetNode());

    show.ChangeShadowHeight();
    ASSERT_EQ(show.renders.size(), 1u);
    // Two materials on one renderer show that the values go to the whole list and not just to its
    // first entry.
    for (const auto& mat : skin->GetMaterials()) {
        EXPECT_FLOAT_EQ(mat->GetFloat("_ShadowHeightOffset"), 3.0f);
        EXPECT_NEAR(mat->GetFloat("_shadowAngleRadians"), -0.22685f, 1e-5f);
    }
}

}  // namespace
