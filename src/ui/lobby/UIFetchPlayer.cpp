/*
 * Shows another player's profile, with buttons for the relations and guild actions the viewer may
 * use on that player. Two sources feed it: the role cache gives name, cup, server and guild
 * through RefreshCacheInfo, and the fetched record gives totals and deck through RefreshFetchInfo.
 * OnShow stores the player's id and asks for the record; later events call the matching refresh,
 * so each part fills in when its data arrives. Button handlers work on the stored id, and
 * blacklisting and the guild actions first pass through a confirmation box.
 */
#include "ui/lobby/UIFetchPlayer.h"

#include <string>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/tables/CardSkinSetting.h"
#include "core/EventType.h"
#include "core/LogicDef.h"
#include "data/CacheData.h"
#include "data/ChatData.h"
#include "data/DataManager.h"
#include "data/FriendData.h"
#include "data/TongData.h"
#include "net/NetClient.h"
#include "net/NetProtocol.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/List.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "ui/shared/WindowLinks.h"
#include "ui/widgets/UIAvatarCom.h"
#include "ui/widgets/UICardSmallCom.h"
#include "world/Player.h"
#include "world/World.h"

namespace game {

namespace {

// The chat window's layout with the private, world and social tabs, opened on the private tab.
constexpr int32_t kChatLayoutSocial = 1;
constexpr int32_t kChatTabPrivate = 0;

// Null while there is no world or no client player in it.
const Player* ClientPlayer() {
    const World* world = World::Current();
    return world != nullptr ? world->GetClientPlayer() : nullptr;
}

void SetShown(platform::ui::Button* button, bool shown) {
    if (button != nullptr) {
        button->SetVisible(shown);
    }
}

// The key is looked up among the UI texts; the button gets the translated text, not the key.
void SetTitle(platform::ui::Button* button, const char* key) {
    if (button != nullptr) {
        button->SetTitle(UICommonFun::GetUIStr(key));
    }
}

void Send(SCLIENT_SERVER_PROTOCOL id, uint32_t roleID) {
    if (NetClient* client = NetClient::Ins()) {
        // The request carries signed numbers, so an id above the signed range goes out negative
        // with the same bits: 3000000000 becomes -1294967296.
        client->DoRequest(id, {static_cast<int32_t>(roleID)}, true);
    }
}

// The first of the player's skins that belongs to the card; 0 for none.
int32_t SkinOfCard(const CacheData::FetchPlayerInfo& fetched, int32_t cardID) {
    const ConfigExport* tables =
        ConfigManager::Inst != nullptr ? ConfigManager::Inst->m_Configs.get() : nullptr;
    if (tables == nullptr) {
        return 0;
    }
    // The order of BattleSkinIDs decides if several skins belong to the card. A skin id without a
    // table row is passed over instead of ending the search.
    for (int32_t skinID : fetched.BattleSkinIDs) {
        const CardSkinSetting* skin = tables->GetCardSkinSetting(skinID);
        if (skin != nullptr && skin->cardid == cardID) {
            return skinID;
        }
    }
    return 0;
}

}  // namespace

UIFetchPlayer::UIFetchPlayer() : UIProfileBase(UI_WND::WT_FetchPlayer) {}

void UIFetchPlayer::Init() {
    using namespace platform::ui;
    // Runs first because _cardList is not bound in this class; the test below expects it to be set
    // by now if the layout has one.
    UIProfileBase::Init();
    if (_cardList != nullptr) {
        _cardList->itemRenderer = [this](int index, Object* item) {
            CardListOnRender(index, item);
        };
    }
    // Looks up a button, ties it to a member function and returns it, or null if the layout lacks
    // it. The handler keeps its own copy of the member pointer, since it runs after Init has
    // returned.
    const auto bind = [this](const char* name, void (UIFetchPlayer::*onClick)()) {
        auto* button = UIBind::Child<Button>(m_View, name);
        if (button != nullptr) {
            button->onClick.Add([this, onClick] { (this->*onClick)(); });
        }
        return button;
    };
    // The layout's names carry only numbers, so these six lines are what decides which button does
    // what.
    _blackBtn = bind("Btn1", &UIFetchPlayer::OnBlackBtnClick);
    _chatBtn = bind("Btn2", &UIFetchPlayer::OnChatBtnClick);
    _friendBtn = bind("Btn3", &UIFetchPlayer::OnFriendBtnClick);
    _masterBtn = bind("Btn4", &UIFetchPlayer::OnMasterBtnClick);
    _upGroupBtn = bind("Btn5", &UIFetchPlayer::OnUpGroupBtnClick);
    _kickoutBtn = bind("Btn6", &UIFetchPlayer::OnKickOutBtnClick);
}

void UIFetchPlayer::OnShow() {
    UIProfileBase::OnShow();
    // Both parameters are stored before anything is requested, because the requests and the
    // refresh below work from them. The fetch type also decides later whether guild buttons may
    // appear.
    _fetchType = m_ShowParam1;
    // The id travels in a signed parameter; its bits pass unchanged.
    _showPlayerID = static_cast<uint32_t>(m_ShowParam2);
    if (DataManager::Inst != nullptr) {
        DataManager::Inst->m_Cache.RequestFetchPlayer(
            static_cast<LogicDef::FETCH_PLAYER_TYPE>(_fetchType), _showPlayerID);
    }
    RefreshCacheInfo();
}

void UIFetchPlayer::OnNotifyUI(int32_t evt) {
    UIProfileBase::OnNotifyUI(evt);
    switch (evt) {
        // A change of the blacklist redraws after kRefreshDelay, while the events below redraw at
        // once.
        case EVENT_TYPE_N_OnSyncBlackFriendData:
            DelayCall(kRefreshDelay, DelayCallAction::Bind<&UIFetchPlayer::RefreshCacheInfo>(this));
            break;
        case EVENT_TYPE_N_OnResponseFriendData:
        case EVENT_TYPE_N_OnResponseFriendBeApplyData:
        case EVENT_TYPE_N_OnSyncRoleFriendApplyList:
        case EVENT_TYPE_N_OnFriendApplyListChange:
        case EVENT_TYPE_N_OnSyncTongMemberInfo:
        case EVENT_TYPE_N_TongOnApplyTongInfoRespond:
        case EVENT_TYPE_N_RespondGetTongName:
            RefreshCacheInfo();
            break;
        // Only the fetched record has changed here, so the names and buttons are left alone.
        case EVENT_TYPE_N_OnSyncFetchPlayerData:
            RefreshFetchInfo();
            break;
        default:
            break;
    }
}

// Compares with the world's own player id. Without a world the answer is false.
bool UIFetchPlayer::IsSelf() const {
    const World* world = World::Current();
    return world != nullptr && _showPlayerID == world->m_ClientPlayerID;
}

void UIFetchPlayer::RefreshCacheInfo() {
    // Blanked first, so that a player missing from the cache does not appear under the previous
    // player's name and numbers.
    for (platform::ui::TextField* field : {_name, _cup, _server, _idValue, _rateValue}) {
        SetText(field, "");
    }
    if (DataManager::Inst == nullptr) {
        return;
    }
    DataManager& data = *DataManager::Inst;
    if (const CacheData::RoleNameCache* role = data.m_Cache.GetRoleCache(_showPlayerID)) {
        UIAvatarCom::AvatarComRender(role->HeadIndex, role->HeadBoxIndex, _avator, nullptr);
        SetText(_name, role->RoleName);
        SetText(_cup, std::to_string(role->Cup));
        SetText(_server, UICommonFun::FormatStr2(LAN_TYPE::UI, "serverValue",
                                                 UICommonFun::GetServerName(role->CenterID)));
        SetText(_idValue, UICommonFun::FormatStr2(LAN_TYPE::UI, "idValue",
                                                  UICommonFun::GetShowID(role->RoleID)));
        SetText(_rateValue, UICommonFun::FormatShortest(role->WinPct) + "%");
        const uint32_t tongID = role->TongID;
        if (tongID != 0) {
            data.m_Tong.ApplyTongInfo();
            // A guild missing from the cache is queued first and then requested; the queueing
            // alone does not ask for it here. EVENT_TYPE_N_RespondGetTongName later brings the
            // code back to this point to fill in name and level.
            if (const CacheData::TongNameCache* tong = data.m_Cache.GetTongCache(tongID)) {
                SetText(_tongName, tong->Name);
                SetText(_tongLv, std::to_string(tong->Level));
            } else {
                data.m_Cache.AddRequestTongCache(tongID);
                data.m_Cache.DoRequestTongCache();
            }
        }
        SetGuildPage(tongID != 0 ? kGuildPageIn : kGuildPageNone);
    } else {
        // On a cache miss the texts stay blank and the role is requested; the buttons below are
        // still worked out, as they depend on the id and not on the role.
        data.m_Cache.AddRequestRoleCache(_showPlayerID, 0);
        data.m_Cache.DoRequestRoleCache();
    }
    // All six are hidden first, and the two helpers below only switch buttons on. A button whose
    // condition no longer holds therefore disappears without being named there, and one's own
    // profile ends up with none.
    for (platform::ui::Button* button :
         {_blackBtn, _chatBtn, _friendBtn, _masterBtn, _upGroupBtn, _kickoutBtn}) {
        SetShown(button, false);
    }
    if (IsSelf()) {
        return;
    }
    RefreshRelationBtns();
    RefreshTongBtns();
}

// Expects RefreshCacheInfo to have checked the data and hidden the buttons.
void UIFetchPlayer::RefreshRelationBtns() {
    const FriendData& friends = DataManager::Inst->m_Friend;
    SetShown(_blackBtn, true);
    // For a blacklisted player the black button is the only relation button: returning here leaves
    // chat and friend hidden, and the title changes because a click now removes the entry.
    if (friends.IsBlack(_showPlayerID)) {
        SetTitle(_blackBtn, "SettingL29");
        return;
    }
    SetTitle(_blackBtn, "SettingL22");
    SetShown(_chatBtn, true);
    SetShown(_friendBtn, true);
    // Friendship is tested before a pending application, so someone who is both gets the friend's
    // title.
    if (friends.IsFriend(_showPlayerID)) {
        SetTitle(_friendBtn, "SettingL25");
    } else if (friends.IsApplyRole(_showPlayerID)) {
        SetTitle(_friendBtn, "FriendL14");
    } else {
        SetTitle(_friendBtn, "SettingL24");
    }
}

void UIFetchPlayer::RefreshTongBtns() {
    const Player* player = ClientPlayer();
    // Guild actions appear only for a profile opened from the guild list by a viewer who is in a
    // guild.
    if (_fetchType != kFetchFromTongList || player == nullptr || player->m_TongID == 0) {
        return;
    }
    const TongData& tong = DataManager::Inst->m_Tong;
    const TongData::TongMemberInfo* member = tong.GetMember(_showPlayerID);
    if (member == nullptr) {
        return;
    }
    // The master gets all three buttons. Others with the basic right may only kick out, and only
    // someone whose group is kGroupMember, so they cannot remove an elder.
    if (player->m_ID == tong.m_Master) {
        SetTitle(_upGroupBtn, member->groupID != 0 ? "SettingL30" : "SettingL27");
        SetShown(_upGroupBtn, true);
        SetShown(_masterBtn, true);
        SetShown(_kickoutBtn, true);
    } else if (tong.CanOptBase() && member->groupID == kGroupMember) {
        SetShown(_kickoutBtn, true);
    }
}

void UIFetchPlayer::RefreshFetchInfo() {
    for (platform::ui::TextField* field : {_winValue, _loseValue, _maxCup, _maxCooperate}) {
        SetText(field, "");
    }
    if (DataManager::Inst == nullptr) {
        return;
    }
    const CacheData::FetchPlayerInfo& fetched = DataManager::Inst->m_Cache.m_FetchPlayer;
    // Emptied while a fetch is under way.
    if (fetched.RoleID == 0) {
        return;
    }
    // Comes after the check above, because CardListOnRender reads the cards from this same record.
    SetDeckItems(kDeckItems);
    SetText(_winValue, std::to_string(fetched.TotalWinCount));
    SetText(_loseValue, std::to_string(fetched.TotalLoseCount));
    SetText(_maxCup, std::to_string(fetched.HistoryCupCount));
    SetText(_maxCooperate, std::to_string(fetched.HistoryRoundCount));
}

void UIFetchPlayer::CardListOnRender(int index, platform::ui::Object* item) {
    if (DataManager::Inst == nullptr || item == nullptr || index < 0) {
        return;
    }
    const CacheData::FetchPlayerInfo& fetched = DataManager::Inst->m_Cache.m_FetchPlayer;
    const auto at = static_cast<std::size_t>(index);
    // The list may have more rows than the deck has cards: with 8 cards, rows 0 to 7 are drawn and
    // row 8 is hidden.
    if (at >= fetched.BattleCardIDs.size()) {
        item->SetVisible(false);
        return;
    }
    const int32_t cardID = fetched.BattleCardIDs[at];
    // Levels are matched to cards by position, and a missing one counts as 0. Skins are matched by
    // card id instead, so their order need not follow the deck.
    const int32_t level = at < fetched.BattleCardLevels.size() ? fetched.BattleCardLevels[at] : 0;
    UICardSmallCom::ShowCard(cardID, 0, level, dynamic_cast<platform::ui::Component*>(item),
                             nullptr, SkinOfCard(fetched, cardID));
}

void UIFetchPlayer::OnBlackBtnClick() {
    if (IsSelf() || DataManager::Inst == nullptr) {
        return;
    }
    // Taking a player off the blacklist is sent at once; putting one on asks first. The current
    // state is read at the click, not taken from the button's title.
    if (DataManager::Inst->m_Friend.IsBlack(_showPlayerID)) {
        Send(c2s_del_relationship_request, _showPlayerID);
        return;
    }
    UICommonFun::ShowMsgBoxOkOrCancel(
        UICommonFun::FormatStr2(LAN_TYPE::UI, "optBlack"), [this] { fnAddBlackList(); }, nullptr);
}

void UIFetchPlayer::fnAddBlackList() {
    // Runs only after the box is confirmed, and reads the player's id at that moment rather than
    // when the box opened.
    Send(c2s_add_relationship_request, _showPlayerID);
}

void UIFetchPlayer::OnChatBtnClick() {
    if (DataManager::Inst == nullptr) {
        return;
    }
    DataManager& data = *DataManager::Inst;
    const CacheData::RoleNameCache* role = data.m_Cache.GetRoleCache(_showPlayerID);
    // The conversation needs the player's center as well as the id, and only the cached role has
    // it, so without the role the click does nothing.
    if (role == nullptr) {
        return;
    }
    // The values are copied out of the cache before the panel hides and other windows are called,
    // so nothing later depends on the role pointer.
    const uint32_t playerID = _showPlayerID;
    const int32_t centerID = role->CenterID;
    data.m_Chat.BeginSingleChat(playerID, static_cast<uint32_t>(centerID));
    Hide();
    UIWndManager* windows = UIManager::Windows();
    if (windows == nullptr) {
        return;
    }
    // A shown chat window switches to the conversation; otherwise it opens on it.
    UIBasePanel* panel = windows->GetPanel(UI_WND::WT_ChatPanel);
    // The cast gives null both for a missing panel and for one that is no ChatTabTarget, so
    // testing chat also makes the call through panel valid.
    auto* chat = dynamic_cast<ChatTabTarget*>(panel);
    if (chat != nullptr && panel->IsShow()) {
        chat->ChangeTab(kChatTabPrivate, playerID, static_cast<uint32_t>(centerID));
        return;
    }
    windows->ShowPanel(UI_WND::WT_ChatPanel, kChatLayoutSocial, kChatTabPrivate,
                       static_cast<int32_t>(playerID), centerID);
}

void UIFetchPlayer::OnFriendBtnClick() {
    if (IsSelf() || DataManager::Inst == nullptr) {
        return;
    }
    FriendData& friends = DataManager::Inst->m_Friend;
    // Removing a friend is sent straight away without a confirmation. For everyone else, including
    // someone already applied to, the click goes through ApplyAddFriend.
    if (friends.IsFriend(_showPlayerID)) {
        Send(c2s_request_remove_friend, _showPlayerID);
    } else {
        friends.ApplyAddFriend(_showPlayerID);
    }
}

// Shared by the guild buttons: key chooses the question and action is the member function to run
// on OK. Cancelling does nothing. The name in the question is taken from the text on screen, so it
// is empty if the role has not arrived yet.
void UIFetchPlayer::ConfirmTongAction(const char* key, void (UIFetchPlayer::*action)()) {
    const std::string name = _name != nullptr ? _name->text() : std::string();
    UICommonFun::ShowMsgBoxOkOrCancel(
        UICommonFun::FormatStr2(LAN_TYPE::UI, key, name), [this, action] { (this->*action)(); },
        nullptr);
}

void UIFetchPlayer::OnMasterBtnClick() {
    ConfirmTongAction("optTong1", &UIFetchPlayer::fnChangeMaster);
}

void UIFetchPlayer::OnUpGroupBtnClick() {
    const TongData::TongMemberInfo* member =
        DataManager::Inst != nullptr ? DataManager::Inst->m_Tong.GetMember(_showPlayerID) : nullptr;
    // The membership is looked up again at the click, since the player may have left the guild
    // after the buttons were drawn.
    if (member == nullptr) {
        return;
    }
    // A group up to kGroupMember is offered the rise to elder, a higher one the step back to
    // member.
    if (member->groupID <= kGroupMember) {
        ConfirmTongAction("optTong3", &UIFetchPlayer::fnUpGroupElder);
    } else {
        ConfirmTongAction("optTong4", &UIFetchPlayer::fnUpGroupMember);
    }
}

void UIFetchPlayer::OnKickOutBtnClick() {
    ConfirmTongAction("optTong2", &UIFetchPlayer::fnKickout);
}

void UIFetchPlayer::fnChangeMaster() {
    if (DataManager::Inst != nullptr) {
        DataManager::Inst->m_Tong.ChangeMaster(_showPlayerID);
    }
}

// Despite its name this is the way down: OnUpGroupBtnClick uses it for those above kGroupMember.
void UIFetchPlayer::fnUpGroupMember() {
    if (DataManager::Inst != nullptr) {
        DataManager::Inst->m_Tong.ChangeMemberGroup(_showPlayerID, kGroupMember);
    }
}

void UIFetchPlayer::fnUpGroupElder() {
    if (DataManager::Inst != nullptr) {
        DataManager::Inst->m_Tong.ChangeMemberGroup(_showPlayerID, kGroupElder);
    }
}

void UIFetchPlayer::fnKickout() {
    if (DataManager::Inst != nullptr) {
        DataManager::Inst->m_Tong.ApplyKickOutMember(_showPlayerID);
    }
}

}  // namespace game
