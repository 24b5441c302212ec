/*
 * Runs the player's own guild window: a header with name, level, experience and member count, five
 * tabs, two drop-down menus and a welcome panel. Init finds the controls and creates one helper
 * object per tab; those live until UnInit, receive the window's events whichever tab is open, and
 * are redrawn when their tab is selected. OnShow asks the store for fresh data, selects a tab and
 * draws at once from what is already held, and later events repeat the parts they affect. The tab
 * list's selection is what the code reads as the current tab, while the controller follows it to
 * switch the page.
 */
#include "ui/guild/UITongMain.h"

#include <string>

#include "config/ConfigExport.h"
#include "config/ConfigRow.h"
#include "config/tables/TongLevelSetting.h"
#include "core/EventType.h"
#include "core/ZvLog.h"
#include "data/BattleData.h"
#include "data/CacheData.h"
#include "data/DataManager.h"
#include "data/TongData.h"
#include "net/NetClient.h"
#include "net/NetProtocol.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transition.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/guild/UITongAwardsTemp.h"
#include "ui/guild/UITongBattleTemp.h"
#include "ui/guild/UITongChatTemp.h"
#include "ui/guild/UITongMemberTemp.h"
#include "ui/guild/UITongShopTemp.h"
#include "ui/shared/TongWindowFun.h"
#include "ui/widgets/UIComFill.h"

namespace game {

using TongWindowFun::Data;
using TongWindowFun::Open;
using TongWindowFun::SelfID;
using TongWindowFun::SetText;

namespace {

// Accepts null, so callers can pass a control that the view turned out not to have.
void SetVisible(platform::ui::Object* obj, bool visible) {
    if (obj != nullptr) {
        obj->SetVisible(visible);
    }
}

// Indexed by tab number in the report, so the order must stay that of the tabs in the list.
const char* const kTabNames[UITongMain::kTabCount] = {"battle", "passport", "shop", "members",
                                                      "chat"};

}  // namespace

UITongMain::UITongMain() : UIBasePanel(UI_WND::WT_TongMain) {}

// Defaulted here, where the tab classes' headers are included, because destroying a unique_ptr
// needs the complete type.
UITongMain::~UITongMain() = default;

void UITongMain::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    // Looks up a button and attaches its action, skipping a button that is not there, so one
    // absent control does not stop the rest of Init.
    const auto bind = [](const Component* from, const char* name, auto action) {
        if (auto* button = UIBind::Child<Button>(from, name)) {
            button->onClick.Add(action);
        }
    };
    _nameLa = UIBind::Child<TextField>(m_View, "guildname");
    _idLa = UIBind::Child<TextField>(m_View, "guildid");
    _levelLa = UIBind::Child<TextField>(m_View, "guildlv");
    _countLa = UIBind::Child<TextField>(m_View, "count");
    _expBar = UIBind::Child<ProgressBar>(m_View, "ExpBar");
    bind(m_View, "manageBtn", [this] { OnManageBtnClick(); });
    // Hides the dot on the press itself, without waiting for the donation window, which switches
    // the store's own notice off when it is shown.
    bind(m_View, "donateBtn", [this] {
        SetVisible(_donateNotice, false);
        Open(UI_WND::WT_TongDonate);
    });
    bind(m_View, "ruleBtn", [] { UICommonFun::ShowRulePanel(kRulePage); });
    bind(m_View, "bg.backBtn", [this] { Hide(); });

    _membersBtns = UIBind::Child<Component>(m_View, "membersBtns");
    _managerBtns = UIBind::Child<Component>(m_View, "managerBtns");
    // Both menus carry search and leave under the same child names, so one loop serves the two;
    // the manager menu gets its further entries below.
    for (const Component* menu : {_membersBtns, _managerBtns}) {
        bind(menu, "search", [] { Open(UI_WND::WT_SearchTong); });
        bind(menu, "leave", [this] { OnQuitBtnClick(); });
    }
    bind(_managerBtns, "apply", [] { Open(UI_WND::WT_TongApply); });
    bind(_managerBtns, "notice", [] { Open(UI_WND::WT_ModifyTongNotice); });
    bind(_managerBtns, "setting", [] { Open(UI_WND::WT_TongSetting); });
    _menuApplyNotice = UIBind::Child<Object>(_managerBtns, "notice2");
    _btnsCover = UIBind::Child<Loader>(m_View, "btnsCover");
    // The cover is hidden together with the menus, so a click on it closes whichever menu is open.
    if (_btnsCover != nullptr) {
        _btnsCover->onClick.Add([this] { HideMenus(); });
    }
    _managerTrans = UIBind::Trans(m_View, "manager");
    _memberTrans = UIBind::Trans(m_View, "member");
    _applyNotice = UIBind::Child<Object>(m_View, "notice1");
    _donateNotice = UIBind::Child<Object>(m_View, "notice2");

