/*
 * Fills in the hooks of the shared wait panel for the search window. OnWaitShow stores the queue
 * type, which RefreshPanel and CancelQueue read, so it has to run before them. RefreshPanel then
 * picks the title, the buff lists and the marker centre that CenterX and CenterY hand back. Tips
 * are drawn at random when the window has opened and twice more from OnWaitStep.
 */
#include "ui/battle/UISearchPanel.h"

#include "core/ZvRandom.h"
#include "data/BattleData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/List.h"
#include "platform/ui/RichText.h"
#include "platform/ui/ScrollPane.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/shared/MatchWindowCommon.h"

namespace game {

namespace {

std::string TipKey(uint32_t draw) {
    return "search_tips" + std::to_string(draw);
}

}  // namespace

UISearchPanel::UISearchPanel() : UIMatchWaitPanel(UI_WND::WT_SearchPanel) {}

void UISearchPanel::Init() {
    using namespace platform::ui;
    UIMatchWaitPanel::Init();
    _tips = UIBind::Child<RichText>(m_View, "tips");
    _battleOrCoop = UIBind::Ctrl(m_View, "battleOrCoop");
    _sceneBuff = UIBind::Ctrl(m_View, "sceneBuff");
    if (auto* close = UIBind::Child<Button>(_wnd, "closeBtn")) {
        close->SetVisible(false);
    }
}

// Only the 1v1 queue has a title of its own; any other value gets the second one.
std::string UISearchPanel::TitleKey(int32_t queue) {
    return queue == BattleData::smqt1v1Battle ? "prematchtitle0" : "prematchtitle1";
}

// Reads the show parameter rather than _queueType, so the title is right even before OnWaitShow
// has copied it.
std::string UISearchPanel::ReportTitle() const {
    return UICommonFun::GetUIStr(TitleKey(m_ShowParam1));
}

std::vector<std::string> UISearchPanel::GetReportTexts() const {
    std::vector<std::string> texts = UIMatchWaitPanel::GetReportTexts();
    // The tip the opening is about to draw: the generator's next number, the state left as it
    // was.
    const uint32_t seed = ZvRandom::GetRandomSeed();
    texts.push_back(UICommonFun::GetUIStr(TipKey(ZvRandom::Random(kTipCount))));
    // Without putting the seed back, this draw would use up the number and RandomShowTips would
    // show another tip. The forecast holds only while nothing else draws in between and both use
    // kTipCount.
    ZvRandom::RandomSeed(seed);
    return texts;
}

void UISearchPanel::OnWaitShow() {
    _showTipsIndex = 0;
    _queueType = m_ShowParam1;
}

void UISearchPanel::OnWaitShown() {
    RandomShowTips();
}

void UISearchPanel::RefreshPanel() {
    const int32_t cup = DrawAvatarAndGetCup();
    const bool ranked = _queueType == BattleData::smqt1v1Battle;
    if (_battleOrCoop != nullptr) {
        _battleOrCoop->SetSelectedIndex(ranked ? 0 : 1);
    }
    if (_title != nullptr) {
        _title->SetText(UICommonFun::GetUIStr(TitleKey(_queueType)));
    }
    if (ranked) {
        CollectUnlockedBuffs(cup);
    } else {
        // Outside the ranked queue no buffs are collected; one item is requested instead, and
        // FillEmptyBuffItem supplies the day's buff for it.
        ClearBuffs();
        SetBuffItemCount(1);
    }
    // The first list alone decides: with an item in it, page 0 and the higher marker centre (175)
    // apply, otherwise page 1 and 225.
    const bool listed = _buffList1 != nullptr && _buffList1->numItems() >= 1;
    if (_sceneBuff != nullptr) {
        _sceneBuff->SetSelectedIndex(listed ? 0 : 1);
    }
    _centerX = kCenterX;
    _centerY = listed ? kBuffCenterY : kNoBuffCenterY;
    if (listed) {
        for (platform::ui::List* list : {_buffList1, _buffList2}) {
            if (list != nullptr) {
                list->EnableScroll().ScrollTop();
            }
        }
    }
}

void UISearchPanel::RandomShowTips() {
    if (_tips != nullptr) {
        _tips->SetText(UICommonFun::GetUIStr(TipKey(ZvRandom::Random(kTipCount))));
    }
}

// _showTipsIndex counts the changes already made, so each happens once per show. The second test
// is not an else: a step that jumps from 3.9 s to 8.5 s passes both and ends at 2.
void UISearchPanel::OnWaitStep() {
    if (_showTipsIndex == 0 && _showTime > kFirstTipChange) {
        _showTipsIndex = 1;
        RandomShowTips();
    }
    if (_showTipsIndex == 1 && _showTime > kSecondTipChange) {
        _showTipsIndex = 2;
        RandomShowTips();
    }
}

void UISearchPanel::FillEmptyBuffItem(int list, platform::ui::Component* item) {
    int32_t buff1 = 0;
    int32_t buff2 = 0;
    // Without battle data both ids stay 0. If no buff row is found for the id, the item is left as
    // it is.
    if (const BattleData* battle = MatchWindowCommon::Battle()) {
        battle->GetDaySceneBuffID(buff1, buff2);
    }
    if (const BattleSceneBuffSetting* buff =
            MatchWindowCommon::SceneBuff(list == 1 ? buff1 : buff2)) {
        MatchWindowCommon::FillSceneBuff(item, MatchWindowCommon::SceneBuffShown(*buff));
    }
}

}  // namespace game
