#include "ui/lobby/UIMainPanel.h"

#include <any>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Image.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transition.h"
#include "ui/battle/UIBattleManager.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"

namespace game {

namespace {

using platform::ui::Button;

// Binds a button of the layout and adds its click handler.
template <class Fn>
Button* BindButton(const platform::ui::Component* from, std::string_view path, Fn onClick) {
    Button* btn = UIBind::Child<Button>(from, path);
    if (btn != nullptr) {
        btn->onClick.Add(std::function<void()>(std::move(onClick)));
    }
    return btn;
}

void HideNotice(const platform::ui::Component* btn) {
    if (btn == nullptr) {
        return;
    }
    if (auto* notice = UIBind::Child<platform::ui::Image>(btn, "notice")) {
        notice->SetVisible(false);
    }
}

}  // namespace

UIMainPanel::UIMainPanel() : UIBasePanel(UI_WND::WT_Main) {}

void UIMainPanel::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _popBtns = UIBind::Child<Component>(m_View, "popBtns");
    if (_popBtns != nullptr) {
        if (Controller* platform = UIBind::Ctrl(_popBtns, "platform")) {
            platform->SetSelectedIndex(UIManager::GetPlatformIndex());
        }
    }
    _rankBtn = BindButton(_popBtns, "rankBtn", [this] { OnRankBtnClick(); });
    _mailBtn = BindButton(_popBtns, "mailBtn", [this] { OnPrizeBtnClick(); });
    _announceBtn = BindButton(_popBtns, "announceBtn", [this] { OnAnnounceBtnClick(); });
    _friendBtn = BindButton(_popBtns, "friendBtn", [this] { OnFriendBtnClick(); });
    _circleBtn = BindButton(_popBtns, "circleBtn", [this] { OnCircleBtnClick(); });
    _serviceBtn = BindButton(_popBtns, "serviceBtn", [this] { OnServiceBtnClick(); });
    _matchBtn = BindButton(m_View, "fight", [this] { OnMatchBtnClick(); });
    _coMatchBtn = BindButton(m_View, "coFightBtn", [this] { OnCoMatchBtnClick(); });
    _heroBtn = BindButton(m_View, "tabHero", [this] { OnHeroBtnClick(); });
    _shopBtn = BindButton(m_View, "tabShop", [this] { OnShopBtnClick(); });
    _buyCardBtn = BindButton(m_View, "tabDraw", [this] { OnBuyCardBtnClick(); });
    _tongBtn = BindButton(m_View, "tabTong", [this] { OnTongBtnClick(); });
    _activityBtn = BindButton(m_View, "tabActivity", [this] { OnActivityBtnClick(); });
    _seasonBtn = BindButton(m_View, "seasonBtn", [this] { OnSeasonBtnClick(); });
    _passportBtn = BindButton(m_View, "passportBtn", [this] { OnPassportBtnClick(); });
    _loopActivityBtn = BindButton(m_View, "loopActivityBtn", [this] { OnLoopActivityBtnClick(); });
    _questBtn = BindButton(m_View, "questBtn", [this] { OnQuestBtnClick(); });
    _selectCard = BindButton(m_View, "freepickBtn", [this] { OnSelectCardClick(); });
    _moreBtn = BindButton(m_View, "moreBtn", [this] { OnMoreBtnClick(); });
    _changeSkinBtn = BindButton(m_View, "changeSkin", [this] { OnChangeSkinBtnClick(); });
    _changeSkinRed = UIBind::Child<Image>(m_View, "changeSkinRed");
    _avatarNotice = UIBind::Child<Image>(m_View, "avatarNotice");
    _nameLa = UIBind::Child<TextField>(m_View, "name");
    _cupLa = UIBind::Child<TextField>(m_View, "rankValue");
    _money = BindButton(m_View, "moneyBtn", [] { UICommonFun::OnMoneyAddBtnClick(); });
    _gold = BindButton(m_View, "goldBtn", [] { UICommonFun::OnGoldAddBtnClick(); });
    _traceBtn = BindButton(m_View, "mainQuestBtn", [this] { OnTraceBtnClick(); });
    _traceAwardBtn = BindButton(m_View, "questRewardBtn", [this] { OnTraceAwardBtnClick(); });
    _traceRed = UIBind::Child<Image>(_traceBtn, "notice");
    _traceBar = UIBind::Child<ProgressBar>(_traceBtn, "n4");
    _btnList1 = UIBind::Child<List>(m_View, "btnList1");
    _btnList2 = UIBind::Child<List>(m_View, "btnList2");
    _btnList3 = UIBind::Child<List>(m_View, "btnList3");
    if (_btnList1 != nullptr) {
        _btnList1->itemRenderer = [this](int index, Object* obj) {
            RenderBtnListItem1(index, obj);
        };
    }
    if (_btnList2 != nullptr) {
        _btnList2->itemRenderer = [this](int index, Object* obj) {
            RenderBtnListItem2(index, obj);
        };
    }
    if (_btnList3 != nullptr) {
        _btnList3->itemRenderer = [this](int index, Object* obj) {
            RenderBtnListItem3(index, obj);
        };
    }
    _chatBtn = BindButton(m_View, "chatBtn", [this] { OnChatBtnClick(); });
    _chatRed = UIBind::Child<Image>(_chatBtn, "red");
    _avatar = UIBind::Child<Component>(m_View, "avatarTemp");
    if (auto* closeBox = UIBind::Child<Loader>(m_View, "closeGroupBtn")) {
        closeBox->onClick.Add([this] { OnMenuCloseBoxClick(); });
    }
    _menuTrans = UIBind::Trans(m_View, "t0");
    _groupCtrl = UIBind::Ctrl(m_View, "groupBtn");
    _loopIndexCtrl = UIBind::Ctrl(m_View, "loopIndex");
    _randomBoxCtrl = UIBind::Ctrl(m_View, "randomBox");
    HideNotice(_announceBtn);
    HideNotice(_rankBtn);
    HideNotice(_serviceBtn);
    // A slot the layout lacks is skipped: each button keeps its own slot number as data.
    for (int32_t i = 1; i <= 4; ++i) {
        const std::string name = "chest" + std::to_string(i);
        auto* chest = m_View != nullptr ? dynamic_cast<Button*>(m_View->GetChild(name)) : nullptr;
        if (chest == nullptr) {
            continue;
        }
        chest->SetData(std::any(i));
        chest->onClick.Add([this](EventContext& context) { OnRandomBoxClick(context); });
        _randomBoxList.push_back(chest);
    }
}

