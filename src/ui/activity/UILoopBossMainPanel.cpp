/*
 * Runs the main window of the loop boss: the opener's show parameter picks one of two boss
 * variants, which sets the background, model, currency, rules, prizes and passport page. OnShow
 * stores that index and then redraws each part from the activity and player data. The difficulty
 * and the number of fights made today live in the shared activity data, not in the window, and
 * together they decide what the fight button opens. Model and background are held only while the
 * window shows and are given back on hide or teardown.
 */
#include "ui/activity/UILoopBossMainPanel.h"

#include <string>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/ConfigRow.h"
#include "core/EventType.h"
#include "core/Vector3.h"
#include "data/DataManager.h"
#include "net/NetClient.h"
#include "net/NetProtocol.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Graph.h"
#include "platform/ui/TextField.h"
#include "ui/activity/LoopActivityCommon.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/shared/CardWindowCommon.h"
#include "ui/widgets/UIComFill.h"
#include "world/EngineObj.h"

namespace game {

namespace {

using Key = CONST_CONFIG_KEY;

constexpr int32_t kNoFightsLeftError = 107;
constexpr Vector3 kModelPos{414.0f, -450.0f, 384.0f};
constexpr float kModelScale = 280.0f;

DataManager* Data() {
    return DataManager::Inst;
}

// Without a configuration the limit is 0, so the day's fights count as used up.
int32_t DayLimit() {
    return ConfigManager::Inst != nullptr
               ? ConfigManager::Inst->GetConfig(Key::cksMaxLoopBossDayBattleCount)
               : 0;
}

// The fights left as the window counts them: the two first fights, then the rest of the limit.
int32_t FightsLeft(int32_t made, int32_t limit) {
    // With two pre-match fights and a limit of 5, made = 0 to 5 gives 2, 1, 3, 2, 1, 0: the number
    // rises again once the pre-match fights are done. The limit is tested first, so a limit of 1
    // gives 0 after one fight, not 1.
    if (made >= limit) {
        return 0;
    }
    return made < UILoopBossMainPanel::kPrematchFights ? UILoopBossMainPanel::kPrematchFights - made
                                                       : limit - made;
}

}  // namespace

UILoopBossMainPanel::UILoopBossMainPanel() : UILoopMainPanelBase(UI_WND::WT_LoopBossMainPanel) {}

UILoopBossMainPanel::~UILoopBossMainPanel() = default;

// The index comes from whoever opens the window, so it is checked here before it is used on
// kVariants. For any other index the result is null, and callers leave their part of the window as
// it is.
const UILoopBossMainPanel::Variant* UILoopBossMainPanel::ShownVariant() const {
    return _showBossIndex == 0 || _showBossIndex == 1 ? &kVariants[_showBossIndex] : nullptr;
}

void UILoopBossMainPanel::Init() {
    using namespace platform::ui;
    UILoopMainPanelBase::Init();
    _modelBox = UIBind::Child<Graph>(m_View, "model");
    _bossTipCom = UIBind::Child<Component>(m_View, "BossTips");
    for (const char* name : {"BossIndex", "battleCount", "Difficulty"}) {
        UIBind::Ctrl(m_View, name);
    }
    _chatBtn = BindButton("chatBtn", [] {
        LoopActivity::Open(UI_WND::WT_ChatPanel, kChatPanelPage, kChatActivityTab);
    });
    UIComFill::SetVisible(_chatBtn, "red", false);
    // ShowChatBtnMsg may have run before the button existed; the text it kept is applied now.
    if (_chatBtn != nullptr && !m_ChatBtnTitle.empty()) {
        _chatBtn->SetTitle(m_ChatBtnTitle);
    }
    BindButton("RankBtn", [] { LoopActivity::Open(UI_WND::WT_LoopBossRankPanel); });
    BindButton("PassportBtn", [this] {
        // The index is read at the click, not while binding, because OnShow sets it after Init and
        // may change it at each show. Any index other than 0 uses the second variant here and for
        // the rewards, while the rule button does nothing for an unknown one.
        LoopActivity::Open(UI_WND::WT_LoopPassportMain, _showBossIndex == 0
                                                            ? kVariants[0].passportPage
                                                            : kVariants[1].passportPage);
    });
    BindButton("RewardBtn", [this] {
        LoopActivity::Open(UI_WND::WT_RankAward,
                           _showBossIndex == 0 ? kVariants[0].prizeList : kVariants[1].prizeList);
    });
    BindButton("ruleBtn", [this] {
        if (const Variant* variant = ShownVariant()) {
            UICommonFun::ShowRulePanel(variant->rulePage);
        }
    });
    BindButton("left", [this] { ChangeDifficulty(-1); });
    BindButton("right", [this] { ChangeDifficulty(1); });
    BindButton("DiscBtn", [this] {
        if (_bossTipCom != nullptr) {
            _bossTipCom->SetVisible(!_bossTipCom->visible());
        }
    });
}

void UILoopBossMainPanel::UnInit() {
    // A window destroyed while shown still gives back its model and background.
    CardWindowCommon::ReleaseModel(_showObj, _modelBox);
    for (ShownTexture& texture : _bgTextures) {
        texture.Release();
    }
    UIBasePanel::UnInit();
}

void UILoopBossMainPanel::OnShow() {
    UIBasePanel::OnShow();
    // Must come before everything below: the background, the currency and the model all depend on
    // this index.
    _showBossIndex = m_ShowParam1;
    UIComFill::SetPage(m_View, "BossIndex", _showBossIndex);
    // A variant that is not null also proves that the index is 0 or 1, so it can be used on
    // _bgTextures.
    if (ShownVariant() != nullptr) {
        _bgTextures[_showBossIndex].Load(_bg, std::nullopt);
    }
    RefreshList();
    RefreshRed();
    RefreshCurrency();
    RefreshBossModel();
    RefreshDifficulty();
    StartCountDown();
}

void UILoopBossMainPanel::OnHide() {
    UIBasePanel::OnHide();
    CardWindowCommon::ReleaseModel(_showObj, _modelBox);
    // Goes through every background, so the release does not depend on which variant was shown.
    for (ShownTexture& texture : _bgTextures) {
        texture.Release();
    }
}

void UILoopBossMainPanel::ShowChatBtnMsg(const std::string& msg) {
    // Kept even when the button exists, so that a later Init can put the text back.
    m_ChatBtnTitle = msg;
    if (_chatBtn != nullptr) {
        _chatBtn->SetTitle(msg);
    }
}

void UILoopBossMainPanel::RefreshList() {
    const DataManager* data = Data();
    if (data == nullptr) {
        return;
    }
    const int32_t limit = DayLimit();
    const int32_t made = data->m_Activity.m_LoopBossDayBattleCount;
    // Page 1 stands for a pre-match fight still open within the limit. With a limit of 5 and two
    // such fights, made = 1 gives page 1 and made = 2 gives page 0.
    UIComFill::SetPage(m_View, "battleCount", made < limit && made < kPrematchFights ? 1 : 0);
    ShowDayCards(made >= limit, FightsLeft(made, limit));
}

void UILoopBossMainPanel::RefreshCurrency() {
    const DataManager* data = Data();
    const Variant* variant = ShownVariant();
    if (data != nullptr && variant != nullptr && _currencyValue != nullptr) {
        _currencyValue->SetText(std::to_string(data->m_Player.GetCurrency(variant->coin)));
    }
}

void UILoopBossMainPanel::RefreshBossModel() {
    const Variant* variant = ShownVariant();
    const NpcRepresent* look = variant != nullptr
                                   ? FindRow(&ConfigExport::GetNpcRepresent, variant->bossRepresent)
                                   : nullptr;
    // An unknown variant or a missing look leaves the model box untouched.
    if (look != nullptr) {
        CardWindowCommon::ShowModel(_showObj, *look, kModelPos, kModelScale, _modelBox, true);
    }
}

void UILoopBossMainPanel::RefreshDifficulty() {
    if (const DataManager* data = Data()) {
        UIComFill::SetPage(m_View, "Difficulty", data->m_Activity.m_LoopBossDifficulty);
    }
}

void UILoopBossMainPanel::ChangeDifficulty(int32_t step) {
    DataManager* data = Data();
    if (data == nullptr) {
        return;
    }
    const int32_t next = data->m_Activity.m_LoopBossDifficulty + step;
    // Both ends are allowed, from 0 to kMaxDifficulty. A step beyond them stops here, so the
    // arrows do not wrap around and nothing is sent.
    if (next < 0 || next > kMaxDifficulty) {
        return;
    }
    // Stored and drawn before the server is told, so the arrows react at once and a fight started
    // right after uses the new difficulty. Without a client the change stays local.
    data->m_Activity.m_LoopBossDifficulty = next;
    RefreshDifficulty();
    if (NetClient* client = NetClient::Ins()) {
        client->DoRequest(c2s_request_change_loop_boss_difficulty, {next}, true);
    }
}

void UILoopBossMainPanel::OnFightBtnClick() {
    const DataManager* data = Data();
    if (data == nullptr) {
        return;
    }
    const int32_t made = data->m_Activity.m_LoopBossDayBattleCount;
    // Each difficulty has its own queue, numbered upwards from kFirstBossQueue: difficulty 0 takes
    // that queue itself and difficulty 2 the one two above it.
    const int32_t queue = data->m_Activity.m_LoopBossDifficulty + LoopActivity::kFirstBossQueue;
    if (made < kPrematchFights) {
        // The first two fights of the day go through the pre-match window, even past a daily
        // limit of two or less.
        LoopActivity::Open(UI_WND::WT_PrematchPanel, queue);
    } else if (made >= DayLimit()) {
        UICommonFun::ShowError(kNoFightsLeftError);
    } else {
        LoopActivity::Open(UI_WND::WT_BattleRoom, kBattleRoomBossPage, queue);
    }
}

std::vector<std::string> UILoopBossMainPanel::GetReportTexts() const {
    const DataManager* data = Data();
    if (data == nullptr) {
        return {};
    }
    // Takes the show parameter itself, from which OnShow copies _showBossIndex, so the text is
    // right even before OnShow has run.
    return {"variant " + std::to_string(m_ShowParam1),
            "fights left " +
                std::to_string(FightsLeft(data->m_Activity.m_LoopBossDayBattleCount, DayLimit())),
            "card group " + std::to_string(LoopActivity::DayGroupID())};
}

}  // namespace game
