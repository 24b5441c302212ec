/*
 * Exercises the loading of package files and remote bundles by address. A load returns its handle
 * at once; workers read the files, and the results reach the handle only when the main-thread
 * queue is drained, by PumpUntilIdle or a direct Drain. A test therefore writes its files first,
 * starts the loads, pumps, and only then looks at the handle. Status, held counts and the recent
 * lines of the engine log together show what was loaded, refused or released. The later tests put
 * a catalog and an id transform between the address and the file.
 */
#include "platform/assets/AssetSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/EngineLog.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Task.h"
#include "tests/support/AssetTestSupport.h"

using platform::assets::Asset;
using platform::assets::AssetHandle;
using platform::assets::AssetLocation;
using platform::assets::AssetSystem;
using platform::assets::AsyncOperationStatus;
using platform::engine::MainThread;
using platform::engine::Task;
using zvtest::PumpUntilIdle;
using zvtest::ScratchFolders;

namespace {

// The scratch folders belong to one test, while the AssetSystem is a single instance shared by all
// of them.
class AssetSystemTest : public ::testing::Test {
protected:
    static AssetSystem& Assets() { return AssetSystem::Instance(); }
    ScratchFolders m_Folders;
};

TEST_F(AssetSystemTest, SingleLoadFindsAPresentFileAndFailsAMissingOne) {
    // Addresses are relative to the package folder, so "tables/CardGroup.bytes" finds this file.
    m_Folders.Write("package/tables/CardGroup.bytes", "id\tname\n1\tx\n");
    AssetHandle present = Assets().LoadAssetAsync("tables/CardGroup.bytes");
    AssetHandle missing = Assets().LoadAssetAsync("tables/Nothing.bytes");
    ASSERT_TRUE(PumpUntilIdle());

    EXPECT_EQ(present.GetStatus(), AsyncOperationStatus::Succeeded);
    ASSERT_NE(present.GetResult(), nullptr);
    EXPECT_EQ(present.GetResult()->GetText(), "id\tname\n1\tx\n");
    // The name is the file name without folder and extension; the address stays as it was asked
    // for.
    EXPECT_EQ(present.GetResult()->m_Name, "CardGroup");
    EXPECT_EQ(present.GetResult()->m_Address, "tables/CardGroup.bytes");

    // A failed load also counts as done, so IsDone alone does not say that there is a result.
    EXPECT_TRUE(missing.IsDone());
    EXPECT_EQ(missing.GetStatus(), AsyncOperationStatus::Failed);
    EXPECT_EQ(missing.GetResult(), nullptr);
    EXPECT_EQ(ScratchFolders::LinesContaining("asset load failed: tables/Nothing.bytes"), 1);
}

TEST_F(AssetSystemTest, CompletesOnlyWhenTheMainThreadQueueIsDrained) {
    m_Folders.Write("package/a.txt", "A");
    AssetHandle handle = Assets().LoadAssetAsync("a.txt");
    bool resumed = false;
    // The lambda is a coroutine and captures nothing on purpose: captures would die with the
    // temporary lambda, whereas parameters live in the coroutine frame. The flag is a reference,
    // so resumed has to outlive the task.
    auto waiter = [](AssetHandle h, bool& flag) -> Task<void> {
        co_await h.Wait();
        flag = true;
    }(handle, resumed);

    // The worker has read the file and queued the delivery and the completion; nothing of it
    // is visible until the main thread drains.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Two queued entries are expected, the delivery and the completion. The deadline makes a stuck
    // worker fail the assertion below instead of hanging the test.
    while (MainThread::Instance().Pending() < 2 && std::chrono::steady_clock::now() < end) {
        // The worker is reading the file; only its queued results are waited for.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_EQ(MainThread::Instance().Pending(), 2u);
    EXPECT_FALSE(handle.IsDone());
    EXPECT_EQ(handle.GetResult(), nullptr);
    EXPECT_FALSE(resumed);

    // One Drain must do everything: deliver the asset, complete the handle and resume the waiting
    // task.
    MainThread::Instance().Drain();
    EXPECT_TRUE(handle.IsDone());
    EXPECT_TRUE(resumed) << "waiting tasks resume in the drain that completes the load";
    EXPECT_TRUE(waiter.IsDone());
}

// No file has to be read to refuse this address, yet the handle is not done when the call returns.
// Callers can rely on a load never completing inside the call that starts it.
TEST_F(AssetSystemTest, RefusedAddressesCompleteFailedOnTheMainThreadToo) {
    AssetHandle handle = Assets().LoadAssetAsync("../a.txt");
    EXPECT_FALSE(handle.IsDone());
    MainThread::Instance().Drain();
    EXPECT_EQ(handle.GetStatus(), AsyncOperationStatus::Failed);
}

// One step function serves three loads, and seen is cleared between them, so each comparison
// covers a single load.
TEST_F(AssetSystemTest, BulkLoadDeliversEachAssetOnceAndFailsOnAMissingMember) {
    m_Folders.Write("package/a.txt", "A");
    m_Folders.Write("package/b.txt", "B");
    std::vector<std::string> seen;
    auto step = [&seen](const std::shared_ptr<const Asset>& asset) {
        EXPECT_TRUE(MainThread::Instance().IsMainThread());
        seen.push_back(std::string(asset->GetText()));
    };

    AssetHandle all = Assets().LoadAssetsAsync({"a.txt", "b.txt", "a.txt"}, step);
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_EQ(all.GetStatus(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "B"})) << "a key named twice loads once";
    EXPECT_EQ(all.GetResults().size(), 2u);
    EXPECT_EQ(all.GetResult(), nullptr) << "a multiple load has no single result";

    seen.clear();
    // The missing file stands between two present ones: b.txt must still be delivered after the
    // failure, although the load as a whole fails.
    AssetHandle partial = Assets().LoadAssetsAsync({"a.txt", "gone.txt", "b.txt"}, step);
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_EQ(partial.GetStatus(), AsyncOperationStatus::Failed);
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "B"})) << "the present members still arrive";

    seen.clear();
    AssetHandle none = Assets().LoadAssetsAsync({"gone.txt"}, step);
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_EQ(none.GetStatus(), AsyncOperationStatus::Failed);
    EXPECT_TRUE(seen.empty());
}

