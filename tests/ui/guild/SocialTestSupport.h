#pragma once
// What the social window tests share: the bundled account in the lobby (the activity tests'
// set-up), reads of the notices and error texts, and taps that let the UI run a moment.
#include <cstdint>
#include <string>

#include "config/ConfigManager.h"
#include "platform/sdk/ChatService.h"
#include "services/SDK.h"
#include "tests/ui/activity/ActivityTestSupport.h"

namespace zvtest {

class SocialWindowTest : public ActivityWindowTest {
protected:
    void TearDown() override {
        platform::sdk::ChatService::Instance().SetContentCheck(nullptr);
        game::SDK::Ins().m_ShareCalls.clear();
        ActivityWindowTest::TearDown();
    }
    platform::ui::TestDriver& D() { return m_Harness.Driver(); }
    static std::string ErrorText(int32_t number) {
        return game::ConfigManager::Inst->GetStr(game::LAN_TYPE::Error, number);
    }
    // The newest notice on screen; "" for none.
    std::string LastNotice() {
        const std::vector<std::string> notices = m_Harness.Notices();
        return notices.empty() ? std::string() : notices.back();
    }
    void TapOrFail(const std::string& path) {
        ASSERT_TRUE(D().Tap(path)) << D().LastFailure();
        m_Harness.Advance(0.1f);
    }
};

}  // namespace zvtest
