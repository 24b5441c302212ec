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
#include "tests/support/StoreLoopbackTestSupport.h"
#include "ui/core/UIManager.h"
#include "world/World.h"

using namespace game;
using namespace std::chrono_literals;

namespace {

class MailboxLoopbackTest : public zvtest::StoreLoopbackTest {};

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
    Settle();
    ASSERT_EQ(m_Peer.Requests(37).size(), 1u);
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
