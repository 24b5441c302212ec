#pragma once
// What the tests of the guild membership windows share: the bundled account logged in without a
// guild (the server's join push left out), the texts of the error notices, the bodies of the
// requests of one id, and a payload pushed to the client as the server would send it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "config/ConfigManager.h"
#include "data/DataManager.h"
#include "tests/support/GuildlessPeer.h"
#include "tests/ui/activity/ActivityTestSupport.h"

namespace zvtest {

class GuildlessTest : public ActivityWindowTest {
protected:
    using Bytes = std::vector<uint8_t>;

    void SetUp() override {
        ASSERT_TRUE(m_Harness.Start()) << "failed at " << m_Harness.Failure();
        ASSERT_TRUE(LeaveWithoutGuild(m_Harness.Server(), std::string(ZV_SOURCE_DIR) + "/data"));
        ASSERT_TRUE(m_Harness.RichAccount()) << "missing " << m_Harness.Failure();
        ASSERT_TRUE(m_Harness.CloseLoginPopUps());
        m_Harness.HoldBackCompetitionNotices();
        SetSys(SYS::Tong, true);
        ASSERT_EQ(Tong().m_TongID, 0u);
    }

    game::TongData& Tong() const { return m_Harness.Data().m_Tong; }
    static std::string ErrorText(int32_t key) {
        return game::ConfigManager::Inst->GetStr(game::LAN_TYPE::Error, std::to_string(key));
    }
    static std::string UIText(const char* key) {
        return game::ConfigManager::Inst->GetStr(game::LAN_TYPE::UI, key);
    }
    bool Noticed(const std::string& text) const {
        for (const std::string& notice : m_Harness.Notices()) {
            if (notice == text) {
                return true;
            }
        }
        return false;
    }
    std::vector<Bytes> Bodies(uint16_t id) { return m_Harness.SentBodies(id); }
    // Sends the server's payload on the session's connection and lets it arrive.
    void Push(const Bytes& payload) {
        testpeer::GameServerPeer& server = m_Harness.Server();
        ASSERT_TRUE(server.SendPayload(server.LinkCount() - 1, payload));
    }
    // The server's notice that the player is now in that guild (reason 2: joined).
    void PushJoined(uint32_t tongID) {
        Push({0x9b, 0x00, static_cast<uint8_t>(tongID), static_cast<uint8_t>(tongID >> 8),
              static_cast<uint8_t>(tongID >> 16), static_cast<uint8_t>(tongID >> 24), 2});
        ASSERT_TRUE(m_Harness.RunUntil([&] { return Tong().m_TongID == tongID; }));
        m_Harness.Advance(0.1f);
    }
    // Types the text into the input and taps the button, then lets the answers arrive.
    void TypeAndTap(const std::string& input, const std::string& text, const std::string& button) {
        const auto typed = m_Harness.Driver().Type(input, text);
        ASSERT_TRUE(typed) << typed;
        Tap(button);
        ASSERT_TRUE(m_Harness.Flush());
    }
};

}  // namespace zvtest
