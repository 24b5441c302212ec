#include "tests/support/WindowHarness.h"

#include <algorithm>
#include <cmath>

#include "app/UIRootHooks.h"
#include "app/WindowTable.h"
#include "core/EventManager.h"
#include "core/ZvPoolManager.h"
#include "core/ZvTime.h"
#include "data/DataManager.h"
#include "data/PlayerData.h"
#include "data/PrizeData.h"
#include "data/RebateData.h"
#include "net/NetClient.h"
#include "net/NetProtocol.h"
#include "platform/assets/AssetSystem.h"
#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/IHostBehaviour.h"
#include "services/Loader.h"
#include "testpeer/BundledGameServer.h"
#include "tests/support/AppTestSupport.h"
#include "tests/support/ResetGlobals.h"
#include "ui/core/UINotifyPanel.h"
#include "world/World.h"

namespace zvtest {

// The application's loops, as far as the windows need them: every rendered frame pumps the
// session, runs the logic ticks that are due (16 a second of frame time) and then the world's and
// the UI root's frame step.
class WindowHarness::Loop : public platform::engine::IHostBehaviour {
public:
    explicit Loop(WindowHarness& harness) : m_Harness(harness) {}
    void Update(float dt) override {
        WindowHarness& h = m_Harness;
        if (h.m_Client != nullptr) {
            h.m_Client->Update();
        }
        if (h.m_World == nullptr || h.m_UI == nullptr || !h.m_Started) {
            return;
        }
        constexpr float kTick = 1.0f / 16.0f;
        h.m_LogicTime += dt;
        while (h.m_LogicTime >= kTick) {
            h.m_LogicTime -= kTick;
            h.m_World->Activate();
            h.m_UI->Activate();
        }
        h.m_World->FrameLoop(dt);
        h.m_UI->FrameLoop(dt);
    }

private:
    WindowHarness& m_Harness;
};

WindowHarness::WindowHarness(std::string dataFolder)
    : m_DataFolder(std::move(dataFolder)),
      m_ServerClock(m_Server, [this] { return m_Client.get(); }) {}

WindowHarness::~WindowHarness() {
    Stop();
}

bool WindowHarness::Fail(std::string step) {
    m_Failure = std::move(step);
    return false;
}

bool WindowHarness::Start() {
    ResetGlobals();
    platform::engine::Clock::Instance().UseManual(1000);
    game::ZvTime::ResetTickOrigin();
    platform::engine::Application::Instance().SetDataPath(m_DataFolder);
    game::ZvPoolManager::Inst().Init();
    game::Loader::Ins().Init();
    game::RegisterWindows();
    game::InstallUIRootHooks();
    m_Host = std::make_unique<platform::engine::Player>(platform::engine::Player::Mode::Manual);
    m_Host->AddBehaviour(std::make_unique<Loop>(*this));

    m_UI = std::make_unique<game::UIManager>();
    if (!m_UI->Init()) {
        return Fail("UIManager.Init");
    }
    auto descriptions = m_UI->LoadAll();
    if (!Await(descriptions) || !*descriptions.TryResult()) {
        return Fail("UIManager.LoadAll");
    }
    m_World = std::make_unique<game::World>();
    auto world = m_World->Init();
    if (!Await(world) || !*world.TryResult()) {
        return Fail("World.Init");
    }
    if (!m_UI->GameInit()) {
        return Fail("UIManager.GameInit");
    }

    testpeer::BundledGameServer bundled;
    if (!bundled.Load(m_DataFolder)) {
        return Fail("the bundled game server's rules");
    }
    bundled.Apply(m_Server);
    // The scripted drop would end the session in the middle of a test.
    m_Server.ClearDrop();
    // The server's time starts now: the loads above ran frames on the engine's clock, and one
    // step over all of them would bring every push after the login at once.
    m_ServerClock.Restart();
    if (!m_Server.Start()) {
        return Fail("the game server");
    }
    m_Client = std::make_unique<game::NetClient>();
    if (!m_Client->Init() || !m_Client->StartConnect("127.0.0.1", m_Server.Port(), kRole)) {
        return Fail("NetClient");
    }
    // Logged in once the handshake's syncs have named the client player.
    if (!RunUntil([this] { return m_World->m_ClientPlayerID == kRole; })) {
        return Fail("the account's login");
    }
    // The login's map switch loads the lobby scene on the asset workers; its load primes the
    // model and effect stocks that the windows' models are taken from.
    if (!RunUntil([this] {
            return m_World->m_SceneResState == game::World::SCENE_RES_STATE::Ready ||
                   m_World->m_ClientScene != nullptr;
        })) {
        return Fail("the lobby scene");
    }
    m_Driver = std::make_unique<platform::ui::TestDriver>(*m_UI->GetToolkit());
    m_Started = true;
    ClearLog();
    return true;
}

void WindowHarness::Stop() {
    m_Started = false;
    m_Driver.reset();
    if (m_UI != nullptr) {
        m_UI->UnInit();
    }
    if (m_Client != nullptr) {
        m_Client->UnInit();
        m_Client.reset();
    }
    m_Server.Stop();
    if (m_World != nullptr) {
        m_World->UnInit();
        m_World.reset();
    }
    if (m_Host != nullptr) {
        // Loads still under way would finish into the next test's asset system; a load a test
        // holds back never ends, so this gives them 5 s of frames and no more.
        for (int frame = 0;
             frame < 300 && platform::assets::AssetSystem::Instance().PendingOperations() > 0;
             ++frame) {
            Frames(1);
        }
        m_Host->Shutdown();
    }
    m_UI.reset();
    m_Host.reset();
    game::RemoveUIRootHooks();
    game::ZvPoolManager::Inst().UnInit();
    ResetGlobals();
}

game::UIBasePanel* WindowHarness::Open(game::UI_WND wnd, int32_t p1, int32_t p2, int32_t p3,
                                       int32_t p4) {
    return m_UI->m_WndMgr->ShowPanel(wnd, p1, p2, p3, p4);
}

void WindowHarness::Hide(game::UI_WND wnd) {
    m_UI->m_WndMgr->HidePanel(wnd);
}

void WindowHarness::Fire(int32_t evt, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5,
                         const std::string& text) {
    game::EventManager::Inst().FireEvent(evt, a1, a2, a3, a4, a5, text);
}

void WindowHarness::Advance(float seconds) {
    Frames(static_cast<int>(std::ceil(seconds / kFrame - 1e-3f)));
}

void WindowHarness::Frames(int count, float dt) {
    for (int i = 0; i < count; ++i) {
        m_Host->RunFrames(1, dt);
        // The requests of the frame answered, the pushes due by its time sent, and all of it in
        // before the next frame.
        m_ServerClock.Step();
    }
}

bool WindowHarness::RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto frames =
        static_cast<int64_t>(std::ceil(static_cast<double>(timeout.count()) / (1000.0 * kFrame)));
    // A frame that starts with file loads under way (they run on workers, however long the
    // machine makes them) does not count against the limit, up to a hang guard.
    const auto guard = std::chrono::steady_clock::now() + ServerClock::kHangGuard;
    for (int64_t frame = 0; !done();) {
        if (frame >= frames) {
            return false;
        }
        const bool loading = platform::assets::AssetSystem::Instance().PendingOperations() > 0;
        Frames(1);
        if (!loading || std::chrono::steady_clock::now() > guard) {
            ++frame;
        }
    }
    return true;
}