void UIMainPanel::OnShow() {
    UIBasePanel::OnShow();
    UIBattleManager::Ins().BeginBattle();
}

void UIMainPanel::OnHide() {
    UIBasePanel::OnHide();
    UIBattleManager::Ins().EndBattle();
}

void UIMainPanel::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
}

void UIMainPanel::ShowChatBtnMsg(const std::string& msg) {
    m_ChatBtnTitle = msg;
    if (_chatBtn != nullptr) {
        _chatBtn->SetTitle(msg);
    }
}

std::vector<std::string> UIMainPanel::GetReportTexts() const {
    return {};
}

void UIMainPanel::RefreshPanel() {}
void UIMainPanel::RefreshBgImage() {}
void UIMainPanel::RefreshBtns() {}
bool UIMainPanel::IsShowBtn(int32_t index) const {
    (void)index;
    return false;
}
void UIMainPanel::RenderBtnListItem1(int index, platform::ui::Object* obj) {
    (void)index;
    (void)obj;
}
void UIMainPanel::RenderBtnListItem2(int index, platform::ui::Object* obj) {
    (void)index;
    (void)obj;
}
void UIMainPanel::RenderBtnListItem3(int index, platform::ui::Object* obj) {
    (void)index;
    (void)obj;
}
void UIMainPanel::RefreshListBtn(int32_t id, platform::ui::Object* obj) {
    (void)id;
    (void)obj;
}
void UIMainPanel::RefreshAdState(Button* btn) {
    (void)btn;
}
void UIMainPanel::RefreshInvite(Button* btn) {
    (void)btn;
}
void UIMainPanel::RefreshDrawCards(Button* btn) {
    (void)btn;
}
void UIMainPanel::RefreshFirstRedeem(Button* btn) {
    (void)btn;
}
void UIMainPanel::RefreshNewbieBenefit(Button* btn) {
    (void)btn;
}
void UIMainPanel::RefreshDailyBenefit(Button* btn) {
    (void)btn;
}
void UIMainPanel::RefreshSpecialTrigger(Button* btn) {
    (void)btn;
}
void UIMainPanel::RefreshAccumulativeTopup(Button* btn) {
    (void)btn;
}
void UIMainPanel::RefreshSevendaysGold(Button* btn) {
    (void)btn;
}
void UIMainPanel::OnListBtnClick(int32_t id) {
    (void)id;
}
void UIMainPanel::RefreshCoMatchBtn() {}
void UIMainPanel::OnMoreBtnClick() {}
void UIMainPanel::OnMenuCloseBoxClick() {}
void UIMainPanel::RefreshRoleNotify() {}
void UIMainPanel::OnMatchBtnClick() {}
void UIMainPanel::OnCoMatchBtnClick() {}
void UIMainPanel::OnHeroBtnClick() {}
void UIMainPanel::OnShopBtnClick() {}
void UIMainPanel::OnBuyCardBtnClick() {}
void UIMainPanel::OnSeasonBtnClick() {}
void UIMainPanel::OnPassportBtnClick() {}
void UIMainPanel::OnLoopActivityBtnClick() {}
void UIMainPanel::OnTongBtnClick() {}
void UIMainPanel::OnQuestBtnClick() {}
void UIMainPanel::OnActivityBtnClick() {}
void UIMainPanel::OnSelectCardClick() {}
void UIMainPanel::OnRankBtnClick() {}
void UIMainPanel::OnPrizeBtnClick() {}
void UIMainPanel::OnAnnounceBtnClick() {}
void UIMainPanel::OnFriendBtnClick() {}
void UIMainPanel::OnCircleBtnClick() {}
void UIMainPanel::OnServiceBtnClick() {}
void UIMainPanel::OnChatBtnClick() {}
void UIMainPanel::OnChangeSkinBtnClick() {}
void UIMainPanel::OnAvtBoxClick(uint32_t playerID) {
    (void)playerID;
}
void UIMainPanel::RefreshAward() {}
void UIMainPanel::RefreshMoreRed() {}
void UIMainPanel::RefreshQuestRed() {}
void UIMainPanel::RefreshFriend() {}
void UIMainPanel::RefreshBtnRed() {}
bool UIMainPanel::IsShowBuyCardNotice() const {
    return false;
}
void UIMainPanel::RefreshChatBtnRed() {}
void UIMainPanel::RefreshTongState() {}
void UIMainPanel::RefreshActivityState() {}
void UIMainPanel::RefreshGameCircleRed() {}
void UIMainPanel::RestartLobbyBattle() {}
void UIMainPanel::AutoJoinCompete() {}

}  // namespace game
