// Component callbacks over a small tree: adding, activating, deactivating, disabling and
// destroying; when Start, Update and LateUpdate first reach a component; deferred against
// immediate destruction; the order of one frame; shutdown.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/engine/EngineLog.h"
#include "platform/engine/IHostBehaviour.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Node.h"
#include "platform/engine/Player.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Time.h"
#include "tests/platform/engine/EngineRecorder.h"
#include "tests/support/EngineFixture.h"

using namespace platform::engine;
using enginetest::Calls;
using enginetest::Recorder;
using enginetest::Take;

namespace {

// Types that declare some of the frame steps, in the ways components do.
class NoSteps : public BehaviourOf<NoSteps> {};
// Overrides the step as a public member. Together with the private and inherited forms below, it
// shows that access and place of declaration must not decide whether a step is found.
class PublicUpdate : public BehaviourOf<PublicUpdate> {
public:
    int updates = 0;

    void Update() override { ++updates; }
};
class PrivateLateUpdate : public BehaviourOf<PrivateLateUpdate> {
public:
    int lateUpdates = 0;

private:
    void LateUpdate() override { ++lateUpdates; }
};
// Has the step but does not go through BehaviourOf itself; the class after it inherits the step
// from here and adds none of its own.
class LateUpdateBase : public Behaviour {
public:
    int lateUpdates = 0;

protected:
    void LateUpdate() override { ++lateUpdates; }
};
class LateUpdateFromBase : public BehaviourOf<LateUpdateFromBase, LateUpdateBase> {};
// Derives from a concrete behaviour without naming itself to BehaviourOf.
class SubclassWithUpdate : public NoSteps {
public:
    int updates = 0;

protected:
    void Update() override { ++updates; }
};

class LifecycleTest : public zvtest::EngineFixture {
protected:
    // Without a parent the node stays a root of the active scene. With one, it is attached before
    // any component is added, so a component on an inactive branch does not wake first.
    Node* MakeNode(const std::string& name, Node* parent = nullptr) {
        Node* node = Node::Create(name).Get();
        if (parent != nullptr) {
            node->SetParent(parent, false);
        }
        return node;
    }
    // The node owns the component. The returned pointer is valid until that component is
    // destroyed, so tests that destroy one watch it through a Ref.
    Recorder* Add(Node* node, const std::string& tag) {
        return node->AddComponent<Recorder>(&m_Calls, tag);
    }
    Calls m_Calls;
};

// Follows two small trees through activity changes. Take empties the list each time, so each
// comparison covers just the calls since the one before.
TEST_F(LifecycleTest, CallbacksFollowActivityEnablingAndDestruction) {
    Node* root = MakeNode("root");
    Node* child = MakeNode("child", root);
    Add(root, "r");
    Add(child, "c");
    EXPECT_EQ(Take(m_Calls), (Calls{"r.Awake", "r.OnEnable", "c.Awake", "c.OnEnable"}));

    root->SetActive(false);
    EXPECT_EQ(Take(m_Calls), (Calls{"r.OnDisable", "c.OnDisable"}));
    // Done while the root is inactive, so it causes no callback now. Its effect is seen when the
    // root comes back and the child does not.
    child->SetActive(false);
    root->SetActive(true);
    EXPECT_EQ(Take(m_Calls), (Calls{"r.OnEnable"})) << "the child stays inactive by itself";

    // A subtree that wakes at once gets every Awake before any OnEnable.
    Node* sleeper = MakeNode("sleeper");
    sleeper->SetActive(false);
    Node* inner = MakeNode("inner", sleeper);
    Recorder* s = Add(sleeper, "s");
    Add(inner, "i");
    EXPECT_TRUE(m_Calls.empty()) << "nothing wakes on an inactive node";
    // Disabled before it has ever woken: activating the node must still call its Awake, but not
    // its OnEnable.
    s->SetEnabled(false);
    sleeper->SetActive(true);
    EXPECT_EQ(Take(m_Calls), (Calls{"s.Awake", "i.Awake", "i.OnEnable"}))
        << "a disabled component wakes but is not enabled";
    s->SetEnabled(true);
    s->SetEnabled(false);
    EXPECT_EQ(Take(m_Calls), (Calls{"s.OnEnable", "s.OnDisable"}));

    // Children go before their parent, each component with OnDisable while it was live, then
    // OnDestroy.
    Object::DestroyImmediate(root);
    // The child was already inactive and had its OnDisable earlier, so it gets OnDestroy alone.
    // The root is live and gets both.
    EXPECT_EQ(Take(m_Calls), (Calls{"c.OnDestroy", "r.OnDisable", "r.OnDestroy"}));
    EXPECT_EQ(Scenes::GetActive()->GetRoots(), (std::vector<Node*>{sleeper}));
}

TEST_F(LifecycleTest, StartAndTheStepsReachOnlyStartedEnabledComponentsOfActiveNodes) {
    Node* node = MakeNode("node");
    Recorder* a = Add(node, "a");
    Recorder* off = Add(node, "off");
    // Disabled after it woke and was enabled, but before any frame, so its Start is still to come.
    off->SetEnabled(false);
    Node* hidden = MakeNode("hidden");
    Add(hidden, "h");
    hidden->SetActive(false);
    Take(m_Calls);

    // Clears itself first so that a component is added in one frame only. The recorder runs a copy
    // of the action, so this does not destroy the function being run.
    a->onUpdate = [&](Recorder& self) {
        self.onUpdate = nullptr;
        Add(node, "made-in-update");
    };
    // Posted work is run between Update and LateUpdate, which puts its callbacks after those of
    // the component made in Update.
    MainThread::Instance().Post([&] { Add(node, "made-in-drain"); });
    Frame();
    EXPECT_EQ(Take(m_Calls),
              (Calls{"a.Start", "a.Update", "made-in-update.Awake", "made-in-update.OnEnable",
                     "made-in-drain.Awake", "made-in-drain.OnEnable", "a.LateUpdate"}))
        << "components made in a frame, the drain included, get no step before they start";
    // The two new components start here, ahead of the Update step, and then take part in both
    // steps of the same frame.
    Frame();
    EXPECT_EQ(Take(m_Calls), (Calls{"made-in-update.Start", "made-in-drain.Start", "a.Update",
                                    "made-in-update.Update", "made-in-drain.Update", "a.LateUpdate",
                                    "made-in-update.LateUpdate", "made-in-drain.LateUpdate"}));

    // A started component that is disabled, or whose node goes inactive, gets neither step.
    a->SetEnabled(false);
    node->SetActive(false);
    Take(m_Calls);
    Frame();
    EXPECT_TRUE(m_Calls.empty());
    // The disabled and the hidden ones start only in a frame that finds them enabled and active.
    node->SetActive(true);
    off->SetEnabled(true);
    hidden->SetActive(true);
    Take(m_Calls);
    Frame();
    // The order is that of creation and not of starting: off and h start last of the five, yet
    // update before the two that were made during a frame. The component a is still disabled and
    // is missing.
    EXPECT_EQ(Take(m_Calls),
              (Calls{"off.Start", "h.Start", "off.Update", "h.Update", "made-in-update.Update",
                     "made-in-drain.Update", "off.LateUpdate", "h.LateUpdate",
                     "made-in-update.LateUpdate", "made-in-drain.LateUpdate"}))
        << "creation order";
}

// FrameSteps tells which steps a component takes part in, as a set of bits. The test compares the
// bits first and then runs frames to see that the calls match them.
TEST_F(LifecycleTest, TheStepsReachEveryUpdateAndLateUpdateATypeDeclaresWhereverItIsDeclared) {
    constexpr uint8_t kUpdate = Component::kStepUpdate;
    constexpr uint8_t kLate = Component::kStepLateUpdate;
    Node* node = MakeNode("node");
    // The steps are the expected bits. The last type overrides just Update but gets both bits:
    // BehaviourOf was given NoSteps and not the subclass, so what the subclass declares is not
    // known there, and an extra bit costs only an empty call.
    struct Case {
        const char* type;
        Component* component;
        uint8_t steps;
    } cases[] = {
        {"neither step", node->AddComponent<NoSteps>(), 0},
        {"a public Update", node->AddComponent<PublicUpdate>(), kUpdate},
        {"a private LateUpdate", node->AddComponent<PrivateLateUpdate>(), kLate},
        {"a LateUpdate of its base", node->AddComponent<LateUpdateFromBase>(), kLate},
        {"a subclass outside BehaviourOf", node->AddComponent<SubclassWithUpdate>(),
         kUpdate | kLate},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.component->FrameSteps(), c.steps) << c.type;
    }
    Frame();
    Frame();
    // Two frames give two calls: Start and the first Update fall into the same frame.
    EXPECT_EQ(static_cast<PublicUpdate*>(cases[1].component)->updates, 2);
    EXPECT_EQ(static_cast<PrivateLateUpdate*>(cases[2].component)->lateUpdates, 2);
    EXPECT_EQ(static_cast<LateUpdateFromBase*>(cases[3].component)->lateUpdates, 2);
    EXPECT_EQ(static_cast<SubclassWithUpdate*>(cases[4].component)->updates, 2);
    // Passing over the ones without a step keeps the others' on and off as before.
    static_cast<Behaviour*>(cases[1].component)->SetEnabled(false);
    // PublicUpdate is disabled in this frame and stays at 2, while the other components on the
    // node go on.
    Frame();
    EXPECT_EQ(static_cast<PublicUpdate*>(cases[1].component)->updates, 2);
    static_cast<Behaviour*>(cases[1].component)->SetEnabled(true);
    node->SetActive(false);
    // The whole node is inactive here, so no count changes.
    Frame();
    node->SetActive(true);
    Frame();
    // Two from the first frames, none while disabled or inactive, and one from the last frame.
    EXPECT_EQ(static_cast<PublicUpdate*>(cases[1].component)->updates, 3);
    // This one was not disabled itself, so it missed just the inactive frame: 2 + 1 + 0 + 1 = 4.
    EXPECT_EQ(static_cast<LateUpdateFromBase*>(cases[3].component)->lateUpdates, 4);
}

