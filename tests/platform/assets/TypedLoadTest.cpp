// Typed loads over a scratch package: when they complete, how handles share one object, how a
// file's references load and go with it, and the injected faults.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/AssetSystem.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "tests/platform/assets/AssetProbes.h"
#include "tests/support/AssetFixture.h"
#include "tests/support/TemplateBuilder.h"

using namespace platform::engine;
using namespace platform::assets;
using assettest::Note;
using assettest::Probe;
using zvtest::TemplateBuilder;

namespace {

// Returns the matching lines joined, each with a line break. Comparing the result with a single
// line therefore proves both the full text and that it was logged exactly once.
std::string Warnings(const std::string& text) {
    std::string all;
    for (const auto& line : EngineLog::Instance().Recent()) {
        if (line.severity == EngineLog::Severity::Warning &&
            line.text.find(text) != std::string::npos) {
            all += line.text + "\n";
        }
    }
    return all;
}

// Counts matching lines of error severity only; both conditions together give a bool, which adds 0
// or 1.
int ErrorsWith(const std::string& text) {
    int n = 0;
    for (const auto& line : EngineLog::Instance().Recent()) {
        n += line.severity == EngineLog::Severity::Error &&
             line.text.find(text) != std::string::npos;
    }
    return n;
}

// Gives each test a small package. "knight" has a child "body" whose Probe targets ".", the root
// of its own file, which lets the tests follow a reference through copying and nesting. "horse" is
// a bare root with nothing to refer to.
class TypedLoadTest : public zvtest::AssetFixture {
protected:
    void SetUp() override {
        AssetFixture::SetUp();
        assettest::RegisterProbes();
        TemplateBuilder knight("knight");
        knight.Node("body").Component("body", "Probe", {{"value", 2}, {"target", "."}});
        Package().Add("knight", "models/knight.prefab.json", knight.Text());
        Package().Add("horse", "models/horse.prefab.json", TemplateBuilder("horse").Text());
    }
};

TEST_F(TypedLoadTest, CompletesInTheDrainOfTheNextFrameOnTheMainThread) {
    uint64_t started = Time::GetFrameCount();
    auto handle = Assets().LoadObjectAsync<Template>("knight");
    ASSERT_TRUE(handle.IsValid());
    uint64_t completedIn = 0;
    bool onMain = false;
    // The callback only notes the frame and the thread. The values are compared after the frame,
    // next to the other checks.
    handle.OnCompleted([&](const ObjectHandle<Template>& done) {
        completedIn = Time::GetFrameCount();
        onMain = MainThread::Instance().IsMainThread();
        EXPECT_TRUE(done.GetResult());
    });
    MainThread::Instance().Drain();  // a drain within the same frame completes nothing
    EXPECT_FALSE(handle.IsDone());
    Frame();
    EXPECT_TRUE(handle.IsDone());
    EXPECT_EQ(handle.GetStatus(), AsyncOperationStatus::Succeeded);
    // The load waits for the following frame even though nothing slows it, so callers can attach a
    // callback after starting it and miss nothing.
    EXPECT_EQ(completedIn, started + 1);
    EXPECT_TRUE(onMain);
    EXPECT_EQ(handle.GetResult()->GetName(), "knight");
    EXPECT_EQ(handle.GetResult()->GetRoot()->GetChild(0)->GetName(), "body");

    // Asked for after the end, the callback still runs later, never inside the call.
    bool late = false;
    handle.OnCompleted([&late](const ObjectHandle<Template>&) { late = true; });
    EXPECT_FALSE(late);
    // A drain alone is enough for a late callback, whereas the load itself needed a new frame.
    MainThread::Instance().Drain();
    EXPECT_TRUE(late);
}

TEST_F(TypedLoadTest, AHandleReleasedWhileLoadingTakesNothing) {
    auto early = Assets().LoadObjectAsync<Template>("knight");
    // Released before the load is due. The handle still becomes done, but with a null result and
    // no hold, so waiting code is not left hanging.
    Assets().Release(early);
    Frame();
    EXPECT_TRUE(early.IsDone());
    EXPECT_FALSE(early.GetResult());
    EXPECT_EQ(Assets().HeldCount("knight"), 0);
    EXPECT_TRUE(Assets().GetOutstanding().empty()) << "nothing holds what it built";
}

TEST_F(TypedLoadTest, LatencyHoldAndStartOrderDecideTheFrame) {
    // The latency counts frames from the start of the load: with 3, a load begun in frame n is
    // still open after two frames and completes in frame n + 3.
    Assets().SetLatencyFrames(3);
    uint64_t started = Time::GetFrameCount();
    auto slow = Assets().LoadObjectAsync<Template>("knight");
    uint64_t doneIn = 0;
    slow.OnCompleted([&](const ObjectHandle<Template>&) { doneIn = Time::GetFrameCount(); });
    Frames(2);
    EXPECT_FALSE(slow.IsDone());
    Frame();
    EXPECT_EQ(doneIn, started + 3);

    // Back to one frame, so that the three frames below can only be outlasted because of the hold.
    Assets().SetLatencyFrames(1);
    Assets().Hold("horse");
    auto held = Assets().LoadObjectAsync<Template>("horse");
    Frames(3);
    EXPECT_FALSE(held.IsDone()) << "a held load waits for Complete";
    // Complete lifts the hold, and the result is then looked for after one more frame.
    Assets().Complete("horse");
    Frame();
    EXPECT_TRUE(held.IsDone());

    std::vector<std::string> order;
    Package().Add("a", "a.prefab.json", TemplateBuilder("a").Text());
    Package().Add("b", "b.prefab.json", TemplateBuilder("b").Text());
    // Started in reverse alphabetical order, so an implementation that sorted by address would
    // fail the comparison.
    for (const char* address : {"b", "a"}) {
        // The handle is dropped at the end of the statement, and the callback still runs. The
        // address is captured by value because the loop variable changes.
        Assets().LoadObjectAsync<Template>(address).OnCompleted(
            [&order, address](const ObjectHandle<Template>&) { order.push_back(address); });
    }
    Frame();
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a"})) << "loads due together keep start order";
}

// Steps over two handles of one address and a copy made from the shared template.
TEST_F(TypedLoadTest, HandlesShareOneObjectUntilTheLastRelease) {
    auto first = Assets().LoadObjectAsync<Template>("knight");
    auto second = Assets().LoadObjectAsync<Template>("knight");
    Frame();
    // This Ref observes the template without keeping it alive: it turns false at the last release,
    // and the table reads that as "alive".
    Ref<Template> shared = first.GetResult();
    ASSERT_TRUE(shared);
    // Made while the template is still loaded; the end of the test checks that the copy does not
    // depend on it.
    Ref<Node> copy = Object::Instantiate(shared.Get());
    ASSERT_TRUE(copy);

    // One row releases the given handle, or nothing when it is null, and then states what must
    // hold.
    struct Step {
        const char* what;
        ObjectHandle<Template>* release;
        int held;
        bool alive;
    };
    // The rows build on each other, so their order matters: the count goes 2, 1, 0 and stays 0
    // when the second handle is released again.
    const Step steps[] = {
        {"both handles hold it", nullptr, 2, true},
        {"one release keeps it", &first, 1, true},
        {"the last release destroys it", &second, 0, false},
        {"a second release does nothing", &second, 0, false},
    };
    EXPECT_EQ(second.GetResult(), shared);
    for (const Step& step : steps) {
        if (step.release != nullptr) {
            Assets().Release(*step.release);
        }
        EXPECT_EQ(Assets().HeldCount("knight"), step.held) << step.what;
        EXPECT_EQ(static_cast<bool>(shared), step.alive) << step.what;
    }
    EXPECT_TRUE(copy) << "a copy made from the template stays";
    EXPECT_NE(copy->GetChild(0)->GetComponent<Probe>(), nullptr);
    AssetStats stats = Assets().GetStats("knight");
    EXPECT_EQ(stats.started, 2);
    EXPECT_EQ(stats.succeeded, 2);
    // Release was called three times, but the repeated call on the same handle is not counted, so
    // started and released balance.
    EXPECT_EQ(stats.released, 2);
    EXPECT_EQ(stats.held, 0);
    EXPECT_TRUE(Assets().GetOutstanding().empty());
}

TEST_F(TypedLoadTest, AWrongTypeFailsAndObjectTakesAny) {
    // Both loads ask for the same address, one as an unrelated type and one as the common base.
    // The type is checked per handle, so one fails and the other succeeds on the same object.
    auto wrong = Assets().LoadObjectAsync<Note>("knight");
    auto any = Assets().LoadObjectAsync<Object>("knight");
    Frame();
    EXPECT_EQ(wrong.GetStatus(), AsyncOperationStatus::Failed);
    EXPECT_FALSE(wrong.GetResult());
    EXPECT_EQ(wrong.GetError(), "knight is a Template, not a Note");
    EXPECT_EQ(any.GetStatus(), AsyncOperationStatus::Succeeded);
    EXPECT_TRUE(RefCast<Template>(any.GetResult()));
    // Only the successful handle is outstanding; the failed one holds nothing and needs no
    // release.
    EXPECT_EQ(Assets().GetOutstanding(), (std::vector<std::string>{"knight"}));
}

TEST_F(TypedLoadTest, ReferencesLoadWithTheFileAndGoWithIt) {
    Package().Add("tag", "notes/tag.note.json", R"({"format": "note/1", "text": "hi"})");
    TemplateBuilder rider("rider");
    // The rider refers to two other files in different ways: a nested template becomes a child
    // node, and the note becomes the value of a Probe member.
    rider.Prefab("knight", "knight").Component(".", "Probe", {{"asset", "tag"}});
    Package().Add("rider", "rider.prefab.json", rider.Text());

    // Only the rider is asked for. The note and the knight come in with it, in the same single
    // frame.
    auto handle = Assets().LoadObjectAsync<Template>("rider");
    Frame();
    ASSERT_TRUE(handle.GetResult()) << handle.GetError();
    Node* root = handle.GetResult()->GetRoot();
    auto* probe = root->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    auto note = RefCast<Note>(probe->asset);
    ASSERT_TRUE(note);
    EXPECT_EQ(note->text, "hi");
    Node* nested = root->FindDirectChild("knight");
    ASSERT_NE(nested, nullptr);
    // "." was written in the knight's own file, so it must mean the nested node and not the
    // rider's root.
    EXPECT_EQ(nested->GetChild(0)->GetComponent<Probe>()->target.Get(), nested)
        << "references inside the nested template point into its copy";
    EXPECT_EQ(Assets().HeldCount("tag"), 0) << "the file holds it, not a handle";

    // No handle ever held the note, so releasing the rider's only handle destroys the note as
    // well.
    Assets().Release(handle);
    EXPECT_FALSE(note) << "the references go with the file";
}

TEST_F(TypedLoadTest, AMissingReferenceIsNullWithOneWarning) {
    TemplateBuilder lost("lost");
    // One reference of each kind leads nowhere: an asset member and a nested template. Neither
    // fails the file.
    lost.Component(".", "Probe", {{"asset", "nowhere"}}).Prefab("gone", "gone");
    Package().Add("lost", "lost.prefab.json", lost.Text());
    auto handle = Assets().LoadObjectAsync<Template>("lost");
    Frame();
    ASSERT_TRUE(handle.GetResult()) << handle.GetError();
    EXPECT_FALSE(handle.GetResult()->GetRoot()->GetComponent<Probe>()->asset);
    // Equality, not a search, so a second copy of the warning would fail the test.
    EXPECT_EQ(Warnings("missing reference nowhere in lost"), "missing reference nowhere in lost\n");
    EXPECT_EQ(Warnings("missing reference gone in lost"), "missing reference gone in lost\n");
    EXPECT_NE(handle.GetResult()->GetRoot()->FindDirectChild("gone"), nullptr)
        << "a missing template leaves an empty node in its place";
}

TEST_F(TypedLoadTest, CyclesDepthAndUnsafeAddressesFailTheFile) {
    // The two files nest each other. Loading "a" meets "a" again by way of "b", and the error
    // spells out that chain.
    Package().Add("a", "a.prefab.json", TemplateBuilder("a").Prefab("b", "b").Text());
    Package().Add("b", "b.prefab.json", TemplateBuilder("b").Prefab("a", "a").Text());
    auto cycle = Assets().LoadObjectAsync<Template>("a");

    // Builds d0 to d16, each nesting the next and d16 nesting nothing. Starting at d0 the chain is
    // 17 files long, one more than the limit; starting at d1 it is exactly 16.
    for (int i = 0; i < 17; ++i) {
        TemplateBuilder level("d" + std::to_string(i));
        if (i < 16) {
            level.Prefab("d" + std::to_string(i + 1), "d" + std::to_string(i + 1));
        }
        Package().Add("d" + std::to_string(i), "d" + std::to_string(i) + ".prefab.json",
                      level.Text());
    }
    auto deep = Assets().LoadObjectAsync<Template>("d0");
    auto shallow = Assets().LoadObjectAsync<Template>("d1");

    TemplateBuilder unsafe("unsafe");
    // An address that climbs out with ".." is an error in the file, not a missing reference, so
    // the load fails and no null is left in its place.
    unsafe.Node("child").Component("child", "Probe", {{"asset", "../secret"}});
    Package().Add("unsafe", "unsafe.prefab.json", unsafe.Text());
    auto refused = Assets().LoadObjectAsync<Template>("unsafe");
    // All four loads are due in this one frame, so a failing one must not disturb the one that
    // succeeds.
    Frame();

    EXPECT_EQ(cycle.GetStatus(), AsyncOperationStatus::Failed);
    EXPECT_EQ(cycle.GetError(), "reference cycle: a -> b -> a");
    EXPECT_EQ(deep.GetStatus(), AsyncOperationStatus::Failed);
    EXPECT_EQ(deep.GetError(), "d0: files nested deeper than 16");
    EXPECT_EQ(shallow.GetStatus(), AsyncOperationStatus::Succeeded) << "16 files are fine";
    EXPECT_EQ(refused.GetStatus(), AsyncOperationStatus::Failed);
    EXPECT_EQ(refused.GetError(),
              "unsafe: /root/children/0/components/0/asset: unsafe address \"../secret\"");
    EXPECT_EQ(ErrorsWith("asset load failed: unsafe: /root/children/0"), 1);
    // The files nested under d1 are not listed, since they belong to d1 and not to a handle.
    EXPECT_EQ(Assets().GetOutstanding(), (std::vector<std::string>{"d1"}))
        << "what the failed loads built is gone again";
}

TEST_F(TypedLoadTest, InjectedFaultsAsATable) {
    Package().Add("s_arena", "s_arena.scene.json", TemplateBuilder::Scene().Text());
    // "valid" is whether the load returns a usable handle, and also whether its callback runs;
    // "faulted" is whether awaiting it throws.
    struct Case {
        AssetFault fault;
        const char* address;
        bool valid;
        AsyncOperationStatus status;
        bool faulted;
    };
    // Fail and Raise both end in Failed, but only Raise throws into an awaiting task. NoOperation
    // gives an invalid handle with no status. InvalidScene reports success with an instance that
    // is not valid, so callers must check the instance too.
    const Case cases[] = {
        {AssetFault::Fail, "knight", true, AsyncOperationStatus::Failed, false},
        {AssetFault::Raise, "knight", true, AsyncOperationStatus::Failed, true},
        {AssetFault::NoOperation, "knight", false, AsyncOperationStatus::None, false},
        {AssetFault::InvalidScene, "s_arena", true, AsyncOperationStatus::Succeeded, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.fault));
        // The log is searched for exactly one line further down, so lines from earlier rows must
        // be gone.
        EngineLog::Instance().ClearRecent();
        Assets().Inject(c.address, c.fault);
        bool called = false;
        bool faulted = false;
        bool invalidScene = false;
        // Scenes have a handle type and a load call of their own, so this row cannot share the
        // code of the others.
        if (c.fault == AssetFault::InvalidScene) {
            SceneHandle scene = Assets().LoadSceneAsync(c.address);
            scene.OnCompleted([&](const SceneHandle& done) {
                called = true;
                invalidScene = !done.GetResult().IsValid();
            });
            Frame();
            EXPECT_EQ(scene.GetStatus(), c.status);
            EXPECT_TRUE(invalidScene);
            EXPECT_EQ(Scenes::GetActive()->GetName(), "Empty") << "nothing was replaced";
        } else {
            auto handle = Assets().LoadObjectAsync<Template>(c.address);
            handle.OnCompleted([&](const ObjectHandle<Template>&) { called = true; });
            std::string caught;
            // The lambda object is gone after this statement while the coroutine lives on, so it
            // captures nothing. The handle is copied into the coroutine as a parameter, and the
            // two references name locals of this loop body, which outlive the frame below.
            auto catcher = [](ObjectHandle<Template> h, bool& f, std::string& what) -> Task<void> {
                try {
                    co_await h.Wait();
                } catch (const AssetError& e) {
                    f = true;
                    what = e.what();
                }
            }(handle, faulted, caught);
            // A detached task that awaits it passes the fault on to the log.
            [](ObjectHandle<Template> h) -> Task<void> { co_await h.Wait(); }(handle).Detach();
            Frame();
            // Holds for every row, so awaiting an invalid or failed handle ends as well and does
            // not hang.
            EXPECT_TRUE(catcher.IsDone());
            EXPECT_EQ(handle.IsValid(), c.valid);
            EXPECT_EQ(handle.GetStatus(), c.status);
            EXPECT_EQ(faulted, c.faulted);
            if (c.faulted) {
                EXPECT_EQ(handle.GetError(), "knight: injected error");
                EXPECT_EQ(caught, "knight: injected error");
                // Two tasks await the same fault. The catcher handles its own, so exactly one line
                // comes from the detached task.
                EXPECT_EQ(EngineLog::Instance().Count(
                              "Unhandled exception in task: knight: injected error"),
                          1u);
            }
            if (c.fault == AssetFault::Fail) {
                EXPECT_EQ(handle.GetError(), "knight: injected failure");
            }
            EXPECT_FALSE(handle.GetResult());
        }
        EXPECT_EQ(called, c.valid) << "an invalid handle never calls back";
        // Three rows share the address "knight", so the fault is taken off again before the next
        // row.
        Assets().Inject(c.address, AssetFault::None);
    }
}

