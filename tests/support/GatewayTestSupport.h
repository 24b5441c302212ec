#pragma once
// A gateway client with the parts its answers reach (event bus with its login steps, window
// manager with one listening window, game-server client, chat wrapper), on a manual clock, and
// a window that writes down every gateway event with what the gateway held at that moment.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/LoginFlow.h"
#include "config/ConfigManager.h"
#include "core/EventManager.h"
#include "core/EventType.h"
#include "core/ZvTime.h"
#include "data/DataManager.h"
#include "net/GatewayProtocol.h"
#include "net/NetClient.h"
#include "net/NetGateway.h"
#include "net/NetUtil.h"
#include "net/UtilManager.h"
#include "platform/engine/Clock.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/MainThread.h"
#include "platform/sdk/CrashReporter.h"
#include "services/SDK.h"
#include "ui/core/UIBasePanel.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"

#include "tests/support/ResetGlobals.h"

namespace zvtest {

using Bytes = std::vector<uint8_t>;
using namespace std::chrono_literals;
constexpr auto kWait = 5s;

struct Seen {
    int32_t evt;
    int32_t arg1;
    int32_t arg2;
    // Roles listed when the event arrived.
    int32_t roles;
    bool operator==(const Seen&) const = default;
};

// A shown window that records the gateway events (1 to 27) it receives.
class GatewayListener : public game::UIBasePanel {
public:
    GatewayListener() : UIBasePanel(game::UI_WND::WT_Main) {}
    void OnNotifyUI(int32_t evt) override {
        if (evt < game::EVENT_TYPE_G_HandshakeResult || evt > game::EVENT_TYPE_G_RoleDataError) {
            return;
        }
        auto& bus = game::EventManager::Inst();
        game::NetGateway* gateway = game::NetGateway::Ins();
        seen.push_back(
            {evt, bus.m_Arg1, bus.m_Arg2, gateway != nullptr ? gateway->GetRoleCount() : -1});
    }
    std::vector<int32_t> Events() const {
        std::vector<int32_t> events;
        for (const Seen& s : seen) {
            events.push_back(s.evt);
        }
        return events;
    }
    std::vector<Seen> seen;
};

class GatewayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobals();
        platform::engine::Clock::Instance().UseManual(1000);
        game::ZvTime::ResetTickOrigin();
        game::EventManager::Inst();
        m_Config = std::make_unique<game::ConfigManager>();
        m_Config->m_Languages[game::LAN_TYPE::UI] = {{"okBtn", "OK"}, {"cancelBtn", "Cancel"}};
        m_Config->m_Languages[game::LAN_TYPE::Login] = {{"queue_pos", "queue position "}};
        m_Data = std::make_unique<game::DataManager>();
        m_Data->Init();
        m_Client = std::make_unique<game::NetClient>();
        m_Client->Init();
        m_Gateway = std::make_unique<game::NetGateway>();
        ASSERT_TRUE(m_Gateway->Init());
        m_UI = std::make_unique<game::UIManager>();
        ASSERT_TRUE(m_UI->Init());
        ASSERT_TRUE(m_UI->GameInit());
        m_Listener = static_cast<GatewayListener*>(
            m_UI->m_WndMgr->AddPanel(std::make_unique<GatewayListener>()));
        m_UI->m_WndMgr->ShowPanel(game::UI_WND::WT_Main);
        // The parts' start-up lines are not the test's.
        platform::engine::EngineLog::Instance().ClearRecent();
    }
    void TearDown() override {
        if (m_UI != nullptr) {
            m_UI->UnInit();
        }
        m_UI.reset();
        if (m_Gateway != nullptr) {
            m_Gateway->UnInit();
        }
        m_Gateway.reset();
        m_Client.reset();
        m_Data.reset();
        m_Config.reset();
        ResetGlobals();
    }

    // Pumps the gateway as the application does until the condition holds or the time is up.
    template <class Pred>
    bool PumpUntil(Pred pred, std::chrono::milliseconds timeout = kWait) {
        auto deadline = std::chrono::steady_clock::now() + timeout;
        while (true) {
            m_Gateway->Update();
            if (pred()) {
                return true;
            }
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            // The gateway's bytes are on their way over a real socket; the gateway peer answers
            // at once and keeps no timers (kWait ends a hang, PumpFor shows an absence).
            std::this_thread::sleep_for(1ms);
        }
    }
    // Pumps for a while whatever happens, to show that something does not.
    void PumpFor(std::chrono::milliseconds time) {
        PumpUntil([] { return false; }, time);
    }

    // Hands one payload to the gateway as its connection would.
    void Deliver(const Bytes& payload) { m_Gateway->ProcessPacket(payload); }

    static std::vector<std::string> LogLines(platform::engine::EngineLog::Severity severity) {
        std::vector<std::string> lines;
        for (const auto& line : platform::engine::EngineLog::Instance().Recent()) {
            if (line.severity == severity) {
                lines.push_back(line.text.substr(line.text.find(": ") + 2));
            }
        }
        return lines;
    }
    static std::vector<std::string> ErrorLines() {
        return LogLines(platform::engine::EngineLog::Severity::Error);
    }
    // The login steps log the texts of the failures they show; this test's language file has
    // none, so those lines are empty and left out here.
    static std::vector<std::string> NonEmptyErrorLines() {
        std::vector<std::string> lines;
        for (const std::string& line : ErrorLines()) {
            if (!line.empty()) {
                lines.push_back(line);
            }
        }
        return lines;
    }
    static bool LogMentions(const std::string& text) {
        for (const auto& line : platform::engine::EngineLog::Instance().Recent()) {
            if (line.text.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    static Bytes KeyBytes() {
        game::NetUtil* util = game::NetUtil::GetInstance();
        util->BeginWriteNetGatewayData(0);
        game::UtilManager::GetInstance()->m_Guid.WriteGuid(&util->m_WriteBw);
        Bytes written = util->GetWriteData();
        return Bytes(written.begin() + 1, written.end());
    }

    std::unique_ptr<game::ConfigManager> m_Config;
    std::unique_ptr<game::DataManager> m_Data;
    std::unique_ptr<game::NetClient> m_Client;
    std::unique_ptr<game::NetGateway> m_Gateway;
    std::unique_ptr<game::UIManager> m_UI;
    GatewayListener* m_Listener = nullptr;
    // The gateway events' login steps.
    game::LoginFlow m_Flow;
};

}  // namespace zvtest
