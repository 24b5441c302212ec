/*
 * Checks how the ids of remote assets are moved onto a configurable root URL, and how loads behave
 * once that is in place. One test calls the transform directly with a table of ids. The others
 * write a catalog into scratch folders, install the transform and load by address through Loader,
 * with an HTTP server in the same process as the remote end. The root is static state shared by
 * all tests, so the fixture clears it before and after each one. The server counts its requests,
 * which lets a test tell a refused address from a failed download.
 */
#include "services/AddressableResURLUtil.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/assets/AssetSystem.h"
#include "services/Loader.h"
#include "tests/support/AssetTestSupport.h"

using namespace game;
using platform::assets::AssetLocation;
using zvtest::PumpUntil;
using zvtest::ScratchFolders;

namespace {

class AddressableResURLUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        AddressableResURLUtil::SetCDN_ROOT_URL("");
        Loader::Ins().Init();
    }
    void TearDown() override {
        // Loads still under way have to finish first, so that none of them carries on into the
        // cleared root and the newly initialised loader.
        zvtest::PumpUntilIdle();
        AddressableResURLUtil::SetCDN_ROOT_URL("");
        Loader::Ins().Init();
    }
    // Pumps until the load is over and returns its asset. A failed load and one that does not
    // finish in time both give null; the latter also fails the test through EXPECT_TRUE. The
    // result is read only after IsDone, as it is dereferenced.
    static Loader::AssetPtr LoadText(const std::string& address) {
        auto task = Loader::Ins().LoadTextAssetAsync(address, true);
        EXPECT_TRUE(PumpUntil([&] { return task.IsDone(); }));
        return task.IsDone() ? *task.TryResult() : nullptr;
    }

    ScratchFolders m_Folders;
};

// A plain HTTP server on 127.0.0.1 that serves the remote root "/cdn/" and records each path.
class CdnServer {
public:
    CdnServer() {
        // Runs on the server's own threads while the test thread reads the count, which is why
        // m_Hits is atomic.
        m_Server.Get(R"(/cdn/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            // Counted before the path is looked at, so requests answered with 404 count as well.
            ++m_Hits;
            // The first capture group is the part of the path after "/cdn/".
            if (req.matches[1] == "_res/remote.txt") {
                res.set_content("served remotely", "application/octet-stream");
            } else {
                res.status = 404;
            }
        });
        // Binding happens before the thread starts, so the port is already known when Root is
        // called.
        m_Port = m_Server.bind_to_any_port("127.0.0.1");
        m_Thread = std::thread([this] { m_Server.listen_after_bind(); });
        for (int i = 0; i < 5000 && !m_Server.is_running(); ++i) {
            // The server's thread is starting to listen (5 s end a hang).
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~CdnServer() {
        // Stopping makes the listening call return so that the join can finish. Destroying a
        // thread that was not joined would end the process.
        m_Server.stop();
        m_Thread.join();
    }
    std::string Root() const { return "http://127.0.0.1:" + std::to_string(m_Port) + "/cdn/"; }
    int Hits() const { return m_Hits; }

private:
    httplib::Server m_Server;
    int m_Port = 0;
    std::thread m_Thread;
    std::atomic<int> m_Hits{0};
};

TEST_F(AddressableResURLUtilTest, RewritesRemoteIdsOntoTheRoot) {
    struct Case {
        std::string root;
        std::string id;
        std::string expected;
    };
    // Everything before the first "_res" gives way to the root, so the folder "qeb_res" turns into
    // "_res". An id stays as it is when the root is empty, when it holds no "_res", or when it
    // does not begin with a scheme in lower case.
    const std::vector<Case> cases = {
        {"R/", "http://build.host/any/front/qeb_res/ui.bundle", "R/_res/ui.bundle"},
        {"https://cdn.example/v2/", "https://old.example/x/qeb_res/ui.bundle",
         "https://cdn.example/v2/_res/ui.bundle"},
        // The root is used as it stands: no separator added or removed.
        {"R", "http://h/qeb_res/a", "R_res/a"},
        // The first "_res" begins the tail.
        {"R/", "http://h/a_res/b_res/c", "R/_res/b_res/c"},
        {"R/", "HTTP://h/qeb_res/ui.bundle", "HTTP://h/qeb_res/ui.bundle"},
        {"R/", "ui/qeb_res/ui.bundle", "ui/qeb_res/ui.bundle"},
        {"R/", "Http://h/qeb_res/ui.bundle", "Http://h/qeb_res/ui.bundle"},
        {"R/", "http://h/qeb/ui.bundle", "http://h/qeb/ui.bundle"},
        {"", "http://h/qeb_res/ui.bundle", "http://h/qeb_res/ui.bundle"},
        {"", "local/a.txt", "local/a.txt"},
    };
    for (const Case& c : cases) {
        AddressableResURLUtil::SetCDN_ROOT_URL(c.root);
        EXPECT_EQ(AddressableResURLUtil::GetCDN_ROOT_URL(), c.root);
        EXPECT_EQ(AddressableResURLUtil::CustomTransform(AssetLocation{"key", c.id}), c.expected)
            << c.root << " + " << c.id;
    }
}

TEST_F(AddressableResURLUtilTest, RemoteAssetComesFromTheLocalHttpServer) {
    CdnServer server;
    // The catalog's host lies under the reserved top-level domain "invalid", which never resolves,
    // so a load can only succeed if its id was moved onto the local server.
    m_Folders.Write("package/catalog.json",
                    R"({"remote.txt": "http://build.invalid/qeb_res/remote.txt",
                        "absent.txt": "http://build.invalid/qeb_res/absent.txt"})");
    AddressableResURLUtil::SetCDN_ROOT_URL(server.Root());
    AddressableResURLUtil::SetInternalIdTransform();

