// The shared-asset table over typed loads: counts per key, when callbacks run, unmerged loads,
// forced releases and every way a load can fail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ELoader.h"
#include "platform/assets/AssetError.h"
#include "platform/assets/AssetSystem.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Task.h"
#include "platform/engine/Template.h"
#include "tests/support/AssetFixture.h"
#include "tests/support/TemplateBuilder.h"

using namespace platform::engine;
using namespace platform::assets;
using game::ELoader;

namespace {

// Runs the loader against a package with one prefab under the key "knight". The loader's table is
// static, so the tests share it and each must leave it empty.
class ELoaderTest : public zvtest::AssetFixture {
protected:
    void SetUp() override {
        AssetFixture::SetUp();
        Package().Add("knight", "models/knight.prefab.json",
                      zvtest::TemplateBuilder("knight").Text());
    }
    void TearDown() override {
        // The table is emptied before the base fixture is torn down, so held loads are given back
        // while the fixture is still up and no record reaches the next test.
        ELoader::Clear();
        AssetFixture::TearDown();
    }

    // Requests the key and runs frames until its callback ran; the object it got.
    Ref<Template> Loaded(const std::string& key) {
        // The callback writes to these locals by reference, so it has to run before this function
        // returns. Each call adds one user to the key; the first needs frames, later ones are
        // answered from the table.
        bool called = false;
        Ref<Template> got;
        ELoader::LoadPrefabAsync<Template>(key, [&](const Ref<Template>& t) {
            called = true;
            got = t;
        });
        RunUntil([&] { return called; }, 10);
        EXPECT_TRUE(called);
        return got;
    }
    // Gives 0 for a key without a record. It uses find because operator[] would add an empty
    // record just by looking.
    static uint32_t Count(const std::string& key) {
        auto found = ELoader::OriginSource().find(key);
        return found == ELoader::OriginSource().end() ? 0 : found->second._refCount;
    }
    static bool Has(const std::string& key) { return ELoader::OriginSource().count(key) == 1; }
};

// Four requests share one started load and raise the count to 4. Three unloads bring it to 1 and
// the object lives on; the fourth removes the record and releases the load once.
TEST_F(ELoaderTest, CountsEveryUserAndReleasesWithTheLast) {
    Ref<Template> knight = Loaded("knight");
    ASSERT_TRUE(knight);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Loaded("knight"), knight);
    }
    EXPECT_EQ(Count("knight"), 4u);
    EXPECT_EQ(Assets().GetStats("knight").started, 1);

    for (int i = 0; i < 3; ++i) {
        ELoader::UnLoadAsset("knight");
    }
    EXPECT_EQ(Count("knight"), 1u);
    EXPECT_TRUE(knight);
    EXPECT_EQ(Assets().GetStats("knight").held, 1);

    ELoader::UnLoadAsset("knight");
    EXPECT_FALSE(Has("knight"));
    // The local Ref does not keep the object alive: it turns false when the asset is released.
    EXPECT_FALSE(knight) << "the asset system destroyed the released object";
    AssetStats stats = Assets().GetStats("knight");
    EXPECT_EQ(stats.held, 0);
    EXPECT_EQ(stats.released, 1);
    EXPECT_TRUE(Assets().GetOutstanding().empty());
}

// A request for the wrong type gets null but still adds a user, so it needs its own unload. The
// count goes from 1 to 3 with the two callbacks and to 4 with the task.
TEST_F(ELoaderTest, ACachedRequestCallsBackBeforeReturningAndCountsAnotherTypeAsNull) {
    ASSERT_TRUE(Loaded("knight"));
    bool called = false;
    ELoader::LoadPrefabAsync<Template>("knight", [&](const Ref<Template>& t) {
        called = true;
        EXPECT_TRUE(t);
    });
    EXPECT_TRUE(called) << "called back inside the request";

    bool nullCalled = false;
    ELoader::LoadPrefabAsync<AudioClip>("knight", [&](const Ref<AudioClip>& clip) {
        nullCalled = true;
        EXPECT_FALSE(clip);
    });
    EXPECT_TRUE(nullCalled);
    EXPECT_EQ(Count("knight"), 3u);

    auto task = ELoader::LoadAsset<AudioClip>("knight");
    ASSERT_TRUE(task.IsDone()) << "a cached asset completes at once";
    EXPECT_FALSE(task.Result());
    EXPECT_EQ(Count("knight"), 4u);
}

