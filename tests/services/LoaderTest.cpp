/*
 * Runs the shared Loader through asynchronous loads of files written to scratch folders and checks
 * what each load returns, caches and keeps held in the asset system. A test starts a task, pumps
 * until it is done, then compares the Loader's containers with the held counts. The count of
 * started operations, taken before and after a call, shows whether the call was answered without
 * the asset system. Loader and AssetSystem are reached through static accessors and shared by the
 * tests, so the fixture initialises the Loader before and after each one.
 */
#include "services/Loader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Config.h"
#include "platform/assets/AssetSystem.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/MainThread.h"
#include "tests/support/AssetTestSupport.h"

using namespace game;
using platform::assets::AssetSystem;
using platform::engine::EngineLog;
using platform::engine::MainThread;
using zvtest::PumpUntil;
using zvtest::ScratchFolders;

namespace {

class LoaderTest : public ::testing::Test {
protected:
    void SetUp() override { Loader::Ins().Init(); }
    // Pumping to idle comes first, so that a load still under way ends in this test and not after
    // the Loader has been set up again for the next.
    void TearDown() override {
        zvtest::PumpUntilIdle();
        Loader::Ins().Init();
    }

    // Pumps until the task is done and returns a copy of its result. On a timeout the expectation
    // fails and T{} comes back, so a test that expects null or false still fails instead of
    // passing on the fallback value.
    template <class T>
    static T Run(platform::engine::Task<T> task) {
        EXPECT_TRUE(PumpUntil([&] { return task.IsDone(); }));
        return task.IsDone() ? *task.TryResult() : T{};
    }
    static int Errors(const std::string& text) {
        return ScratchFolders::ClientLines(EngineLog::Severity::Error, text);
    }
    static Loader& L() { return Loader::Ins(); }
    static AssetSystem& Assets() { return AssetSystem::Instance(); }