// The components are created in the order in which they are to be reached. The Start of first then
// changes some on either side of it, which shows that the step looks at each component when its
// turn comes and not at a list made beforehand.
TEST_F(LifecycleTest, AStartStepTakesWaitingComponentsInCreationOrderAsItReachesThem) {
    Node* node = MakeNode("node");
    Recorder* early = Add(node, "early");
    Recorder* first = Add(node, "first");
    Recorder* late = Add(node, "late");
    Recorder* dropped = Add(node, "dropped");
    Recorder* killed = Add(node, "killed");
    Recorder* sleeper = Add(node, "sleeper");
    for (Recorder* r : {early, late, sleeper}) {
        r->SetEnabled(false);
    }
    // Watches the component without keeping it alive; the raw pointer must not be used once it is
    // destroyed.
    Ref<Recorder> killedRef(killed);
    // One component before it is enabled, one after it is enabled, one after it is disabled and
    // one after it is destroyed, all while the start step is under way.
    first->onStart = [&](Recorder&) {
        early->SetEnabled(true);
        late->SetEnabled(true);
        dropped->SetEnabled(false);
        Object::DestroyImmediate(killed);
    };
    // Empties the shared list and keeps the Start calls alone, so the other callbacks of the frame
    // do not need to be listed.
    const auto starts = [this] {
        Calls started;
        for (const std::string& call : Take(m_Calls)) {
            if (call.ends_with(".Start")) {
                started.push_back(call);
            }
        }
        return started;
    };
    Take(m_Calls);
    Frame();
    EXPECT_EQ(starts(), (Calls{"first.Start", "late.Start"}))
        << "one enabled later in the order than the Start that enabled it starts in this step, "
           "one earlier waits; one disabled or destroyed before the step reached it does not start";
    EXPECT_FALSE(killedRef);
    // The step had already passed early when it was enabled, so its turn comes in this frame.
    Frame();
    EXPECT_EQ(starts(), (Calls{"early.Start"}));

    // Waiting for many frames changes nothing; enabling and disabling again between two frames
    // leaves it waiting, and the frame after it is enabled starts it.
    for (int i = 0; i < 5; ++i) {
        Frame();
    }
    // Enabled and disabled before a frame could see it, so it still must not start. The node's
    // change of activity after that must not make it start either.
    sleeper->SetEnabled(true);
    sleeper->SetEnabled(false);
    node->SetActive(false);
    node->SetActive(true);
    Frame();
    EXPECT_EQ(starts(), Calls{});
    // Both start in the same frame and in creation order, dropped before sleeper.
    dropped->SetEnabled(true);
    sleeper->SetEnabled(true);
    Frame();
    EXPECT_EQ(starts(), (Calls{"dropped.Start", "sleeper.Start"}));
    sleeper->SetEnabled(false);
    sleeper->SetEnabled(true);
    Frame();
    EXPECT_EQ(starts(), Calls{}) << "Start runs once";
}