// The keys of a bulk load are resolved one after another: a refused key or a second key of a
// location already met must leave the next key's location and address as its own.
TEST_F(AssetSystemTest, BulkLoadResolvesEveryKeyToItsOwnLocation) {
    m_Folders.Write("package/a.txt", "A");
    m_Folders.Write("package/sub/b.txt", "B");
    // The aliases "alias" and "third" lead to the same file, which the load below also names
    // directly as a.txt.
    m_Folders.Write("package/catalog.json",
                    R"({"alias": "a.txt", "second": "sub/b.txt", "third": "a.txt"})");
    // The catalog has only just been written, so it has to be read again before its aliases can be
    // used.
    Assets().ReloadCatalog();
    std::vector<std::string> seen;
    auto step = [&seen](const std::shared_ptr<const Asset>& asset) {
        seen.push_back(asset->m_Address + "=" + std::string(asset->GetText()));
    };

    // Traced key by key: "alias" loads a.txt, "../x.txt" is refused, "second" loads sub/b.txt, and
    // "a.txt" and "third" meet a location already taken. That leaves two deliveries, each carrying
    // the key it was asked by.
    AssetHandle all =
        Assets().LoadAssetsAsync({"alias", "../x.txt", "second", "a.txt", "third"}, step);
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_EQ(all.GetStatus(), AsyncOperationStatus::Failed) << "the refused key fails the load";
    EXPECT_EQ(seen, (std::vector<std::string>{"alias=A", "second=B"}))
        << "two keys of one location load once, under the first key";
    EXPECT_EQ(ScratchFolders::LinesContaining("asset address refused: ../x.txt"), 1);
}