    ScratchFolders m_Folders;
};

TEST_F(LoaderTest, TextAssetPresentAndMissing) {
    m_Folders.Write("package/CardGroup.bytes", "id\n1\n");
    // The true flag makes the Loader keep the handle in m_ReleaseTextAssets, where it stays held
    // until ReleaseTextAssets.
    Loader::AssetPtr present = Run(L().LoadTextAssetAsync("CardGroup.bytes", true));
    ASSERT_NE(present, nullptr);
    EXPECT_EQ(present->GetText(), "id\n1\n");
    EXPECT_EQ(L().m_ReleaseTextAssets.size(), 1u);

    EXPECT_EQ(Run(L().LoadTextAssetAsync("Missing.bytes", true)), nullptr);
    EXPECT_EQ(L().m_ReleaseTextAssets.size(), 1u) << "a failed load keeps no handle";

    EXPECT_EQ(Assets().HeldCount("CardGroup.bytes"), 1);
    L().ReleaseTextAssets();
    EXPECT_TRUE(L().m_ReleaseTextAssets.empty());
    EXPECT_EQ(Assets().HeldTotal(), 0);
    L().ReleaseTextAssets();  // an empty list does nothing
    EXPECT_EQ(Assets().HeldTotal(), 0);
}

TEST_F(LoaderTest, TextAssetWithoutReleaseIsNotKept) {
    m_Folders.Write("package/map.txt", "m");
    ASSERT_NE(Run(L().LoadTextAssetAsync("map.txt", false)), nullptr);
    EXPECT_TRUE(L().m_ReleaseTextAssets.empty());
}

TEST_F(LoaderTest, BulkLoadCallsBackPerAssetAndReportsAMissingMember) {
    m_Folders.Write("package/A.bytes", "a");
    m_Folders.Write("package/B.bytes", "b");
    std::vector<std::string> names;
    // The step dereferences its asset unchecked, so it relies on the bulk load calling back only
    // for members that loaded. The recorded name has no extension: "A.bytes" gives "A".
    auto step = [&names](const Loader::AssetPtr& asset) { names.push_back(asset->m_Name); };

    // One missing member makes the whole result false, yet A and B around it still get their
    // callbacks, in key order.
    EXPECT_FALSE(Run(L().LoadTextAssetsAsync({"A.bytes", "Lost.bytes", "B.bytes"}, step, false)));
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(L().m_UnReleasedHandles.empty()) << "a failed load keeps no handle";
    EXPECT_EQ(Assets().HeldTotal(), 0);

    names.clear();
    EXPECT_TRUE(Run(L().LoadTextAssetsAsync({"A.bytes", "B.bytes", "A.bytes"}, step, false)));
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B"})) << "the union of the keys, once each";
    // Three keys with A twice make one bulk handle that holds two assets, hence one list entry but
    // a held total of 2.
    ASSERT_EQ(L().m_UnReleasedHandles.size(), 1u);
    EXPECT_EQ(Assets().HeldTotal(), 2);
    L().ReleaseUnReleaseHandle();
    EXPECT_TRUE(L().m_UnReleasedHandles.empty());
    EXPECT_EQ(Assets().HeldTotal(), 0);

    names.clear();
    // With the release flag the callbacks still run first; only the handle is gone by the time the
    // task is done.
    EXPECT_TRUE(Run(L().LoadTextAssetsAsync({"A.bytes"}, step, true)));
    EXPECT_EQ(names, (std::vector<std::string>{"A"}));
    EXPECT_TRUE(L().m_UnReleasedHandles.empty());
    EXPECT_EQ(Assets().HeldTotal(), 0) << "released right after the load";
}

TEST_F(LoaderTest, EmptyAddressesFailAtOnceWithTheirLines) {
    uint64_t started = Assets().StartedOperations();
    struct Case {
        platform::engine::Task<Loader::AssetPtr> task;
        const char* line;
    };
    std::vector<Case> cases;
    cases.push_back({L().LoadTextAssetAsync("", true), "load text asset async the name is null."});
    cases.push_back(
        {L().LoadTexture2DAssetAsync(""), "load texture2d asset async the name is null."});
    cases.push_back(
        {L().LoadUITexture2DAssetAsync(""), "load ui texture2d asset async the name is null."});
    cases.push_back(
        {L().LoadUIAudioClipAssetAsync(""), "load ui audioclip asset async the name is null."});
    // Nothing has been pumped since the tasks were made, so IsDone here proves that each call
    // finished before it returned.
    for (Case& c : cases) {
        ASSERT_TRUE(c.task.IsDone()) << c.line;
        EXPECT_EQ(*c.task.TryResult(), nullptr) << c.line;
        EXPECT_EQ(Errors(c.line), 1) << c.line;
    }
    auto font = L().LoadFont("");
    ASSERT_TRUE(font.IsDone());
    EXPECT_EQ(*font.TryResult(), nullptr);
    EXPECT_EQ(Errors("load texture2d asset async the name is null."), 2)
        << "the font load reports with the texture line";
    // The bulk load answers an empty list with false, and the null callback does not matter
    // because there is nothing to call it for.
    auto bulk = L().LoadTextAssetsAsync({}, nullptr, true);
    ASSERT_TRUE(bulk.IsDone());
    EXPECT_FALSE(*bulk.TryResult());
    EXPECT_EQ(Errors("load text assets async the names is null."), 1);
    EXPECT_EQ(Assets().StartedOperations(), started) << "nothing reached the asset system";
}

TEST_F(LoaderTest, CachedTextureCompletesWithoutTheAssetSystem) {
    m_Folders.Write("package/icon.png", "png");
    Loader::AssetPtr first = Run(L().LoadTexture2DAssetAsync("icon.png"));
    ASSERT_NE(first, nullptr);
    uint64_t started = Assets().StartedOperations();

    // A cached name gives back the same pointer, not a second load of equal content.
    auto again = L().LoadTexture2DAssetAsync("icon.png");
    ASSERT_TRUE(again.IsDone()) << "no drain needed";
    EXPECT_EQ(*again.TryResult(), first);
    EXPECT_EQ(Assets().StartedOperations(), started);

    // The UI texture cache is a cache of its own.
    Loader::AssetPtr ui = Run(L().LoadUITexture2DAssetAsync("icon.png"));
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(Assets().StartedOperations(), started + 1);
    // Each of the two caches holds the icon once, so releasing one must leave the other's hold in
    // place: 2 falls to 1, then to 0.
    EXPECT_EQ(Assets().HeldCount("icon.png"), 2);

    L().ReleaseTexture2DAssets("icon.png");
    L().ReleaseTexture2DAssets("icon.png");  // absent now: nothing
    EXPECT_TRUE(L().m_LoadedTexture2DAssets.empty());
    EXPECT_EQ(Assets().HeldCount("icon.png"), 1);
    L().ReleaseUITexture2DAssets("icon.png");
    EXPECT_EQ(Assets().HeldCount("icon.png"), 0);

    EXPECT_EQ(Run(L().LoadTexture2DAssetAsync("none.png")), nullptr);
    // A failed load must not leave a null entry behind under its name.
    EXPECT_FALSE(L().m_LoadedTexture2DAssets.contains("none.png"));
}

// Both calls come before any pumping, so neither finds a cached entry and two operations start.
// The load that ends later finds the entry of the earlier one, releases its own handle and returns
// the cached asset, which leaves one hold.
TEST_F(LoaderTest, OverlappingTextureLoadsShareTheFirstCachedHandle) {
    m_Folders.Write("package/icon.png", "png");
    auto one = L().LoadTexture2DAssetAsync("icon.png");
    auto two = L().LoadTexture2DAssetAsync("icon.png");
    EXPECT_EQ(Assets().StartedOperations(), 2u) << "overlapping loads are not merged";
    ASSERT_TRUE(PumpUntil([&] { return one.IsDone() && two.IsDone(); }));
    ASSERT_NE(*one.TryResult(), nullptr);
    EXPECT_EQ(*one.TryResult(), *two.TryResult());
    EXPECT_EQ(Assets().HeldCount("icon.png"), 1) << "the later load released its own handle";
}

// Unlike textures, a UI sound that is already loading is neither loaded twice nor waited for: the
// second caller gets null at once. A null result therefore does not prove that the file is absent.
TEST_F(LoaderTest, UISoundLoadingOrFailedBeforeYieldsNull) {
    m_Folders.Write("package/click.wav", "wav");
    auto first = L().LoadUIAudioClipAssetAsync("click.wav");
    auto second = L().LoadUIAudioClipAssetAsync("click.wav");
    ASSERT_TRUE(second.IsDone()) << "a load of it is under way";
    EXPECT_EQ(*second.TryResult(), nullptr);
    ASSERT_TRUE(PumpUntil([&] { return first.IsDone(); }));
    ASSERT_NE(*first.TryResult(), nullptr);
    EXPECT_TRUE(L().m_WaitLoadUIAudioClipAsset.empty());

    auto cached = L().LoadUIAudioClipAssetAsync("click.wav");
    ASSERT_TRUE(cached.IsDone());
    EXPECT_EQ(*cached.TryResult(), *first.TryResult());

    // The first request for the absent file really tries to load it; the failure is remembered, so
    // the retry ends with null without a new operation.
    EXPECT_EQ(Run(L().LoadUIAudioClipAssetAsync("gone.wav")), nullptr);
    uint64_t started = Assets().StartedOperations();
    auto retry = L().LoadUIAudioClipAssetAsync("gone.wav");
    ASSERT_TRUE(retry.IsDone());
    EXPECT_EQ(*retry.TryResult(), nullptr);
    EXPECT_EQ(Assets().StartedOperations(), started) << "a failed sound is not loaded again";

    L().ReleaseUIAudioClipAssets("click.wav");
    EXPECT_EQ(Assets().HeldTotal(), 0);
}

// The font's name is its path without folder and extension, "fonts/ht.ttf" giving "ht", and its
// bytes are those of the file.
TEST_F(LoaderTest, FontIsNamedAfterItsAssetAndNotCached) {
    m_Folders.Write("package/fonts/ht.ttf", "font bytes");
    std::shared_ptr<const Loader::Font> font = Run(L().LoadFont("fonts/ht.ttf"));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->m_Name, "ht");
    EXPECT_EQ(std::string(font->m_Bytes.begin(), font->m_Bytes.end()), "font bytes");
    EXPECT_TRUE(L().m_LoadedFonts.empty());
    EXPECT_EQ(Run(L().LoadFont("fonts/none.ttf")), nullptr);
}

// UnInit can be called twice and leaves both the cache entry and its hold as they were.
TEST_F(LoaderTest, UnInitKeepsTheCaches) {
    m_Folders.Write("package/icon.png", "png");
    ASSERT_NE(Run(L().LoadTexture2DAssetAsync("icon.png")), nullptr);
    L().UnInit();
    L().UnInit();
    EXPECT_EQ(L().m_LoadedTexture2DAssets.size(), 1u);
    EXPECT_EQ(Assets().HeldCount("icon.png"), 1);
}

}  // namespace