std::vector<testpeer::GameServerPeer::Request> WindowHarness::Sent() const {
    return m_Server.Requests();
}

std::vector<testpeer::GameServerPeer::Request> WindowHarness::Sent(uint16_t id) const {
    return m_Server.Requests(id);
}

std::vector<std::string> WindowHarness::Log() const {
    return LoggedMessages();
}

void WindowHarness::ClearLog() {
    platform::engine::EngineLog::Instance().ClearRecent();
}

std::vector<game::UI_WND> WindowHarness::ShownWindows() const {
    std::vector<game::UI_WND> shown;
    for (game::UI_WND wnd : m_UI->m_WndMgr->m_AllEventPanels) {
        if (m_UI->m_WndMgr->IsPanelShow(wnd)) {
            shown.push_back(wnd);
        }
    }
    return shown;
}

std::vector<std::pair<game::UI_WND, int>> WindowHarness::ShownWindowOrders() const {
    std::vector<std::pair<game::UI_WND, int>> shown;
    for (game::UI_WND wnd : ShownWindows()) {
        const game::UIBasePanel* panel = m_UI->m_WndMgr->GetPanel(wnd);
        const bool hasView = panel != nullptr && panel->m_View != nullptr;
        shown.emplace_back(wnd, hasView ? panel->m_View->sortingOrder() : -1);
    }
    return shown;
}

bool WindowHarness::RichAccount() {
    game::DataManager& data = Data();
    m_Client->DoRequest(game::c2s_apply_enter_scene, {}, false);
    const bool synced = RunUntil([&] {
        return data.m_IsLoadLoginData && !data.m_Card.GetOwnedCardList().empty() &&
               !data.m_Prize.m_PrizeArray.empty() && !data.m_Friend.m_FriendInfos.empty();
    });
    if (!synced) {
        if (!data.m_IsLoadLoginData) {
            return Fail("the login data");
        }
        if (data.m_Card.GetOwnedCardList().empty()) {
            return Fail("the cards");
        }
        return Fail(data.m_Prize.m_PrizeArray.empty() ? "the mails" : "the friends");
    }
    // The blacklist comes last, a little after the friends.
    Advance(game::DataManager::kDelayApplyBlackData);
    ClearLog();
    return true;
}

game::DataManager& WindowHarness::Data() const {
    return *game::DataManager::Inst;
}

void WindowHarness::GiveCard(int32_t cardID, int32_t level, int32_t copies, int32_t skinID) {
    game::CardData::CardInfo& card = Data().m_Card.m_CardList[cardID];
    card.m_CardID = cardID;
    card.m_Level = level;
    card.m_HaveCount = copies;
    card.m_UseSkinID = skinID;
}

