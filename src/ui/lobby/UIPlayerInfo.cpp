/*
 * Fills the player's own profile window from the client player and the data stores, and opens the
 * windows for renaming, the avatar, the settings and codes. Init binds the widgets and wires the
 * taps, OnShow draws the whole window, and OnNotifyUI redraws just the part an event touches. The
 * texts are read from the world and the stores again at each refresh, so no copy here can go
 * stale. The deck is drawn by setting the list's item count, which leads to CardListOnRender for
 * the single cards.
 */
#include "ui/lobby/UIPlayerInfo.h"

#include <string>

#include "config/ConfigManager.h"
#include "core/EventType.h"
#include "data/CacheData.h"
#include "data/CardData.h"
#include "data/DataManager.h"
#include "data/LoginData.h"
#include "data/PlayerData.h"
#include "data/TongData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/List.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "ui/widgets/UIAvatarCom.h"
#include "ui/widgets/UICardSmallCom.h"
#include "world/Player.h"
#include "world/World.h"

namespace game {

namespace {

// The skin the player uses on each card.
constexpr int32_t kSkinInUse = -1;

// A missing world and a missing client player both come out as null, so callers need one check.
const Player* ClientPlayer() {
    const World* world = World::Current();
    return world != nullptr ? world->GetClientPlayer() : nullptr;
}

// A tap is dropped silently while the manager or its window manager does not exist.
void Open(UI_WND wnd, int32_t p1 = 0) {
    if (UIManager::Inst != nullptr && UIManager::Inst->m_WndMgr != nullptr) {
        UIManager::Inst->m_WndMgr->ShowPanel(wnd, p1);
    }
}

// Without the data manager the name is looked up for server 0.
std::string ServerText() {
    const int32_t server =
        DataManager::Inst != nullptr ? DataManager::Inst->m_Login.m_CurServerID : 0;
    return UICommonFun::FormatStr2(LAN_TYPE::UI, "serverValue", UICommonFun::GetServerName(server));
}

std::string IdText(uint32_t id) {
    return UICommonFun::FormatStr2(LAN_TYPE::UI, "idValue", UICommonFun::GetShowID(id));
}

}  // namespace

UIPlayerInfo::UIPlayerInfo() : UIProfileBase(UI_WND::WT_PlayerInfo) {}

void UIPlayerInfo::Init() {
    using namespace platform::ui;
    // Must run first: it binds _playerSubWnd and _cardList, which the lines below use.
    UIProfileBase::Init();
    _avatarNotice = UIBind::Child<Image>(m_View, "notice");
    if (_cardList != nullptr) {
        // Has to be in place before RefreshInfo sets the item count, because the items are drawn
        // through it.
        _cardList->itemRenderer = [this](int index, Object* item) {
            CardListOnRender(index, item);
        };
    }
    if (auto* rename = UIBind::Child<Button>(_playerSubWnd, "renameBtn")) {
        rename->onClick.Add([this] { OnEditNameBtnClick(); });
    }
    if (auto* settings = UIBind::Child<Button>(m_View, "setBtn")) {
        settings->onClick.Add([this] { OnSettingsBtnClick(); });
    }
    if (auto* code = UIBind::Child<Button>(m_View, "codeBtn")) {
        code->onClick.Add([this] { OnCodeBtnClick(); });
    }
}

void UIPlayerInfo::OnShow() {
    UIProfileBase::OnShow();
    RefreshInfo();
    RefreshNotice();
}

void UIPlayerInfo::OnNotifyUI(int32_t evt) {
    UIProfileBase::OnNotifyUI(evt);
    // A new name or head redraws everything, while pet and guild events redraw their own part. The
    // guild name event makes RefreshTongInfo repeat its cache lookup, which is how a name that was
    // missing at first gets drawn.
    switch (evt) {
        case EVENT_TYPE_N_OnPlayerNickNameChanged:
        case EVENT_TYPE_N_OnSyncPlayerHeadChange:
            RefreshInfo();
            break;
        case EVENT_TYPE_N_OnSyncPetInfo:
        case EVENT_TYPE_N_OnPetFinishNotice:
            RefreshNotice();
            break;
        case EVENT_TYPE_N_TongOnApplyTongInfoRespond:
        case EVENT_TYPE_N_RespondGetTongName:
            RefreshTongInfo();
            break;
        default:
            break;
    }
}

void UIPlayerInfo::RefreshNotice() {
    if (_avatarNotice != nullptr) {
        // The check of the data manager comes first in the condition, so without it the mark is
        // hidden and the store is not touched.
        _avatarNotice->SetVisible(DataManager::Inst != nullptr &&
                                  DataManager::Inst->m_Card.IsShowPetNotice());
    }
}

void UIPlayerInfo::RefreshInfo() {
    const Player* player = ClientPlayer();
    if (player == nullptr || DataManager::Inst == nullptr) {
        return;
    }
    const PlayerData& data = DataManager::Inst->m_Player;
    UIAvatarCom::AvatarComRender(player->m_HeadIndex, player->m_HeadBoxIndex, _avator,
                                 [this](uint32_t id) { OnEditAvatorClick(id); });
    SetText(_name, player->m_NickName);
    SetText(_cup, std::to_string(player->m_Cup));
    SetText(_server, ServerText());
    SetText(_idValue, IdText(player->m_ID));
    SetText(_winValue, std::to_string(data.m_TotalWinCount));
    SetText(_loseValue, std::to_string(data.m_TotalLoseCount));
    SetText(_rateValue, std::to_string(data.GetWinPct()) + "%");
    SetText(_maxCup, std::to_string(data.m_HistoryCupCount));
    SetText(_maxCooperate, std::to_string(data.m_HistoryRoundCount));
    // Setting the count again on each full refresh also redraws the cards after the deck has
    // changed.
    SetDeckItems(kDeckItems);
    RefreshTongInfo();
}

void UIPlayerInfo::RefreshTongInfo() {
    const Player* player = ClientPlayer();
    if (player == nullptr || DataManager::Inst == nullptr) {
        return;
    }
    // Guild id 0 stands for no guild: the page is switched and no request is made.
    if (player->m_TongID == 0) {
        SetGuildPage(kGuildPageNone);
        return;
    }
    DataManager& data = *DataManager::Inst;
    // The level drawn next is the one the store holds now; the event that answers this request
    // brings control back here to draw the new one.
    data.m_Tong.ApplyTongInfo();
    SetText(_tongLv, std::to_string(data.m_Tong.m_Level));
    if (const CacheData::TongNameCache* tong = data.m_Cache.GetTongCache(player->m_TongID)) {
        SetText(_tongName, tong->Name);
    } else {
        // On a cache miss the name field keeps its earlier text. The id is added before the
        // request is made, so that the request can cover it.
        data.m_Cache.AddRequestTongCache(player->m_TongID);
        data.m_Cache.DoRequestTongCache();
    }
    SetGuildPage(kGuildPageIn);
}

void UIPlayerInfo::CardListOnRender(int index, platform::ui::Object* item) {
    // The index goes straight into m_CardIDs, so with ten items 0 to 9 pass and 10 is refused.
    if (DataManager::Inst == nullptr || index < 0 || index >= kDeckItems) {
        return;
    }
    CardData& cards = DataManager::Inst->m_Card;
    const int32_t cardID = cards.GetUseBattleCardList().m_CardIDs[index];
    const CardData::CardInfo* card = cards.GetCardInfo(cardID);
    // A card without a record in the store is still drawn, with level 0.
    UICardSmallCom::ShowCard(cardID, 0, card != nullptr ? card->m_Level : 0,
                             dynamic_cast<platform::ui::Component*>(item), nullptr, kSkinInUse);
}

void UIPlayerInfo::OnEditNameBtnClick() {
    Open(UI_WND::WT_ChangeName, 1);
}

void UIPlayerInfo::OnSettingsBtnClick() {
    Open(UI_WND::WT_Settings);
}

void UIPlayerInfo::OnCodeBtnClick() {
    Open(UI_WND::WT_RedeemCode);
}

void UIPlayerInfo::OnEditAvatorClick(uint32_t playerID) {
    (void)playerID;
    Open(UI_WND::WT_EditAvator);
}

// Returns six entries in a fixed order, or none without a player or stores. The record is a single
// entry: 12 wins and 8 losses give "12 wins 8 losses".
std::vector<std::string> UIPlayerInfo::GetReportTexts() const {
    const Player* player = ClientPlayer();
    if (player == nullptr || DataManager::Inst == nullptr) {
        return {};
    }
    const PlayerData& data = DataManager::Inst->m_Player;
    return {player->m_NickName,
            std::to_string(player->m_Cup) + " cups",
            ServerText(),
            IdText(player->m_ID),
            std::to_string(data.m_TotalWinCount) + " wins " +
                std::to_string(data.m_TotalLoseCount) + " losses",
            std::to_string(data.GetWinPct()) + "%"};
}

}  // namespace game
