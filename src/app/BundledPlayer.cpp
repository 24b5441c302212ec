#include "app/BundledPlayer.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/tables/UIWndSetting.h"
#include "core/ZvLog.h"
#include "data/DataManager.h"
#include "platform/ui/Object.h"
#include "platform/ui/Stage.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Toolkit.h"
#include "ui/core/UIBasePanel.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIMessageBox.h"
#include "ui/core/UIWndManager.h"
#include "world/World.h"

namespace game {

namespace {

// The battle screen's view, named after its window id.
constexpr const char* kBattleView = "WT_BattleMain";

bool BattleScreenShown() {
    const UIManager* ui = UIManager::Inst;
    return ui != nullptr && ui->m_WndMgr != nullptr &&
           ui->m_WndMgr->IsPanelShow(UI_WND::WT_BattleMain);
}

}  // namespace

BundledPlayer::BundledPlayer() = default;
BundledPlayer::~BundledPlayer() = default;

void BundledPlayer::FrameLoop(float deltaTime) {
    LookAtMessageBox(deltaTime);
    if (DataManager::Inst == nullptr) {
        return;
    }
    LookAround(deltaTime);
    LookAtLobby(deltaTime);
    LookAtPrematch(deltaTime);
    LookAtBattle(deltaTime);
    LookAtResult(deltaTime);
}

void BundledPlayer::LookAtLobby(float deltaTime) {
    DataManager& data = *DataManager::Inst;
    const World* world = World::Current();
    if (m_AskedForMatch || world == nullptr || world->m_ClientMapID != LogicDef::CITY_MAP_ID ||
        !data.m_IsLoadLoginData) {
        return;
    }
    m_LobbyTime += deltaTime;
    if (m_LobbyTime < kLobbyLookSeconds || m_Tour == Tour::Lobby) {
        return;
    }
    // The match starts from the lobby's fight button, which opens the pre-match window; its
    // match button, a moment later, joins the queue.
    m_AskedForMatch = true;
    TapFight();
}

void BundledPlayer::LookAtPrematch(float deltaTime) {
    const UIManager* ui = UIManager::Inst;
    const UIBasePanel* prematch = ui != nullptr && ui->m_WndMgr != nullptr
                                      ? ui->m_WndMgr->GetPanel(UI_WND::WT_PrematchPanel)
                                      : nullptr;
    if (prematch == nullptr || !prematch->IsShow() || prematch->m_HideAniTime > 0 ||
        ui->GetToolkit() == nullptr) {
        m_PrematchSeenTime = 0.0f;
        return;
    }
    // Its show animation has run by then, so the button stands where a finger finds it.
    m_PrematchSeenTime += deltaTime;
    if (m_PrematchSeenTime < kWindowLookSeconds) {
        return;
    }
    m_PrematchSeenTime = 0.0f;
    ZvLog::Info("player: tap \"battleBtn\" on the pre-match window");
    platform::ui::TestDriver& finger = Screen(*ui);
    if (const platform::ui::TestDriver::Result tapped =
            finger.Tap(platform::ui::TestDriver::PathOf(prematch->m_View) + ".battleBtn");
        !tapped) {
        ZvLog::Warning("player: the tap on \"battleBtn\" missed: " +
                       tapped.message.substr(0, tapped.message.find('\n')));
    }
}

bool BundledPlayer::TapFight() {
    UIManager* ui = UIManager::Inst;
    if (ui == nullptr || ui->m_WndMgr == nullptr || ui->GetToolkit() == nullptr ||
        !ui->m_WndMgr->IsPanelShow(UI_WND::WT_Main)) {
        return false;
    }
    CloseWindowsOverLobby();
    ZvLog::Info("player: tap \"fight\" on the lobby");
    const platform::ui::TestDriver::Result tapped = Screen(*ui).Tap("WT_Main.fight");
    if (!tapped) {
        ZvLog::Warning("player: the tap missed: " +
                       tapped.message.substr(0, tapped.message.find('\n')));
    }
    return static_cast<bool>(tapped);
}

void BundledPlayer::CloseWindowsOverLobby() {
    UIWndManager& windows = *UIManager::Inst->m_WndMgr;
    // Hiding one may bring the next of a queue: look again until nothing covers the lobby.
    for (int round = 0; round < kMaxCloseRounds; ++round) {
        bool closed = false;
        const std::vector<UI_WND> shown = windows.m_AllEventPanels;
        for (UI_WND wnd : shown) {
            UIBasePanel* panel = windows.GetPanel(wnd);
            // A message box is answered, not closed.
            if (wnd == UI_WND::WT_MessageBox || panel == nullptr || panel->m_MaskBg == nullptr ||
                !windows.IsPanelShow(wnd)) {
                continue;
            }
            ZvLog::Info("player: close window " + std::to_string(static_cast<int32_t>(wnd)) +
                        " over the lobby");
            // At once: a window in its hide animation still covers the lobby.
            panel->HideIgnoreAni();
            closed = true;
        }
        if (!closed) {
            return;
        }
    }
}

platform::ui::TestDriver& BundledPlayer::Screen(const UIManager& ui) {
    platform::ui::Toolkit* toolkit = ui.GetToolkit();
    if (m_Driver == nullptr || m_DriverToolkit != toolkit) {
        m_Driver = std::make_unique<platform::ui::TestDriver>(*toolkit);
        m_DriverToolkit = toolkit;
    }
    return *m_Driver;
}

bool BundledPlayer::Reacted(float deltaTime) {
    if (m_TapIn < 0.0f) {
        m_TapIn = kReactSeconds;
    }
    m_TapIn -= deltaTime;
    if (m_TapIn > 0.0f) {
        return false;
    }
    m_TapIn = -1.0f;
    return true;
}

void BundledPlayer::LookAtBattle(float deltaTime) {
    BattleData& battle = DataManager::Inst->m_Battle;
    const auto& hand = battle.m_HandCards;
    const bool empty = std::all_of(hand.begin(), hand.end(), [](int32_t c) { return c == 0; });
    // Every battle starts with an empty hand: the next one is played afresh.
    if (empty) {
        m_Step = Step::WaitFirstHand;
        m_TapIn = -1.0f;
        m_Deploys = 0;
        m_ResultSeen = false;
        return;
    }
    switch (m_Step) {
        case Step::WaitFirstHand:
            if (!BattleScreenShown() || !Reacted(deltaTime)) {
                break;
            }
            if (!TapBattleScreen("btnR")) {
                break;
            }
            ZvLog::Info("player: refresh the hand (tap \"btnR\")");
            m_SeenHand = hand;
            m_SeenRefreshCount = battle.m_RefreshCount;
            m_Step = Step::WaitNextHand;
            break;
        case Step::WaitNextHand:
            if ((hand == m_SeenHand && battle.m_RefreshCount == m_SeenRefreshCount) ||
                !BattleScreenShown() || !Reacted(deltaTime)) {
                break;
            }
            if (!TapBattleScreen("card1")) {
                break;
            }
            ZvLog::Info("player: put hand card 1 (card " + std::to_string(hand[0]) +
                        ") on the stage (tap \"card1\")");
            m_SeenHand = hand;
            m_SeenRefreshCount = battle.m_RefreshCount;
            m_Step = ++m_Deploys < kDeploysPerBattle ? Step::WaitNextHand : Step::Done;
            break;
        case Step::Done:
            break;
    }
}

bool BundledPlayer::TapBattleScreen(const std::string& child) {
    const UIManager* ui = UIManager::Inst;
    platform::ui::Toolkit* toolkit = ui != nullptr ? ui->GetToolkit() : nullptr;
    if (toolkit == nullptr) {
        return false;
    }
    Screen(*ui);
    const std::string path = std::string(kBattleView) + "." + child;
    const platform::ui::Object* target = m_Driver->Find(path);
    std::string reason = "it is not on the screen";
    if (target != nullptr) {
        // Where the finger lands, looked at first, so a miss is told without the driver's dump.
        const platform::engine::Vec2 centre =
            target->LocalToRoot({target->width() * 0.5f, target->height() * 0.5f});
        const platform::ui::Object* hit = toolkit->GetStage().HitTest(centre);
        const platform::ui::Object* up = hit;
        while (up != nullptr && up != target) {
            up = up->parent();
        }
        if (up == target && m_Driver->Tap(path)) {
            m_LastTapFailure.clear();
            return true;
        }
        if (CloseCoveringPopUp(hit, centre)) {
            return false;
        }
        reason = hit != nullptr ? "\"" + platform::ui::TestDriver::PathOf(hit) + "\" is hit instead"
                                : "nothing is hit";
    }
    if (reason != m_LastTapFailure) {
        m_LastTapFailure = reason;
        ZvLog::Warning("player: the tap on \"" + child + "\" missed: " + reason);
    }
    return false;
}

bool BundledPlayer::CloseCoveringPopUp(const platform::ui::Object* hit,
                                       platform::engine::Vec2 point) {
    const UIManager* ui = UIManager::Inst;
    const ConfigExport* tables =
        ConfigManager::Inst != nullptr ? ConfigManager::Inst->m_Configs.get() : nullptr;
    if (hit == nullptr || ui == nullptr || ui->m_WndMgr == nullptr || tables == nullptr) {
        return false;
    }
    for (UI_WND wnd : ui->m_WndMgr->m_AllEventPanels) {
        const UIBasePanel* panel = ui->m_WndMgr->GetPanel(wnd);
        const UIWndSetting* row = tables->GetUIWndSetting(static_cast<int32_t>(wnd));
        if (panel == nullptr || panel->m_MaskBg != hit || !panel->IsShow() || row == nullptr ||
            row->modalclose == 0) {
            continue;
        }
        // Where the finger was going: the mask takes it there, outside the pop-up.
        if (!m_Driver->TapAt(point.x, point.y)) {
            return false;
        }
        ZvLog::Info("player: close window " + std::to_string(static_cast<int32_t>(wnd)) +
                    " (tap outside it)");
        return true;
    }
    return false;
}

void BundledPlayer::LookAtResult(float deltaTime) {
    const UIManager* ui = UIManager::Inst;
    if (ui == nullptr || ui->m_WndMgr == nullptr || ui->GetToolkit() == nullptr) {
        return;
    }
    const bool started = m_ResultVisit != 0 || m_ResultVisitTap != 0;
    if (!started && !ui->m_WndMgr->IsPanelShow(UI_WND::WT_BattleResult)) {
        m_ResultVisitWait = 0.0f;
        m_ResultVisitSeen = 0.0f;
        return;
    }
    SwapVisitPlace();
    const bool done = MakeVisits(ResultVisits(), deltaTime);
    SwapVisitPlace();
    // The next battle's result is looked at afresh.
    if (done) {
        m_ResultVisit = 0;
        m_ResultVisitTap = 0;
    }
}

void BundledPlayer::SwapVisitPlace() {
    std::swap(m_Visit, m_ResultVisit);
    std::swap(m_VisitTap, m_ResultVisitTap);
    std::swap(m_VisitWait, m_ResultVisitWait);
    std::swap(m_VisitSeen, m_ResultVisitSeen);
}

void BundledPlayer::LookAtMessageBox(float deltaTime) {
    const UIManager* ui = UIManager::Inst;
    UIMessageBox* box = ui != nullptr && ui->m_WndMgr != nullptr
                            ? ui->m_WndMgr->GetPanel<UIMessageBox>(UI_WND::WT_MessageBox)
                            : nullptr;
    // A box on its way out is not tapped again.
    if (box == nullptr || !box->IsShow() || box->m_HideAniTime > 0 || box->GetButtonCount() != 1) {
        m_BoxSeenTime = 0.0f;
        return;
    }
    m_BoxSeenTime += deltaTime;
    if (m_BoxSeenTime < kReactSeconds) {
        return;
    }
    m_BoxSeenTime = 0.0f;
    ZvLog::Info("player: tap \"" + box->m_BtnName1 + "\" on the message box (" + box->m_Content +
                ")");
    box->OnBtn3Click();
}

const std::vector<BundledPlayer::Visit>& BundledPlayer::LobbyVisits() {
    static const std::vector<Visit> visits = {
        {"profile",
         nullptr,
         {{UI_WND::WT_Main, "avatarTemp", "tap the avatar on the lobby", kAvatarLookSeconds},
          {UI_WND::WT_PlayerInfo, "bg.closeBtn", "close the profile", kReactSeconds}}},
        {"chest",
         nullptr,
         {{UI_WND::WT_Main, "chest1", "tap \"chest1\" on the lobby", kReactSeconds},
          {UI_WND::WT_ChestMainPanel, "timerBtn", "tap \"timerBtn\" on the chest window",
           kReactSeconds},
          {UI_WND::WT_ChestMainPanel, "closeBtn", "tap \"closeBtn\" on the chest window",
           kReactSeconds}}},
        // While its dot says there is something to collect. The menu's buttons slide in first;
        // the mailbox asks for its list again as it opens, and collects once the list is in.
        {"mailbox",
         [] { return DataManager::Inst->m_Prize.IsShowPrizeRed(); },
         {{UI_WND::WT_Main, "moreBtn", "tap \"moreBtn\" on the lobby", kReactSeconds},
          {UI_WND::WT_Main, "popBtns.mailBtn", "tap \"mailBtn\" on the lobby", kWindowLookSeconds},
          {UI_WND::WT_PrizePanel, "collectBtn", "tap \"collectBtn\" on the mailbox",
           kWindowLookSeconds, [] { return !DataManager::Inst->m_Prize.m_PrizeArray.empty(); }},
          {UI_WND::WT_PrizePanel, "bg.closeBtn", "close the mailbox", kWindowLookSeconds},
          {UI_WND::WT_Main, "closeGroupBtn", "close the lobby's menu", kReactSeconds}}},
    };
    return visits;
}

const std::vector<BundledPlayer::Visit>& BundledPlayer::AfterBattleVisits() {
    static const std::vector<Visit> visits = {};
    return visits;
}

const std::vector<BundledPlayer::Visit>& BundledPlayer::ResultVisits() {
    // The confirm hides the result and, off the lobby map, asks to go back there; a map without
    // that request (an arena) waits for the server to send the player back.
    static const std::vector<Visit> visits = {
        {"result",
         nullptr,
         {{UI_WND::WT_BattleResult, "detailBtn", "tap \"detailBtn\" on the result window",
           kWindowLookSeconds},
          {UI_WND::WT_BattleResultDetail, "bg.closeBtn",
           "tap \"bg.closeBtn\" on the statistics window", kWindowLookSeconds},
          {UI_WND::WT_BattleResult, "confirmBtn", "tap \"confirmBtn\" on the result window",
           kWindowLookSeconds}}},
    };
    return visits;
}

namespace {

// Whether a shown window is still in its hide animation: what it covers is not tapped yet.
bool WindowLeaving(const UIWndManager& windows) {
    return std::any_of(windows.m_AllEventPanels.begin(), windows.m_AllEventPanels.end(),
                       [&](UI_WND wnd) {
                           const UIBasePanel* panel = windows.GetPanel(wnd);
                           return panel != nullptr && panel->IsShow() && panel->m_HideAniTime > 0;
                       });
}

}  // namespace

void BundledPlayer::LookAround(float deltaTime) {
    const UIManager* ui = UIManager::Inst;
    const World* world = World::Current();
    if (ui == nullptr || ui->m_WndMgr == nullptr || ui->GetToolkit() == nullptr ||
        !DataManager::Inst->m_IsLoadLoginData) {
        return;
    }
    switch (m_Tour) {
        case Tour::Lobby:
            if (MakeVisits(LobbyVisits(), deltaTime)) {
                m_Tour = Tour::WaitBattle;
                m_Visit = 0;
            }
            return;
        case Tour::WaitBattle:
            if (BattleScreenShown()) {
                m_Tour = Tour::WaitLobby;
            }
            return;
        case Tour::WaitLobby:
            // The visits after a battle start once the lobby is back, not while it loads.
            if (world != nullptr && world->m_ClientMapID == LogicDef::CITY_MAP_ID &&
                ui->m_WndMgr->IsPanelShow(UI_WND::WT_Main) && !BattleScreenShown()) {
                m_Tour = Tour::AfterBattle;
                m_VisitWait = 0.0f;
            }
            return;
        case Tour::AfterBattle:
            if (MakeVisits(AfterBattleVisits(), deltaTime)) {
                m_Tour = Tour::Done;
            }
            return;
        case Tour::Done:
            return;
    }
}

bool BundledPlayer::MakeVisits(const std::vector<Visit>& visits, float deltaTime) {
    if (m_Visit >= visits.size()) {
        return true;
    }
    UIManager& ui = *UIManager::Inst;
    UIWndManager& windows = *ui.m_WndMgr;
    const Visit& visit = visits[m_Visit];
    const VisitTap& tap = visit.taps[m_VisitTap];
    m_VisitWait += deltaTime;
    const UIBasePanel* panel = windows.GetPanel(tap.shown);
    if (panel == nullptr || !windows.IsPanelShow(tap.shown) || WindowLeaving(windows) ||
        (tap.ready != nullptr && !tap.ready())) {
        m_VisitSeen = 0.0f;
        if (m_VisitWait >= kVisitGiveUpSeconds) {
            ZvLog::Warning(std::string("player: \"") + tap.path + "\" on window " +
                           std::to_string(static_cast<int32_t>(tap.shown)) +
                           " is not there to tap: the " + visit.name + " visit ends");
            EndVisit();
        }
        return false;
    }
    m_VisitSeen += deltaTime;
    if (m_VisitSeen < tap.lookSeconds) {
        return false;
    }
    if (m_VisitTap == 0 && visit.wanted != nullptr && !visit.wanted()) {
        ZvLog::Info(std::string("player: nothing calls for the ") + visit.name + " visit");
        EndVisit();
        return m_Visit >= visits.size();
    }
    // The login's pop-ups stand between the player and the lobby: closed first.
    if (tap.shown == UI_WND::WT_Main) {
        CloseWindowsOverLobby();
    }
    // Through the screen, as a finger would: a window still over the button takes the tap
    // instead, and the player looks again a moment later, until the visit is given up.
    const platform::ui::TestDriver::Result tapped =
        Screen(ui).Tap(platform::ui::TestDriver::PathOf(panel->m_View) + "." + tap.path);
    m_VisitSeen = 0.0f;
    if (!tapped) {
        if (const std::string reason = tapped.message.substr(0, tapped.message.find('\n'));
            reason != m_LastTapFailure) {
            m_LastTapFailure = reason;
            ZvLog::Warning(std::string("player: the tap on \"") + tap.path +
                           "\" missed: " + reason);
        }
        if (m_VisitWait >= kVisitGiveUpSeconds) {
            ZvLog::Warning(std::string("player: the ") + visit.name + " visit ends");
            EndVisit();
        }
        return false;
    }
    m_LastTapFailure.clear();
    ZvLog::Info(std::string("player: ") + tap.what);
    m_VisitWait = 0.0f;
    if (++m_VisitTap == visit.taps.size()) {
        EndVisit();
    }
    return m_Visit >= visits.size();
}

void BundledPlayer::EndVisit() {
    ++m_Visit;
    m_VisitTap = 0;
    m_VisitWait = 0.0f;
    m_VisitSeen = 0.0f;
}

}  // namespace game
