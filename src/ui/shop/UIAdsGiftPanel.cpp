/*
 * Runs three tabs of advert rewards: day boxes, online gifts released by a countdown, and gifts
 * paged one at a time. Showing the window, pressing a tab and the sync events all lead to
 * RefreshTab, which moves off a finished tab, sets the red marks and calls the drawing of the tab
 * that is up. The "tab" controller holds the current tab, _curADIndex the gift page and
 * _showTimeSecond the countdown, which FrameLoop runs down between syncs. Claims only send
 * requests; the sync events bring the redraw. The background and the model are given back on
 * hiding and in UnInit.
 */
#include "ui/shop/UIAdsGiftPanel.h"

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/ConfigRow.h"
#include "config/tables/CardSetting.h"
#include "config/tables/PresentSetting.h"
#include "config/tables/RebateSetting.h"
#include "core/EventType.h"
#include "core/LogicDef.h"
#include "core/Vector3.h"
#include "data/RebateData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Graph.h"
#include "platform/ui/Image.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/shared/CardWindowCommon.h"
#include "ui/shop/AdWindowCommon.h"
#include "ui/widgets/UICardCom.h"
#include "ui/widgets/UIComFill.h"
#include "ui/widgets/UIItemCom.h"
#include "world/EngineObj.h"

namespace game {

namespace {

using namespace AdWindowCommon;
using CardWindowCommon::SetPage;
using CardWindowCommon::SetText;
using CardWindowCommon::SetUrl;
using CardWindowCommon::SetVisible;
using DROP_TYPE = LogicDef::DROP_TYPE;

const Vector3 kModelPosition{170, -310, 300};
constexpr float kModelScale = 150.0f;
// Only a card of this quality gets the special backgrounds in RefreshADGifts.
constexpr int32_t kTopQuality = 4;

// Can be null, for one when there is no config manager, so every caller tests the result before it
// reads an id.
const std::vector<int32_t>* Group(int32_t groupID) {
    return ConfigManager::Inst != nullptr ? ConfigManager::Inst->GetRebateGroup(groupID) : nullptr;
}

// The one count of today's adverts behind the bar, the day boxes, the collect button and the
// report, so that they agree.
int32_t AdvertsToday(const RebateData& rebates) {
    return rebates.GetAchieveTypeCount(satDayFinishADCount, 0);
}

// The first reward of the online gifts never claimed, or 0.
int32_t FirstUnclaimedOnlineGift(const RebateData& rebates) {
    if (const std::vector<int32_t>* group = Group(RebateData::ONLINE_GIFT_GROUP)) {
        for (int32_t id : *group) {
            // The group's order decides: with claim counts 1, 1, 0, 0 the third id is returned.
            if (rebates.GetRebateCount(id) == 0) {
                return id;
            }
        }
    }
    return 0;
}

// Lets Refresh7Days pass a button that the view lacks: the result is then null and no lookup is
// made on it.
platform::ui::Controller* ControllerOf(platform::ui::Component* com, const char* name) {
    return com != nullptr ? UIBind::Ctrl(com, name) : nullptr;
}

}  // namespace

UIAdsGiftPanel::UIAdsGiftPanel() : UIBasePanel(UI_WND::WT_AdsGiftPanel) {}

// A window destroyed while shown lets its model go without the pool, which may be gone by then.
UIAdsGiftPanel::~UIAdsGiftPanel() {
    if (_showObj != nullptr) {
        _showObj->UnInit();
    }
}

void UIAdsGiftPanel::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _tabCtrl = UIBind::Ctrl(m_View, "tab");
    _newbieStateCtrl = UIBind::Ctrl(m_View, "newbieState");
    _redStateCtrl = UIBind::Ctrl(m_View, "redState");
    // Finds a button, adds its action if it is there and returns the pointer, so a button missing
    // from the view leaves its field null.
    const auto bind = [this](const char* path, auto action) {
        Button* button = UIBind::Child<Button>(m_View, path);
        if (button != nullptr) {
            button->onClick.Add(action);
        }
        return button;
    };
    _daysBtn = bind("daysBtn", [this] { OnTabClick(kTabDays); });
    _newbieBtn = bind("newbieBtn", [this] { OnTabClick(kTabNewbie); });
    _adGiftBtn = bind("adGiftBtn", [this] { OnTabClick(kTabAdGift); });
    _getBtn = bind("getBtn", [this] { OnGetBtnClick(); });
    _watchBtn = bind("watchBtn", [this] { OnTimeBtnClick(); });
    bind("closeBtn", [this] { Hide(); });
    _noticeNewbie = UIBind::Child<Image>(m_View, "noticeNewbie");
    _adsBg = UIBind::Child<Loader>(m_View, "adsBg");
    for (int i = 0; i < kDayCount; ++i) {
        // The buttons are named from 1 and the array counts from 0: i = 0 binds "day1". The action
        // copies i, so each button keeps its own day.
        const std::string path = "daysSub.day" + std::to_string(i + 1);
        _dayBtns[static_cast<std::size_t>(i)] =
            bind(path.c_str(), [this, i] { OnDayItemBoxClick(i); });
    }
    _getBoxBtn = bind("daysSub.getBoxBtn", [this] { OnDayColBtnClick(); });
    _daysBar = UIBind::Child<List>(m_View, "daysSub.daysBar");
    if (_daysBar != nullptr) {
        // Reads the count afresh for each cell. With 3 adverts watched, cells 0 to 2 show page 0
        // and the rest page 1.
        _daysBar->itemRenderer = [](int index, Object* row) {
            const RebateData* rebates = Rebates();
            const int32_t adverts = rebates != nullptr ? AdvertsToday(*rebates) : 0;
            UIComFill::SetPage(dynamic_cast<Component*>(row), "icon", index < adverts ? 0 : 1);
        };
    }
    _newbieItemList = UIBind::Child<List>(m_View, "newbieSub.itemList");
    _timer = UIBind::Child<TextField>(m_View, "newbieSub.timer");
    _missionBar = UIBind::Child<ProgressBar>(m_View, "adGiftSub.missionBar");
    _leftBtn = bind("adGiftSub.LeftBtn", [this] { OnAdsLBtnClick(); });
    _rightBtn = bind("adGiftSub.RightBtn", [this] { OnAdsRBtnClick(); });
    _descBg = UIBind::Child<Loader>(m_View, "adGiftSub.descBg");
    _heroDescBg = UIBind::Child<Loader>(m_View, "adGiftSub.heroDescBg");
    _careerBg = UIBind::Child<Loader>(m_View, "adGiftSub.careerBg");
    _careerIcon = UIBind::Child<Loader>(m_View, "adGiftSub.careerIcon");
    _itemIcon = UIBind::Child<Loader>(m_View, "adGiftSub.itemicon");
    _heroModel = UIBind::Child<Graph>(m_View, "adGiftSub.heromodel");
    _heroName = UIBind::Child<TextField>(m_View, "adGiftSub.heroName");
    _heroDesc = UIBind::Child<TextField>(m_View, "adGiftSub.heroDesc");
}

