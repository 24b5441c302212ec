/*
 * Runs the lobby's main window: it draws the player header, the offer rows, the side column and
 * the notice dots from the data stores, and opens other windows on a tap. Init binds the layout,
 * OnShow redraws the parts and starts the lobby battle, and OnHide ends that battle. In between,
 * OnNotifyUI maps incoming events to the Refresh methods, which read the stores afresh instead of
 * taking values from the event. An offer's small id ties its visibility, its icon, its row drawing
 * and its tap together.
 */
#include "ui/lobby/UIMainPanel.h"

#include <algorithm>
#include <any>
#include <functional>
#include <string>
#include <string_view>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/ConstConfigKey.h"
#include "config/tables/RebateSetting.h"
#include "config/tables/RedeemSetting.h"
#include "config/tables/UnLockMapSetting.h"
#include "core/EventManager.h"
#include "core/EventType.h"
#include "core/LogicDef.h"
#include "data/ChatData.h"
#include "data/DataManager.h"
#include "framework/CameraManager.h"
#include "net/NetClient.h"
#include "net/NetProtocol.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/EventContext.h"
#include "platform/ui/Image.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transition.h"
#include "services/SDK.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UINotifyPanel.h"
#include "ui/core/UIWndManager.h"
#include "ui/lobby/UIBattleManager.h"
#include "ui/widgets/UIAvatarCom.h"
#include "world/Player.h"
#include "world/World.h"

