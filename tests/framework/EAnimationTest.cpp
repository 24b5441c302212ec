// The model animation driver over a small controller: requests by name and frame, the clip
// lengths that decide between starting a state and fading to it, the loop-end and one-shot end
// callbacks of its model, the authored speed and state selector, the clip list, Stop and the
// driver's end; and the driver as a template file authors it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/EAnimation.h"
#include "framework/EDisplay.h"
#include "framework/ELocator.h"
#include "platform/engine/AnimationClip.h"
#include "platform/engine/Animator.h"
#include "platform/engine/AnimatorController.h"
#include "platform/engine/ClipAnimation.h"
#include "platform/engine/Node.h"
#include "platform/engine/Object.h"
#include "platform/engine/Player.h"
#include "platform/engine/Template.h"
#include "tests/support/AssetFixture.h"
#include "tests/support/CaseName.h"
#include "tests/support/EngineAssets.h"
#include "tests/support/TemplateBuilder.h"

using namespace platform::engine;
using game::EAnimation;
using game::EDisplay;

namespace {

// idle loops over 1 s, at01 runs 0.8 s, run loops over 2 s; birth is a state without a clip.
const char* const kController = R"({"format": "controller/1",
  "clips": [{"name": "idle", "length": 1, "loop": true}, {"name": "at01", "length": 0.8},
            {"name": "run", "length": 2, "loop": true}],
  "layers": [{"states": [{"name": "idle", "clip": "idle"}, {"name": "at01", "clip": "at01"},
                         {"name": "run", "clip": "run"}, {"name": "birth"}]}]})";

// The request log and animNameHash hold states as hashes, so expected names go through the
// animator's own hash function before they are compared.
int32_t Hash(const std::string& name) {
    return Animator::StringToHash(name);
}

// The model that owns a driver; its callbacks are what the tests watch.
class ProbeModel final : public BehaviourOf<ProbeModel, EDisplay> {};

// What the driver asked of the controller, after the set-up.
std::vector<Animator::Request> Requests() {
    // The log belongs to the Animator class, not to one animator, so it must be cleared before a
    // test can count what a single call added.
    return Animator::GetRequests();
}

// Gives the tests one controller and one model, and builds drivers on request. m_Driver names the
// driver made last, so a second MakeDriver call moves TheAnimator to the new node while references
// to the first driver still mean the old one.
class EAnimationTest : public zvtest::AssetFixture {
protected:
    void SetUp() override {
        AssetFixture::SetUp();
        std::string error;
        m_Controller = zvtest::ReadEngineAsset<AnimatorController>("knight", kController, &error);
        // A fatal failure here ends SetUp early, and gtest then skips the test body, so no test
        // runs with a null controller.
        ASSERT_TRUE(m_Controller) << error;
        // The model sits on a node of its own, so a test can destroy it and leave the driver and
        // its animator running.
        m_Owner = Node::Create("model")->AddComponent<ProbeModel>();
    }

    // A driver over an animator; with the clip lengths when the animator has its controller
    // before the driver is made, without them when it gets it afterwards.
    EAnimation& MakeDriver(bool withClipMap = true) {
        Ref<Node> node = Node::Create("knight");
        // The animator goes on the node before the driver, because the driver looks for it while
        // it is being created.
        auto* animator = node->AddComponent<Animator>();
        if (withClipMap) {
            animator->SetController(m_Controller);
        }
        EAnimation* driver = node->AddComponent<EAnimation>();
        if (!withClipMap) {
            // The animator now plays the states as usual, but the driver read the clip lengths at
            // its creation and does not read them again, so ClipMap stays without a value.
            animator->SetController(m_Controller);
        }
        // The end callbacks live on the model, and the driver reaches them through owner.
        driver->owner = Ref<EDisplay>(m_Owner.Get());
        m_Driver = driver;
        // Cleared last, so that whatever the set-up sent is not counted by the test.
        Animator::ClearRequests();
        return *driver;
    }
    // Goes through m_Driver, so it can be used only after MakeDriver and while that driver still
    // exists.
    Animator& TheAnimator() { return *m_Driver->animator; }
    float Now() { return TheAnimator().GetCurrentState().normalizedTime; }