// Several workers read a bulk load's files side by side; what reaches the main thread still
// follows the order of the addresses, so the per-asset steps and the failure lines are the same
// on every run.
TEST_F(AssetSystemTest, BulkLoadDeliversAndReportsInTheOrderOfItsAddresses) {
    std::vector<std::string> keys;
    std::vector<std::string> present;
    std::vector<std::string> missing;
    for (int i = 0; i < 60; ++i) {
        std::string name = "f" + std::to_string(i) + ".txt";
        keys.push_back(name);
        // Every seventh name from f3.txt to f59.txt gets no file, which makes 9 missing and 51
        // present members spread over the whole list.
        if (i % 7 == 3) {
            missing.push_back(name);
            continue;
        }
        // Sizes that differ a lot, so that the workers finish their files out of order.
        m_Folders.Write("package/" + name, std::string(static_cast<std::size_t>(i % 5) * 20000 + 1,
                                                       static_cast<char>('a' + i % 26)));
        present.push_back(name);
    }
    std::vector<std::string> seen;
    AssetHandle all = Assets().LoadAssetsAsync(
        keys,
        [&seen](const std::shared_ptr<const Asset>& asset) { seen.push_back(asset->m_Address); });
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_EQ(all.GetStatus(), AsyncOperationStatus::Failed);
    // present was filled in the order of the keys, so equality proves the order of delivery as
    // well as its completeness.
    EXPECT_EQ(seen, present);
    std::vector<std::string> failed;
    for (const auto& line : platform::engine::EngineLog::Instance().Recent()) {
        if (line.text.starts_with("asset load failed: ")) {
            // The prefix "asset load failed: " is 19 characters long. The address runs from there
            // to the next space, so a line starting "asset load failed: f3.txt " gives "f3.txt".
            failed.push_back(line.text.substr(19, line.text.find(' ', 19) - 19));
        }
    }
    EXPECT_EQ(failed, missing);
}

TEST_F(AssetSystemTest, ReleaseLetsTheAssetGoOnceAndIgnoresRepeats) {
    m_Folders.Write("package/a.txt", "A");
    AssetHandle first = Assets().LoadAssetAsync("a.txt");
    AssetHandle second = Assets().LoadAssetAsync("a.txt");
    ASSERT_TRUE(PumpUntilIdle());
    // Two loads of one address count as two holds, one for each handle.
    EXPECT_EQ(Assets().HeldCount("a.txt"), 2);

    // A weak pointer does not keep the asset alive, so it can show that the release really freed
    // it. It expires while the second handle still holds the same address, so the handles do not
    // share one asset object.
    std::weak_ptr<const Asset> watch = first.GetResult();
    Assets().Release(first);
    // The repeated release must not take away the hold of the second handle: the count stays at 1
    // and does not fall to 0.
    Assets().Release(first);
    EXPECT_TRUE(first.IsReleased());
    EXPECT_EQ(first.GetResult(), nullptr);
    EXPECT_TRUE(watch.expired()) << "nothing else held the first handle's asset";
    EXPECT_EQ(Assets().HeldCount("a.txt"), 1);
    Assets().Release(second);
    EXPECT_EQ(Assets().HeldTotal(), 0);
}

TEST_F(AssetSystemTest, ReleaseBeforeCompletionDeliversNothing) {
    m_Folders.Write("package/a.txt", "A");
    int steps = 0;
    AssetHandle handle = Assets().LoadAssetsAsync(
        {"a.txt"}, [&steps](const std::shared_ptr<const Asset>&) { ++steps; });
    // Nothing has been drained yet, so the read may be running or finished at this point. The
    // handle still completes when pumped, but it runs no step and keeps no result or hold.
    Assets().Release(handle);
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_TRUE(handle.IsDone());
    EXPECT_EQ(steps, 0);
    EXPECT_TRUE(handle.GetResults().empty());
    EXPECT_EQ(Assets().HeldTotal(), 0);
}

