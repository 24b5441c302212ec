/*
 * Offers one of three things in the same box, picked by the kind in the first show parameter.
 * OnShow copies both parameters, then RefreshPanel fills the part for that kind and turns the
 * "type" controller to its page. The button handlers do not test the kind: each sends its own
 * request if the store or the client exists, and hides the box in either case.
 */
#include "ui/shop/UIAdMessageBox.h"

#include "config/ConfigExport.h"
#include "config/ConfigRow.h"
#include "core/LogicDef.h"
#include "data/DataManager.h"
#include "data/RebateData.h"
#include "net/NetClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/List.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/widgets/UIComFill.h"
#include "ui/widgets/UIItemCom.h"

namespace game {

namespace {

// Controller pages, which start at 0 while the kinds start at 1: kind 1 is page 0. The two sets of
// constants cannot stand in for each other.
constexpr int kQuestPage = 0;
constexpr int kCoPlayPage = 1;
constexpr int kSweepPage = 2;

// Used by both the window and the report, so the two give the same text. Without a store the count
// reads 0.
std::string SweepRoundText() {
    DataManager* data = DataManager::Inst;
    const int32_t round =
        data != nullptr ? data->m_Rebate.GetDayLimitCount(dlcCooperateDayMaxRound) : 0;
    return UICommonFun::FormatStr(UICommonFun::GetUIStr("daymaxround"), round);
}

// Shared with the report like the round text, and also 0 without a store.
std::string SweepCardText() {
    DataManager* data = DataManager::Inst;
    const int32_t cards =
        data != nullptr
            ? data->m_Player.GetCurrency(static_cast<int32_t>(LogicDef::CURRENCY_TYPE::ctSweepCard))
            : 0;
    return UICommonFun::FormatStr(UICommonFun::GetUIStr("SweepCount"), cards);
}

}  // namespace

void UIAdMessageBox::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _itemParentList = UIBind::Child<List>(m_View, "itemList.itemList");
    _itemColBtn = UIBind::Child<Button>(m_View, "itemList.collectBtn");
    _itemAdBtn = UIBind::Child<Button>(m_View, "itemList.watchBtn");
    _roundCount = UIBind::Child<TextField>(m_View, "sweepDesc1.countValue");
    _sweepBtn = UIBind::Child<Button>(m_View, "sweepDesc1.sweepBtn");
    _tipColBtn = UIBind::Child<Button>(m_View, "TipsBoxSub.watchBtn");
    UIBind::Ctrl(m_View, "type");
    if (auto* close = UIBind::Child<Button>(m_View, "bg.closeBtn")) {
        close->onClick.Add([this] { Hide(); });
    }
    if (_itemColBtn != nullptr) {
        _itemColBtn->onClick.Add([this] { OnCollectBtnClick(); });
    }
    if (_itemAdBtn != nullptr) {
        _itemAdBtn->onClick.Add([this] { OnQuestAdBtnClick(); });
    }
    if (_tipColBtn != nullptr) {
        _tipColBtn->onClick.Add([this] { OnCoPlayAdBtnClick(); });
    }
    if (_sweepBtn != nullptr) {
        _sweepBtn->onClick.Add([this] { OnSweepBtnClick(); });
    }
}

void UIAdMessageBox::OnShow() {
    UIBasePanel::OnShow();
    _showType = m_ShowParam1;
    // Kept for the button handlers: the quest id is needed again when a button is pressed, long
    // after the drawing.
    _showParam = m_ShowParam2;
    RefreshPanel();
}

void UIAdMessageBox::RefreshPanel() {
    switch (_showType) {
        case kQuestKind:
            // The quest's row gives the id of the present to list. The page is turned even when
            // there is no such row, so the buttons can still be used.
            if (const QuestSetting* quest = FindRow(&ConfigExport::GetQuestSetting, _showParam)) {
                UIItemCom::FullPresentItemList(quest->presentid, _itemParentList);
            }
            UIComFill::SetPage(m_View, "type", kQuestPage);
            break;
        case kCoPlayKind:
            UIComFill::SetPage(m_View, "type", kCoPlayPage);
            break;
        case kSweepKind:
            if (_roundCount != nullptr) {
                _roundCount->SetText(SweepRoundText());
            }
            if (_sweepBtn != nullptr) {
                _sweepBtn->SetTitle(SweepCardText());
            }
            UIComFill::SetPage(m_View, "type", kSweepPage);
            break;
        default:
            // An unknown kind has no page to turn to, so the window that has just come up is
            // closed at once.
            Hide();
            break;
    }
}

void UIAdMessageBox::OnCollectBtnClick() {
    if (NetClient* client = NetClient::Ins()) {
        // The plain present is asked for directly with the quest id as the only argument, without
        // going through the rebate store as the advert rewards do.
        client->DoRequest(c2s_request_get_quest_present, {_showParam}, true);
    }
    Hide();
}

// The advert rewards are claimed through the store's claim, so that one already used up today
// shows its error and plays no video for nothing.
void UIAdMessageBox::OnQuestAdBtnClick() {
    if (DataManager* data = DataManager::Inst) {
        data->m_Rebate.RequestRebate(RebateData::DOUBLE_QUEST_REBATE_ID, _showParam, 1);
    }
    Hide();
}

void UIAdMessageBox::OnCoPlayAdBtnClick() {
    if (DataManager* data = DataManager::Inst) {
        // This reward belongs to no single quest, so 0 goes where the quest claim passes its id.
        data->m_Rebate.RequestRebate(RebateData::ADD_COCOUNT_REBATE_ID, 0, 1);
    }
    Hide();
}

void UIAdMessageBox::OnSweepBtnClick() {
    if (DataManager* data = DataManager::Inst) {
        data->m_Rebate.RequestSweepCooperate(true);
    }
    Hide();
}

std::vector<std::string> UIAdMessageBox::GetReportTexts() const {
    // Taken from the show parameters, because _showType and _showParam keep the values of the
    // previous show until OnShow has run. Kind 1 with quest 12 gives "kind 1" and "quest 12"; kind
    // 2 gives its kind alone.
    std::vector<std::string> texts{"kind " + std::to_string(m_ShowParam1)};
    if (m_ShowParam1 == kQuestKind) {
        texts.push_back("quest " + std::to_string(m_ShowParam2));
    }
    if (m_ShowParam1 == kSweepKind) {
        texts.push_back(SweepRoundText());
        texts.push_back(SweepCardText());
    }
    return texts;
}

}  // namespace game