    Ref<AnimatorController> m_Controller;
    Ref<ProbeModel> m_Owner;
    Ref<EAnimation> m_Driver;
};

TEST_F(EAnimationTest, CreationFindsTheControllerAndItsClipLengths) {
    EAnimation& driver = MakeDriver();
    ASSERT_TRUE(driver.animator);
    ASSERT_TRUE(driver.ClipMap.has_value());
    // The map is keyed by clip, not by state: the controller has four states but three clips, and
    // birth is the one left out.
    EXPECT_EQ(driver.ClipMap->size(), 3u);
    EXPECT_FLOAT_EQ(driver.ClipMap->at("at01"), 0.8f);
    EXPECT_FALSE(driver.ClipMap->contains("birth"));
    // An optional without a value means that the object has no ClipAnimation at all, which is
    // different from a clip list that happens to be empty.
    EXPECT_FALSE(driver._animationClipMap.has_value()) << "no clip list on the object";

    EXPECT_FALSE(MakeDriver(false).ClipMap.has_value()) << "the controller came later";
}

TEST_F(EAnimationTest, ANameTwiceInAFramePlaysOnceAndTheNextFrameRestartsIt) {
    EAnimation& driver = MakeDriver();
    driver.PlayAnimation("run");
    // _logPlayingName holds the name when a request was carried out and is emptied when it was
    // ignored, which lets the test tell the two calls apart.
    EXPECT_EQ(driver._logPlayingName, "run");
    driver.PlayAnimation("run");
    EXPECT_EQ(driver._logPlayingName, "") << "the repeat was ignored";
    ASSERT_EQ(Requests().size(), 1u);

    // The block on a repeated name covers one frame. After this step the same name is accepted
    // again, even though run is still playing.
    Frame();
    driver.PlayAnimation("run");
    ASSERT_EQ(Requests().size(), 2u);
    // A restart of the running state takes the same route as a first start: with no played time it
    // is a cross-fade.
    EXPECT_EQ(Requests()[1].action, "crossfade");
    EXPECT_EQ(driver._logPlayingName, "run");
}

TEST_F(EAnimationTest, AnEmptyNameIsIgnored) {
    EAnimation& driver = MakeDriver();
    driver.PlayAnimation("idle");
    driver.PlayAnimation("");
    // The ignored call empties the log name but leaves the last requested name alone, so an empty
    // request does not make the driver forget what it is playing.
    EXPECT_EQ(driver._lastAnimationName, "idle");
    EXPECT_EQ(driver._logPlayingName, "");
    EXPECT_EQ(Requests().size(), 1u);
}

// One request and what should reach the controller, with the expected value read according to the
// expected action.
struct StartCase {
    const char* name;
    bool withClipMap;
    const char* state;
    // In seconds. The driver divides it by the clip's length to get the normalized time it sends.
    float playedTime;
    bool logOnce;
    // "" when nothing reaches the controller.
    const char* action;
    // The normalized time of a play, the duration of a cross-fade.
    float value;
};

class EAnimationStartTest : public EAnimationTest,
                            public ::testing::WithParamInterface<StartCase> {};

TEST_P(EAnimationStartTest, LengthsDecideBetweenStartingAndFading) {
    const StartCase& c = GetParam();
    EAnimation& driver = MakeDriver(c.withClipMap);
    // Must be set before the request, since it decides whether a name that the clip lengths and
    // the controller do not know is sent anyway.
    driver.logOnce = c.logOnce;
    driver.PlayAnimation(c.state, c.playedTime);

    std::vector<Animator::Request> requests = Requests();
    // The fields are C strings, so they are wrapped before the test for emptiness; comparing the
    // pointers would not compare the text.
    if (std::string(c.action).empty()) {
        EXPECT_TRUE(requests.empty());
        return;
    }
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].action, c.action);
    EXPECT_EQ(requests[0].state, Hash(c.state));
    EXPECT_FLOAT_EQ(requests[0].value, c.value);
    EXPECT_EQ(driver.animNameHash, Hash(c.state));
    // An accepted request puts this back to -1, so the loop count of the state before is not
    // applied to the new one.
    EXPECT_EQ(driver.lastNormalizeTime, -1);
}