namespace game {

namespace {

using platform::ui::Button;
using platform::ui::Component;
using platform::ui::Image;
using platform::ui::Object;
using platform::ui::TextField;
using SYS = LogicDef::SYS_TYPE;

// Rebate and redeem groups and rows the side offers and dots read.
constexpr int32_t kAdGiftGroups[] = {6, 8, 7};
constexpr int32_t kInviteGroup = 15;
constexpr int32_t kDrawCardsGroup = 9;
constexpr int32_t kFirstRedeemGroup = 10;
constexpr int32_t kNewbieRedeemGroup = 13;
constexpr int32_t kNewbieRebateGroups[] = {12, 17, 18};
constexpr int32_t kDailyBenefitRedeem = 68;
constexpr int32_t kSeasonRebateGroup = 1;
constexpr int32_t kPassportGroup = 1;
constexpr int32_t kBuyCardRebates[] = {51, 52};
// Serves both as the cap and as the number after the slash in the ad offer's text.
constexpr int32_t kAdCountShown = 10;
constexpr int32_t kSecondsPerDay = 86400;
constexpr const char* kNoTime = "00:00";

DataManager* Data() {
    return DataManager::Inst;
}

// A borrowed pointer: the config manager keeps ownership, so use it at once and don't store it.
const ConfigExport* Tables() {
    return ConfigManager::Inst != nullptr ? ConfigManager::Inst->m_Configs.get() : nullptr;
}

// Does nothing without a window manager, so tap handlers can call it unchecked. Parameters left
// out reach the window as 0.
void Open(UI_WND wnd, int32_t p1 = 0, int32_t p2 = 0, int32_t p3 = 0, int32_t p4 = 0) {
    if (UIWndManager* windows = UIManager::Windows()) {
        windows->ShowPanel(wnd, p1, p2, p3, p4);
    }
}

// Passes false as the second argument, where the Rank and Activity tap handlers pass true. Use
// this form for drawing, which runs often and without a tap.
bool IsOpen(SYS type) {
    return UICommonFun::IsSysOpen(type, false);
}

Player* ClientPlayer() {
    const World* world = World::Current();
    return world != nullptr ? world->GetClientPlayer() : nullptr;
}

// Falls back to 0 without a world, so a countdown that subtracts it means something only once a
// world is running.
int32_t ServerTime() {
    const World* world = World::Current();
    return world != nullptr ? world->GetServerTime() : 0;
}

const RebateSetting* Rebate(int32_t id) {
    const ConfigExport* tables = Tables();
    return tables != nullptr ? tables->GetRebateSetting(id) : nullptr;
}

const std::vector<int32_t>* RebateGroup(int32_t group) {
    return ConfigManager::Inst != nullptr ? ConfigManager::Inst->GetRebateGroup(group) : nullptr;
}

// One collectable group is enough, and an empty list gives false.
bool AnyGroupCanCollect(const RebateData& rebate, std::span<const int32_t> groups) {
    return std::any_of(groups.begin(), groups.end(),
                       [&](int32_t group) { return rebate.IsRebateGroupCanCollect(group); });
}

// Gives null for a missing parent as well as for a missing child. Lookups can therefore be
// chained, as with the trace button and its bar, without a test at each level.
template <class T>
T* Part(const Component* from, std::string_view name) {
    return from != nullptr ? UIBind::Child<T>(from, name) : nullptr;
}

void SetVisible(Object* object, bool visible) {
    if (object != nullptr) {
        object->SetVisible(visible);
    }
}

void SetTitle(Button* btn, const std::string& title) {
    if (btn != nullptr) {
        btn->SetTitle(title);
    }
}

void SetText(TextField* field, const std::string& text) {
    if (field != nullptr) {
        field->SetText(text);
    }
}

// The "notice" dot of a button.
void SetNotice(const Component* btn, bool shown) {
    SetVisible(Part<Image>(btn, "notice"), shown);
}

// Reads the dot's own visible flag, so it answers for what SetNotice last stored. A button without
// a dot counts as not shown.
bool NoticeShown(const Component* btn) {
    const Image* notice = Part<Image>(btn, "notice");
    return notice != nullptr && notice->visible();
}

// A side offer item's dot, value background and value.
void SetOfferParts(const Button* btn, bool dot, bool valueShown, const std::string& value = {}) {
    SetNotice(btn, dot);
    SetVisible(Part<Image>(btn, "valuebg"), valueShown);
    auto* text = Part<TextField>(btn, "value");
    SetVisible(text, valueShown);
    // When the value is hidden its old text stays in the field, which doesn't matter because the
    // next show of it writes a new one.
    if (valueShown) {
        SetText(text, value);
    }
}

// Binds a button of the layout and adds its click handler.
Button* BindButton(const Component* from, std::string_view path, std::function<void()> onClick) {
    // The handler is dropped when the button is missing, and the member stays null. The Set
    // helpers accept that null, so a layout may leave a button out.
    Button* btn = Part<Button>(from, path);
    if (btn != nullptr) {
        btn->onClick.Add(std::move(onClick));
    }
    return btn;
}

}  // namespace

UIMainPanel::UIMainPanel() : UIBasePanel(UI_WND::WT_Main) {}

// Binds by layout name and must run once, since click handlers are added and never cleared here,
// and the chest list only grows. Parts of a button, such as the trace bar, are looked up after the
// button itself.
void UIMainPanel::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _popBtns = Part<Component>(m_View, "popBtns");
    // The menu has a page per platform index, picked once here since nothing in the later
    // refreshes selects it again.
    if (Controller* platform = _popBtns != nullptr ? UIBind::Ctrl(_popBtns, "platform") : nullptr) {
        platform->SetSelectedIndex(UIManager::GetPlatformIndex());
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
    _changeSkinRed = Part<Image>(m_View, "changeSkinRed");
    _avatarNotice = Part<Image>(m_View, "avatarNotice");
    _nameLa = Part<TextField>(m_View, "name");
    _cupLa = Part<TextField>(m_View, "rankValue");
    _money = BindButton(m_View, "moneyBtn", [] { UICommonFun::OnMoneyAddBtnClick(); });
    _gold = BindButton(m_View, "goldBtn", [] { UICommonFun::OnGoldAddBtnClick(); });
    _traceBtn = BindButton(m_View, "mainQuestBtn", [this] { OnTraceBtnClick(); });
    _traceAwardBtn = BindButton(m_View, "questRewardBtn", [this] { OnTraceAwardBtnClick(); });
    _traceRed = Part<Image>(_traceBtn, "notice");
    _traceBar = Part<ProgressBar>(_traceBtn, "n4");
    _btnList1 = Part<List>(m_View, "btnList1");
    _btnList2 = Part<List>(m_View, "btnList2");
    _btnList3 = Part<List>(m_View, "btnList3");
    // The renderers must be in place before RefreshBtns sets the row counts, as they are what
    // fills the rows.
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
    _chatRed = Part<Image>(_chatBtn, "red");
    _avatar = Part<Component>(m_View, "avatarTemp");
    if (auto* closeBox = Part<Loader>(m_View, "closeGroupBtn")) {
        closeBox->onClick.Add([this] { OnMenuCloseBoxClick(); });
    }
    _menuTrans = m_View != nullptr ? UIBind::Trans(m_View, "t0") : nullptr;
    _groupCtrl = m_View != nullptr ? UIBind::Ctrl(m_View, "groupBtn") : nullptr;
    _loopIndexCtrl = m_View != nullptr ? UIBind::Ctrl(m_View, "loopIndex") : nullptr;
    _randomBoxCtrl = m_View != nullptr ? UIBind::Ctrl(m_View, "randomBox") : nullptr;
    // These three dots start hidden here, whatever the layout's default is.
    SetNotice(_announceBtn, false);
    SetNotice(_rankBtn, false);
    SetNotice(_serviceBtn, false);
    // A slot the layout lacks is skipped: each button keeps its own slot number as data.
    for (int32_t i = 1; i <= 4; ++i) {
        auto* chest = m_View != nullptr
                          ? dynamic_cast<Button*>(m_View->GetChild("chest" + std::to_string(i)))
                          : nullptr;
        if (chest == nullptr) {
            continue;
        }
        chest->SetData(std::any(i));
        chest->onClick.Add([this](EventContext& context) { OnRandomBoxClick(context); });
        // The list is packed, so an index in it isn't a slot number. If chest2 is missing, the
        // list holds slots 1, 3 and 4, and index 1 is slot 3; read the slot from the button's
        // data.
        _randomBoxList.push_back(chest);
    }
}

// Redraws from the stores because events may have changed them while the window was hidden. The
// base show comes first, then the menu is folded shut so it never reopens from the previous visit.
// The server requests go out after the drawing, and their answers come back through OnNotifyUI.
void UIMainPanel::OnShow() {
    UIBasePanel::OnShow();
    RefreshBgImage();
    OnMenuCloseBoxClick();
    CheckBattleAD();
    RefreshPanel();
    RefreshBtns();
    RefreshAward();
    RefreshCoMatchBtn();
    CheckBeginGuide();
    RefreshQuestRed();
    RefreshFriend();
    RefreshQuest();
    RefreshBtnRed();
    RefreshChatBtnRed();
    RefreshTongState();
    RefreshActivityState();
    RefreshGameCircleRed();
    RefreshRandomBox(0);
    RefreshRoleNotify();
    _nextCheckTongChatTime = 1.0f;
    if (DataManager* data = Data()) {
        data->m_Rank.RequestTopRank();
        data->m_Tong.RequestGetApplyJoinList();
        data->m_Tong.RequestTongBattleState(false);
    }
    // Paired with EndBattle in OnHide; an early return added above this line would leave that pair
    // uneven.
    UIBattleManager::Ins().BeginBattle();
    // Joining waits for kAutoJoinDelay, and AutoJoinCompete looks the data manager up again when
    // it runs instead of relying on the pointer from this call.
    DelayCall(kAutoJoinDelay, DelayCallAction::Bind<&UIMainPanel::AutoJoinCompete>(this));
}

void UIMainPanel::OnHide() {
    UIBasePanel::OnHide();
    UIBattleManager::Ins().EndBattle();
}

void UIMainPanel::AutoJoinCompete() {
    if (DataManager* data = Data()) {
        data->m_CompeteData.DoAllAutoJoinCompete();
    }
}

// Exists as a method so that it can be bound as a delayed call after a deck or pet change. It
// begins the battle again without an EndBattle before it.
void UIMainPanel::RestartLobbyBattle() {
    UIBattleManager::Ins().BeginBattle();
}

// The text is kept in a member too, so it isn't lost when the layout has no chat button.
void UIMainPanel::ShowChatBtnMsg(const std::string& msg) {
    m_ChatBtnTitle = msg;
    SetTitle(_chatBtn, msg);
}

std::vector<std::string> UIMainPanel::GetReportTexts() const {
    // Asked while the show runs, before the header is drawn: read from the stores.
    std::vector<std::string> texts;
    if (const Player* player = ClientPlayer()) {
        // A new player has no name until the server gives one.
        if (!player->m_NickName.empty()) {
            texts.push_back(player->m_NickName);
        }
        // Each entry carries its label, so 120 cups read "cups 120". Player entries come before
        // the money and gold ones, and a missing source just leaves its entries out.
        texts.push_back("cups " + std::to_string(player->m_Cup));
    }
    if (const DataManager* data = Data()) {
        texts.push_back("money " + std::to_string(data->m_Player.m_Money));
        texts.push_back("gold " + std::to_string(data->m_Player.m_Gold));
    }
    return texts;
}

// The player and the data manager are tested apart, so one can be drawn without the other; a
// missing one leaves its fields as they were. The two dots sit under the player test and need
// both.
void UIMainPanel::RefreshPanel() {
    DataManager* data = Data();
    if (const Player* player = ClientPlayer()) {
        SetText(_nameLa, player->m_NickName);
        SetText(_cupLa, std::to_string(player->m_Cup));
        UIAvatarCom::AvatarComRender(player->m_HeadIndex, player->m_HeadBoxIndex, _avatar,
                                     [this](uint32_t playerID) { OnAvtBoxClick(playerID); });
        if (data != nullptr) {
            SetVisible(_avatarNotice, data->m_Card.IsShowPetNotice());
            SetVisible(_changeSkinRed, data->m_Card.IsShowMachineNotice());
        }
    }
    if (data != nullptr) {
        SetTitle(_money, std::to_string(data->m_Player.m_Money));
        SetTitle(_gold, std::to_string(data->m_Player.m_Gold));
    }
}

// The cup count picks the map entry, whose three resource ids are turned into paths for the
// camera. OnShow calls this but OnNotifyUI doesn't do so directly, so a cup event redraws the
// header and not the scene.
void UIMainPanel::RefreshBgImage() {
    const Player* player = ClientPlayer();
    const ConfigManager* config = ConfigManager::Inst;
    if (player == nullptr || config == nullptr) {
        return;
    }
    const UnLockMapSetting* map = config->GetUnlockMapSetting(player->m_Cup);
    CameraManager* camera = CameraManager::Instance();
    // Without a map entry for these cups the present scene stays up.
    if (map == nullptr || camera == nullptr) {
        return;
    }
    camera->ChangeBattleRes(config->GetUIResPath(map->bgresid),
                            config->GetUIResPath(map->islandresid),
                            config->GetUIResPath(map->effectresid));
}

// Rebuilds the id lists from scratch, then sets the row counts. Ids must be in place before a
// count is set, because the renderers look an id up by row index. Calling it again is fine: rows
// are redrawn and the side column is laid out anew.
void UIMainPanel::RefreshBtns() {
    _showBtns1.clear();
    for (int32_t id : BTN_SETTINGS1) {
        if (IsShowBtn(id)) {
            _showBtns1.push_back(id);
        }
    }
    if (_btnList1 != nullptr) {
        _btnList1->SetNumItems(static_cast<int>(_showBtns1.size()));
    }
    // Both lists are emptied together because one pass over BTN_SETTINGS2 fills them, the second
    // taking what the first has no room for.
    _showBtns2.clear();
    _showBtns3.clear();
    for (int32_t id : BTN_SETTINGS2) {
        if (!IsShowBtn(id)) {
            continue;
        }
        (_showBtns2.size() <= kList2Max ? _showBtns2 : _showBtns3).push_back(id);
    }
    if (_btnList2 != nullptr) {
        _btnList2->SetNumItems(static_cast<int>(_showBtns2.size()));
    }
    if (_btnList3 != nullptr) {
        _btnList3->SetNumItems(static_cast<int>(_showBtns3.size()));
    }

    DataManager* data = Data();
    const bool redeemShown = data != nullptr && data->m_Rebate.IsShowRedeem();
    const World* world = World::Current();
    int shown = 0;
    // Packs the visible buttons from the top without gaps. With the passport hidden and the other
    // two shown, the season button gets slot 0 at kSideColumnTop and the loop button slot 1, one
    // kSideColumnStep lower. The order of the calls below is therefore the order on screen.
    auto place = [&shown](Button* btn, bool visible) {
        SetVisible(btn, visible);
        if (visible) {
            if (btn != nullptr) {
                btn->SetY(kSideColumnTop + kSideColumnStep * static_cast<float>(shown));
            }
            // The slot is used up even when the layout lacks the button, so the ones after it keep
            // their places.
            ++shown;
        }
    };
    place(_passportBtn, IsOpen(SYS::BattlePass) && redeemShown);
    place(_seasonBtn, IsOpen(SYS::Season));
    // The comparison is strict: in the very second the finish time is reached the button is
    // already gone. The world test has to stand before the time is read.
    place(_loopActivityBtn, IsOpen(SYS::Activity_Loop) && redeemShown && world != nullptr &&
                                world->GetServerTime() < world->m_RecurActivityFinishTime);
    const int32_t loopIndex = data != nullptr ? data->m_Rebate.GetLoopActivityIndex() : 0;
    // Activities count from 1 and controller pages from 0, so activity 3 selects page 2. Any other
    // index keeps the current page.
    if (_loopIndexCtrl != nullptr && loopIndex >= 1 && loopIndex <= 4) {
        _loopIndexCtrl->SetSelectedIndex(loopIndex - 1);
    }
    if (_randomBoxCtrl != nullptr) {
        _randomBoxCtrl->SetSelectedIndex(IsOpen(SYS::RandomBox) ? 0 : 1);
    }
}

// Decides by offer id whether a row exists. The same ids index BTN_ICONS and drive the switches in
// RefreshListBtn and OnListBtnClick, so a new offer has to be added in each of them, and in a
// BTN_SETTINGS list to be considered at all.
bool UIMainPanel::IsShowBtn(int32_t index) const {
    const DataManager* data = Data();
    if (data == nullptr) {
        return false;
    }
    const RebateData& rebate = data->m_Rebate;
    const bool redeemShown = rebate.IsShowRedeem();
    switch (index) {
        case 0:
            return IsOpen(SYS::AdsGift);
        case 1:
            // Shown on platform index 0 alone, and gone once the whole invite group is collected.
            return IsOpen(SYS::Invite) && UIManager::GetPlatformIndex() == 0 &&
                   !rebate.IsRebateGroupCollected(kInviteGroup);
        case 2:
            return IsOpen(SYS::DrawCard) && !rebate.IsRebateGroupCollected(kDrawCardsGroup);
        case 3:
            return IsOpen(SYS::FirstRedeem) && redeemShown &&
                   rebate.IsRedeemGroupOpen(kFirstRedeemGroup);
        case 4:
            // The offer stays until the redeem group is finished and each of the three rebate
            // groups is collected. With groups 12 and 17 collected but 18 still open, it's still
            // shown.
            return IsOpen(SYS::NewbieBenefit) && redeemShown &&
                   !(rebate.IsRedeemGroupFinish(kNewbieRedeemGroup) &&
                     std::all_of(
                         std::begin(kNewbieRebateGroups), std::end(kNewbieRebateGroups),
                         [&](int32_t group) { return rebate.IsRebateGroupCollected(group); }));
        case 5:
            return IsOpen(SYS::DailyBenefit) && redeemShown;
        case 6:
            return rebate.IsShowSpecialTrigger() && redeemShown;
        case 7:
            return IsOpen(SYS::AccmRebate) && redeemShown && rebate.IsDailyRedeemCountOpen();
        case 8:
            return IsOpen(SYS::SevenDay) && redeemShown && !rebate.IsHideSevendaysGold();
        // An id without a case is never shown, so a forgotten case hides the offer rather than
        // drawing a half-filled row.
        default:
            return false;
    }
}

namespace {

// Turns a row number into an offer id. With three ids the rows 0 to 2 are drawn and any other
// index is ignored, which guards against a row count that no longer matches the ids.
void RenderFrom(UIMainPanel& panel, const std::vector<int32_t>& ids, int index, Object* obj) {
    if (index >= 0 && static_cast<std::size_t>(index) < ids.size()) {
        panel.RefreshListBtn(ids[index], obj);
    }
}

}  // namespace

void UIMainPanel::RenderBtnListItem1(int index, Object* obj) {
    RenderFrom(*this, _showBtns1, index, obj);
}

void UIMainPanel::RenderBtnListItem2(int index, Object* obj) {
    RenderFrom(*this, _showBtns2, index, obj);
}

void UIMainPanel::RenderBtnListItem3(int index, Object* obj) {
    RenderFrom(*this, _showBtns3, index, obj);
}

// Dresses one row for an offer: name, icon, title and tap handler first, then the offer's own dot
// and value. It must set them on each call, since a list row may have stood for another offer
// before.
void UIMainPanel::RefreshListBtn(int32_t id, Object* obj) {
    auto* btn = dynamic_cast<Button*>(obj);
    // The upper bound protects the BTN_ICONS lookup below; the cast is null for an object that
    // isn't a button.
    if (btn == nullptr || id < 0 || id >= static_cast<int32_t>(BTN_ICONS.size())) {
        return;
    }
    const std::string key = BTN_ICONS[id];
    // Named after its offer, so that a row is found by what it offers wherever it stands.
    btn->SetName(key);
    btn->SetIcon("ui://main/" + key);
    UrlLog::Check(btn->icon());
    btn->SetTitle(UICommonFun::GetUIStr(key));
    // Without this each redraw would add one more handler, and a tap would open windows for offers
    // the row used to show.
    btn->onClick.Clear();
    // The id is captured by value: the tap belongs to the offer, not to the row's position, which
    // may shift.
    btn->onClick.Add([this, id] { OnListBtnClick(id); });
    switch (id) {
        case 0:
            RefreshAdState(btn);
            break;
        case 1:
            RefreshInvite(btn);
            break;
        case 2:
            RefreshDrawCards(btn);
            break;
        case 3:
            RefreshFirstRedeem(btn);
            break;
        case 4:
            RefreshNewbieBenefit(btn);
            break;
        case 5:
            RefreshDailyBenefit(btn);
            break;
        case 6:
            RefreshSpecialTrigger(btn);
            break;
        case 7:
            RefreshAccumulativeTopup(btn);
            break;
        // Takes id 8, and would take any later id that gets an icon but no case here.
        default:
            RefreshSevendaysGold(btn);
            break;
    }
}

void UIMainPanel::RefreshAdState(Button* btn) {
    const DataManager* data = Data();
    if (data == nullptr) {
        return;
    }
    const RebateData& rebate = data->m_Rebate;
    // The count is capped for display: 3 watched ads read "3/10", and 12 read "10/10". The dot
    // doesn't depend on this count but on whether one of the gift groups can be collected.
    const int32_t watched = rebate.GetAchieveTypeCount(satDayFinishADCount, 0);
    SetOfferParts(
        btn, AnyGroupCanCollect(rebate, kAdGiftGroups), true,
        std::to_string(std::min(watched, kAdCountShown)) + "/" + std::to_string(kAdCountShown));
}

// Shows progress towards the first invite step not yet collected. The dot appears when that step
// is reached, or while the run flag set for this offer is still up. With every step collected the
// text falls back to "0/0".
void UIMainPanel::RefreshInvite(Button* btn) {
    const DataManager* data = Data();
    if (data == nullptr) {
        return;
    }
    const RebateData& rebate = data->m_Rebate;
    int32_t have = 0;
    int32_t need = 0;
    // Without a step left to reach there is no progress to compare: only the flag counts.
    bool stepLeft = false;
    if (const std::vector<int32_t>* group = RebateGroup(kInviteGroup)) {
        const auto it = std::find_if(group->begin(), group->end(),
                                     [&](int32_t id) { return !rebate.IsRebateCollected(id); });
        stepLeft = it != group->end();
        if (stepLeft && *it > 0) {
            have = rebate.GetAchieveCount(*it);
            const RebateSetting* setting = Rebate(*it);
            need = setting != nullptr ? setting->achievecount : 0;
            // Each step counts from where the one before it ended.
            if (it != group->begin()) {
                if (const RebateSetting* prev = Rebate(*(it - 1))) {
                    // Both numbers are shifted by the previous target. With targets 1, 3 and 6,
                    // the first two collected and a total of 4, the row shows 4 - 3 = 1 of 6 - 3 =
                    // 3, so "1/3". The first step has nothing before it and is shown as it stands.
                    have -= prev->achievecount;
                    need -= prev->achievecount;
                }
            }
        }
    }
    SetOfferParts(btn,
                  UIManager::RunFlag(&UIRunFlags::m_ShowInviteRed) || (stepLeft && have >= need),
                  true, std::to_string(have) + "/" + std::to_string(need));
}

// Looks for the first entry of the group whose rebate count is still 0 and shows its progress. The
// dot is worked out for the whole group beforehand, so an earlier entry that is ready still lights
// it.
void UIMainPanel::RefreshDrawCards(Button* btn) {
    const DataManager* data = Data();
    if (data == nullptr) {
        return;
    }
    const RebateData& rebate = data->m_Rebate;
    const bool dot = rebate.IsRebateGroupCanCollect(kDrawCardsGroup);
    const std::vector<int32_t>* group = RebateGroup(kDrawCardsGroup);
    if (group != nullptr) {
        const auto it = std::find_if(group->begin(), group->end(),
                                     [&](int32_t id) { return rebate.GetRebateCount(id) == 0; });
        const RebateSetting* setting = it != group->end() && *it > 0 ? Rebate(*it) : nullptr;
        if (setting != nullptr) {
            SetOfferParts(
                btn, dot, true,
                UICommonFun::FormatStr2(LAN_TYPE::UI, "wincount", rebate.GetAchieveCount(*it),
                                        setting->achievecount));
            return;
        }
    }
    // Reached when no entry is left or its table row is missing; there's no target to show then,
    // so just the dot is drawn.
    SetOfferParts(btn, dot, false);
}

// Shows the time left of the first redeem in the group. The dot depends on the run flag alone, so
// it goes out once the offer has been tapped.
void UIMainPanel::RefreshFirstRedeem(Button* btn) {
    const DataManager* data = Data();
    const ConfigExport* tables = Tables();
    if (data == nullptr) {
        return;
    }
    std::string value = kNoTime;
    const std::vector<int32_t>* group = ConfigManager::Inst != nullptr
                                            ? ConfigManager::Inst->GetRedeemGroup(kFirstRedeemGroup)
                                            : nullptr;
    const RedeemSetting* redeem = group != nullptr && !group->empty() && tables != nullptr
                                      ? tables->GetRedeemSetting(group->front())
                                      : nullptr;
    if (redeem != nullptr) {
        // The offer ends openday + lastday days after the create begin time: 1 and 2 give 3 ×
        // 86400 = 259200 seconds. The day sum is widened before the multiplication, because from
        // 24856 days on the product no longer fits in 32 bits.
        const int64_t end =
            static_cast<int64_t>(redeem->openday + redeem->lastday) * kSecondsPerDay +
            data->m_Rebate.GetCreateBeginTime();
        value = UICommonFun::GetNearTime(static_cast<int32_t>(end - ServerTime()));
    }
    SetOfferParts(btn, UIManager::RunFlag(&UIRunFlags::m_ShowFirstRedeemRed), true, value);
}

// The dot needs both the run flag and something to collect. A tap clears the flag, so the dot goes
// out even if a reward is left waiting.
void UIMainPanel::RefreshNewbieBenefit(Button* btn) {
    const DataManager* data = Data();
    SetOfferParts(btn,
                  data != nullptr && UIManager::RunFlag(&UIRunFlags::m_ShowNewbieBenefitRed) &&
                      AnyGroupCanCollect(data->m_Rebate, kNewbieRebateGroups),
                  false);
}

// Follows the newbie offer's rule: the flag and an available redeem must both hold, and a tap puts
// the dot out.
void UIMainPanel::RefreshDailyBenefit(Button* btn) {
    const DataManager* data = Data();
    SetOfferParts(btn,
                  data != nullptr && UIManager::RunFlag(&UIRunFlags::m_ShowDailyBenefitRed) &&
                      data->m_Rebate.CanRedeem(kDailyBenefitRedeem, false),
                  false);
}

void UIMainPanel::RefreshSpecialTrigger(Button* btn) {
    const DataManager* data = Data();
    if (data == nullptr) {
        return;
    }
    // The time left is floored: at zero or below, the row shows kNoTime instead of formatting a
    // negative span.
    const int32_t left = data->m_Rebate.GetSpecialTriggerEndTime() - ServerTime();
    SetOfferParts(btn, data->m_Rebate.m_ShowSpecialTriggerRed, true,
                  left <= 0 ? std::string(kNoTime) : UICommonFun::GetNearTime(left));
}

void UIMainPanel::RefreshAccumulativeTopup(Button* btn) {
    const DataManager* data = Data();
    SetOfferParts(btn, data != nullptr && data->m_Rebate.IsAccumulativeTopupNotice(), false);
}

// Without a data manager the dot is cleared, whereas the offers that show a value leave the row
// untouched.
void UIMainPanel::RefreshSevendaysGold(Button* btn) {
    const DataManager* data = Data();
    SetOfferParts(btn, data != nullptr && data->m_Rebate.IsSevendaysGoldNotice(), false);
}

// Opens the offer's window and marks the offer as seen by clearing its flag. The ad offer has no
// flag to clear: its dot follows the collectable groups.
void UIMainPanel::OnListBtnClick(int32_t id) {
    switch (id) {
        case 0:
            Open(UI_WND::WT_AdsGiftPanel, 2);
            break;
        case 1:
            Open(UI_WND::WT_InviteFriendPanel);
            UIManager::SetRunFlag(&UIRunFlags::m_ShowInviteRed, false);
            break;
        case 3:
            Open(UI_WND::WT_InitialTopup);
            UIManager::SetRunFlag(&UIRunFlags::m_ShowFirstRedeemRed, false);
            break;
        case 4:
            Open(UI_WND::WT_NewbieBenefit);
            UIManager::SetRunFlag(&UIRunFlags::m_ShowNewbieBenefitRed, false);
            break;
        case 5:
            Open(UI_WND::WT_DailyBenefit);
            UIManager::SetRunFlag(&UIRunFlags::m_ShowDailyBenefitRed, false);
            break;
        case 6:
            Open(UI_WND::WT_TimedPopUpPanel);
            if (DataManager* live = Data()) {
                live->m_Rebate.m_ShowSpecialTriggerRed = false;
            }
            break;
        case 7:
            Open(UI_WND::WT_AccumulativeTopupPanel);
            if (DataManager* live = Data()) {
                live->m_Rebate.m_ShowAccumulativeTopupRed = false;
            }
            break;
        case 8:
            Open(UI_WND::WT_SevendaysGoldPanel);
            if (DataManager* live = Data()) {
                live->m_Rebate.m_ShowSevendaysGoldRed = false;
            }
            break;
        default:
            // The draw-progress offer has no window of its own: a tap only redraws.
            break;
    }
    // Has to come after the flags are cleared, as the redraw reads them to decide on the dots. An
    // invite dot can survive this when a step is ready to collect.
    RefreshBtns();
}

// The title follows the co-match state. State 0 shows the plays left, states 1 and 2 have fixed
// texts, and any other state leaves the title alone.
void UIMainPanel::RefreshCoMatchBtn() {
    const DataManager* data = Data();
    if (data == nullptr || _coMatchBtn == nullptr) {
        return;
    }
    const RebateData& rebate = data->m_Rebate;
    switch (rebate.GetCoMatchState()) {
        case 0: {
            const int32_t dayCount =
                ConfigManager::Inst != nullptr
                    ? ConfigManager::Inst->GetConfig(CONST_CONFIG_KEY::cksCooperateDayCount)
                    : 0;
            // The day's total is the configured count plus the extra ones. With 3 configured, 1
            // added and 2 used, the total is 4 and the title gets 2 and 4. Without the config
            // manager the base count is 0.
            const int32_t total = dayCount + rebate.GetDayLimitCount(dlcCooperateAddCount);
            const int32_t used = rebate.GetDayLimitCount(dlcCooperateCount);
            _coMatchBtn->SetTitle(
                UICommonFun::FormatStr2(LAN_TYPE::UI, "coFight1", total - used, total));
            break;
        }
        case 1:
            _coMatchBtn->SetTitle(UICommonFun::GetUIStr("coFight2"));
            break;
        case 2:
            _coMatchBtn->SetTitle(UICommonFun::GetUIStr("coFight3"));
            break;
        default:
            break;
    }
}

// Works as a toggle, judged by the controller's page rather than by a flag of its own, so it stays
// right after the close box or OnShow has folded the menu.
void UIMainPanel::OnMoreBtnClick() {
    if (_groupCtrl == nullptr) {
        return;
    }
    if (_groupCtrl->selectedIndex() == kMenuOpen) {
        _groupCtrl->SetSelectedIndex(kMenuClosed);
        return;
    }
    // The page is switched before the transition plays, so the animation runs on the open menu.
    // Closing has no animation.
    _groupCtrl->SetSelectedIndex(kMenuOpen);
    if (_menuTrans != nullptr) {
        _menuTrans->Play();
    }
}

// Also called by OnShow to start with a closed menu, and harmless when it's closed already.
void UIMainPanel::OnMenuCloseBoxClick() {
    if (_groupCtrl != nullptr) {
        _groupCtrl->SetSelectedIndex(kMenuClosed);
    }
}

// Passes the work to the notify panel, and does nothing if the window manager has none to give.
void UIMainPanel::RefreshRoleNotify() {
    UIWndManager* windows = UIManager::Windows();
    if (auto* notify = windows != nullptr ? windows->GetPanel<UINotifyPanel>(UI_WND::WT_NotifyPanel)
                                          : nullptr) {
        notify->TryShowRoleNotify();
    }
}

void UIMainPanel::OnMatchBtnClick() {
    Open(UI_WND::WT_PrematchPanel);
}

void UIMainPanel::OnCoMatchBtnClick() {
    UICommonFun::ShowCoPreMatchPanel();
}

void UIMainPanel::OnHeroBtnClick() {
    Open(UI_WND::WT_CardMain);
}

void UIMainPanel::OnShopBtnClick() {
    Open(UI_WND::WT_ShopPanel, 3);
}

void UIMainPanel::OnBuyCardBtnClick() {
    Open(UI_WND::WT_BuyCardPanel);
}

void UIMainPanel::OnSeasonBtnClick() {
    Open(UI_WND::WT_RankSeasonMain);
}

void UIMainPanel::OnPassportBtnClick() {
    Open(UI_WND::WT_PassportMain, 1);
}

// Four activities share two windows: 1 and 3 open the PvP one, 2 and 4 the boss one, with the
// parameter 0 or 1 telling the pair apart. These indexes match the ones RefreshBtns uses for the
// controller page.
void UIMainPanel::OnLoopActivityBtnClick() {
    const DataManager* data = Data();
    switch (data != nullptr ? data->m_Rebate.GetLoopActivityIndex() : 0) {
        case 1:
            Open(UI_WND::WT_LoopPvPMainPanel, 0);
            break;
        case 2:
            Open(UI_WND::WT_LoopBossMainPanel, 0);
            break;
        case 3:
            Open(UI_WND::WT_LoopPvPMainPanel, 1);
            break;
        case 4:
            Open(UI_WND::WT_LoopBossMainPanel, 1);
            break;
        default:
            break;
    }
    if (DataManager* live = Data()) {
        live->m_Rebate.m_IsShowLoopActivityRed = false;
        // The dot is worked out again instead of just being hidden, because there may be reasons
        // for it other than the flag cleared above.
        SetNotice(_loopActivityBtn, live->m_Rebate.IsShowLoopMainBtnRed());
    }
}

void UIMainPanel::OnTongBtnClick() {
    _nextCheckTongChatTime = 3.0f;
    UICommonFun::ShowTongPanel();
}

void UIMainPanel::OnQuestBtnClick() {
    Open(UI_WND::WT_QuestPanel, 3);
}

void UIMainPanel::OnActivityBtnClick() {
    // RefreshActivityState greys the button but leaves its handler bound, so a tap has to check
    // again before it opens the window.
    if (UICommonFun::IsSysOpen(SYS::Activity, true)) {
        Open(UI_WND::WT_ActivityMain);
    }
}

void UIMainPanel::OnSelectCardClick() {
    const DataManager* data = Data();
    // RefreshAward hides the button at zero picks. This test covers a tap that comes after the
    // last pick is spent but before that redraw.
    if (data == nullptr || data->m_Player.GetCurrency(
                               static_cast<int32_t>(LogicDef::CURRENCY_TYPE::ctSelectCard4)) < 1) {
        return;
    }
    const int32_t rebateID =
        ConfigManager::Inst != nullptr
            ? ConfigManager::Inst->GetConfig(CONST_CONFIG_KEY::cksSelectCard4RebateID)
            : 0;
    Open(UI_WND::WT_AwardsBoxPanel, 1, rebateID, 1);
}

void UIMainPanel::OnRankBtnClick() {
    if (UICommonFun::IsSysOpen(SYS::Rank, true)) {
        Open(UI_WND::WT_RankMain);
    }
}

void UIMainPanel::OnPrizeBtnClick() {
    Open(UI_WND::WT_PrizePanel);
}

void UIMainPanel::OnAnnounceBtnClick() {
    Open(UI_WND::WT_AnnouncePanel, 1);
}

void UIMainPanel::OnFriendBtnClick() {
    Open(UI_WND::WT_FriendPanel);
}

void UIMainPanel::OnCircleBtnClick() {
    Open(UI_WND::WT_GameCirclePanel);
}

void UIMainPanel::OnServiceBtnClick() {
    SDK::Ins().OpenCustomerServiceConversation();
}

void UIMainPanel::OnChatBtnClick() {
    Open(UI_WND::WT_ChatPanel, 1, 2);
    // Puts the dot out at once without touching the chat store; the next RefreshChatBtnRed decides
    // afresh from the unread state there.
    SetVisible(_chatRed, false);
}

void UIMainPanel::OnChangeSkinBtnClick() {
    Open(UI_WND::WT_ChangeSkinPanel);
}

void UIMainPanel::OnAvtBoxClick(uint32_t playerID) {
    // The header is the player's own: the profile window needs no id.
    (void)playerID;
    Open(UI_WND::WT_PlayerInfo);
}

// Maps each event to the parts that depend on it. Most cases redraw directly; the award, quest and
// quest dot refreshes are often put off by kFoldDelay instead. Since the refreshes read the stores
// when they run, a delayed one also picks up what arrived in the meantime. An event without a case
// changes nothing here beyond the base handling.
void UIMainPanel::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    DataManager* data = Data();
    // The argument sits in the shared event manager, not in the call, so it's copied before any
    // handler below runs. Its meaning differs by event: a result code, a box argument or a chat
    // type.
    const int32_t arg = EventManager::Inst().m_Arg1;
    auto foldAward = [this] {
        DelayCall(kFoldDelay, DelayCallAction::Bind<&UIMainPanel::RefreshAward>(this));
    };
    auto foldQuestRed = [this] {
        DelayCall(kFoldDelay, DelayCallAction::Bind<&UIMainPanel::RefreshQuestRed>(this));
    };
    auto foldQuest = [this] {
        DelayCall(kFoldDelay, DelayCallAction::Bind<&UIMainPanel::RefreshQuest>(this));
    };
    // Unlike RefreshPanel, this sets the dot without needing a client player, and hides it when
    // there is no data manager.
    auto petDot = [&] {
        SetVisible(_avatarNotice, data != nullptr && data->m_Card.IsShowPetNotice());
    };
    auto machineDot = [&] {
        SetVisible(_changeSkinRed, data != nullptr && data->m_Card.IsShowMachineNotice());
    };
    switch (evt) {
        case EVENT_TYPE_N_OnStateChange:
        case EVENT_TYPE_N_OnSyncPlayerHeadChange:
        case EVENT_TYPE_N_RespondGetPlayerName:
            RefreshPanel();
            RefreshTongState();
            RefreshActivityState();
            break;
        case EVENT_TYPE_N_OnSyncLoginData:
            // Login data can open or close whole systems, so the rows are rebuilt before the
            // follow-up requests go out. Those answers arrive later as events of their own.
            CheckBeginGuide();
            RefreshBtns();
            if (data != nullptr) {
                data->m_CompeteData.RequestAllCompeteTeamInfo();
            }
            if (NetClient* client = NetClient::Ins()) {
                client->DoRequest(c2s_request_role_notify_data, {1}, true);
            }
            break;
        case EVENT_TYPE_N_OnPlayerNickNameChanged:
            if (const Player* player = ClientPlayer()) {
                SetText(_nameLa, player->m_NickName);
            }
            break;
        case EVENT_TYPE_N_OnSyncPlayerMoney:
            // Only the one title changes, which spares a redraw of the avatar and the rest of the
            // header.
            if (data != nullptr) {
                SetTitle(_money, std::to_string(data->m_Player.m_Money));
            }
            break;
        case EVENT_TYPE_N_OnSyncPlayerGold:
            if (data != nullptr) {
                SetTitle(_gold, std::to_string(data->m_Player.m_Gold));
            }
            break;
        case EVENT_TYPE_N_OnSyncPlayerCurrency:
        case EVENT_TYPE_N_OnSyncRebateInfo:
        case EVENT_TYPE_N_OnSyncAchieveCount:
            foldAward();
            foldQuestRed();
            // The rows are rebuilt at once, since offers can appear or vanish with these counts,
            // while the award and quest dots wait for the delay.
            RefreshBtns();
            RefreshQuest();
            RefreshBtnRed();
            RefreshActivityState();
            break;
        case EVENT_TYPE_N_OnSyncPlayerBattleData:
            RefreshPanel();
            // Called directly here, where the rebate events put the same refresh off.
            RefreshAward();
            RefreshQuest();
            RefreshBtns();
            RefreshTongState();
            RefreshActivityState();
            break;
        case EVENT_TYPE_N_OnJoinMatchQueueResponse:
            // Result 0 takes down the message box; with any other result it stays on screen.
            if (arg == 0) {
                UICommonFun::HideMsgBox();
            }
            break;
        case EVENT_TYPE_N_OnNewMessageResponse:
        case EVENT_TYPE_N_OnLastRankTop3Response:
        case EVENT_TYPE_N_GetPrizeInfoRespond:
            RefreshAward();
            break;
        case EVENT_TYPE_N_OnUpCardLevel:
        case EVENT_TYPE_N_OnResponseFriendData:
        case EVENT_TYPE_N_TongOnChangePlayerTongNotify:
            foldQuestRed();
            foldQuest();
            break;
        case EVENT_TYPE_N_OnChangeBattleCard:
        case EVENT_TYPE_N_OnSyncPetUseID:
            // The battle restart is put off, so it begins after this event has been dealt with.
            DelayCall(kFoldDelay, DelayCallAction::Bind<&UIMainPanel::RestartLobbyBattle>(this));
            RefreshQuest();
            break;
        case EVENT_TYPE_N_OnSyncPetInfo:
        case EVENT_TYPE_N_OnPetFinishNotice:
            petDot();
            break;
        case EVENT_TYPE_N_OnSyncMachineInfo:
        case EVENT_TYPE_N_OnSyncMachineUseID:
            machineDot();
            break;
        case EVENT_TYPE_N_OnSyncRebateAllData:
            foldAward();
            CheckBattleAD();
            // The co-match state and its day counts come from the rebate store, so a full sync of
            // that store has to redraw this button as well.
            RefreshCoMatchBtn();
            RefreshBtns();
            foldQuestRed();
            RefreshQuest();
            RefreshActivityState();
            petDot();
            machineDot();
            break;
        case EVENT_TYPE_N_OnSyncRedeemInfo:
        case EVENT_TYPE_N_OnSyncSpecialTriggerEndTime:
        case EVENT_TYPE_W_OnRecurActivityTimeChange:
            // RefreshBtns reads all three sources: the redeem groups, the special trigger and the
            // finish time of the loop activity. None of them has a lighter refresh.
            RefreshBtns();
            break;
        case EVENT_TYPE_N_OnSyncPassportInfo:
        case EVENT_TYPE_N_OnResponseBuyPassport:
        case EVENT_TYPE_N_OnSyncPassportExp:
        case EVENT_TYPE_N_OnSyncPassportMask:
            SetNotice(_passportBtn,
                      data != nullptr && data->m_Rebate.IsPassportShowNotice(kPassportGroup));
            break;
        case EVENT_TYPE_N_OnSyncDayLimitCount:
            // The plays left in the co-match title are computed from these day counts.
            RefreshCoMatchBtn();
            RefreshActivityState();
            break;
        case EVENT_TYPE_N_OnSyncQuestData:
        case EVENT_TYPE_N_OnSyncMainLineQuestID:
            foldQuestRed();
            foldQuest();
            RefreshBtns();
            break;
        case EVENT_TYPE_N_OnSyncActivityAllData:
        case EVENT_TYPE_N_OnSyncActivityRuneData:
        case EVENT_TYPE_N_OnSyncShopBoxInfo:
            RefreshBtnRed();
            RefreshActivityState();
            break;
        case EVENT_TYPE_N_OnResponseFriendBeApplyData:
        case EVENT_TYPE_N_OnFriendRedHotChange:
            RefreshFriend();
            break;
        case EVENT_TYPE_N_RemovePlayerJoinTongApplication:
        case EVENT_TYPE_N_OnSyncApplyJoinListData:
        case EVENT_TYPE_N_OnRespondTongHistory:
        case EVENT_TYPE_N_OnSyncTongBattleState:
        case EVENT_TYPE_N_OnChangeTongDonateNotice:
            RefreshTongState();
            break;
        case EVENT_TYPE_N_OnUpdateGameCircleData:
            RefreshGameCircleRed();
            break;
        case EVENT_TYPE_N_OnRefreshRandomBoxdata:
            // The argument is handed on as it came; OnShow passes 0 in its place.
            RefreshRandomBox(arg);
            break;
        case EVENT_TYPE_W_OnReceiveNewChatMsg:
            // The dot stands for single chats alone, so messages of other chat types leave it as
            // it is.
            if (arg == static_cast<int32_t>(CHAT_TYPE::Single)) {
                RefreshChatBtnRed();
            }
            break;
        default:
            break;
    }
}