    _tabCtrl = UIBind::Ctrl(m_View, "guild");
    _tabBtnList = UIBind::Child<List>(m_View, "guildBtns");
    if (_tabBtnList != nullptr) {
        _tabBtnList->onClickItem.Add([this] {
            // The selected index is negative when nothing is selected, and the controller then
            // keeps its page. RefreshTabState runs afterwards because it reads the list's
            // selection.
            if (_tabCtrl != nullptr && _tabBtnList->selectedIndex() >= 0) {
                _tabCtrl->SetSelectedIndex(_tabBtnList->selectedIndex());
            }
            RefreshTabState();
            // A tab's switch happens on the client alone; the line tells a headless run which
            // tab is drawn now.
            LogRedrawn(ReportTexts(SelectedTab()));
        });
    }

    _welcomeBg = UIBind::Child<Object>(m_View, "welcomeBg");
    _welcome = UIBind::Child<Component>(m_View, "welcome");
    _welcomeName = UIBind::Child<TextField>(_welcome, "guildName");
    _welcomeLeader = UIBind::Child<TextField>(_welcome, "leaderName");
    _welcomeLevel = UIBind::Child<TextField>(_welcome, "guildLv");
    bind(_welcome, "closeBtn", [this] { ShowWelcome(false); });

    // The five tab objects are created together here and released together in UnInit. Other
    // methods rely on this: they test one of them for null and then use the others freely.
    _memberTemp = std::make_unique<UITongMemberTemp>();
    _memberTemp->Init(UIBind::Child<Component>(m_View, "guildMember"));
    _chatTemp = std::make_unique<UITongChatTemp>();
    _chatTemp->Init(UIBind::Child<Component>(m_View, "guildChat"));
    _shopTemp = std::make_unique<UITongShopTemp>();
    _shopTemp->Init(UIBind::Child<Component>(m_View, "guildShop"));
    _awardsTemp = std::make_unique<UITongAwardsTemp>();
    _awardsTemp->Init(UIBind::Child<Component>(m_View, "guildBox"));
    _battleTemp = std::make_unique<UITongBattleTemp>();
    _battleTemp->Init(UIBind::Child<Component>(m_View, "guildBattle"));
}

// Each tab object is given its UnInit before it is destroyed. The pointers are null from then on,
// which is what makes OnNotifyUI and FrameLoop stop early after this point.
void UITongMain::UnInit() {
    UIBasePanel::UnInit();
    if (_memberTemp != nullptr) {
        _memberTemp->UnInit();
        _memberTemp.reset();
    }
    if (_chatTemp != nullptr) {
        _chatTemp->UnInit();
        _chatTemp.reset();
    }
    if (_shopTemp != nullptr) {
        _shopTemp->UnInit();
        _shopTemp.reset();
    }
    if (_awardsTemp != nullptr) {
        _awardsTemp->UnInit();
        _awardsTemp.reset();
    }
    if (_battleTemp != nullptr) {
        _battleTemp->UnInit();
        _battleTemp.reset();
    }
}

// Show parameters count tabs from 1, so 1 opens tab 0 and 2 opens tab 1, up to the member tab.
// Anything else, including the 0 of a plain opening, goes to the chat tab.
int32_t UITongMain::TabOfShowParam(int32_t p1) {
    return p1 >= 1 && p1 <= kMemberTab + 1 ? p1 - 1 : kChatTab;
}

