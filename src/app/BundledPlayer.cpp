#include "app/BundledPlayer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/tables/UIWndSetting.h"
#include "core/WindowSink.h"
#include "core/ZvLog.h"
#include "data/DataManager.h"
#include "net/NetClient.h"
#include "net/msg/SceneObjectMsg.h"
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
    LookAtProfile(deltaTime);
    LookAtChest(deltaTime);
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

void BundledPlayer::LookAtProfile(float deltaTime) {
    const UIManager* ui = UIManager::Inst;
    if (m_ProfileStep == ProfileStep::Done || ui == nullptr || ui->m_WndMgr == nullptr ||
        ui->GetToolkit() == nullptr || !DataManager::Inst->m_IsLoadLoginData) {
        return;
    }
    const UI_WND shown =
        m_ProfileStep == ProfileStep::TapAvatar ? UI_WND::WT_Main : UI_WND::WT_PlayerInfo;
    if (!ui->m_WndMgr->IsPanelShow(shown)) {
        m_ProfileSeenTime = 0.0f;
        return;
    }
    m_ProfileSeenTime += deltaTime;
    const float wait = m_ProfileStep == ProfileStep::TapAvatar ? kAvatarLookSeconds : kReactSeconds;
    if (m_ProfileSeenTime < wait) {
        return;
    }
    // Through the screen, as a finger would: the pop-ups over the lobby go first, and a window
    // still over the avatar takes the tap instead, so the player tries again on a later frame.
    if (m_ProfileStep == ProfileStep::TapAvatar) {
        CloseWindowsOverLobby();
    }
    platform::ui::TestDriver& screen = Screen(*ui);
    const char* path = m_ProfileStep == ProfileStep::TapAvatar ? "WT_Main.avatarTemp"
                                                               : "WT_PlayerInfo.bg.closeBtn";
    if (screen.Find(path) == nullptr || !screen.Tap(path)) {
        return;
    }
    m_ProfileSeenTime = 0.0f;
    if (m_ProfileStep == ProfileStep::TapAvatar) {
        ZvLog::Info("player: tap the avatar on the lobby");
        m_ProfileStep = ProfileStep::CloseProfile;
    } else {
        ZvLog::Info("player: close the profile");
        m_ProfileStep = ProfileStep::Done;
    }
}

namespace {

// Whether a modal window other than the lobby is shown: a tap on the lobby would hit its mask.
bool LobbyCovered(const UIWndManager& windows) {
    return std::any_of(windows.m_AllEventPanels.begin(), windows.m_AllEventPanels.end(),
                       [&](UI_WND wnd) {
                           const UIBasePanel* panel = windows.GetPanel(wnd);
                           return wnd != UI_WND::WT_Main && panel != nullptr &&
                                  panel->m_MaskBg != nullptr && windows.IsPanelShow(wnd);
                       });
}

}  // namespace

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
    platform::ui::TestDriver& driver = Screen(*ui);
    const auto tap = [&](const char* path, const std::string& what) {
        ZvLog::Info("player: tap " + what);
        if (const platform::ui::TestDriver::Result tapped = driver.Tap(path); !tapped) {
            ZvLog::Warning("player: the tap missed: " +
                           tapped.message.substr(0, tapped.message.find('\n')));
        }
    };
    switch (m_ChestStep) {
        case ChestStep::TapSlot:
            // A window over the lobby is waited out; the slot stays for a later look.
            if (m_ChestTime < kChestLookSeconds || LobbyCovered(windows)) {
                return;
            }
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