// Redraws the reward dots from the season button to the mail button, and the free pick button. The
// mail dot must be set before RefreshMoreRed, which reads it back from the button.
void UIMainPanel::RefreshAward() {
    DataManager* data = Data();
    if (data == nullptr) {
        return;
    }
    RebateData& rebate = data->m_Rebate;
    // Any one of three reasons lights the dot. The rank reward counts only while the Rank system
    // is open, so a closed system can't leave a dot the player is unable to clear there.
    SetNotice(_seasonBtn, rebate.IsRebateGroupCanCollect(kSeasonRebateGroup) ||
                              rebate.IsSeasonChallengeRedShow() ||
                              (IsOpen(SYS::Rank) && data->m_Rank.IsRankTopCanRebate()));
    SetNotice(_passportBtn, rebate.IsPassportShowNotice(kPassportGroup));
    SetNotice(_loopActivityBtn, rebate.IsShowLoopMainBtnRed());
    const int32_t picks =
        data->m_Player.GetCurrency(static_cast<int32_t>(LogicDef::CURRENCY_TYPE::ctSelectCard4));
    // The button itself comes and goes with the picks. Its text gives the picks held against the
    // one a use needs: two picks read "2/1".
    SetVisible(_selectCard, picks > 0);
    if (picks > 0) {
        SetText(Part<TextField>(_selectCard, "value"), std::to_string(picks) + "/1");
    }
    SetNotice(_mailBtn, data->m_Prize.IsShowPrizeRed());
    RefreshMoreRed();
}