// A deferred destroy keeps the component in the steps for the rest of the frame, while an
// immediate one runs OnDisable and OnDestroy inside the call.
TEST_F(LifecycleTest, DestroyWaitsForTheFrameEndWhileDestroyImmediateActsAtOnce) {
    Node* node = MakeNode("node");
    Recorder* killer = Add(node, "killer");
    Recorder* later = Add(node, "later");
    Recorder* now = Add(node, "now");
    Ref<Recorder> laterRef(later);
    Ref<Recorder> nowRef(now);
    bool aliveInOnDestroy = false;
    // The object must still count as alive while its own OnDestroy runs, both when asked directly
    // and through a reference.
    later->onDestroy = [&](Recorder& self) { aliveInOnDestroy = self.IsAlive() && laterRef; };
    // Gets Awake, OnEnable and Start out of the way, so that the next frame shows the steps and
    // the destruction alone.
    Frame();
    Take(m_Calls);

    killer->onUpdate = [&](Recorder& self) {
        self.onUpdate = nullptr;
        Object::Destroy(later);
        Object::DestroyImmediate(now);
        EXPECT_TRUE(laterRef) << "a deferred destroy keeps the object alive until the frame ends";
        EXPECT_FALSE(nowRef);
    };
    Frame();
    // The component now gets no Update, since it was destroyed before the step reached it. The one
    // called later still gets Update and LateUpdate, and its end comes after them.
    EXPECT_EQ(Take(m_Calls), (Calls{"killer.Update", "now.OnDisable", "now.OnDestroy",
                                    "later.Update", "killer.LateUpdate", "later.LateUpdate",
                                    "later.OnDisable", "later.OnDestroy"}));
    EXPECT_TRUE(aliveInOnDestroy);
    EXPECT_FALSE(laterRef);
    EXPECT_EQ(node->GetAllComponents(), (std::vector<Component*>{killer}));

    // Destroying what is already dead, or null, does nothing.
    Object::Destroy(laterRef);
    Object::DestroyImmediate(nowRef);
    Object::DestroyImmediate(nullptr);
    Frame();
    EXPECT_EQ(Take(m_Calls), (Calls{"killer.Update", "killer.LateUpdate"}));
}