void UIAdsGiftPanel::UnInit() {
    // Destroyed while shown: what the show took is still given back.
    _bgTexture.Release();
    ClearModel();
    UIBasePanel::UnInit();
}

void UIAdsGiftPanel::OnShow() {
    UIBasePanel::OnShow();
    // Each show starts on the online gifts; RefreshTab moves on to the day boxes when all of those
    // are collected. GetReportTexts follows the same rule, so the two must change together.
    SetPage(_tabCtrl, kTabNewbie);
    _bgTexture.Load(_adsBg);
    // 0 stands for no gift chosen yet, which makes RefreshADGifts look for the first unclaimed
    // one.
    _curADIndex = 0;
    RefreshTab();
}

void UIAdsGiftPanel::OnHide() {
    UIBasePanel::OnHide();
    _bgTexture.Release();
    ClearModel();
}

void UIAdsGiftPanel::FrameLoop(float dt) {
    UIBasePanel::FrameLoop(dt);
    // Once the countdown reaches 0 it is no longer run, so the timer text is not rewritten each
    // frame. It runs on whichever tab is up.
    if (_showTimeSecond > 0) {
        RefreshTimeState(dt);
    }
}

void UIAdsGiftPanel::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    // Progress and claims arrive as separate events, and either can change a red mark or a button.
    // On the online gift tab the redraw also sets the countdown back to the store's value.
    if (evt == EVENT_TYPE_N_OnSyncAchieveCount || evt == EVENT_TYPE_N_OnSyncRebateInfo) {
        RefreshTab();
    }
}