void WindowHarness::RemoveCard(int32_t cardID) {
    Data().m_Card.m_CardList.erase(cardID);
}

void WindowHarness::SetMoney(int32_t money) {
    Data().m_Player.m_Money = money;
}

void WindowHarness::SetGold(int32_t gold) {
    Data().m_Player.m_Gold = gold;
}

void WindowHarness::SetCurrency(int32_t type, int32_t amount) {
    Data().m_Player.SetCurrency(type, amount);
}

void WindowHarness::AddMail(uint32_t prizeID, const std::string& title,
                            const std::vector<std::array<int32_t, 3>>& drops) {
    game::PrizeData& prize = Data().m_Prize;
    std::erase_if(prize.m_PrizeArray,
                  [prizeID](const auto& mail) { return mail->m_PrizeID == prizeID; });
    auto mail = std::make_unique<game::PrizeData::PrizeInfo>();
    mail->m_PrizeID = prizeID;
    mail->m_Title = title;
    mail->m_SendTime = game::ZvTime::GetNowUnixTime();
    for (const auto& [type, id, count] : drops) {
        mail->m_DropTypes.push_back(type);
        mail->m_DropIDs.push_back(id);
        mail->m_DropCounts.push_back(count);
    }
    prize.m_PrizeArray.push_back(std::move(mail));
    prize._isSort = false;
}

game::UITipPanel* WindowHarness::Tip() const {
    return Window<game::UITipPanel>(game::UI_WND::WT_TipPanel);
}

WindowHarness::MessageBoxView WindowHarness::MessageBox() const {
    MessageBoxView view;
    const game::UIBasePanel* box = m_UI->m_WndMgr->GetPanel(game::UI_WND::WT_MessageBox);
    if (box == nullptr || box->m_View == nullptr) {
        return view;
    }
    // Visibility inside the box, so that a hidden box still tells what it holds.
    const platform::ui::Component& from = *box->m_View;
    const auto shows = [&](const char* path) {
        const platform::ui::Object* child = m_Driver->Find(from, path);
        for (const platform::ui::Object* o = child; o != nullptr && o != &from; o = o->parent()) {
            if (!o->visible()) {
                return false;
            }
        }
        return child != nullptr;
    };
    const std::string path = platform::ui::TestDriver::PathOf(box->m_View);
    view.shown = box->IsShow();
    view.title = m_Driver->Text(path + ".n1.title");
    view.text = m_Driver->PlainText(path + ".n11");
    view.closeButton = shows("n1.closeBtn");
    for (const char* name : {"n9", "n10", "n8"}) {
        if (shows(name)) {
            view.buttons.push_back({name, m_Driver->Text(path + "." + name)});
        }
    }
    return view;
}

std::vector<std::string> WindowHarness::Notices() const {
    const auto* notify = Window<game::UINotifyPanel>(game::UI_WND::WT_NotifyPanel);
    return notify != nullptr ? notify->GetShownNotices() : std::vector<std::string>{};
}

bool WindowHarness::Flush() {
    return m_ServerClock.Settle();
}

std::vector<std::vector<uint8_t>> WindowHarness::SentBodies(uint16_t id) {
    Flush();
    std::vector<std::vector<uint8_t>> bodies;
    for (const auto& request : m_Server.Requests(id)) {
        bodies.emplace_back(request.m_Body.begin(), request.m_Body.end());
    }
    return bodies;
}

bool WindowHarness::AwaitHandshakeSyncs() {
    if (!RunUntil([this] { return !Data().m_Player.m_HeadBoxs.empty(); })) {
        return false;
    }
    // The syncs make the client ask for more (the guild, the blacklist, the competitions' teams),
    // and the answers come a frame later: the session has settled once a whole frame passes in
    // which the client neither sent nor received a byte.
    for (int frame = 0; frame < kSettleFrames; ++frame) {
        const uint64_t before = m_ServerClock.BytesMoved();
        Frames(1);
        if (m_ServerClock.BytesMoved() == before) {
            return true;
        }
    }
    return false;
}

bool WindowHarness::CloseLoginPopUps() {
    game::UIWndManager& windows = *UI().m_WndMgr;
    for (game::UI_WND wnd : {game::UI_WND::WT_AwardsPanel, game::UI_WND::WT_ActivityNotifyWnd}) {
        if (!RunUntil([&] { return windows.IsPanelShow(wnd); })) {
            return false;
        }
        Hide(wnd);
    }
    Advance(0.5f);
    return true;
}

void WindowHarness::HoldBackCompetitionNotices() {
    game::CompeteData& compete = Data().m_CompeteData;
    for (const auto& entry : compete.m_CompeteDataList) {
        compete.showPromptByCompeteType[entry.first] = true;
    }
}

void WindowHarness::SetRandomBox(int32_t slot, int32_t boxID, int64_t endTime) {
    game::RebateData::RandomBoxData* box = Data().m_Rebate.GetRandomBoxDataByIndex(slot);
    if (box != nullptr) {
        box->wBoxID = boxID;
        box->uEndTimeForUnlock = static_cast<uint32_t>(endTime);
    }
}

}  // namespace zvtest