TEST_F(LifecycleTest, AThrowingCallbackIsLoggedAndTheFrameGoesOn) {
    Node* node = MakeNode("node");
    // Throws in each frame, as the action is not cleared. The first frame therefore throws too,
    // which explains the two log entries expected below.
    Add(node, "thrower")->onUpdate = [](Recorder&) { throw std::runtime_error("boom"); };
    Add(node, "next");
    Frame();
    Take(m_Calls);
    Frame();
    // The throwing Update is in the list because the recorder writes the name before it runs the
    // action. The exception ends that one callback; the next component, and the thrower's own
    // LateUpdate, still get their turn.
    EXPECT_EQ(Take(m_Calls),
              (Calls{"thrower.Update", "next.Update", "thrower.LateUpdate", "next.LateUpdate"}));
    EXPECT_EQ(EngineLog::Instance().Count("Unhandled exception in Update: boom"), 2u);
}

TEST_F(LifecycleTest, ADestroyedNodeTakesNoChildrenWithinTheCallThatDestroyedIt) {
    Node* host = MakeNode("host");
    Node* target = MakeNode("target");
    Node* child = MakeNode("child");
    Recorder* r = Add(host, "r");
    // The raw pointer to target is used again after the destruction, so the node's memory has to
    // last until the callback is over. SetParent and Instantiate must refuse it by its state.
    r->onUpdate = [&](Recorder& self) {
        self.onUpdate = nullptr;
        Object::DestroyImmediate(target);
        EXPECT_FALSE(child->SetParent(target));
        EXPECT_FALSE(Object::Instantiate(child, target));
    };
    Frame();
    EXPECT_EQ(child->GetParent(), nullptr);
    // The refused copy must not remain as a root either, so just the host and the child are left.
    EXPECT_EQ(Scenes::GetActive()->GetRoots(), (std::vector<Node*>{host, child}));
}

