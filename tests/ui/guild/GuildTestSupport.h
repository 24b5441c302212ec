#pragma once
// What the guild tests share: the bundled account logged in and put into its guild, with the
// guild's roster and its shared pushes (battle state, own battle, red packet, rooms) applied, so
// that fixtures written afterwards stay; the guild-battle phase set from the server time; and a
// count of the guild-battle operations the server received.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "data/DataManager.h"
#include "net/NetProtocol.h"
#include "tests/support/TongTabHost.h"
#include "tests/ui/activity/ActivityTestSupport.h"
#include "ui/core/UIWndManager.h"
#include "world/World.h"

namespace zvtest {

class GuildTest : public ActivityWindowTest {
protected:
    void SetUp() override {
        ActivityWindowTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(m_Harness.RunUntil([this] {
            const game::TongData& tong = Tong();
            return tong.m_TongID == 7 && tong.m_Rosters.size() >= 30 &&
                   tong.m_RedPacketInfo.redPacketID == 5 && tong.m_TongBattleState == 3 &&
                   Activity().m_SelfTBCup == 50;
        })) << "the guild and its pushes did not come";
        // The lobby asks for the guild battle's state as it shows. The answer may come after the
        // pushes and would undo a phase a test sets, so it is let in first.
        ASSERT_TRUE(m_Harness.RunUntil([this] { return Operations(1) >= 1; }))
            << "the lobby did not ask for the guild battle's state";
        m_Harness.Advance(0.1f);
        m_Harness.Advance(0.3f);
        m_Harness.HoldBackCompetitionNotices();
    }

    game::TongData& Tong() const { return m_Harness.Data().m_Tong; }
    game::ActivityData& Activity() const { return m_Harness.Data().m_Activity; }
    game::RebateData& Rebate() const { return m_Harness.Data().m_Rebate; }
    int32_t Now() const { return m_Harness.GetWorld().GetServerTime(); }

    // The phase, ending endIn seconds from now.
    void SetPhase(int32_t state, int32_t endIn) {
        Tong().m_TongBattleState = state;
        Tong().m_NextProcessTongBattleTime = Now() + endIn;
    }
    // The guild-battle operations of that kind the server has received so far.
    std::size_t Operations(uint8_t op) {
        const auto bodies = m_Harness.SentBodies(game::c2s_request_tong_battle_operate);
        return static_cast<std::size_t>(
            std::count_if(bodies.begin(), bodies.end(),
                          [op](const auto& body) { return !body.empty() && body[0] == op; }));
    }

    // The tab on its component, in a host window of the guild home's id, shown.
    template <class Tab>
    TongTabHost<Tab>* Host(const char* component, const char* child) {
        auto* host = static_cast<TongTabHost<Tab>*>(m_Harness.UI().m_WndMgr->AddPanel(
            std::make_unique<TongTabHost<Tab>>(component, child)));
        if (host != nullptr) {
            m_Harness.UI().m_WndMgr->ShowPanel(game::UI_WND::WT_TongMain);
            m_Harness.Advance(0.2f);
        }
        return host;
    }
    static std::string TabPath(const char* child, const std::string& path) {
        return std::string("WT_TongMain.") + child + "." + path;
    }
};

}  // namespace zvtest