    Loader::AssetPtr asset = LoadText("remote.txt");
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->GetText(), "served remotely");
    // The asset's name is its file name without the extension.
    EXPECT_EQ(asset->m_Name, "remote");
    EXPECT_EQ(server.Hits(), 1);

    EXPECT_EQ(LoadText("absent.txt"), nullptr) << "status 404 is a failed load";
    // The second hit shows that the missing file was really asked for and the load did not fail
    // earlier.
    EXPECT_EQ(server.Hits(), 2);
    EXPECT_EQ(ScratchFolders::LinesContaining("HTTP status 404"), 1);
}

TEST_F(AddressableResURLUtilTest, AddressesAndRootsThatLeaveTheirFolderAreRefused) {
    CdnServer server;
    // A real file next to the package folder, so the null below comes from the refusal and not
    // from a missing file.
    m_Folders.Write("secret.txt", "outside the package");
    m_Folders.Write("package/catalog.json",
                    R"({"remote.txt": "http://build.invalid/qeb_res/remote.txt"})");
    AddressableResURLUtil::SetInternalIdTransform();

    EXPECT_EQ(LoadText("../secret.txt"), nullptr);
    EXPECT_EQ(ScratchFolders::ErrorsContaining("asset address refused: ../secret.txt"), 1);

    // A root from the version server is checked in the URL it makes.
    AddressableResURLUtil::SetCDN_ROOT_URL(server.Root() + "../");
    EXPECT_EQ(LoadText("remote.txt"), nullptr);
    // With this root the rest of the id would land in the query string, and the path would no
    // longer name the asset.
    AddressableResURLUtil::SetCDN_ROOT_URL(server.Root() + "?x=");
    EXPECT_EQ(LoadText("remote.txt"), nullptr);
    // One error for each of the two roots, and both name the address that was being loaded.
    EXPECT_EQ(ScratchFolders::ErrorsContaining("(address remote.txt)"), 2);
    EXPECT_EQ(server.Hits(), 0) << "nothing refused reached the server";
}

}  // namespace