// Each callback in turn adds a node with a component, destroys a neighbour at once and asks for
// its own node's destruction; the frame's walks must go on over whatever is left.
TEST_F(LifecycleTest, ChangingTheTreeFromAnyCallbackNeverBreaksTheFrame) {
    using Hook = std::function<void(Recorder&)> Recorder::*;
    // Pointers to members, so that the same action can be put on a different callback in each
    // round.
    const std::pair<const char*, Hook> hooks[] = {
        {"Awake", &Recorder::onAwake},           {"OnEnable", &Recorder::onEnable},
        {"Start", &Recorder::onStart},           {"Update", &Recorder::onUpdate},
        {"LateUpdate", &Recorder::onLateUpdate}, {"OnDisable", &Recorder::onDisable},
        {"OnDestroy", &Recorder::onDestroy},
    };
    for (const auto& [name, hook] : hooks) {
        // Adds the name of the callback to a failure, which would otherwise not tell the rounds
        // apart.
        SCOPED_TRACE(name);
        std::vector<Ref<Node>> nodes;
        std::vector<Ref<Recorder>> recorders;
        int made = 0;
        auto action = [&](Recorder& self) {
            // The action can set off callbacks that run it again, so a limit on the nodes made in
            // one round keeps that from going on without end.
            if (made >= 40) {
                return;
            }
            ++made;
            Node* fresh = Node::Create("fresh").Get();
            fresh->SetParent(self.GetNode(), false);
            Recorder* r = fresh->AddComponent<Recorder>(&m_Calls, "fresh");
            recorders.emplace_back(r);
            for (const Ref<Node>& other : nodes) {
                // Takes the first other node that is still there. The loop has to end right after
                // the destruction, as that may run this action again and add to the list being
                // walked.
                if (other && other.Get() != self.GetNode()) {
                    Object::DestroyImmediate(other);
                    break;
                }
            }
            // Deferred, so the component whose callback is running stays valid until it returns.
            Object::Destroy(self.GetNode());
            nodes.emplace_back(fresh);
        };
        for (int i = 0; i < 6; ++i) {
            Node* node = Node::Create("n" + std::to_string(i)).Get();
            nodes.emplace_back(node);
            Recorder* r = node->AddComponent<Recorder>(&m_Calls, "n");
            (r->*hook) = action;
            recorders.emplace_back(r);
        }
        // Callbacks that only come with activity changes and destruction get them too.
        for (const Ref<Node>& node : std::vector<Ref<Node>>(nodes)) {
            // An action run for an earlier node may have destroyed this one. The same question is
            // asked again below, since deactivating it can run an action as well.
            if (node) {
                node->SetActive(false);
            }
            if (node) {
                node->SetActive(true);
            }
        }
        Frames(3);
        // Walks over a copy because OnDisable and OnDestroy may append to the list. References
        // whose node is already gone do nothing here.
        for (const Ref<Node>& node : std::vector<Ref<Node>>(nodes)) {
            Object::DestroyImmediate(node);
        }
        Frame();
        for (const Ref<Recorder>& r : recorders) {
            EXPECT_FALSE(r) << "every component went with its node";
        }
        EXPECT_TRUE(Scenes::GetActive()->GetRoots().empty());
        // Not even an object without a node may be left, which also gives the next round a clean
        // start.
        EXPECT_EQ(Engine().GetObjects().Count(), 0u);
        Calls calls = Take(m_Calls);
        // Makes sure that the check for dead components below has a fair number of calls to look
        // at.
        EXPECT_GT(calls.size(), 20u);
        for (const std::string& call : calls) {
            // The recorder writes ".dead." when it is called after its destruction, so finding it
            // means that a walk reached a component it should have passed over.
            EXPECT_EQ(call.find(".dead."), std::string::npos) << call;
        }
    }
}

