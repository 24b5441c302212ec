#include "app/BundledPlayer.h"

#include <algorithm>
#include <string>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/tables/UIWndSetting.h"
#include "core/WindowSink.h"
#include "core/ZvLog.h"
#include "data/DataManager.h"
#include "net/NetClient.h"
#include "net/msg/SceneObjectMsg.h"
#include "platform/ui/Component.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Toolkit.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIMessageBox.h"
#include "ui/core/UIWndManager.h"
#include "world/World.h"

namespace game {

void BundledPlayer::FrameLoop(float deltaTime) {
    LookAtMessageBox(deltaTime);
    if (DataManager::Inst == nullptr) {
        return;
    }
    LookAtPopUps(deltaTime);
    LookAtLobby(deltaTime);
    LookAtPrematch(deltaTime);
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
    m_AskedForMatch = true;
    ZvLog::Info("player: open the pre-match window (the ranked queue)");
    if (UIManager::Inst != nullptr && UIManager::Inst->m_WndMgr != nullptr) {
        UIManager::Inst->m_WndMgr->ShowPanel(UI_WND::WT_PrematchPanel, BattleData::smqt1v1Battle);
    }
}

void BundledPlayer::LookAtPrematch(float deltaTime) {
    const UIManager* ui = UIManager::Inst;
    const UIBasePanel* prematch = ui != nullptr && ui->m_WndMgr != nullptr
                                      ? ui->m_WndMgr->GetPanel(UI_WND::WT_PrematchPanel)
                                      : nullptr;
    if (prematch == nullptr || !prematch->IsShow() || prematch->m_HideAniTime > 0 ||
        ui->GetToolkit() == nullptr || TopPopUp() != nullptr) {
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
    platform::ui::TestDriver finger(*ui->GetToolkit());
    if (!finger.Tap(platform::ui::TestDriver::PathOf(prematch->m_View) + ".battleBtn")) {
        ZvLog::Warning("player: the tap on \"battleBtn\" missed: " + finger.LastFailure());
    }
}

const UIBasePanel* BundledPlayer::TopPopUp() {
    const UIManager* ui = UIManager::Inst;
    const ConfigManager* config = ConfigManager::Inst;
    if (ui == nullptr || ui->m_WndMgr == nullptr || config == nullptr || !config->m_Configs) {
        return nullptr;
    }
    const UIBasePanel* top = nullptr;
    for (UI_WND wnd : ui->m_WndMgr->m_AllEventPanels) {
        const UIBasePanel* panel = ui->m_WndMgr->GetPanel(wnd);
        const UIWndSetting* row = config->m_Configs->GetUIWndSetting(static_cast<int32_t>(wnd));
        if (panel != nullptr && panel->IsShow() && panel->m_HideAniTime <= 0 && row != nullptr &&
            row->layer >= static_cast<int32_t>(UI_LAYER::LY_Pop) && row->ismodal != 0 &&
            row->modalclose != 0 && panel->m_View != nullptr &&
            (top == nullptr || panel->m_View->sortingOrder() > top->m_View->sortingOrder())) {
            top = panel;
        }
    }
    return top;
}

void BundledPlayer::LookAtPopUps(float deltaTime) {
    const UIBasePanel* top = TopPopUp();
    platform::ui::Toolkit* toolkit =
        UIManager::Inst != nullptr ? UIManager::Inst->GetToolkit() : nullptr;
    if (top == nullptr || toolkit == nullptr) {
        m_PopUpSeenTime = 0.0f;
        return;
    }
    m_PopUpSeenTime += deltaTime;
    if (m_PopUpSeenTime < kWindowLookSeconds) {
        return;
    }
    m_PopUpSeenTime = 0.0f;
    // Beside the window, on its mask, which closes it.
    ZvLog::Info("player: tap beside the pop-up over the lobby");
    platform::ui::TestDriver finger(*toolkit);
    if (!finger.TapAt(kBesidePopUp, kBesidePopUp)) {
        ZvLog::Warning("player: the tap beside the pop-up missed: " + finger.LastFailure());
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

}  // namespace game
