#include "app/BundledPlayer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/WindowSink.h"
#include "core/ZvLog.h"
#include "data/DataManager.h"
#include "net/NetClient.h"
#include "net/msg/SceneObjectMsg.h"
#include "platform/ui/TestDriver.h"
#include "ui/core/UIBasePanel.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIMessageBox.h"
#include "ui/core/UIWndManager.h"
#include "world/World.h"

namespace game {

BundledPlayer::BundledPlayer() = default;
BundledPlayer::~BundledPlayer() = default;

void BundledPlayer::FrameLoop(float deltaTime) {
    LookAtMessageBox(deltaTime);
    if (DataManager::Inst == nullptr) {
        return;
    }
    LookAtChest(deltaTime);
    LookAtLobby(deltaTime);
    LookAtBattle(deltaTime);
    LookAtResult();
}

void BundledPlayer::LookAtLobby(float deltaTime) {
    DataManager& data = *DataManager::Inst;
    const World* world = World::Current();
    if (m_AskedForMatch || world == nullptr || world->m_ClientMapID != LogicDef::CITY_MAP_ID ||
        !data.m_IsLoadLoginData) {
        return;
    }
    m_LobbyTime += deltaTime;
    if (m_LobbyTime < kLobbyLookSeconds) {
        return;
    }
    // The match starts from the lobby's fight button, which opens the pre-match window; the
    // one match queue a store joins is the rune challenge's, whose window's rule checks the day's
    // rune battles before it asks.
    m_AskedForMatch = true;
    TapFight();
    ZvLog::Info("player: ask for a match (the rune challenge)");
    data.m_Activity.RequestRuneBattle();
}

bool BundledPlayer::TapFight() {
    UIManager* ui = UIManager::Inst;
    if (ui == nullptr || ui->m_WndMgr == nullptr || ui->GetToolkit() == nullptr ||
        !ui->m_WndMgr->IsPanelShow(UI_WND::WT_Main)) {
        return false;
    }
    if (m_Driver == nullptr) {
        m_Driver = std::make_unique<platform::ui::TestDriver>(*ui->GetToolkit());
    }
    CloseWindowsOverLobby();
    ZvLog::Info("player: tap \"fight\" on the lobby");
    const platform::ui::TestDriver::Result tapped = m_Driver->Tap("WT_Main.fight");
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
            if (!Reacted(deltaTime)) {
                break;
            }
            ZvLog::Info("player: refresh the hand");
            m_SeenHand = hand;
            m_SeenRefreshCount = battle.m_RefreshCount;
            m_Step = Step::WaitNextHand;
            battle.RefreshHandCards();
            break;
        case Step::WaitNextHand:
            if ((hand == m_SeenHand && battle.m_RefreshCount == m_SeenRefreshCount) ||
                !Reacted(deltaTime)) {
                break;
            }
            ZvLog::Info("player: put hand card 1 (card " + std::to_string(hand[0]) +
                        ") on the stage");
            m_SeenHand = hand;
            m_SeenRefreshCount = battle.m_RefreshCount;
            m_Step = ++m_Deploys < kDeploysPerBattle ? Step::WaitNextHand : Step::Done;
            battle.AddCardInStage(1);
            break;
        case Step::Done:
            break;
    }
}

void BundledPlayer::LookAtResult() {
    const UIManager* ui = UIManager::Inst;
    const bool shown = ui != nullptr && ui->m_WndMgr != nullptr &&
                       ui->m_WndMgr->IsPanelShow(UI_WND::WT_BattleResult);
    if (!shown || m_ResultSeen) {
        return;
    }
    // The result window's close button: it hides the window and, outside the lobby, asks to go
    // back there; a map without that request waits for the server to send the player back.
    m_ResultSeen = true;
    ZvLog::Info("player: close the result window");
    WindowSink::Hide(UI_WND::WT_BattleResult);
    const World* world = World::Current();
    NetClient* client = NetClient::Ins();
    if (world != nullptr && world->m_ClientMapID != LogicDef::CITY_MAP_ID && client != nullptr) {
        SceneObjectMsg::DoPlayerBackCity(*client);
    }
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

void BundledPlayer::LookAtChest(float deltaTime) {
    UIManager* ui = UIManager::Inst;
    if (m_ChestStep == ChestStep::Done || ui == nullptr || ui->m_WndMgr == nullptr ||
        ui->GetToolkit() == nullptr || !DataManager::Inst->m_IsLoadLoginData ||
        !ui->m_WndMgr->IsPanelShow(UI_WND::WT_Main)) {
        return;
    }
    const UIWndManager& windows = *ui->m_WndMgr;
    m_ChestTime += deltaTime;
    const bool chestShown = windows.IsPanelShow(UI_WND::WT_ChestMainPanel);
    // Taps as a finger makes them: a hidden or covered button is not hit.
    platform::ui::TestDriver driver(*ui->GetToolkit());
    const auto tap = [&](const char* path, const std::string& what) {
        ZvLog::Info("player: tap " + what);
        if (const platform::ui::TestDriver::Result tapped = driver.Tap(path); !tapped) {
            ZvLog::Warning("player: the tap missed: " +
                           tapped.message.substr(0, tapped.message.find('\n')));
        }
    };
    switch (m_ChestStep) {
        case ChestStep::TapSlot:
            if (m_ChestTime < kChestLookSeconds) {
                return;
            }
            CloseWindowsOverLobby();
            tap("WT_Main.chest1", "\"chest1\" on the lobby");
            m_ChestStep = ChestStep::TapTimer;
            break;
        case ChestStep::TapTimer:
            if (!chestShown) {
                // The slot opened nothing: the chest is left alone for this run.
                if (m_ChestTime >= kChestLookSeconds) {
                    ZvLog::Warning("player: the chest window did not open");
                    m_ChestStep = ChestStep::Done;
                }
                return;
            }
            if (m_ChestTime < kReactSeconds) {
                return;
            }
            tap("WT_ChestMainPanel.timerBtn", "\"timerBtn\" on the chest window");
            m_ChestStep = ChestStep::Close;
            break;
        case ChestStep::Close:
            if (m_ChestTime < kReactSeconds) {
                return;
            }
            if (chestShown) {
                tap("WT_ChestMainPanel.closeBtn", "\"closeBtn\" on the chest window");
            }
            m_ChestStep = ChestStep::Done;
            break;
        case ChestStep::Done:
            return;
    }
    m_ChestTime = 0.0f;
}

}  // namespace game