// Writes the frame count its Start saw, and every callback, to the shared list.
class OrderHost : public IHostBehaviour {
public:
    explicit OrderHost(Calls* calls) : m_Calls(calls) {}
    void Start() override {
        startFrame = Time::GetFrameCount();
        m_Calls->push_back("host.Start");
    }
    void FixedUpdate() override { m_Calls->push_back("host.FixedUpdate"); }
    void Update(float) override {
        m_Calls->push_back("host.Update");
        // Posted from Update to show when the player runs such work in the same frame: after the
        // components' Update and before their LateUpdate.
        MainThread::Instance().Post([this] { m_Calls->push_back("posted"); });
    }
    void OnDestroy() override {
        // The reference turns empty when its node is destroyed, so the text shows which of the two
        // went first.
        m_Calls->push_back(node ? "host.OnDestroy with its node alive" : "host.OnDestroy");
    }
    uint64_t startFrame = 0;
    Ref<Node> node;

private:
    Calls* m_Calls;
};

TEST(EngineFrameTest, OneFrameRunsItsStepsInTheOrderOfThePlayer) {
    // This test makes its own player and uses no fixture, so it resets the shared state itself,
    // before and after. The inner block ends the player before the second reset.
    zvtest::ResetGlobals();
    Calls calls;
    {
        Player player(Player::Mode::Manual);
        // The player takes over the host. The pointer kept here is just for looking at it while
        // the player exists.
        auto* host =
            static_cast<OrderHost*>(player.AddBehaviour(std::make_unique<OrderHost>(&calls)));
        Node* node = Node::Create("node").Get();
        Recorder* k = node->AddComponent<Recorder>(&calls, "k");
        // Destroys the component and not its node, so the node can be used again below. The
        // component still gets its LateUpdate, as the destruction waits for the end of the frame.
        k->onUpdate = [](Recorder& self) { Object::Destroy(&self); };
        Take(calls);
        // One fixed step is due in a frame of 20 ms.
        player.RunFrames(1, 0.02f);
        // Hosts come before components within Start and Update. The fixed step lies between Start
        // and Update.
        EXPECT_EQ(calls,
                  (Calls{"host.Start", "k.Start", "host.FixedUpdate", "host.Update", "k.Update",
                         "posted", "k.LateUpdate", "k.OnDisable", "k.OnDestroy"}));
        EXPECT_EQ(host->startFrame, 1u) << "no game code sees frame 0";

        // Shutdown: the hosts unwind while the nodes live, then the active scene's nodes go,
        // then the persistent scene's.
        Node* kept = Node::Create("kept").Get();
        Node::Persist(kept);
        // Added before the active one, yet its end comes after it, so the order in shutdown
        // follows the scenes and not the creation.
        kept->AddComponent<Recorder>(&calls, "persistent");
        node->AddComponent<Recorder>(&calls, "active");
        host->node = Ref<Node>(node);
        Take(calls);
        player.Shutdown();
        EXPECT_EQ(calls,
                  (Calls{"host.OnDestroy with its node alive", "active.OnDisable",
                         "active.OnDestroy", "persistent.OnDisable", "persistent.OnDestroy"}));
        EXPECT_EQ(player.GetObjects().Count(), 0u);
    }
    zvtest::ResetGlobals();
}

// A component that makes a new node whenever it is destroyed would keep a simple loop of shutdown
// going for ever. The number of rounds must be limited.
TEST(EngineShutdownTest, EndsEvenWhenEveryOnDestroyMakesAnotherNode) {
    zvtest::ResetGlobals();
    Calls calls;
    int made = 0;
    // Declared before it is filled, as the action refers to itself, and outside the block, so that
    // it outlives the player whose shutdown calls it.
    std::function<void(Recorder&)> respawn;
    {
        Player player(Player::Mode::Manual);
        respawn = [&](Recorder&) {
            ++made;
            Node* node = Node::Create("again").Get();
            // The new component gets a copy of the action, so its own destruction makes another
            // pair of nodes in turn.
            node->AddComponent<Recorder>(&calls, "again")->onDestroy = respawn;
            Node* inner = Node::Create("inner").Get();
            inner->SetParent(node);
        };
        // Starts the chain: nothing is made until this component is destroyed in the shutdown.
        Node::Create("first").Get()->AddComponent<Recorder>(&calls, "first")->onDestroy = respawn;
        player.RunFrames(1);
        player.Shutdown();
        EXPECT_LT(made, 10) << "a few rounds, then what is left is freed without callbacks";
    }
    // At least two calls mean that a node made during the shutdown got its OnDestroy too, so the
    // end was not reached by skipping callbacks from the start.
    EXPECT_GT(made, 1);
    zvtest::ResetGlobals();
}

}  // namespace