TEST_F(AssetSystemTest, CatalogAndTransformLeadToFileUrls) {
    std::string cdn = m_Folders.Root() + "/cdn";
    m_Folders.Write("cdn/_res/ui.bundle", "remote bytes");
    m_Folders.Write("package/catalog.json",
                    R"({"ui": "http://build.invalid/qeb_res/ui.bundle", "local": "a.txt"})");
    m_Folders.Write("package/a.txt", "A");
    std::vector<AssetLocation> seen;
    Assets().SetInternalIdTransform([&](const AssetLocation& location) {
        seen.push_back(location);
        std::string id = location.m_InternalId;
        std::size_t at = id.find("_res");
        return id.starts_with("http") ? "file://" + cdn + "/" + id.substr(at) : id;
    });

    AssetHandle ui = Assets().LoadAssetAsync("ui");
    AssetHandle local = Assets().LoadAssetAsync("local");
    ASSERT_TRUE(PumpUntilIdle());
    ASSERT_NE(ui.GetResult(), nullptr);
    EXPECT_EQ(ui.GetResult()->GetText(), "remote bytes");
    EXPECT_EQ(ui.GetResult()->m_Name, "ui");
    ASSERT_NE(local.GetResult(), nullptr);
    EXPECT_EQ(local.GetResult()->GetText(), "A");
    // The transform runs once for each load, in the order of the requests.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].m_PrimaryKey, "ui");
    EXPECT_EQ(seen[0].m_InternalId, "http://build.invalid/qeb_res/ui.bundle");
}

TEST_F(AssetSystemTest, AddressesThatCouldLeaveThePackageFolderAreRefusedAndLogged) {
    // This file really exists beside the package folder, so an address that got out would load it
    // and the test would notice.
    m_Folders.Write("secret.txt", "outside");
    m_Folders.Write("package/a.txt", "A");
    struct Case {
        std::string address;
        std::string logged;
    };
    // Each case pairs an address with its form in the log, where backslashes and control bytes
    // appear as hex escapes; a line break becomes \x0a and cannot start a log line of its own. The
    // address with a zero byte needs its explicit length of 10, as the string would otherwise end
    // at the zero and be plain a.txt. Since a.txt exists, forms such as "./a.txt" fail for their
    // spelling and not for a missing file.
    const std::vector<Case> cases = {
        {"../secret.txt", "../secret.txt"},
        {"/etc/passwd", "/etc/passwd"},
        {"tables/../../secret.txt", "tables/../../secret.txt"},
        {"./a.txt", "./a.txt"},
        {"a.txt/", "a.txt/"},
        {"tables//a.txt", "tables//a.txt"},
        {"..\\secret.txt", "..\\x5csecret.txt"},
        {"%2e%2e/secret.txt", "%2e%2e/secret.txt"},
        {"a.txt?x=1", "a.txt?x=1"},
        {"a.txt#x", "a.txt#x"},
        {"a b.txt", "a b.txt"},
        {"a.txt\nforged line", "a.txt\\x0aforged line"},
        {std::string("a.txt\0.png", 10), "a.txt\\x00.png"},
        {"", ""},
    };
    for (const Case& c : cases) {
        AssetHandle handle = Assets().LoadAssetAsync(c.address);
        ASSERT_TRUE(PumpUntilIdle());
        EXPECT_EQ(handle.GetStatus(), AsyncOperationStatus::Failed) << c.logged;
        // Refusals of earlier cases stay in the log, so at least one matching line is asked for,
        // not exactly one.
        EXPECT_GE(ScratchFolders::ErrorsContaining("asset address refused: " + c.logged), 1)
            << c.logged;
    }
}

// Here the address a.txt is acceptable and the transform supplies the bad location, so the check
// has to be made on the transformed id.
TEST_F(AssetSystemTest, LocationIdsThatCouldLeaveTheirRootAreRefused) {
    m_Folders.Write("secret.txt", "outside");
    const std::vector<std::string> ids = {
        "../secret.txt",
        "http://127.0.0.1:1/cdn/../secret.txt",
        "http://user@127.0.0.1:1/cdn/a.txt",
        "http://127.0.0.1:1/cdn/a.txt?redirect=elsewhere",
        "http://127.0.0.1:1/cdn/%2e%2e/a.txt",
        "http://127.0.0.1:1",
        "https:///a.txt",
        "file://" + m_Folders.Package() + "/../secret.txt",
        "file://relative/secret.txt",
        "ftp://127.0.0.1/a.txt",
    };
    for (const std::string& id : ids) {
        // The id is captured by value, because the AssetSystem keeps the transform beyond this
        // round of the loop.
        Assets().SetInternalIdTransform([id](const AssetLocation&) { return id; });
        AssetHandle handle = Assets().LoadAssetAsync("a.txt");
        ASSERT_TRUE(PumpUntilIdle());
        EXPECT_EQ(handle.GetStatus(), AsyncOperationStatus::Failed) << id;
        EXPECT_GE(ScratchFolders::ErrorsContaining("asset location refused: "), 1) << id;
        EXPECT_GE(ScratchFolders::ErrorsContaining("(address a.txt)"), 1) << id;
        // Clearing the log makes every id produce its own refusal; a line left from the round
        // before would satisfy the checks.
        platform::engine::EngineLog::Instance().ClearRecent();
    }
}

}  // namespace