// Played time over length gives the start: 0.4 s of the 0.8 s at01 is 0.5. At time 0, or for a
// state with no known length such as birth, the driver fades over 0.05 instead. Without a clip map
// the length is taken as 0.001 s, so 0.002 s becomes 2.0. The name nope is dropped unless logOnce
// is set; then it is sent and the controller logs it as ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, EAnimationStartTest,
    ::testing::Values(
        StartCase{"a clip at played time 0 fades", true, "at01", 0.0f, false, "crossfade", 0.05f},
        StartCase{"a clip at a played time starts there", true, "at01", 0.4f, false, "play", 0.5f},
        StartCase{"a state without a clip fades at played time 0", true, "birth", 0.0f, false,
                  "crossfade", 0.05f},
        StartCase{"a state without a clip fades at a played time", true, "birth", 0.3f, false,
                  "crossfade", 0.05f},
        StartCase{"without clip lengths a played time counts against 0.001 s", false, "run", 0.002f,
                  false, "play", 2.0f},
        StartCase{"an unknown name is not sent", true, "nope", 0.0f, false, "", 0.0f},
        StartCase{"an unknown name is sent when logOnce is set", true, "nope", 0.0f, true,
                  "ignored", 0.05f}),
    zvtest::CaseName());

TEST_F(EAnimationTest, ALoopEndIsReportedOncePerLoopAndANewStateStartsTheCountAgain) {
    EAnimation& driver = MakeDriver();
    std::vector<std::string> ends;
    // Unlike oncePlayEnd, this callback stays on the model after a call, so it is assigned once
    // and serves both animations below.
    m_Owner->OnAnimationPlayEnd = [&](const std::string& name) { ends.push_back(name); };

    driver.PlayAnimation("idle");
    // Ten steps of 0.25 s make 2.5 s, so idle passes its end at 1 s and at 2 s, and the half loop
    // left over must not be reported.
    Frames(10, 0.25f);  // 2.5 loops of 1 s
    EXPECT_EQ(ends, (std::vector<std::string>{"idle", "idle"}));

    driver.PlayAnimation("run");  // 2 s a loop, from 0 once the fade has run
    // One second is half of run's loop. An end reported here could only come from the change of
    // state itself.
    Frames(4, 0.25f);
    EXPECT_EQ(ends.size(), 2u) << "the old state's count does not carry over";
    // Now 2.5 s have passed since the request, enough for the short fade and one loop of 2 s but
    // not for a second loop.
    Frames(6, 0.25f);
    EXPECT_EQ(ends, (std::vector<std::string>{"idle", "idle", "run"}));
}

// One order of events around a one-shot animation, with the calls expected from the model's
// callback and from the driver's own.
struct OnceCase {
    const char* name;
    // The model's callback is set before the request (else after it).
    bool setBefore;
    // The model is gone before the end.
    bool ownerGone;
    int modelCalls;
    int secondCalls;
};

class EAnimationOnceTest : public EAnimationTest, public ::testing::WithParamInterface<OnceCase> {};