std::vector<std::string> UIAdsGiftPanel::GetReportTexts() const {
    // Told as the window comes up, before it has drawn: the tab it opens on, from the store.
    const RebateData* rebates = Rebates();
    if (rebates == nullptr) {
        return {};
    }
    if (rebates->IsRebateGroupCollected(RebateData::ONLINE_GIFT_GROUP)) {
        return {"seven-day box", "adverts today " + std::to_string(AdvertsToday(*rebates))};
    }
    const int32_t id = FirstUnclaimedOnlineGift(*rebates);
    const RebateSetting* row = id != 0 ? Rebate(id) : nullptr;
    // A target of 600 with 450 counted leaves 150 seconds. Without a row it is 0, which reads as
    // finished.
    const int32_t left = row != nullptr ? row->achievecount - rebates->GetAchieveCount(id) : 0;
    return {"online gift " + std::to_string(id), OnlineGiftTimer(static_cast<float>(left))};
}

std::string UIAdsGiftPanel::OnlineGiftTimer(float secondsLeft) {
    // The cast drops the fraction: 59.9 seconds are shown as 59, and the last part of a second as
    // 0 before the finished text takes over.
    return secondsLeft <= 0
               ? UICommonFun::GetUIStr("onlineGiftFinish")
               : UICommonFun::FormatStr2(
                     LAN_TYPE::UI, "onlinegift",
                     UICommonFun::FormatTime(static_cast<int32_t>(secondsLeft), false, true));
}

int UIAdsGiftPanel::TabPage() const {
    // Without the controller the window acts as if the day boxes were up.
    return _tabCtrl != nullptr ? _tabCtrl->selectedIndex() : kTabDays;
}

void UIAdsGiftPanel::OnTabClick(int tab) {
    // The page is turned first, because RefreshTab draws whatever page the controller holds and
    // may still move it.
    SetPage(_tabCtrl, tab);
    RefreshTab();
}

void UIAdsGiftPanel::RefreshTab() {
    const RebateData* rebates = Rebates();
    if (rebates == nullptr) {
        return;
    }
    const bool onlineDone = rebates->IsRebateGroupCollected(RebateData::ONLINE_GIFT_GROUP);
    SetPage(_newbieStateCtrl, onlineDone ? 1 : 0);
    // Must come before the drawing below: with all gifts collected RefreshNewbie finds none to
    // show and would leave the old contents up.
    if (onlineDone && TabPage() == kTabNewbie) {
        SetPage(_tabCtrl, kTabDays);
    }
    const bool giftsDone = rebates->IsRebateGroupCollected(RebateData::AD_COUNT_GROUP);
    // The gift tab loses its button once everything in it is collected, so a player still on it is
    // moved to the day boxes.
    SetVisible(_adGiftBtn, !giftsDone);
    if (giftsDone && TabPage() == kTabAdGift) {
        SetPage(_tabCtrl, kTabDays);
    }
    // All three marks are set whichever tab is up, since they tell of rewards waiting on the tabs
    // not shown.
    UIComFill::SetVisible(_daysBtn, "red",
                          rebates->IsRebateGroupCanCollect(RebateData::AD_DAY_BOX_GROUP));
    UIComFill::SetVisible(_newbieBtn, "red",
                          rebates->IsRebateGroupCanCollect(RebateData::ONLINE_GIFT_GROUP));
    UIComFill::SetVisible(_adGiftBtn, "red",
                          rebates->IsRebateGroupCanCollect(RebateData::AD_COUNT_GROUP));
    // The tab is read again here, as the two checks above may have changed it.
    switch (TabPage()) {
        case kTabDays:
            Refresh7Days();
            break;
        case kTabNewbie:
            RefreshNewbie();
            break;
        default:
            RefreshADGifts();
            break;
    }
}