// Sums up the dots inside the folded menu on the button that opens it. Callers must update their
// own dot first, as RefreshAward, RefreshFriend and RefreshGameCircleRed do. The circle button
// counts on platform index 0 alone, so elsewhere its dot can't light the menu button.
void UIMainPanel::RefreshMoreRed() {
    SetNotice(_moreBtn, false);
    // The dots are read as they stand: the menu's buttons are hidden while it is closed, so
    // their own flags count, not what is on screen.
    const bool shown = NoticeShown(_mailBtn) || NoticeShown(_friendBtn) ||
                       (UIManager::GetPlatformIndex() == 0 && NoticeShown(_circleBtn));
    if (shown) {
        SetNotice(_moreBtn, true);
    }
}

void UIMainPanel::RefreshQuestRed() {
    const DataManager* data = Data();
    SetNotice(_questBtn, data != nullptr && data->m_Quest.IsShowQuestRed(0));
}

void UIMainPanel::RefreshFriend() {
    const DataManager* data = Data();
    SetNotice(_friendBtn, data != nullptr && data->m_Friend.IsShowRedHot());
    RefreshMoreRed();
}

void UIMainPanel::RefreshBtnRed() {
    const DataManager* data = Data();
    SetNotice(_shopBtn, data != nullptr && data->m_Shop.IsShowShopNotice());
    SetNotice(_buyCardBtn, IsShowBuyCardNotice());
    // The hero button's dot is switched off on each pass, whatever the layout or an earlier state
    // left.
    SetNotice(_heroBtn, false);
}

