// The game server's broadcast and kick-out, as the player meets them: the bundled window side
// logged in against the loopback game server sees a system broadcast cross the marquee three
// times, then the kick-out box with its one button, which asks to quit the game.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "services/SDK.h"
#include "tests/support/WindowHarness.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIMessageBox.h"
#include "ui/core/UINotifyPanel.h"
#include "world/Scene.h"
#include "world/World.h"

using namespace game;

namespace {

// s2c 61 on the global system channel (type 6): sender, three unused fields, type, then the text.
std::vector<uint8_t> SystemBroadcast(const std::string& text) {
    const auto size = static_cast<uint16_t>(18 + text.size());
    std::vector<uint8_t> bytes = {0x3d, 0x00, static_cast<uint8_t>(size & 0xff),
                                  static_cast<uint8_t>(size >> 8)};
    bytes.insert(bytes.end(), 13, 0);
    bytes.push_back(6);
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

class NoticeLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_Harness.Start()) << "failed at " << m_Harness.Failure();
        m_Harness.Server().ClearPushes();
        m_Panel = m_Harness.Window<UINotifyPanel>(UI_WND::WT_NotifyPanel);
        ASSERT_NE(m_Panel, nullptr);
        // Views made from a package carry no name; the driver finds this one by it.
        m_Panel->m_View->SetName("WT_NotifyPanel");
        // The bundled broadcast, when it came before its push was stopped, crosses first.
        m_Harness.Advance(0.1f);
        ASSERT_TRUE(m_Harness.RunUntil(
            [&] { return m_Panel->_sysMsgList.empty() && m_Panel->_closeSysTime <= 0; },
            std::chrono::seconds(60)));
        m_Harness.ClearLog();
    }

    int Count(const std::string& line) const {
        int count = 0;
        for (const std::string& logged : m_Harness.Log()) {
            count += logged == line ? 1 : 0;
        }
        return count;
    }

    zvtest::WindowHarness m_Harness{std::string(ZV_SOURCE_DIR) + "/data"};
    UINotifyPanel* m_Panel = nullptr;
};

TEST_F(NoticeLoopbackTest, ABroadcastCrossesTheStripThreeTimesThenTheKickOutBoxQuits) {
    const std::string text = "Restart in five minutes";
    ASSERT_TRUE(m_Harness.Server().SendPayload(0, SystemBroadcast(text)));
    std::vector<std::string> crossings;
    bool wasShown = false;
    const std::string strip = "WT_NotifyPanel.sysMsg";
    ASSERT_TRUE(m_Harness.RunUntil(
        [&] {
            const bool shown = m_Harness.Driver().Visible(strip);
            if (shown && !wasShown) {
                crossings.push_back(m_Harness.Driver().Text(strip + ".msg"));
            }
            wasShown = shown;
            return crossings.size() == 3 && !shown && m_Panel->_sysMsgList.empty();
        },
        std::chrono::seconds(60)));
    EXPECT_EQ(crossings, (std::vector<std::string>{text, text, text}));
    EXPECT_EQ(Count("marquee: " + text), 1);
    EXPECT_EQ(Count("marquee scroll: " + text), 3);

    // The kick-out ends the scene the player is in.
    m_Harness.GetWorld().m_ClientScene = std::make_unique<Scene>();
    const int32_t exits = SDK::Ins().m_ExitGameRequests;
    ASSERT_TRUE(m_Harness.Server().SendPayload(0, std::vector<uint8_t>{0x02, 0x00}));
    auto* box = m_Harness.Window<UIMessageBox>(UI_WND::WT_MessageBox);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(m_Harness.RunUntil([&] { return box->IsShow(); }));
    EXPECT_EQ(box->m_Content, "你的账号已在其他设备登录");
    EXPECT_EQ(box->m_Content, UICommonFun::GetUIStr("OnAccountKickout"));
    EXPECT_EQ(box->GetButtonCount(), 1);
    EXPECT_EQ(SDK::Ins().m_ExitGameRequests, exits);
    box->OnClickBtn1();
    EXPECT_EQ(SDK::Ins().m_ExitGameRequests, exits + 1);
}

}  // namespace