void UIAdsGiftPanel::Refresh7Days() {
    const RebateData* rebates = Rebates();
    if (rebates == nullptr) {
        return;
    }
    // The gift tab sets this same controller, so its last state has to be cleared here.
    SetPage(_redStateCtrl, kRedNotYet);
    platform::ui::Controller* boxState = ControllerOf(_getBoxBtn, "state");
    // The box button starts at 0, nothing to collect. The loop raises it to 1 when a day can be
    // collected, or to 2 when a day is collected and today's adverts are complete.
    SetPage(boxState, 0);
    const int32_t adverts = AdvertsToday(*rebates);
    // The day to highlight. With days 1 and 2 collected and today's adverts incomplete, index 2 is
    // taken as the first open day, and the later ones do not replace it. If the adverts are
    // complete and day 3 is collected, index 2 stays marked and day 4 must wait.
    int current = -1;
    if (const std::vector<int32_t>* group = Group(RebateData::AD_DAY_BOX_GROUP)) {
        // Bounded by the buttons and by the group, so a shorter group leaves the remaining buttons
        // untouched.
        for (int i = 0; i < kDayCount && i < static_cast<int>(group->size()); ++i) {
            platform::ui::Button* day = _dayBtns[static_cast<std::size_t>(i)];
            const int32_t id = (*group)[static_cast<std::size_t>(i)];
            // Page 1 is the plain look; only the day found by this loop is turned to page 0 after
            // it.
            SetPage(ControllerOf(day, "selected"), 1);
            SetPage(ControllerOf(day, "state"), 0);
            UIComFill::SetVisible(day, "red", false);
            if (rebates->GetRebateCount(id) <= 0) {
                if (rebates->CanGetRebate(id, true, false)) {
                    SetPage(boxState, 1);
                    UIComFill::SetVisible(day, "red", true);
                    // A day that can be collected takes the highlight even from an earlier day
                    // that cannot.
                    current = i;
                } else if (current < 0) {
                    current = i;
                }
            } else {
                SetPage(ControllerOf(day, "state"), 1);
                // The full number of adverts with a collected day means today's box is done, so
                // the highlight stays on the last collected day instead of moving to the next.
                if (adverts >= kDayAdverts) {
                    SetPage(boxState, 2);
                    current = i;
                }
            }
        }
    }
    // Still -1 when the group is missing or empty, or when every day is collected and today's
    // adverts are incomplete; then no day is highlighted.
    if (current >= 0) {
        SetPage(ControllerOf(_dayBtns[static_cast<std::size_t>(current)], "selected"), 0);
    }
    if (_daysBar != nullptr) {
        _daysBar->SetNumItems(kDayAdverts);
    }
}

void UIAdsGiftPanel::RefreshNewbie() {
    const RebateData* rebates = Rebates();
    const int32_t id = rebates != nullptr ? FirstUnclaimedOnlineGift(*rebates) : 0;
    const RebateSetting* row = id != 0 ? Rebate(id) : nullptr;
    if (row == nullptr) {
        return;
    }
    UIItemCom::FullPresentItemList(row->presentid, _newbieItemList);
    // The gift's target less the time already counted, in seconds. It can be below 0 when the
    // target has been passed; the call below brings it back to 0.
    _showTimeSecond = static_cast<float>(row->achievecount - rebates->GetAchieveCount(id));
    // A time of 0 writes the timer at once without running it down.
    RefreshTimeState(0);
    // RefreshTimeState only handles the release, so the waiting state, a grayed button and no
    // notice, has to be set here.
    const bool released = _showTimeSecond <= 0;
    SetGrayed(_watchBtn, !released);
    SetVisible(_noticeNewbie, released);
}

void UIAdsGiftPanel::RefreshTimeState(float time) {
    // With 0.01 seconds left and a frame of 0.02 the value falls below 0: the finished text is
    // shown, and the reset to 0 stops further calls from FrameLoop.
    _showTimeSecond -= time;
    SetText(_timer, OnlineGiftTimer(_showTimeSecond));
    if (_showTimeSecond <= 0) {
        _showTimeSecond = 0;
        // Released now: the gift can be collected at once, as the next redraw would show.
        SetGrayed(_watchBtn, false);
        SetVisible(_noticeNewbie, true);
    }
}