// While the load is held there is no record yet, so the second request starts a load of its own.
// The later completion replaces the first record instead of adding to it: the count is 1 after two
// requests, and a single unload clears the key.
TEST_F(ELoaderTest, TwoHeldRequestsLeaveOneRecordAndNoOutstandingHandleAfterOneUnload) {
    Assets().Hold("knight");
    int calls = 0;
    auto count = [&](const Ref<Template>& t) { calls += t ? 1 : 0; };
    ELoader::LoadPrefabAsync<Template>("knight", count);
    ELoader::LoadPrefabAsync<Template>("knight", count);
    // The frames show that neither callback runs while the load is held.
    Frames(3);
    EXPECT_EQ(calls, 0);
    Assets().Complete("knight");
    ASSERT_TRUE(RunUntil([&] { return calls == 2; }, 10));

    EXPECT_EQ(Assets().GetStats("knight").started, 2) << "requests are not merged";
    EXPECT_EQ(Count("knight"), 1u);
    EXPECT_EQ(Assets().GetStats("knight").held, 1) << "the replaced record gave its load back";

    ELoader::UnLoadAsset("knight");
    EXPECT_FALSE(Has("knight"));
    EXPECT_TRUE(Assets().GetOutstanding().empty());
}

TEST_F(ELoaderTest, DestroyReleasesWhateverTheCountAndEmptyKeysDoNothing) {
    for (int i = 0; i < 5; ++i) {
        Loaded("knight");
    }
    ASSERT_EQ(Count("knight"), 5u);

    // An empty or unknown key must neither fail nor touch another key's count.
    ELoader::UnLoadAsset("");
    ELoader::DestoryAsset("");
    ELoader::UnLoadAsset("horse");
    ELoader::DestoryAsset("horse");
    EXPECT_EQ(Count("knight"), 5u);

    // One call is enough in spite of five users, and the load is still released only once.
    ELoader::DestoryAsset("knight");
    EXPECT_FALSE(Has("knight"));
    EXPECT_EQ(Assets().GetStats("knight").released, 1);
    // A late unload from one of the earlier users finds no record and must not release a second
    // time.
    ELoader::UnLoadAsset("knight");
    EXPECT_EQ(Assets().GetStats("knight").released, 1);
    EXPECT_TRUE(Assets().GetOutstanding().empty());
}

TEST_F(ELoaderTest, ClearReleasesEveryAsset) {
    Package().Add("theme", "sound/theme.ogg", "{\"length\": 2}");
    Loaded("knight");
    auto theme = ELoader::LoadAsset<AudioClip>("theme");
    ASSERT_TRUE(RunUntil([&] { return theme.IsDone(); }, 10));
    ASSERT_TRUE(theme.Result());
    // Outstanding handles are counted per key here: one for the prefab, one for the clip.
    ASSERT_EQ(Assets().GetOutstanding().size(), 2u);

    ELoader::Clear();
    EXPECT_TRUE(ELoader::OriginSource().empty());
    EXPECT_TRUE(Assets().GetOutstanding().empty());
}

// In this case the callback is not even called with null, so code that waits for it would wait for
// good. No record is left either.
TEST_F(ELoaderTest, WithoutAValidOperationTheCallbackNeverRuns) {
    Assets().Inject("knight", AssetFault::NoOperation);
    bool called = false;
    ELoader::LoadPrefabAsync<Template>("knight", [&](const Ref<Template>&) { called = true; });
    Frames(5);
    EXPECT_FALSE(called);
    EXPECT_FALSE(Has("knight"));
}

