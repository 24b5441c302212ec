// The README's timeline of a run ("What a run shows") against the bundled session: every row's
// log line occurs in the session's log, in the table's order, so the page cannot drift from what
// the run does.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "app/BundledPlayer.h"
#include "platform/engine/EngineLog.h"
#include "tests/support/LoopbackTestSupport.h"

using namespace game;
using namespace std::chrono_literals;

namespace {

struct TimelineRow {
    int line = 0;
    std::string text;
};

// The rows of the table under the heading: each row's log line is the text between the first
// and the last backtick of the row, with the table's escaped bars ("\|") read as bars.
std::vector<TimelineRow> TimelineOf(const std::string& readme, const std::string& heading) {
    std::vector<TimelineRow> rows;
    std::istringstream in(readme);
    std::string row;
    bool inSection = false;
    bool inTable = false;
    for (int number = 1; std::getline(in, row); ++number) {
        if (row.starts_with("## ")) {
            inSection = row == heading;
            continue;
        }
        if (!inSection) {
            continue;
        }
        if (!row.starts_with("|")) {
            if (inTable) {
                break;
            }
            continue;
        }
        inTable = true;
        const std::size_t open = row.find('`');
        const std::size_t close = row.rfind('`');
        // The header and the separator name no line.
        if (open == std::string::npos || close <= open) {
            continue;
        }
        std::string text = row.substr(open + 1, close - open - 1);
        for (std::size_t at = text.find("\\|"); at != std::string::npos;
             at = text.find("\\|", at)) {
            text.replace(at, 2, "|");
            ++at;
        }
        rows.push_back({number, text});
    }
    return rows;
}

TEST(ReadmeTimelineTableTest, ReadsEachRowsLogLineWithItsBars) {
    const std::string readme =
        "# x\n## What a run shows\n\nIntro.\n\n"
        "| s | what | line |\n|---|---|---|\n"
        "| 0 | the lobby | `window shown: 9 \\| 测试玩家 \\| cups 120` |\n"
        "| 1 | a tap | `player: tap \"fight\" on the lobby` |\n"
        "\nAfter the table.\n| 9 | not a row | `x` |\n"
        "## Next\n| 2 | elsewhere | `y` |\n";
    const std::vector<TimelineRow> rows = TimelineOf(readme, "## What a run shows");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].text, "window shown: 9 | 测试玩家 | cups 120");
    EXPECT_EQ(rows[0].line, 8);
    EXPECT_EQ(rows[1].text, "player: tap \"fight\" on the lobby");
    EXPECT_TRUE(TimelineOf(readme, "## Missing").empty());
}

class ReadmeTimelineTest : public zvtest::LoopbackTest {
protected:
    ReadmeTimelineTest() {
        BundledPlayer::SetEnabled(true);
        // Every line, not only the newest the log keeps: the session writes more than that.
        m_Subscription = platform::engine::EngineLog::Instance().Subscribe(
            [this](platform::engine::EngineLog::Severity, const std::string& text) {
                const std::lock_guard<std::mutex> lock(m_Lock);
                m_Lines.push_back(text);
            });
    }
    ~ReadmeTimelineTest() override {
        platform::engine::EngineLog::Instance().Unsubscribe(m_Subscription);
        BundledPlayer::SetEnabled(false);
    }
    void ScriptGameServer(testpeer::GameServerPeer& peer) override {
        zvtest::ApplyBundledGameServer(peer);
    }

    // How many rows, from the first, occur in the log in their order.
    std::size_t RowsInOrder(const std::vector<TimelineRow>& rows) {
        const std::lock_guard<std::mutex> lock(m_Lock);
        for (; m_Seen < m_Lines.size() && m_Found < rows.size(); ++m_Seen) {
            if (m_Lines[m_Seen].find(rows[m_Found].text) != std::string::npos) {
                ++m_Found;
            }
        }
        return m_Found;
    }

    std::mutex m_Lock;
    std::vector<std::string> m_Lines;
    std::size_t m_Seen = 0;
    std::size_t m_Found = 0;
    int m_Subscription = 0;
};

TEST_F(ReadmeTimelineTest, TheBundledSessionTellsTheReadmesTimelineInItsOrder) {
    std::ifstream in(std::string(ZV_SOURCE_DIR) + "/README.md", std::ios::binary);
    ASSERT_TRUE(in.good());
    std::ostringstream text;
    text << in.rdbuf();
    const std::vector<TimelineRow> rows = TimelineOf(text.str(), "## What a run shows");
    ASSERT_GE(rows.size(), 10u) << "the README's timeline table";
    EXPECT_LE(rows.size(), 32u) << "a timeline read at a glance";

    const bool all = RunUntil([&] { return RowsInOrder(rows) == rows.size(); }, 110s);
    const std::size_t found = RowsInOrder(rows);
    EXPECT_TRUE(all) << "README.md:" << rows[found < rows.size() ? found : 0].line
                     << ": the row's line `" << (found < rows.size() ? rows[found].text : "")
                     << "` does not follow the row before it in the bundled session";
    zvtest::ExpectNoErrorInTheSession();
}

}  // namespace