// Sends the requests first and then draws from what the store holds already, so the window is not
// empty while the answers travel. Those answers return through OnNotifyUI.
void UITongMain::OnShow() {
    UIBasePanel::OnShow();
    DataManager* data = Data();
    if (data != nullptr) {
        TongData& tong = data->m_Tong;
        tong.ApplyTongInfo();
        tong.ApplyTongRoster();
        tong.RequestGetApplyJoinList();
        tong.RequestTongBattleState(false);
    }
    const int32_t page = TabOfShowParam(m_ShowParam1);
    // The controller and the list are set to the same page before RefreshTabState, which reads the
    // list; refreshing first would redraw the tab left from the previous showing.
    if (_tabCtrl != nullptr) {
        _tabCtrl->SetSelectedIndex(page);
    }
    if (_tabBtnList != nullptr) {
        _tabBtnList->SetSelectedIndex(page);
    }
    RefreshTabState();
    RefreshBaseInfo();
    RefreshTabNotice();
    if (data != nullptr) {
        // The flag is used up here, so the welcome panel appears on one showing and stays away on
        // the next unless the store sets it again.
        ShowWelcome(data->m_Tong.m_IsShowWelcome);
        data->m_Tong.m_IsShowWelcome = false;
        SetVisible(_donateNotice, data->m_Tong.IsShowDonateNotice());
    }
}

// Gives -1 when there is no list; RefreshTabState then redraws no tab, and the report names the
// tab "none".
int32_t UITongMain::SelectedTab() const {
    return _tabBtnList != nullptr ? _tabBtnList->selectedIndex() : -1;
}

// Redraws the selected tab only. The chat case returns from the function, while the others break
// out of the switch and reach the room check below; turning that return into a break would
// withdraw the invitation on the very tab it belongs to.
void UITongMain::RefreshTabState() {
    const int32_t tab = SelectedTab();
    switch (tab) {
        case kBattleTab:
            _battleTemp->RefreshInfo();
            break;
        case kPassportTab:
            _awardsTemp->RefreshInfo();
            break;
        case kShopTab:
            _shopTemp->RefreshInfo();
            break;
        case kMemberTab:
            _memberTemp->RefreshInfo();
            break;
        case kChatTab:
            // The history is asked for on every refresh of the chat tab, and the tab draws what it
            // has without waiting.
            if (DataManager* data = Data()) {
                data->m_Tong.RequestTongHistory();
            }
            _chatTemp->RefreshInfo();
            return;
        default:
            break;
    }
    // Off the chat tab the guild room invitation the player has open there is withdrawn. A room
    // made elsewhere (the friend battle room) is not the guild's to close.
    DataManager* data = Data();
    // A negative room type skips the deletion, and the second test limits it to a room opened from
    // the guild's own interface.
    if (data != nullptr && data->m_Battle.m_CreateRoomType >= 0 &&
        data->m_Battle.m_CreateRoomUIType == kGuildRoomUI) {
        data->m_Battle.DeleteBattleRoom();
    }
}

// Redraws the header and welcome texts from the store. Names missing from the caches are requested
// here, and their arrival events call this method again, so it must remain fit to run many times
// in one showing.
void UITongMain::RefreshBaseInfo() {
    DataManager* data = Data();
    if (data == nullptr) {
        return;
    }
    const TongData& tong = data->m_Tong;
    CacheData& cache = data->m_Cache;
    SetText(_nameLa, std::to_string(tong.m_TongID));
    if (const CacheData::TongNameCache* name = cache.GetTongCache(tong.m_TongID)) {
        SetText(_nameLa, name->Name);
        SetText(_welcomeName, name->Name);
    } else {
        cache.AddRequestTongCache(tong.m_TongID);
        cache.DoRequestTongCache();
    }
    if (const CacheData::RoleNameCache* master = cache.GetRoleCache(tong.m_Master)) {
        SetText(_welcomeLeader, master->RoleName);
    } else {
        cache.AddRequestRoleCache(tong.m_Master, 0);
        cache.DoRequestRoleCache();
    }
    SetText(_levelLa, std::to_string(tong.m_Level));
    SetText(_welcomeLevel, std::to_string(tong.m_Level));
    const TongLevelSetting* level = FindRow(&ConfigExport::GetTongLevelSetting, tong.m_Level);
    // Without a row for the level there is no member limit to show, so the bar, count, id and
    // application dots keep their previous state.
    if (level == nullptr) {
        return;
    }
    if (_expBar != nullptr) {
        // The bar's maximum is read from the next level's row, not the current one. At level 3
        // with 120 experience, a level 4 row requiring 500 gives 120 of 500.
        if (const TongLevelSetting* next =
                FindRow(&ConfigExport::GetTongLevelSetting, tong.m_Level + 1)) {
            _expBar->SetMax(static_cast<float>(next->requireexp));
            _expBar->SetValue(static_cast<float>(tong.m_LevelExp));
        } else {
            // The top level has nothing left to fill.
            _expBar->SetMin(0.0f);
            _expBar->SetMax(0.0f);
            _expBar->SetValue(0.0f);
        }
    }
    SetText(_countLa,
            std::to_string(tong.m_Rosters.size()) + "/" + std::to_string(level->maxmembercount));
    SetText(_idLa, std::to_string(tong.m_TongID));
    // One flag drives both application dots, the one on the window and the one inside the manager
    // menu, so they agree.
    const bool applied = !tong.m_TongApplyInfoList.empty();
    SetVisible(_applyNotice, applied);
    SetVisible(_menuApplyNotice, applied);
}