// A failed load hands null to each callback and leaves no record. The task form also ends with
// null, without being faulted, and logs a different line; hence two lines of the first text and
// one of the second.
TEST_F(ELoaderTest, AFailingKeyGivesOneErrorLinePerRequest) {
    Assets().Inject("knight", AssetFault::Fail);
    int nulls = 0;
    for (int i = 0; i < 2; ++i) {
        ELoader::LoadPrefabAsync<Template>("knight",
                                           [&](const Ref<Template>& t) { nulls += t ? 0 : 1; });
    }
    auto task = ELoader::LoadAsset<Template>("knight");
    ASSERT_TRUE(RunUntil([&] { return nulls == 2 && task.IsDone(); }, 10));
    EXPECT_FALSE(task.IsFaulted());
    EXPECT_FALSE(task.Result());
    EXPECT_EQ(EngineLog::Instance().Count("Failed to load resource with key: knight"), 2u);
    EXPECT_EQ(EngineLog::Instance().Count("CorvexLoader.LoadAsset: Load [knight] Failed"), 1u);
    EXPECT_FALSE(Has("knight"));
}

// The key is taken by value so that it lives in the coroutine's frame; a reference to the caller's
// temporary would dangle after the first suspension. The three texts keep a null result apart from
// a raised error.
Task<std::string> AwaitLoad(std::string key) {
    try {
        Ref<Template> t = co_await ELoader::LoadAsset<Template>(key);
        co_return t ? "loaded" : "null";
    } catch (const AssetError&) {
        co_return "raised";
    }
}

// Unlike a plain failure, a raised error is not turned into null: it is thrown at the co_await,
// and a task nobody awaits is left faulted.
TEST_F(ELoaderTest, ARaisedErrorReachesTheAwaiter) {
    Assets().Inject("knight", AssetFault::Raise);
    auto awaiting = AwaitLoad("knight");
    auto plain = ELoader::LoadAsset<Template>("knight");
    ASSERT_TRUE(RunUntil([&] { return awaiting.IsDone() && plain.IsDone(); }, 10));
    EXPECT_EQ(awaiting.Result(), "raised");
    EXPECT_TRUE(plain.IsFaulted());
    EXPECT_FALSE(Has("knight"));

    // With the fault removed the same key loads normally and counts one user, so the earlier error
    // left nothing behind in the table.
    Assets().Inject("knight", AssetFault::None);
    auto again = AwaitLoad("knight");
    ASSERT_TRUE(RunUntil([&] { return again.IsDone(); }, 10));
    EXPECT_EQ(again.Result(), "loaded");
    EXPECT_EQ(Count("knight"), 1u);
}

// The key carries a line break followed by a complete error line for another key. The break must
// be logged as the text \x0a, so the whole key stays in one entry: the bare "knight" line is
// counted 0 times and the escaped one once. The callback still runs, with null.
TEST_F(ELoaderTest, ARefusedAddressNeverLoadsAndCannotForgeALogLine) {
    const std::string forged = "../outside\nFailed to load resource with key: knight";
    bool called = false;
    ELoader::LoadPrefabAsync<Template>(forged, [&](const Ref<Template>& t) {
        called = true;
        EXPECT_FALSE(t);
    });
    ASSERT_TRUE(RunUntil([&] { return called; }, 10));
    EXPECT_EQ(Assets().GetStats(forged).succeeded, 0);
    EXPECT_FALSE(Has(forged));
    EXPECT_EQ(EngineLog::Instance().Count("Failed to load resource with key: knight"), 0u);
    EXPECT_EQ(EngineLog::Instance().Count(
                  "Failed to load resource with key: ../outside\\x0aFailed to load resource "
                  "with key: knight"),
              1u);
}

}  // namespace