TEST_F(TypedLoadTest, ACompletionWhosePlayerShutDownIsDropped) {
    auto handle = Assets().LoadObjectAsync<Template>("knight");
    bool called = false;
    handle.OnCompleted([&](const ObjectHandle<Template>&) { called = true; });
    // The old player is destroyed before the new one is built. Assigning the new one directly
    // would have both alive for a moment.
    m_Player.reset();
    m_Player = std::make_unique<Player>(Player::Mode::Manual);
    // A load normally needs one frame, so three would be plenty if the new player had taken over
    // the old one's work. The old handle stays undone, and code waiting for it must not count on
    // an end.
    Frames(3);
    EXPECT_FALSE(called);
    EXPECT_FALSE(handle.IsDone());
    auto again = Assets().LoadObjectAsync<Template>("knight");
    Frame();
    EXPECT_TRUE(again.GetResult()) << "the next player loads afresh";
}

TEST_F(TypedLoadTest, RegisteringASuffixOrComponentTypeTwiceIsRefused) {
    // SetUp has registered the probes already, so this is the second try under that name. It
    // returns false and logs one error.
    EXPECT_FALSE(ComponentTypes::Register<Probe>("Probe", nullptr));
    EXPECT_EQ(ErrorsWith("component type \"Probe\" is registered already"), 1);
    // A reader that builds nothing; it only fills the argument, as both registrations below are
    // refused.
    auto read = [](const Json&, ReadContext&) { return std::unique_ptr<Object>(); };
    EXPECT_FALSE(AssetTypes::Register(".note.json", read));
    // The suffix of template files is taken as well, so a test or a game cannot replace the reader
    // for them by registering again.
    EXPECT_FALSE(AssetTypes::Register(".prefab.json", read));
    EXPECT_EQ(ErrorsWith("asset type \".note.json\" is registered already"), 1);
}

}  // namespace
