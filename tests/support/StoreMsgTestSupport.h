#pragma once
// A session over the scripted transport with the data stores, the UI language texts a test
// gives and the notice window, for the message groups whose handlers fill the stores and show
// notices.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "core/EventListener.h"
#include "data/DataManager.h"
#include "tests/support/NetClientTestSupport.h"
#include "ui/core/UINotifyPanel.h"

namespace zvtest {

// Writes down every event of the bus, and runs a check at each one while it is delivered.
class EventRecorder : public game::EventListener {
public:
    EventRecorder() { Register(this); }
    ~EventRecorder() override { Unregister(this); }
    void OnEvent(int32_t evt) override {
        m_Events.push_back(evt);
        if (m_OnEvent) {
            m_OnEvent(evt);
        }
    }
    int Count(int32_t evt) const {
        return static_cast<int>(std::count(m_Events.begin(), m_Events.end(), evt));
    }
    std::vector<int32_t> m_Events;
    std::function<void(int32_t)> m_OnEvent;
};

// A variable-size game-server message: id, whole size, body.
inline Bytes VarMsg(uint16_t id, const Bytes& body) {
    return Cat({U16(id), U16(static_cast<uint16_t>(4 + body.size())), body});
}

class StoreMsgTest : public NetClientTest {
protected:
    void SetUp() override {
        NetClientTest::SetUp();
        m_Config = std::make_unique<game::ConfigManager>();
        m_Config->m_Configs = std::make_unique<game::ConfigExport>();
        m_Config->m_Languages[game::LAN_TYPE::UI] = UITexts();
        m_Config->m_Languages[game::LAN_TYPE::Error] = {{"60", "mailbox error"}};
        ASSERT_TRUE(m_UI->GameInit());
        m_Data = std::make_unique<game::DataManager>();
        m_Data->Init();
        m_Client->Open(State::ConnectSuccess);
        m_Recorder = std::make_unique<EventRecorder>();
    }
    void TearDown() override {
        m_Recorder.reset();
        m_Data.reset();
        NetClientTest::TearDown();
        m_Config.reset();
    }
    virtual game::ConfigManager::TextMap UITexts() const { return {}; }
    std::vector<std::string>& Notices() {
        return dynamic_cast<game::UINotifyPanel*>(
                   m_UI->m_WndMgr->GetPanel(game::UI_WND::WT_NotifyPanel))
            ->m_ErrorNotices;
    }
    bool Shown(game::UI_WND wnd) const { return m_UI->m_WndMgr->IsPanelShow(wnd); }
    // The notices shown since the last call.
    std::vector<std::string> TakeNotices() {
        std::vector<std::string> notices = std::move(Notices());
        Notices().clear();
        return notices;
    }
    // The requests sent since the last call, each as its id and then its body (without the
    // logic-frame number).
    std::vector<Bytes> TakeSent() {
        std::vector<Bytes> sent;
        for (const Bytes& b : Conn().m_Sent) {
            Bytes request(b.begin(), b.begin() + 2);
            request.insert(request.end(), b.begin() + 6, b.end());
            sent.push_back(request);
        }
        Conn().m_Sent.clear();
        return sent;
    }

    std::unique_ptr<game::ConfigManager> m_Config;
    std::unique_ptr<game::DataManager> m_Data;
    std::unique_ptr<EventRecorder> m_Recorder;
};

}  // namespace zvtest
