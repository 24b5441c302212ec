// The mailbox, the awards and the role notices of a login against the bundled game-server rules
// on loopback: the client's own session, stores and event log, pumped as the application does.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/EventLogListener.h"
#include "app/WindowTable.h"
#include "data/DataManager.h"
#include "net/NetClient.h"
#include "platform/engine/Clock.h"
#include "platform/engine/EngineLog.h"
#include "testpeer/BundledGameServer.h"
#include "testpeer/GameServerPeer.h"
#include "tests/support/NetClientTestSupport.h"
#include "tests/support/ResetGlobals.h"
#include "ui/core/UIManager.h"
#include "world/World.h"

using namespace game;
using namespace std::chrono_literals;

namespace {

class MailboxLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        zvtest::ResetGlobals();
        RegisterWindows();
        ASSERT_TRUE(m_Bundled.Load(std::string(ZV_SOURCE_DIR) + "/data"));
        m_Bundled.Apply(m_Peer);
        m_Peer.ClearDrop();
        ASSERT_TRUE(m_Peer.Start());
        m_UI = std::make_unique<UIManager>();
        ASSERT_TRUE(m_UI->Init());
        ASSERT_TRUE(m_UI->GameInit());
        m_Events = static_cast<zvtest::ListenerPanel*>(
            m_UI->m_WndMgr->AddPanel(std::make_unique<zvtest::ListenerPanel>()));
        m_UI->m_WndMgr->ShowPanel(UI_WND::WT_GuidePanel);
        m_World = std::make_unique<World>();
        m_Data = std::make_unique<DataManager>();
        m_Data->Init();
        m_Client = std::make_unique<NetClient>();
        ASSERT_TRUE(m_Client->Init());
        m_Log = std::make_unique<EventLogListener>();
    }
    void TearDown() override {
        m_Log.reset();
        m_Client->UnInit();
        m_Client.reset();
        m_Peer.Stop();
        m_Data.reset();
        m_World.reset();
        m_UI->UnInit();
        m_UI.reset();
        zvtest::ResetGlobals();
    }
    // Pumps the session and runs the stores' timers in 0.12 s steps until done holds, for at
    // most 5 s of real time.
    bool PumpUntil(const std::function<bool()>& done, bool timers) {
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (std::chrono::steady_clock::now() < end) {
            m_Client->Update();
            if (timers) {
                platform::engine::Clock::Instance().AdvanceMs(120);
                m_Data->FrameLoop(0.12f);
            }
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(2ms);
        }
        return false;
    }

    testpeer::BundledGameServer m_Bundled;
    testpeer::GameServerPeer m_Peer;
    std::unique_ptr<UIManager> m_UI;
    std::unique_ptr<World> m_World;
    std::unique_ptr<DataManager> m_Data;
    std::unique_ptr<NetClient> m_Client;
    std::unique_ptr<EventLogListener> m_Log;
    // The events as a shown window receives them (the log listener is the bus's one listener).
    zvtest::ListenerPanel* m_Events = nullptr;
    int Count(int32_t evt) const {
        return static_cast<int>(
            std::count(m_Events->m_Events.begin(), m_Events->m_Events.end(), evt));
    }
};

TEST_F(MailboxLoopbackTest, TheLoginBringsNewMailAwardsNoticesAndThenTheMailbox) {
    platform::engine::Clock::Instance().UseManual(0);
    ASSERT_TRUE(m_Client->StartConnect("127.0.0.1", m_Peer.Port(), 42));
    ASSERT_TRUE(PumpUntil([&] { return m_Client->CheckSocketValid(); }, false));

    // The scene entered after the handshake asks for the login data and arms the delays.
    ASSERT_TRUE(PumpUntil([&] { return Count(EVENT_TYPE_N_OnSyncRoleNotifyData) == 1; }, false));
    EXPECT_TRUE(m_Data->m_Prize.m_HaveNewMsg);
    ASSERT_EQ(m_Data->m_Player.m_AwardsInfos.size(), 1u);
    EXPECT_EQ(m_Data->m_Player.m_AwardsInfos[0]->DropCount, 5);
    EXPECT_TRUE(m_UI->m_WndMgr->IsPanelShow(UI_WND::WT_AwardsPanel));
    EXPECT_EQ(m_Data->m_Player.m_RoleNotifyDataList.size(), 2u);

    // The mailbox is asked 0.3 s later; once the mails are in, one timer step gives one event
    // for the three good ones.
    testing::internal::CaptureStdout();
    ASSERT_TRUE(PumpUntil([&] { return m_Data->_delayApplyPrizeData == 0.0f; }, true));
    ASSERT_TRUE(m_Peer.WaitRequests(37, 1, 5s));
    ASSERT_TRUE(PumpUntil([&] { return m_Data->m_Prize.m_PrizeArray.size() == 3; }, false));
    for (int i = 0; i < 5; ++i) {
        m_Client->Update();
        m_Data->FrameLoop(0.12f);
    }
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_NE(console.find("Parse Prize Data Error"), std::string::npos);
    EXPECT_EQ(Count(EVENT_TYPE_N_GetPrizeInfoRespond), 1);
    EXPECT_EQ(m_Data->m_Prize.m_PrizeArray.size(), 3u);
    EXPECT_EQ(m_Peer.Requests(37).size(), 1u);
    EXPECT_EQ(zvtest::CountLines("mailbox: 3 mails, 2 unclaimed"), 1);
    EXPECT_EQ(zvtest::CountLines("new mail notice: 1, new mail waiting"), 1);
    EXPECT_EQ(zvtest::CountLines("awards: source 2, count 1"), 1);
    EXPECT_EQ(zvtest::CountLines("role notices: 2"), 1);
}

}  // namespace
