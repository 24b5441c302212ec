// The requests of the layers below the windows (WindowSink), as the UI root carries them out on
// the windows of its registry and on the toolkit's sounds.
#include <algorithm>

#include "core/EventManager.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/ReadContext.h"
#include "platform/engine/Task.h"
#include "platform/ui/Toolkit.h"
#include "services/Loader.h"
#include "ui/core/UIBasePanel.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIMessageBox.h"
#include "ui/core/UINotifyPanel.h"
#include "ui/core/UITipPanel.h"
#include "ui/core/UIWndManager.h"

namespace game {

namespace {

// The achievement kinds that have a window of their own to be worked on in (the kinds of the
// reward store).
enum AchieveKind : int32_t {
    satCupCount = 6,
    satMaxCardLevel = 14,
    satAchievementCount = 21,
    satBattleCount = 22,
    satBattleWinCount = 23,
    satCooperateCount = 27,
    satCooperateRoundCount = 28,
    satCooperateMaxRound = 29,
    satGetBattleMoney = 53,
    satUpStarLevelCount = 54,
    satUseCardInStage = 55,
    satBuyTenCardCount = 57,
    satBattleCardQuality = 58,
    satGetSeasonRebateCount = 59,
    satUpCardLevelCount = 60,
    satActiveOccGroup = 61,
    satActiveOccGroup3 = 62,
    satActiveOccGroup5 = 63,
    satMaxCardLevelQuality = 64,
    satFriendCount = 65,
};

// Show parameters: the 1v1 match queue and the quest window's achievements tab.
constexpr int32_t kQueue1v1 = 0;
constexpr int32_t kQuestTabAchieve = 2;

// The clip's length comes from its JSON asset ({"length": seconds}); other bytes play for the
// clip's default length.
platform::engine::AudioClip ClipOf(const std::string& name, const platform::assets::Asset& asset) {
    using platform::engine::AudioClip;
    const auto doc =
        platform::engine::Json::parse(asset.m_Bytes.begin(), asset.m_Bytes.end(), nullptr, false);
    platform::engine::ReadContext ctx(name, doc);
    std::unique_ptr<AudioClip> read = AudioClip::Read(doc, ctx);
    return AudioClip(name, read != nullptr ? read->GetLength() : AudioClip::kDefaultLength);
}

// Plays a loaded sound; the UI root's list of played sounds is kept for the release.
void PlayLoadedSound(const std::string& path, const platform::assets::Asset& clip) {
    if (platform::ui::Toolkit* toolkit = platform::ui::Toolkit::Inst()) {
        toolkit->GetSounds().PlayOneShot(ClipOf(path, clip), 1.0f);
    }
    if (UIManager* ui = UIManager::Inst) {
        std::vector<std::string>& names = ui->m_LoadedAudioAssistNames;
        if (std::find(names.begin(), names.end(), path) == names.end()) {
            names.push_back(path);
        }
    }
}

// The sound arrives in a later frame.
platform::engine::Task<void> LoadAndPlaySound(std::string path) {
    // Awaited as a named task: GCC 12 mis-destroys temporaries of a co_await expression.
    auto load = Loader::Ins().LoadUIAudioClipAssetAsync(path);
    Loader::AssetPtr clip = co_await load;
    if (clip == nullptr) {
        co_return;
    }
    PlayLoadedSound(path, *clip);
}

}  // namespace

bool UIManager::IsPanelShown(UI_WND wnd) const {
    return m_WndMgr != nullptr && m_WndMgr->IsPanelShow(wnd);
}

void UIManager::HidePanelIgnoreAni(UI_WND wnd) {
    if (UIBasePanel* panel = m_WndMgr != nullptr ? m_WndMgr->GetPanel(wnd) : nullptr) {
        panel->HideIgnoreAni();
    }
}

void UIManager::ShowChatPreview(UI_WND wnd, const std::string& preview) {
    if (UIBasePanel* panel = m_WndMgr != nullptr ? m_WndMgr->GetPanel(wnd) : nullptr) {
        panel->ShowChatBtnMsg(preview);
    }
}

void UIManager::ShowErrorNotice(const std::string& text) {
    if (auto* notify = m_WndMgr != nullptr ? dynamic_cast<UINotifyPanel*>(
                                                 m_WndMgr->GetPanel(UI_WND::WT_NotifyPanel))
                                           : nullptr) {
        notify->ShowMsgNotify(text);
    }
}

void UIManager::ShowSysNotice(const std::string& text) {
    if (auto* notify = m_WndMgr != nullptr ? dynamic_cast<UINotifyPanel*>(
                                                 m_WndMgr->GetPanel(UI_WND::WT_NotifyPanel))
                                           : nullptr) {
        notify->ShowSysNotify(text);
    }
}

void UIManager::ShowMsgBox(const std::string& msg, const std::string& title, Action action) {
    if (auto* box = m_WndMgr != nullptr ? m_WndMgr->GetPanel<UIMessageBox>(UI_WND::WT_MessageBox)
                                        : nullptr) {
        box->ShowMsgBox(msg, false, title, std::move(action));
    }
}

void UIManager::ShowMsgBox(const std::string& msg, const std::string& okTitle, Action okAction,
                           const std::string& cancelTitle, Action cancelAction) {
    if (auto* box = m_WndMgr != nullptr ? m_WndMgr->GetPanel<UIMessageBox>(UI_WND::WT_MessageBox)
                                        : nullptr) {
        box->ShowMsgBox(msg, false, okTitle, std::move(okAction), cancelTitle,
                        std::move(cancelAction));
    }
}

void UIManager::ShowTip(const std::string& title, const std::string& str) {
    if (auto* tip =
            m_WndMgr != nullptr ? m_WndMgr->GetPanel<UITipPanel>(UI_WND::WT_TipPanel) : nullptr) {
        tip->OpenTipPanel(title, str);
    }
}

void UIManager::BeginGuide(int32_t guideID) {
    if (m_WndMgr != nullptr && m_WndMgr->IsPanelShow(UI_WND::WT_GuidePanel)) {
        EventManager::Inst().FireEvent(EVENT_TYPE_N_OnNotifyPlayerBeginGuide, guideID);
    } else if (m_WndMgr != nullptr) {
        m_WndMgr->ShowPanel(UI_WND::WT_GuidePanel, guideID, 0, 0, 0);
    }
}

void UIManager::GotoAchieve(int32_t type) {
    UIWndManager* windows = m_WndMgr.get();
    if (windows == nullptr) {
        return;
    }
    windows->HideAllQueueWnd();
    switch (type) {
        case satCupCount:
        case satBattleCount:
        case satBattleWinCount:
        case satGetBattleMoney:
        case satUpStarLevelCount:
        case satUseCardInStage:
        case satActiveOccGroup:
        case satActiveOccGroup3:
        case satActiveOccGroup5:
            windows->ShowPanel(UI_WND::WT_PrematchPanel, kQueue1v1, 0, 0, 0);
            break;
        case satMaxCardLevel:
        case satBattleCardQuality:
        case satUpCardLevelCount:
        case satMaxCardLevelQuality:
            windows->ShowPanel(UI_WND::WT_CardMain, 0, 0, 0, 0);
            break;
        case satAchievementCount:
            windows->ShowPanel(UI_WND::WT_QuestPanel, kQuestTabAchieve, 0, 0, 0);
            break;
        case satCooperateCount:
        case satCooperateRoundCount:
        case satCooperateMaxRound:
            UICommonFun::ShowCoPreMatchPanel();
            break;
        case satBuyTenCardCount:
            windows->ShowPanel(UI_WND::WT_BuyCardPanel, 0, 0, 0, 0);
            break;
        case satGetSeasonRebateCount:
            windows->ShowPanel(UI_WND::WT_RankSeasonMain, 0, 0, 0, 0);
            break;
        case satFriendCount:
            windows->ShowPanel(UI_WND::WT_FriendPanel, 0, 0, 0, 0);
            break;
        default:
            break;
    }
}

void UIManager::PlayHeadBarHitAni(uint32_t npcID) {
    if (UIBasePanel* headBars =
            m_WndMgr != nullptr ? m_WndMgr->GetPanel(UI_WND::WT_HeadNamePanel) : nullptr) {
        headBars->PlayHeadBarHitAni(npcID);
    }
}

void UIManager::PlayUISound(const std::string& path) {
    // A sound loaded before plays at once, as the load would give it, and one whose load is
    // under way (or failed) is not played, as the load would give nothing: neither starts a
    // task, and a battle plays a sound on every card it deploys.
    Loader& loader = Loader::Ins();
    if (Loader::AssetPtr clip = loader.FindLoadedUIAudioClip(path)) {
        PlayLoadedSound(path, *clip);
        return;
    }
    if (!path.empty() && loader.IsWaitingForUIAudioClip(path)) {
        return;
    }
    LoadAndPlaySound(path).Detach();
}

void UIManager::ReleaseUISounds() {
    for (const std::string& name : m_LoadedAudioAssistNames) {
        Loader::Ins().ReleaseUIAudioClipAssets(name);
    }
    m_LoadedAudioAssistNames.clear();
}

}  // namespace game