// One obtainable rebate of the listed ones is enough to light the draw button; without data the
// answer is false.
bool UIMainPanel::IsShowBuyCardNotice() const {
    const DataManager* data = Data();
    return data != nullptr &&
           std::any_of(std::begin(kBuyCardRebates), std::end(kBuyCardRebates),
                       [&](int32_t id) { return data->m_Rebate.CanGetRebate(id, true, false); });
}

void UIMainPanel::RefreshChatBtnRed() {
    const DataManager* data = Data();
    SetVisible(_chatRed, data != nullptr && data->m_Chat.IsShowSingleChatRed());
}

// A closed system greys the button and also suppresses the dot, even when the store has a notice.
// This runs on state and battle data events too, as those can change whether the system is open.
void UIMainPanel::RefreshTongState() {
    const DataManager* data = Data();
    const bool open = IsOpen(SYS::Tong);
    if (_tongBtn != nullptr) {
        _tongBtn->SetGrayed(!open);
    }
    SetNotice(_tongBtn, open && data != nullptr && data->m_Tong.IsShowNotice());
}

// Same rule as for the tong button. The grey state is set in both directions, so the button
// recovers as soon as the system opens.
void UIMainPanel::RefreshActivityState() {
    const DataManager* data = Data();
    const bool open = IsOpen(SYS::Activity);
    if (_activityBtn != nullptr) {
        _activityBtn->SetGrayed(!open);
    }
    SetNotice(_activityBtn, open && data != nullptr && data->m_Activity.IsShowActivityRed());
}

void UIMainPanel::RefreshGameCircleRed() {
    DataManager* data = Data();
    SetNotice(_circleBtn, data != nullptr && data->m_Rebate.IsGameCirclePanelShowRed());
    // The circle dot is one of those the menu button sums up, so that sum is taken again after the
    // change.
    RefreshMoreRed();
}

}  // namespace game
