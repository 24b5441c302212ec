#pragma once
// What the advert and timed-offer window tests share: the bundled account with the login's
// pop-ups closed, the reward store, reward rows changed or taken out for one test, the texture
// counts, the publisher bridge's video calls and the claims the server received.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "config/tables/RebateSetting.h"
#include "data/DataManager.h"
#include "data/RebateData.h"
#include "net/NetProtocol.h"
#include "platform/sdk/PublisherBridge.h"
#include "services/NuvoSDK.h"
#include "tests/ui/activity/ActivityTestSupport.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIResManager.h"

namespace zvtest {

class AdWindowTest : public ActivityWindowTest {
protected:
    // The publisher's results reach the client through its SDK layer, as in the application.
    void SetUp() override {
        ActivityWindowTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        game::NuvoSDK::Init();
        // The advert counters come a moment after the login data and set the adverts watched
        // and the time online; they are let in first so that they do not undo a test's counts.
        ASSERT_TRUE(m_Harness.RunUntil([this] {
            const auto& counts = Rebates().m_AchieveCounts;
            const auto it = counts.find(game::satDayFinishADCount);
            return it != counts.end() && it->second == 4;
        })) << "the advert counters did not come";
        m_Harness.Advance(0.1f);
    }
    void TearDown() override {
        game::NuvoSDK::UnInit();
        ActivityWindowTest::TearDown();
    }
    using Bodies = std::vector<std::vector<uint8_t>>;

    game::RebateData& Rebates() { return m_Harness.Data().m_Rebate; }
    // Shows the window and lets the UI run a moment.
    void Show(game::UI_WND wnd, int32_t p1 = 0) {
        m_Harness.Open(wnd, p1);
        m_Harness.Advance(0.3f);
    }
    void Close(game::UI_WND wnd) {
        m_Harness.Hide(wnd);
        m_Harness.Advance(0.5f);
    }
    // The references the resource manager holds on the texture.
    int32_t TextureRefs(int32_t resID) const {
        const auto& counts = m_Harness.UI().m_ResMgr->m_LoadedRefCount;
        const auto it = counts.find(resID);
        return it != counts.end() ? it->second : 0;
    }
    static std::size_t Videos() {
        return platform::sdk::PublisherBridge::Instance().CallCount("showVideo");
    }
    // The claim body of a reward: id, parameter, count.
    static std::vector<uint8_t> Claim(int32_t rebateID, int32_t count = 1) {
        return {static_cast<uint8_t>(rebateID & 0xFF),
                static_cast<uint8_t>(rebateID >> 8),
                0,
                0,
                0,
                0,
                static_cast<uint8_t>(count)};
    }
    static std::vector<uint8_t> GroupClaim(int32_t groupID) {
        return {static_cast<uint8_t>(groupID & 0xFF), static_cast<uint8_t>(groupID >> 8)};
    }
    // The reward's row, to change for one test.
    static game::RebateSetting& RebateRow(int32_t rebateID) {
        return *Tables().m_RebateSettings.Find(rebateID);
    }
    // The reward's row taken out of the table, as a configuration without it reads.
    static void RemoveRebate(int32_t rebateID) {
        auto& rows = Tables().m_RebateSettings;
        std::vector<game::RebateSetting> kept;
        for (const auto& [id, row] : rows) {
            if (id != rebateID) {
                kept.push_back(row);
            }
        }
        rows.Clear();
        for (game::RebateSetting& row : kept) {
            rows.Insert(row.rebateid, std::move(row));
        }
    }
    // The window's last notice. The bundled server's relation notice ("relationerrcode1") is a
    // push on the server's own real-time schedule that can land between a tap and its check; it
    // is never a window's answer, so it is passed over.
    std::string LastNotice() const {
        const std::string relation = game::UICommonFun::GetUIStr("relationerrcode1");
        const std::vector<std::string> notices = m_Harness.Notices();
        for (auto it = notices.rbegin(); it != notices.rend(); ++it) {
            if (*it != relation) {
                return *it;
            }
        }
        return "<none>";
    }
    // A view's controller page, as the driver reads it.
    int Page(const std::string& path, const std::string& controller) {
        return m_Harness.Driver().Page(path, controller);
    }
};

}  // namespace zvtest