void UIAdsGiftPanel::OnTimeBtnClick() {
    RebateData* rebates = Rebates();
    const std::vector<int32_t>* group = Group(RebateData::ONLINE_GIFT_GROUP);
    if (rebates == nullptr || group == nullptr) {
        return;
    }
    for (int32_t id : *group) {
        if (!rebates->IsRebateCollected(id)) {
            if (rebates->CanGetRebate(id, true, true)) {
                rebates->RequestFinishAD(id, 0);
            }
            // Ends at the first gift not yet collected, whether it could be requested or not, so a
            // later gift is never asked for ahead of it.
            return;
        }
    }
}

void UIAdsGiftPanel::RefreshADGifts() {
    const RebateData* rebates = Rebates();
    const std::vector<int32_t>* group = Group(RebateData::AD_COUNT_GROUP);
    if (rebates == nullptr || group == nullptr || group->empty()) {
        return;
    }
    _maxADIndex = static_cast<int32_t>(group->size());
    // Gift pages count from 1. An index already in range is kept, so a sync does not take the
    // player off the page chosen. From 0, claim counts 1, 1, 0, 0 lead to page 3, and a group with
    // every gift claimed to its last page.
    if (_curADIndex > _maxADIndex) {
        _curADIndex = 1;
    } else if (_curADIndex <= 0) {
        _curADIndex = _maxADIndex;
        for (int32_t i = 0; i < _maxADIndex; ++i) {
            if (rebates->GetRebateCount((*group)[static_cast<std::size_t>(i)]) == 0) {
                _curADIndex = i + 1;
                break;
            }
        }
    }
    // The index now lies between 1 and the group's size, which makes this access valid.
    _curAdRebateID = (*group)[static_cast<std::size_t>(_curADIndex - 1)];
    SetGrayed(_leftBtn, _curADIndex == 1);
    SetGrayed(_rightBtn, _curADIndex == _maxADIndex);
    // Cleared ahead of the early return and the choice of reward below, as a page with no card
    // would otherwise keep the previous page's model.
    ClearModel();
    // The texts go by position, not by reward id: page 3 reads "AdsName3" and "AdsDesc3".
    // Reordering the group therefore means reordering the texts.
    SetText(_heroName, UICommonFun::GetUIStr("AdsName" + std::to_string(_curADIndex)));
    SetText(_heroDesc, UICommonFun::GetUIStr("AdsDesc" + std::to_string(_curADIndex)));
    const RebateSetting* row = Rebate(_curAdRebateID);
    if (row == nullptr) {
        return;
    }
    const PresentSetting* present = FindRow(&ConfigExport::GetPresentSetting, row->presentid);
    int32_t quality = 0;
    // Only the first drop of the present is pictured. The type and the parameter sit in separate
    // lists, so both must have an entry.
    if (present != nullptr && !present->droptype.empty() && !present->dropparam.empty()) {
        const auto type = static_cast<DROP_TYPE>(present->droptype[0]);
        const int32_t param = present->dropparam[0];
        // A card shows its career pictures and model in place of the item icon; money and gold do
        // the reverse. Each branch sets both sides, because the previous page may have been of the
        // other kind.
        if (type == DROP_TYPE::dtCard) {
            const CardSetting* card = FindRow(&ConfigExport::GetCardSetting, param);
            quality = card != nullptr ? card->quality : 0;
            SetVisible(_itemIcon, false);
            SetVisible(_careerBg, true);
            SetVisible(_careerIcon, true);
            SetUrl(_careerBg, UIComFill::TableUrl("ui://card/", UICardCom::COLOR_BG2, quality));
            SetUrl(_careerIcon, UIComFill::TableUrl("ui://card/", UICardCom::CLASS_ICON,
                                                    card != nullptr ? card->occupation : 0));
            ShowCardModel(param);
        } else if (type == DROP_TYPE::dtMoney || type == DROP_TYPE::dtGold) {
            SetVisible(_itemIcon, true);
            SetUrl(_itemIcon, type == DROP_TYPE::dtMoney ? "ui://avatar/icon_item_gold3"
                                                         : "ui://avatar/icon_item_zs4");
            SetVisible(_careerBg, false);
            SetVisible(_careerIcon, false);
        }
    }
    // Quality stays 0 for anything but a card with a row, so those rewards get the plain
    // backgrounds.
    const bool top = quality == kTopQuality;
    SetUrl(_descBg, top ? "ui://card/i_yx_zzdi2" : "ui://card/i_yx_zzdi3");
    SetUrl(_heroDescBg, top ? "ui://card/i_yx_bq4" : "ui://card/i_yx_bq3");
    if (_missionBar != nullptr) {
        _missionBar->SetMax(static_cast<float>(row->achievecount));
        _missionBar->SetValue(static_cast<float>(rebates->GetAchieveCount(_curAdRebateID)));
    }
    // The claim count is tested first, so a claimed gift shows as claimed whatever its progress.
    // OnADGetBtnClick goes through the same three cases in the same order.
    SetPage(_redStateCtrl, rebates->GetRebateCount(_curAdRebateID) > 0          ? kRedClaimed
                           : rebates->CanGetRebate(_curAdRebateID, true, false) ? kRedClaimable
                                                                                : kRedNotYet);
}