void UITongMain::RefreshTabNotice() {
    const DataManager* data = Data();
    if (data == nullptr || _tabBtnList == nullptr) {
        return;
    }
    // A button's position in the list is used as its tab number. The loop stops at the shorter of
    // the two counts, so additional children are never asked about as tabs.
    for (int i = 0; i < _tabBtnList->numChildren() && i < kTabCount; ++i) {
        if (auto* button = dynamic_cast<platform::ui::Component*>(_tabBtnList->GetChildAt(i))) {
            UIComFill::SetVisible(button, "red", data->m_Tong.IsShowTabNotice(i));
        }
    }
}

// The menu depends on the player's own roster entry. Until the roster contains the player, the
// rank is unknown and the button does nothing.
void UITongMain::OnManageBtnClick() {
    const DataManager* data = Data();
    const TongData::TongMemberInfo* self =
        data != nullptr ? data->m_Tong.GetMember(SelfID()) : nullptr;
    if (self == nullptr) {
        return;
    }
    // Groups from kManagerGroup upwards get the manager menu and lower ones the member menu. The
    // transition is what opens it; HideMenus closes it by hiding the parts directly.
    platform::ui::Transition* menu = self->groupID >= kManagerGroup ? _managerTrans : _memberTrans;
    if (menu != nullptr) {
        menu->Play();
    }
}

void UITongMain::HideMenus() {
    SetVisible(_membersBtns, false);
    SetVisible(_managerBtns, false);
    SetVisible(_btnsCover, false);
}

// A master cannot leave while others remain in the roster and sees an error instead. A master
// alone is asked about disbanding, and anyone else about leaving. Both questions lead to the same
// request, so only the wording differs here.
void UITongMain::OnQuitBtnClick() {
    const DataManager* data = Data();
    if (data == nullptr) {
        return;
    }
    const TongData& tong = data->m_Tong;
    const bool isMaster = tong.m_Master == SelfID();
    if (isMaster && tong.m_Rosters.size() > 1) {
        UICommonFun::ShowError(kErrorMasterLeave);
        return;
    }
    UICommonFun::ShowMsgBoxOkOrCancel(
        UICommonFun::GetUIStr(isMaster ? "disbandTong" : "leaveTong"),
        [] {
            // The connection is looked up on confirmation, because it may have gone while the box
            // was open.
            if (NetClient* client = NetClient::Ins()) {
                client->DoRequest(c2s_apply_quit_tong_request, {}, true);
            }
        },
        nullptr);
}

void UITongMain::ShowWelcome(bool show) {
    SetVisible(_welcomeBg, show);
    SetVisible(_welcome, show);
}