// The driver notes at the request whether there is something to call at the end. A callback
// assigned later belongs to a later request and must not fire for the animation already running.
TEST_P(EAnimationOnceTest, OnlyCallbacksPresentAtTheStartAreCalledAtTheEnd) {
    const OnceCase& c = GetParam();
    EAnimation& driver = MakeDriver();
    int modelCalls = 0;
    int secondCalls = 0;
    auto modelEnd = [&](EDisplay& model, const std::string& name) {
        // The callback receives the model itself, not a copy, together with the name of the
        // animation that ended.
        EXPECT_EQ(&model, m_Owner.Get());
        EXPECT_EQ(name, "at01");
        ++modelCalls;
    };
    if (c.setBefore) {
        m_Owner->oncePlayEnd = modelEnd;
        // This second callback is stored on the driver, not on the model, so it is still called
        // when the model has been destroyed.
        driver.oncePlayEnd2 = [&] { ++secondCalls; };
    }
    driver.PlayAnimation("at01");
    if (!c.setBefore) {
        m_Owner->oncePlayEnd = modelEnd;
    }
    if (c.ownerGone) {
        // Destroying the node takes the model with it, and m_Owner then tests false. The driver's
        // own reference empties too, so at the end it has to skip the model's callback.
        Object::DestroyImmediate(m_Owner->GetNode());
    }
    Frames(4, 0.25f);  // past the 0.8 s of at01
    // Another second after the end, to show that the callbacks do not run a second time.
    Frames(4, 0.25f);

    EXPECT_EQ(modelCalls, c.modelCalls);
    EXPECT_EQ(secondCalls, c.secondCalls);
    EXPECT_FALSE(driver.canCallBack);
    EXPECT_FALSE(driver.oncePlayEnd2);
    if (m_Owner) {
        // A callback that was called has been taken off the model. One assigned after the request
        // was not called and stays in place for the next request.
        EXPECT_EQ(static_cast<bool>(m_Owner->oncePlayEnd), c.modelCalls == 0 && !c.setBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EAnimationOnceTest,
                         ::testing::Values(OnceCase{"set before the request", true, false, 1, 1},
                                           OnceCase{"set after the request", false, false, 0, 0},
                                           OnceCase{"model gone", true, true, 0, 1}),
                         zvtest::CaseName());

// The driver has to take a callback off the model before calling it. If it cleared the field
// afterwards, it would throw away the one assigned inside the call, and idle would not be
// recorded.
TEST_F(EAnimationTest, AnEndCallbackThatStartsTheNextAnimationKeepsItsOwnCallback) {
    EAnimation& driver = MakeDriver();
    std::vector<std::string> ended;
    m_Owner->oncePlayEnd = [&](EDisplay&, const std::string& name) {
        ended.push_back(name);
        // Assigned before the next request, because a callback missing when the animation starts
        // is not called at its end.
        m_Owner->oncePlayEnd = [&](EDisplay&, const std::string& next) { ended.push_back(next); };
        m_Driver->PlayAnimation("idle");
    };
    driver.PlayAnimation("at01");
    // Twelve steps give 3 s, which covers the 0.8 s of at01 and the first 1 s loop of idle. The
    // second callback is also used once, so idle appears a single time.
    Frames(12, 0.25f);
    EXPECT_EQ(ended, (std::vector<std::string>{"at01", "idle"}));
}

// One value of the authored selector and the name it should start.
struct IndexCase {
    const char* name;
    // A name was requested before the selector changes.
    bool requested;
    // Counts from 1, so in the list below 1 is idle and 3 is at01. Zero selects nothing.
    int32_t index;
    // "" when nothing is played.
    const char* played;
};

class EAnimationIndexTest : public EAnimationTest,
                            public ::testing::WithParamInterface<IndexCase> {};

TEST_P(EAnimationIndexTest, TheSelectorPlaysItsNameOfTheList) {
    const IndexCase& c = GetParam();
    EAnimation& driver = MakeDriver();
    driver.animationList = {"idle", "run", "at01"};
    if (c.requested) {
        driver.PlayAnimation("idle");
    }
    // Lets the first request settle, so that what is logged after the clear comes from the
    // selector alone.
    Frame();
    Animator::ClearRequests();
    driver.animationIndex = c.index;
    // Assigning the field sends nothing by itself; the driver compares it with the old value
    // during its step.
    Frame();

    std::vector<Animator::Request> requests = Requests();
    if (std::string(c.played).empty()) {
        EXPECT_TRUE(requests.empty());
    } else {
        ASSERT_EQ(requests.size(), 1u);
        // The selector starts its state directly, where PlayAnimation without a played time would
        // fade.
        EXPECT_EQ(requests[0].action, "play");
        EXPECT_EQ(requests[0].state, Hash(c.played));
    }
    // Once a name has been requested, an index outside the list is still remembered as seen, so it
    // is not tried again in later steps. Before any request the selector is not looked at and the
    // old value stays 0.
    EXPECT_EQ(driver._oldAnimationIndex, c.requested ? c.index : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, EAnimationIndexTest,
                         ::testing::Values(IndexCase{"second", true, 2, "run"},
                                           IndexCase{"last", true, 3, "at01"},
                                           IndexCase{"zero", true, 0, ""},
                                           IndexCase{"past the list", true, 4, ""},
                                           IndexCase{"negative", true, -1, ""},
                                           IndexCase{"before any request", false, 2, ""}),
                         zvtest::CaseName());

TEST_F(EAnimationTest, AChangedSpeedReachesTheControllerInTheNextStep) {
    EAnimation& driver = MakeDriver();
    driver.PlayAnimation("run");
    driver.speed = 2.0f;
    // Speed() reads the controller, which still runs at 1 because the authored field is copied
    // over during the step.
    EXPECT_FLOAT_EQ(driver.Speed(), 1.0f);
    Frame();
    EXPECT_FLOAT_EQ(driver.Speed(), 2.0f);
    EXPECT_FLOAT_EQ(driver._oldSpeed, 2.0f);

    // The game's own setting stays until the authored value changes again.
    driver.Speed(0.5f);
    // The step compares speed with _oldSpeed. Both are 2, so nothing is written and the 0.5 set
    // directly survives.
    Frame();
    EXPECT_FLOAT_EQ(TheAnimator().GetSpeed(), 0.5f);
}

TEST_F(EAnimationTest, StopRestoresThePlacementSpeedAndSelector) {
    Ref<Node> node = Node::Create("knight");
    // The placement has to be set before the driver is added, since creation remembers it as the
    // one that Stop restores.
    node->SetLocalPosition(Vec3{1, 2, 3});
    node->SetLocalEulerAngles(Vec3{0, 90, 0});
    node->SetLocalScale(Vec3{2, 2, 2});
    auto* driver = node->AddComponent<EAnimation>();

    node->SetLocalPosition(Vec3{5, 0, 5});
    node->SetLocalEulerAngles(Vec3{10, 180, 0});
    node->SetLocalScale(Vec3{0.5f, 0.5f, 0.5f});
    driver->speed = 3.0f;
    driver->animationIndex = 2;
    // No frame runs between the changes and this call, so Stop itself has to reset the fields
    // without relying on a step.
    driver->Stop();

    EXPECT_EQ(node->GetLocalPosition(), (Vec3{1, 2, 3}));
    EXPECT_NEAR(node->GetLocalEulerAngles().x, 0.0f, 1e-3f);
    EXPECT_NEAR(node->GetLocalEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(node->GetLocalScale(), (Vec3{2, 2, 2}));
    EXPECT_FLOAT_EQ(driver->speed, 1.0f);
    EXPECT_EQ(driver->animationIndex, 0);
    EXPECT_FLOAT_EQ(driver->Speed(), 1.0f) << "no controller";
}

TEST_F(EAnimationTest, TheClipListPlaysTheNamesItKnowsWithALength) {
    Ref<Node> node = Node::Create("knight");
    // Added and filled before the driver, which reads the names and lengths of the clip list when
    // it is created.
    auto* clips = node->AddComponent<ClipAnimation>();
    Player& player = *Player::Current();
    auto clip = [&](const char* name, float length) {
        // The player's object store takes ownership of the clip, and the returned reference only
        // points to it. The cast is valid because the object was made as an AnimationClip in the
        // same expression.
        return Ref<AnimationClip>(static_cast<AnimationClip*>(
            player.GetObjects().Add(std::make_unique<AnimationClip>(name, length, false))));
    };
    clips->AddClip(clip("spin", 0.5f), "spin");
    clips->AddClip(clip("pose", 0.0f), "pose");
    node->AddComponent<Animator>()->SetController(m_Controller);
    auto* driver = node->AddComponent<EAnimation>();
    ASSERT_TRUE(driver->_animationClipMap.has_value());
    EXPECT_FLOAT_EQ(driver->_animationClipMap->at("spin"), 0.5f);
    Animator::ClearRequests();
    // Each of the two players keeps a log of its own, and both are cleared so that the test can
    // see which one was asked.
    ClipAnimation::ClearRequests();

    driver->PlayAnimation("spin");
    EXPECT_TRUE(driver->NodeAnimationIsPlaying());
    EXPECT_EQ(clips->GetPlayingName(), "spin");
    EXPECT_TRUE(Animator::GetRequests().empty()) << "the clip list played it";

    // A length of 0 rules the clip list out, and the controller has no state called pose. The
    // request therefore ends nowhere and spin goes on.
    driver->PlayAnimation("pose");
    EXPECT_EQ(clips->GetPlayingName(), "spin") << "a clip of length 0 goes to the controller";
    EXPECT_EQ(Animator::GetRequests().size(), 0u) << "and the controller does not know it";

    // Effects add clips at run time; a name already there keeps its clip.
    driver->AddClip(clip("cast", 1.5f), "cast");
    // The name spin is taken, so the 9 s clip is refused in both places: the list keeps its 0.5 s
    // clip and the driver keeps the matching length.
    driver->AddClip(clip("other", 9.0f), "spin");
    EXPECT_FLOAT_EQ(driver->_animationClipMap->at("cast"), 1.5f);
    EXPECT_FLOAT_EQ(clips->GetClip("spin")->GetLength(), 0.5f);
    EXPECT_FLOAT_EQ(driver->_animationClipMap->at("spin"), 0.5f);
    Frame();
    driver->PlayAnimation("cast");
    EXPECT_EQ(clips->GetPlayingName(), "cast");

    // The authored speed waits while the clip list is not playing.
    Frames(12, 0.25f);
    // Twelve steps are 3 s, twice the length of cast, so the clip list has stopped by now.
    EXPECT_FALSE(driver->NodeAnimationIsPlaying());
    driver->speed = 4.0f;
    Frame();
    EXPECT_FLOAT_EQ(driver->Speed(), 1.0f);
}

TEST_F(EAnimationTest, TheDriversEndStopsItsController) {
    EAnimation& driver = MakeDriver();
    driver.PlayAnimation("run");
    // Fetched before the driver is destroyed, because TheAnimator goes through it. The reference
    // stays valid since only the component is destroyed, not the node that holds the animator.
    Animator& animator = TheAnimator();
    Object::DestroyImmediate(&driver);
    EXPECT_FLOAT_EQ(animator.GetSpeed(), 0.0f);
    EXPECT_EQ(Requests().back().action, "stop");
}

TEST_F(EAnimationTest, ATemplateAuthorsTheDriverBesideItsLocator) {
    // The template names its controller by this key, so the controller has to be in the package
    // when the template loads.
    Package().Add("knight_ctrl", "controllers/knight.controller.json", kController);
    zvtest::TemplateBuilder t("knight");
    // The animator is authored on the child while the driver sits on the root, so the driver has
    // to search below its own node to find it.
    t.Node("body")
        .Component(".", "EAnimation",
                   {{"boneCount", 12},
                    {"nodeCount", 30},
                    {"speed", 2},
                    {"animationIndex", 1},
                    {"animationList", {"idle", "run"}},
                    {"logOnce", true}})
        .Component(".", "ELocator")
        .Component("body", "Animator", {{"controller", "knight_ctrl"}});
    Package().Add("knight", "models/knight.prefab.json", t.Text());
    Ref<Template> loaded = LoadTemplate("knight");
    ASSERT_TRUE(loaded);
    Ref<Node> knight = Object::Instantiate(loaded.Get());

    auto* driver = knight->GetComponent<EAnimation>();
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->boneCount, 12);
    EXPECT_EQ(driver->nodeCount, 30);
    EXPECT_EQ(driver->animationIndex, 1);
    EXPECT_EQ(driver->animationList, (std::vector<std::string>{"idle", "run"}));
    EXPECT_TRUE(driver->logOnce);
    // The template says 2, but creation overwrites speed after the authored values are in, while
    // the selector keeps its authored 1.
    EXPECT_FLOAT_EQ(driver->speed, 1.0f) << "creation starts at speed 1";
    EXPECT_EQ(driver->animator.Get(), knight->FindDirectChild("body")->GetComponent<Animator>());
    EXPECT_EQ(driver->_locator.Get(), knight->GetComponent<game::ELocator>());
    ASSERT_TRUE(driver->ClipMap.has_value());
    // The controller came with the template and was in place when the driver was created, so the
    // lengths could be read, unlike with a controller set later.
    EXPECT_FLOAT_EQ(driver->ClipMap->at("run"), 2.0f);
}

TEST_F(EAnimationTest, AnUnknownMemberFailsTheTemplate) {
    zvtest::TemplateBuilder t("knight");
    // The misspelled key is not skipped with the rest of the component kept: it makes the whole
    // template fail to load.
    t.Component(".", "EAnimation", {{"animationLst", {"idle"}}});
    Package().Add("knight", "models/knight.prefab.json", t.Text());
    EXPECT_FALSE(LoadTemplate("knight"));
}

}  // namespace