void UIAdsGiftPanel::ShowCardModel(int32_t cardID) {
    const NpcRepresent* look = UICommonFun::GetCardRepresent(cardID, 0);
    // A card without a look shows no model, and the old one is already gone by now.
    if (look != nullptr) {
        CardWindowCommon::ShowModel(_showObj, *look, kModelPosition, kModelScale, _heroModel, true);
    }
}

void UIAdsGiftPanel::ClearModel() {
    // Also called when no model is up, as before the first gift is drawn.
    CardWindowCommon::ReleaseModel(_showObj, _heroModel);
}

void UIAdsGiftPanel::OnAdsLBtnClick() {
    // Going below 1 would not stop at the first page: RefreshADGifts takes 0 as no choice and
    // would jump to the first unclaimed gift.
    if (_curADIndex > 1) {
        --_curADIndex;
        RefreshADGifts();
    }
}

void UIAdsGiftPanel::OnAdsRBtnClick() {
    // One step past the last page would make RefreshADGifts start again at page 1.
    if (_curADIndex < _maxADIndex) {
        ++_curADIndex;
        RefreshADGifts();
    }
}

void UIAdsGiftPanel::OnDayColBtnClick() {
    RebateData* rebates = Rebates();
    if (rebates == nullptr) {
        return;
    }
    // The request names the whole group, so the player need not pick the day. With nothing to
    // collect, the error is shown only when today's adverts are complete; before that a press does
    // nothing.
    if (rebates->IsRebateGroupCanCollect(RebateData::AD_DAY_BOX_GROUP)) {
        rebates->RequestRebateGroup(RebateData::AD_DAY_BOX_GROUP);
    } else if (AdvertsToday(*rebates) >= kDayAdverts) {
        UICommonFun::ShowError(kErrDayBoxDone);
    }
}

void UIAdsGiftPanel::OnDayItemBoxClick(int index) {
    const std::vector<int32_t>* group = Group(RebateData::AD_DAY_BOX_GROUP);
    // The buttons number kDayCount, but the group may be shorter, so a button past its end opens
    // nothing.
    if (group != nullptr && index >= 0 && index < static_cast<int>(group->size())) {
        Open(UI_WND::WT_AwardsBoxPanel, 1, (*group)[static_cast<std::size_t>(index)]);
    }
}

void UIAdsGiftPanel::OnGetBtnClick() {
    // One button serves several tabs: on the day boxes it leads to the list of advert places,
    // elsewhere it claims the gift shown.
    if (TabPage() == kTabDays) {
        Open(UI_WND::WT_AdsDetail);
    } else {
        OnADGetBtnClick();
    }
}

void UIAdsGiftPanel::OnADGetBtnClick() {
    RebateData* rebates = Rebates();
    const RebateSetting* row = Rebate(_curAdRebateID);
    // The id is set by RefreshADGifts, so before any gift has been drawn there is nothing to
    // claim.
    if (rebates == nullptr || _curAdRebateID <= 0 || row == nullptr) {
        return;
    }
    if (rebates->GetRebateCount(_curAdRebateID) > 0) {
        UICommonFun::ShowError(RebateData::kErrRebateLimit);
    } else if (!rebates->CanGetRebate(_curAdRebateID, true, false)) {
        // A gift not yet earned leads to the places where adverts can be watched, instead of
        // showing an error.
        Open(UI_WND::WT_AdsDetail);
    } else {
        rebates->RequestRebateGroup(row->group);
    }
}

}  // namespace game
