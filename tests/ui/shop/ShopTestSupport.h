#pragma once
// The shop windows over the bundled tables and game server, with paid purchases on or off as a
// test asks: opening, tapping by path, the requests the server got and the notices shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/RebateData.h"
#include "net/NetProtocol.h"
#include "tests/support/SdkHostTestSupport.h"
#include "tests/support/WindowHarness.h"
#include "ui/core/UIBasePanel.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIResManager.h"
#include "ui/core/UIWndManager.h"
#include "ui/shared/ShopWindowCommon.h"

namespace zvtest {

class ShopWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_Harness.Start()) << "failed at " << m_Harness.Failure();
        // The shop sync comes with the login data.
        ASSERT_TRUE(m_Harness.RichAccount()) << "missing " << m_Harness.Failure();
        ASSERT_TRUE(m_Harness.CloseLoginPopUps());
    }

    template <class T>
    T* Open(game::UI_WND wnd, int32_t p1 = 0, int32_t p2 = 0, int32_t p3 = 0) {
        m_Harness.Open(wnd, p1, p2, p3);
        m_Harness.Advance(0.1f);
        return m_Harness.Window<T>(wnd);
    }
    // Hidden and destroyed, so that the next open makes the window anew.
    void Close(game::UI_WND wnd) {
        m_Harness.Hide(wnd);
        m_Harness.Advance(0.3f);
        if (game::UIBasePanel* panel = m_Harness.UI().m_WndMgr->GetPanel(wnd)) {
            panel->Destory();
        }
    }
    bool Shown(game::UI_WND wnd) const { return m_Harness.UI().m_WndMgr->IsPanelShow(wnd); }
    void Click(const std::string& path) {
        ASSERT_TRUE(m_Harness.Driver().FireClick(path)) << m_Harness.Driver().LastFailure();
        m_Harness.Advance(0.05f);
    }
    bool Noticed(const std::string& text) const {
        const std::vector<std::string> notices = m_Harness.Notices();
        return std::find(notices.begin(), notices.end(), text) != notices.end();
    }
    std::vector<std::vector<uint8_t>> Bodies(uint16_t id) {
        m_Harness.Flush();
        return m_Harness.SentBodies(id);
    }
    int32_t PictureCount(int32_t resID) const {
        const auto& counts = m_Harness.UI().m_ResMgr->m_LoadedRefCount;
        const auto it = counts.find(resID);
        return it != counts.end() ? it->second : 0;
    }
    game::RebateData& Rebate() { return m_Harness.Data().m_Rebate; }
    static int32_t Now() { return game::ShopWindowCommon::ServerTime(); }

    FixedSdkHost m_Sdk;
    WindowHarness m_Harness{std::string(ZV_SOURCE_DIR) + "/data"};
};

}  // namespace zvtest