void UITongMain::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    // An event may come before Init or after UnInit, when the tab objects do not exist. One test
    // is enough, as the five are created and released together.
    if (_memberTemp == nullptr) {
        return;
    }
    // The tabs hear the event before the window handles it, and hidden ones hear it too, so a tab
    // can keep up while another is open.
    _memberTemp->OnNotifyUI(evt);
    _chatTemp->OnNotifyUI(evt);
    _shopTemp->OnNotifyUI(evt);
    _awardsTemp->OnNotifyUI(evt);
    _battleTemp->OnNotifyUI(evt);
    DataManager* data = Data();
    if (data == nullptr) {
        return;
    }
    switch (evt) {
        case EVENT_TYPE_N_OnSyncRebateInfo:
            // A reward claim can change guild figures as well as dots, so the guild's information
            // is applied for again; the header follows when that response event arrives.
            data->m_Tong.ApplyTongInfo();
            RefreshTabNotice();
            break;
        case EVENT_TYPE_N_OnRespondTongHistory:
        case EVENT_TYPE_N_OnResponseTongRedPacketInfo:
        case EVENT_TYPE_N_OnSyncTongBattleState:
            RefreshTabNotice();
            break;
        // These bring a name, the guild's information or the applications, which are the things
        // RefreshBaseInfo draws, so one full header redraw serves them.
        case EVENT_TYPE_N_RespondGetPlayerName:
        case EVENT_TYPE_N_TongOnApplyTongInfoRespond:
        case EVENT_TYPE_N_OnSyncApplyJoinListData:
        case EVENT_TYPE_N_RespondGetTongName:
            RefreshBaseInfo();
            break;
        case EVENT_TYPE_N_OnSyncTongMemberInfo:
            // A roster change affects just the member count in the header, so only that text is
            // rebuilt, in the same "members/limit" form as in RefreshBaseInfo.
            if (const TongLevelSetting* level =
                    FindRow(&ConfigExport::GetTongLevelSetting, data->m_Tong.m_Level)) {
                SetText(_countLa, std::to_string(data->m_Tong.m_Rosters.size()) + "/" +
                                      std::to_string(level->maxmembercount));
            }
            break;
        case EVENT_TYPE_N_TongOnChangePlayerTongNotify:
            // Closes the window only when the player is left with no guild; a change that still
            // leaves a guild id keeps it open.
            if (data->m_Tong.m_TongID == 0) {
                Hide();
            }
            break;
        default:
            break;
    }
}

void UITongMain::FrameLoop(float dt) {
    UIBasePanel::FrameLoop(dt);
    // Frames can arrive while no tab objects exist. The chat, awards and battle tabs are the ones
    // given frame time, whether or not they are selected.
    if (_chatTemp == nullptr) {
        return;
    }
    _chatTemp->FrameLoop(dt);
    _awardsTemp->FrameLoop(dt);
    _battleTemp->FrameLoop(dt);
}

std::vector<std::string> UITongMain::GetReportTexts() const {
    // Takes the tab from the show parameter, because OnShow has not yet moved the list's selection
    // when this is called; a later tab switch reports the selected tab instead.
    return ReportTexts(TabOfShowParam(m_ShowParam1));
}

std::vector<std::string> UITongMain::ReportTexts(int32_t tab) const {
    const DataManager* data = Data();
    if (data == nullptr) {
        return {};
    }
    // Read from the store and the tab given: the shown line is told before the first drawing.
    const TongData& tong = data->m_Tong;
    std::string guild = std::to_string(tong.m_TongID);
    // An uncached name is reported as the id and is not requested here, so building the report
    // changes nothing in the store.
    if (const CacheData::TongNameCache* name = data->m_Cache.GetTongCache(tong.m_TongID)) {
        guild = name->Name;
    }
    const TongLevelSetting* level = FindRow(&ConfigExport::GetTongLevelSetting, tong.m_Level);
    std::string dots;
    // Collects the names of tabs with a notice, separated by spaces: notices on the battle and
    // chat tabs give "dots battle chat", and no notices give "dots none".
    for (int32_t i = 0; i < kTabCount; ++i) {
        if (tong.IsShowTabNotice(i)) {
            dots += std::string(dots.empty() ? "" : " ") + kTabNames[i];
        }
    }
    // Five lines in a fixed order. A level without a configuration row reports a limit of 0, as in
    // "count 12/0", and a tab number outside the name table is reported as "none" and not used as
    // an index.
    return {"guild " + guild, "level " + std::to_string(tong.m_Level),
            "count " + std::to_string(tong.m_Rosters.size()) + "/" +
                std::to_string(level != nullptr ? level->maxmembercount : 0),
            std::string("tab ") + (tab >= 0 && tab < kTabCount ? kTabNames[tab] : "none"),
            "dots " + (dots.empty() ? std::string("none") : dots)};
}

}  // namespace game
