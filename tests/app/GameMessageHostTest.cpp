// The game-message fuzz target's set-up and seeds: a client logged in with no sockets takes
// every payload the bundled game server sends through its dispatch and stays logged in, and the
// seed corpus in fuzz/corpus/game_messages/ is those payloads. With ZV_WRITE_GAME_MESSAGE_SEEDS
// set to a folder, the seeds are written there (how the committed corpus was made).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "net/NetClient.h"
#include "tests/support/GameMessageCorpus.h"
#include "tests/support/GameMessageHost.h"
#include "tests/support/ServiceTestSupport.h"
#include "tests/support/SessionHost.h"

namespace {

namespace fs = std::filesystem;
using zvtest::Payload;

std::vector<Payload> Seeds() {
    std::vector<Payload> seeds;
    std::string error;
    EXPECT_TRUE(zvtest::BundledGameServerPayloads(std::string(ZV_SOURCE_DIR) + "/data",
                                                  zvtest::SessionHost::kRole, seeds, error))
        << error;
    return seeds;
}

TEST(GameMessageCorpusTest, CommittedSeedsAreTheBundledServersPayloads) {
    const std::vector<Payload> seeds = Seeds();
    ASSERT_GT(seeds.size(), 20u);
    if (const char* out = std::getenv("ZV_WRITE_GAME_MESSAGE_SEEDS")) {
        fs::create_directories(out);
        for (std::size_t i = 0; i < seeds.size(); ++i) {
            std::ofstream(fs::path(out) / zvtest::SeedFileName(i, seeds[i]), std::ios::binary)
                .write(reinterpret_cast<const char*>(seeds[i].data()),
                       static_cast<std::streamsize>(seeds[i].size()));
        }
    }
    const fs::path folder = fs::path(ZV_SOURCE_DIR) / "fuzz/corpus/game_messages";
    std::set<std::string> committed;
    for (const auto& entry : fs::directory_iterator(folder)) {
        committed.insert(entry.path().filename().string());
    }
    std::set<std::string> expected;
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        const std::string name = zvtest::SeedFileName(i, seeds[i]);
        expected.insert(name);
        // The time placeholders differ from run to run; the messages and their sizes do not.
        const std::string bytes = zvtest::ReadFile((folder / name).string());
        EXPECT_EQ(bytes.size(), seeds[i].size()) << name;
    }
    EXPECT_EQ(committed, expected);
}

TEST(GameMessageHostTest, LoggedInClientTakesEveryBundledPayloadWithoutSockets) {
    zvtest::GameMessageHost host;
    ASSERT_TRUE(host.Start()) << host.Error();
    EXPECT_TRUE(host.Client().CheckSocketValid());
    platform::engine::EngineLog::Instance().ClearRecent();
    for (const Payload& seed : Seeds()) {
        host.Deliver(seed);
    }
    host.Frames(60);
    EXPECT_TRUE(host.Client().CheckSocketValid());
    // Every message was one the dispatch knew, of the size its handler read.
    EXPECT_FALSE(zvtest::LogMentions("unregister protocol"));
    EXPECT_FALSE(zvtest::LogMentions("past its size"));
    EXPECT_FALSE(zvtest::LogMentions("over left length"));
}

}  // namespace
