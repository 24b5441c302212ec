#include "ui/core/UICommonFun.h"

#include <algorithm>
#include <charconv>
#include <ctime>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/tables/SysOpenSetting.h"
#include "core/EventManager.h"
#include "core/WindowSink.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/ReadContext.h"
#include "platform/engine/Task.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/Toolkit.h"
#include "platform/ui/Tweens.h"
#include "services/Loader.h"
#include "ui/core/UIGameHost.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIMessageBox.h"
#include "ui/core/UINotifyPanel.h"
#include "ui/core/UITipPanel.h"
#include "ui/core/UIWndManager.h"

namespace game {

std::vector<std::string> UICommonFun::m_LoadedAudioAssistNames;
int32_t UICommonFun::m_NextGuideID = 0;
bool UICommonFun::m_ShowSpecialTriggerRed = true;
bool UICommonFun::m_ShowAccumulativeTopupRed = true;
bool UICommonFun::m_ShowSevendaysGoldRed = true;
bool UICommonFun::m_IsShowLoopActivityRed = true;
bool UICommonFun::m_IsKickOutAccount = false;

namespace {

using DROP_TYPE = LogicDef::DROP_TYPE;

// The achievement kinds that have a window of their own to be worked on in (the kinds of the
// reward store, which lies above this layer).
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

// Show parameters: the match queues, the quest window's achievements tab, the advert offer and
// the room view of co-op play.
constexpr int32_t kQueue1v1 = 0;
constexpr int32_t kQueueCooperate = 1;
constexpr int32_t kQuestTabAchieve = 2;
constexpr int32_t kAdOfferCooperate = 2;
constexpr int32_t kRoomViewCooperate = 4;
// The co-op state of the day's plays.
constexpr int32_t kCoPlaysLeft = 0;
constexpr int32_t kCoPlaysUsed = 1;
constexpr int32_t kCoExtraPlayUsed = 2;

UIMessageBox* GetMessageBox() {
    UIWndManager* windows = UIManager::Windows();
    return windows != nullptr
               ? dynamic_cast<UIMessageBox*>(windows->GetPanel(UI_WND::WT_MessageBox))
               : nullptr;
}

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

// Plays a loaded sound; the list of played sounds is kept for the release.
void PlayLoadedSound(const std::string& path, const platform::assets::Asset& clip) {
    if (platform::ui::Toolkit* toolkit = platform::ui::Toolkit::Inst()) {
        toolkit->GetSounds().PlayOneShot(ClipOf(path, clip), 1.0f);
    }
    std::vector<std::string>& names = UICommonFun::m_LoadedAudioAssistNames;
    if (std::find(names.begin(), names.end(), path) == names.end()) {
        names.push_back(path);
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

std::string TwoDigits(int value) {
    return value < 10 ? "0" + std::to_string(value) : std::to_string(value);
}

}  // namespace

std::string UICommonFun::GetStr(LAN_TYPE type, const std::string& key) {
    return ConfigManager::Inst != nullptr ? ConfigManager::Inst->GetStr(type, key) : "";
}

std::string UICommonFun::GetUIStr(const std::string& key) {
    return GetStr(LAN_TYPE::UI, key);
}

std::string UICommonFun::GetGuideStr(const std::string& key) {
    return GetStr(LAN_TYPE::GuideTB, key);
}

void UICommonFun::ShowError(const std::string& text) {
    UIWndManager* windows = UIManager::Windows();
    auto* notify = windows != nullptr
                       ? dynamic_cast<UINotifyPanel*>(windows->GetPanel(UI_WND::WT_NotifyPanel))
                       : nullptr;
    if (notify != nullptr) {
        notify->ShowMsgNotify(text);
    }
}

void UICommonFun::ShowCurrencyError(int32_t type) {
    ShowError(kCurrencyError + type);
}

void UICommonFun::ShowMsgBoxOk(const std::string& msg, Action okAction) {
    if (UIMessageBox* box = GetMessageBox()) {
        box->ShowMsgBox(msg, false, GetUIStr("okBtn"), std::move(okAction));
    }
}

void UICommonFun::ShowMsgBoxCancel(const std::string& msg, Action cancelAction) {
    if (UIMessageBox* box = GetMessageBox()) {
        box->ShowMsgBox(msg, false, GetUIStr("cancelBtn"), std::move(cancelAction));
    }
}

void UICommonFun::ShowMsgBoxOkOrCancel(const std::string& msg, Action okAction,
                                       Action cancelAction) {
    if (UIMessageBox* box = GetMessageBox()) {
        box->ShowMsgBox(msg, false, GetUIStr("okBtn"), std::move(okAction), GetUIStr("cancelBtn"),
                        std::move(cancelAction));
    }
}

void UICommonFun::HideMsgBox() {
    WindowSink::Hide(UI_WND::WT_MessageBox);
}

void UICommonFun::ShowTip(const std::string& title, const std::string& str) {
    UIWndManager* windows = UIManager::Windows();
    if (auto* tip =
            windows != nullptr ? windows->GetPanel<UITipPanel>(UI_WND::WT_TipPanel) : nullptr) {
        tip->OpenTipPanel(title, str);
    }
}

void UICommonFun::ShowRulePanel(int32_t type) {
    if (UIWndManager* windows = UIManager::Windows()) {
        windows->ShowPanel(UI_WND::WT_RulePanel, type, 0, 0, 0);
    }
}

std::string UICommonFun::GetRedeemName(uint32_t goodsID) {
    const ConfigExport* tables = ConfigManager::Tables();
    const RedeemSetting* redeem =
        tables != nullptr ? tables->GetRedeemSetting(static_cast<int32_t>(goodsID)) : nullptr;
    if (redeem == nullptr) {
        return GetUIStr("gift");
    }
    return ConfigManager::Inst->GetStr(LAN_TYPE::RedeemTB, redeem->desc);
}

int32_t UICommonFun::GetEmojiID(std::string_view msg) {
    static constexpr std::string_view kBegin = "{emoji='";
    static constexpr std::string_view kEnd = "'}";
    const std::size_t begin = msg.find(kBegin);
    if (begin == std::string_view::npos) {
        return 0;
    }
    const std::size_t first = begin + kBegin.size();
    const std::size_t end = msg.find(kEnd, first);
    if (end == std::string_view::npos) {
        return 0;
    }
    int32_t id = 0;
    const char* last = msg.data() + end;
    auto [stop, error] = std::from_chars(msg.data() + first, last, id);
    return error == std::errc() && stop == last ? id : 0;
}

std::string UICommonFun::FormatTimeCn(int32_t passSecond, bool showAll, bool forceShowMin) {
    if (passSecond <= 0) {
        return "0";
    }
    const int32_t s = passSecond % 60;
    const int32_t m = passSecond / 60 % 60;
    const int32_t h = passSecond / 3600 % 24;
    const int32_t days = passSecond / 86400;
    if (days > 0 && showAll) {
        return FormatStr(GetUIStr("formatTimeCnAll"), days, h, m, s);
    }
    if (days > 0) {
        return FormatStr(GetUIStr("formatTimeCn"), days, h);
    }
    if (showAll) {
        return FormatStr(GetUIStr("formatTimeCnHAll"), h, m, s);
    }
    if (h > 0) {
        return FormatStr(GetUIStr("formatTimeCnH"), h, m);
    }
    if (forceShowMin || m > 0) {
        return FormatStr(GetUIStr("formatTimeCnM"), m, s);
    }
    return FormatStr(GetUIStr("formatTimeCnS"), s);
}

std::string UICommonFun::FormatLinuxTime(int64_t time) {
    if (time <= 0) {
        return "";
    }
    const std::time_t seconds = static_cast<std::time_t>(time);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) {
        return "";
    }
    return FormatStr(GetUIStr("linuxTime"), TwoDigits(local.tm_mon + 1), TwoDigits(local.tm_mday),
                     TwoDigits(local.tm_hour), TwoDigits(local.tm_min), TwoDigits(local.tm_sec));
}

bool UICommonFun::CheckCost(int32_t costType, int32_t costParam, int32_t costCount,
                            bool showError) {
    const UIGameHost* host = UIGameHost::Get();
    int32_t balance = 0;
    int32_t error = 0;
    switch (static_cast<DROP_TYPE>(costType)) {
        case DROP_TYPE::dtMoney:
            balance = host != nullptr ? host->GetMoney() : 0;
            error = kMoneyError;
            break;
        case DROP_TYPE::dtGold:
            balance = host != nullptr ? host->GetGold() : 0;
            error = kGoldError;
            break;
        case DROP_TYPE::dtCurrency:
            balance = host != nullptr ? host->GetCurrency(costParam) : 0;
            // A type without a currency has no error of its own: the next numbers belong to others.
            error =
                costParam >= 0 && costParam < static_cast<int32_t>(LogicDef::CURRENCY_TYPE::Total)
                    ? kCurrencyError + costParam
                    : 0;
            break;
        case DROP_TYPE::dtDailyBenefitCount:
            balance = host != nullptr ? host->GetDailyBenefitCount() : 0;
            error = kDailyBenefitError;
            break;
        case DROP_TYPE::dtDailyBenefitCount2:
            balance = host != nullptr ? host->GetDailyBenefitCount2() : 0;
            error = kDailyBenefitError;
            break;
        default:
            return true;
    }
    if (balance >= costCount) {
        return true;
    }
    if (showError && error != 0) {
        ShowError(error);
    }
    return false;
}

bool UICommonFun::IsSysOpen(LogicDef::SYS_TYPE type, bool showErr) {
    const ConfigExport* tables = ConfigManager::Tables();
    const SysOpenSetting* row =
        tables != nullptr ? tables->GetSysOpenSetting(static_cast<int32_t>(type)) : nullptr;
    const UIGameHost* host = UIGameHost::Get();
    SysOpenPlayer player;
    const bool hasPlayer = host != nullptr && host->GetClientPlayerCup(player.cup);
    if (hasPlayer) {
        player.guideFinished = host->GetFinishGuideCount() != 0;
        player.mainLineQuestID = host->GetMainLineQuestID();
    }
    const SysOpenResult result = CheckSysOpen(row, hasPlayer ? &player : nullptr);
    if (result == SysOpenResult::CupShort && showErr) {
        ShowError(FormatStr(GetUIStr("sysopencup"), row->opencup));
    }
    return result == SysOpenResult::Open;
}

void UICommonFun::ShowCoPreMatchPanel() {
    UIWndManager* windows = UIManager::Windows();
    const UIGameHost* host = UIGameHost::Get();
    if (!IsSysOpen(LogicDef::SYS_TYPE::Cooperate, true) || windows == nullptr || host == nullptr) {
        return;
    }
    switch (host->GetCoMatchState()) {
        case kCoPlaysLeft:
            windows->ShowPanel(UI_WND::WT_PrematchPanel, kQueueCooperate, 0, 0, 0);
            break;
        case kCoPlaysUsed:
            windows->ShowPanel(UI_WND::WT_AdMessageBox, kAdOfferCooperate, 0, 0, 0);
            break;
        case kCoExtraPlayUsed:
            windows->ShowPanel(UI_WND::WT_BattleRoom, kRoomViewCooperate, kQueueCooperate, 0, 0);
            break;
        default:
            break;
    }
}

void UICommonFun::GotoAchieve(int32_t type) {
    UIWndManager* windows = UIManager::Windows();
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
            ShowCoPreMatchPanel();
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

void UICommonFun::BeginGuide(int32_t guideID) {
    UIWndManager* windows = UIManager::Windows();
    if (windows != nullptr && windows->IsPanelShow(UI_WND::WT_GuidePanel)) {
        EventManager::Inst().FireEvent(EVENT_TYPE_N_OnNotifyPlayerBeginGuide, guideID);
    } else if (windows != nullptr) {
        windows->ShowPanel(UI_WND::WT_GuidePanel, guideID, 0, 0, 0);
    }
    m_NextGuideID = 0;
}

const NpcRepresent* UICommonFun::GetCardRepresent(int32_t cardID, int32_t skinID) {
    const ConfigExport* tables = ConfigManager::Tables();
    const CardSetting* card = tables != nullptr ? tables->GetCardSetting(cardID) : nullptr;
    if (card == nullptr) {
        return nullptr;
    }
    const NpcTemplate* npc =
        tables->GetNpcTemplate(ConfigManager::Inst->GetCardNpcID(card, skinID));
    return npc != nullptr ? tables->GetNpcRepresent(npc->representid) : nullptr;
}

bool UICommonFun::PlayBGM(int32_t id) {
    const std::string path =
        ConfigManager::Inst != nullptr ? ConfigManager::Inst->GetUIResPath(id) : "";
    UIGameHost* host = UIGameHost::Get();
    if (path.empty() || host == nullptr) {
        return false;
    }
    host->PlayBGM(path, static_cast<float>(host->GetMusicValue()) * 0.01f);
    return true;
}

void UICommonFun::PlaySoundPath(const std::string& path) {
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

void UICommonFun::PlaySound(int32_t id) {
    const std::string path =
        ConfigManager::Inst != nullptr ? ConfigManager::Inst->GetUIResPath(id) : "";
    if (!path.empty()) {
        PlaySoundPath(path);
    }
}

void UICommonFun::ReleaseAllLoadedAudio() {
    for (const std::string& name : m_LoadedAudioAssistNames) {
        Loader::Ins().ReleaseUIAudioClipAssets(name);
    }
    m_LoadedAudioAssistNames.clear();
}

void UICommonFun::HeadBarPlayHitAni(uint32_t npcID) {
    UIWndManager* windows = UIManager::Windows();
    if (UIBasePanel* headBars =
            windows != nullptr ? windows->GetPanel(UI_WND::WT_HeadNamePanel) : nullptr) {
        headBars->PlayHeadBarHitAni(npcID);
    }
}

namespace {

// The toolkit's tweens, after stopping those running on each given object; null without a toolkit.
platform::ui::Tweens* StopTweens(platform::ui::Object* mask, platform::ui::Object* view) {
    platform::ui::Toolkit* toolkit = platform::ui::Toolkit::Inst();
    if (toolkit == nullptr) {
        return nullptr;
    }
    for (platform::ui::Object* object : {mask, view}) {
        if (object != nullptr) {
            toolkit->GetTweens().Kill(object);
        }
    }
    return &toolkit->GetTweens();
}

}  // namespace

void UICommonFun::PlayShowAni(platform::ui::Object* mask, platform::ui::Object* view) {
    using platform::ui::TweenProperty;
    platform::ui::Tweens* tweens = StopTweens(mask, view);
    if (tweens == nullptr) {
        return;
    }
    if (mask != nullptr) {
        mask->SetAlpha(0);
        tweens->To(mask->Weak(), TweenProperty::Alpha, 0.0f, 1.0f, 0.1f).SetDelay(0.1f);
    }
    if (view != nullptr) {
        view->SetScale(0.5f, 0.5f);
        tweens->To(view->Weak(), TweenProperty::Scale, {0.5f, 0.5f}, {1.0f, 1.0f}, 0.2f)
            .SetEase(platform::ui::Ease::BackOut);
        view->SetAlpha(0.5f);
        tweens->To(view->Weak(), TweenProperty::Alpha, 0.5f, 1.0f, 0.2f);
    }
}

void UICommonFun::PlayHideAni(platform::ui::Object* mask, platform::ui::Object* view) {
    using platform::ui::TweenProperty;
    platform::ui::Tweens* tweens = StopTweens(mask, view);
    if (tweens == nullptr) {
        return;
    }
    if (mask != nullptr) {
        tweens->To(mask->Weak(), TweenProperty::Alpha, 0.0f, 0.05f);
    }
    if (view != nullptr) {
        tweens->To(view->Weak(), TweenProperty::Scale, platform::engine::Vec2{0.0f, 0.0f}, 0.2f)
            .SetEase(platform::ui::Ease::BackOut);
        tweens->To(view->Weak(), TweenProperty::Alpha, 0.0f, 0.1f);
    }
}

platform::ui::Object* UICommonFun::CreateModalMask(platform::ui::Component& view,
                                                   const std::string& url) {
    if (platform::ui::Toolkit::Inst() == nullptr) {
        return nullptr;
    }
    // Covers its whole area, cropping what overflows.
    auto mask = std::make_unique<platform::ui::Loader>();
    mask->SetName("maskBg");
    mask->SetURL(url);
    mask->SetFill(platform::ui::LoaderFill::ScaleNoBorder);
    return view.AddChildAt(std::move(mask), 0);
}

std::optional<int32_t> UICommonFun::SelectedId(const platform::ui::List* list,
                                               const std::vector<int32_t>& ids) {
    const int index = list != nullptr ? list->selectedIndex() : -1;
    if (index < 0 || static_cast<std::size_t>(index) >= ids.size()) {
        return std::nullopt;
    }
    return ids[static_cast<std::size_t>(index)];
}

}  // namespace game
