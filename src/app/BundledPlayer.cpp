#include "app/BundledPlayer.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/tables/UIWndSetting.h"
#include "core/ZvLog.h"
#include "data/DataManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/List.h"
#include "platform/ui/Object.h"
#include "platform/ui/Stage.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Toolkit.h"
#include "services/SDK.h"
#include "ui/activity/UIActivityArenaWnd.h"
#include "ui/activity/UIBaseImpactPanel.h"
#include "ui/cards/UICardUpSucPanel.h"
#include "ui/cards/UINewCardPanel.h"
#include "ui/core/UIBasePanel.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIMessageBox.h"
#include "ui/core/UIWndManager.h"
#include "ui/lobby/UIGuidePanel.h"
#include "ui/shop/UIAdsGiftPanel.h"
#include "ui/shop/UIBuyCardShowPanel.h"
#include "ui/shop/UIInitialTopup.h"
#include "ui/shop/UIPassportMain.h"
#include "ui/shop/UIShopPanel.h"
#include "ui/shop/UIShopTab2.h"
#include "world/Npc.h"
#include "world/World.h"

namespace game {

namespace {

// The battle screen's view, named after its window id.
constexpr const char* kBattleView = "WT_BattleMain";

bool BattleScreenShown() {
    const UIManager* ui = UIManager::Inst;
    return ui != nullptr && ui->m_WndMgr != nullptr &&
           ui->m_WndMgr->IsPanelShow(UI_WND::WT_BattleMain);
}

}  // namespace

BundledPlayer::BundledPlayer() = default;
BundledPlayer::~BundledPlayer() = default;

void BundledPlayer::FrameLoop(float deltaTime) {
    m_Clock += deltaTime;
    if (LookAtGuide(deltaTime)) {
        return;
    }
    LookAtMessageBox(deltaTime);
    if (DataManager::Inst == nullptr) {
        return;
    }
    LookAround(deltaTime);
    LookAtLobby(deltaTime);
    LookAtPrematch(deltaTime);
    LookAtBattle(deltaTime);
    LookAtResult(deltaTime);
}

void BundledPlayer::LookAtLobby(float deltaTime) {
    DataManager& data = *DataManager::Inst;
    const World* world = World::Current();
    if (m_AskedForMatch || world == nullptr || world->m_ClientMapID != LogicDef::CITY_MAP_ID ||
        !data.m_IsLoadLoginData) {
        return;
    }
    m_LobbyTime += deltaTime;
    if (m_LobbyTime < kLobbyLookSeconds || m_Tour == Tour::Lobby) {
        return;
    }
    // The match starts from the lobby's fight button, which opens the pre-match window; its
    // match button, a moment later, joins the queue. A button out of reach is tried again.
    m_AskedForMatch = TapFight();
}

void BundledPlayer::LookAtPrematch(float deltaTime) {
    const UIManager* ui = UIManager::Inst;
    const UIBasePanel* prematch = ui != nullptr && ui->m_WndMgr != nullptr
                                      ? ui->m_WndMgr->GetPanel(UI_WND::WT_PrematchPanel)
                                      : nullptr;
    if (prematch == nullptr || !prematch->IsShow() || prematch->m_HideAniTime > 0 ||
        ui->GetToolkit() == nullptr) {
        m_PrematchSeenTime = 0.0f;
        return;
    }
    // Its show animation has run by then, so the button stands where a finger finds it.
    m_PrematchSeenTime += deltaTime;
    if (m_PrematchSeenTime < kWindowLookSeconds) {
        return;
    }
    m_PrematchSeenTime = 0.0f;
    platform::ui::TestDriver& finger = Screen(*ui);
    if (const platform::ui::TestDriver::Result tapped =
            finger.Tap(platform::ui::TestDriver::PathOf(prematch->m_View) + ".battleBtn");
        !tapped) {
        GiveUpUnreached("battleBtn", tapped.message.substr(0, tapped.message.find('\n')));
        return;
    }
    Reached();
    ZvLog::Info("player: tap \"battleBtn\" on the pre-match window");
}

bool BundledPlayer::TapFight() {
    UIManager* ui = UIManager::Inst;
    if (ui == nullptr || ui->m_WndMgr == nullptr || ui->GetToolkit() == nullptr ||
        !ui->m_WndMgr->IsPanelShow(UI_WND::WT_Main)) {
        return false;
    }
    CloseWindowsOverLobby();
    const platform::ui::TestDriver::Result tapped = Screen(*ui).Tap("WT_Main.fight");
    if (!tapped) {
        // Given up, the match is not asked for again.
        return GiveUpUnreached("fight", tapped.message.substr(0, tapped.message.find('\n')));
    }
    Reached();
    ZvLog::Info("player: tap \"fight\" on the lobby");
    return true;
}

void BundledPlayer::CloseWindowsOverLobby() {
    UIWndManager& windows = *UIManager::Inst->m_WndMgr;
    // Hiding one may bring the next of a queue: look again until nothing covers the lobby.
    for (int round = 0; round < kMaxCloseRounds; ++round) {
        bool closed = false;
        const std::vector<UI_WND> shown = windows.m_AllEventPanels;
        for (UI_WND wnd : shown) {
            UIBasePanel* panel = windows.GetPanel(wnd);
            // A message box is answered, not closed.
            if (wnd == UI_WND::WT_MessageBox || panel == nullptr || panel->m_MaskBg == nullptr ||
                !windows.IsPanelShow(wnd)) {
                continue;
            }
            ZvLog::Info("player: close window " + std::to_string(static_cast<int32_t>(wnd)) +
                        " over the lobby");
            // At once: a window in its hide animation still covers the lobby.
            panel->HideIgnoreAni();
            closed = true;
        }
        if (!closed) {
            return;
        }
    }
}

bool BundledPlayer::GiveUpUnreached(const std::string& target, const std::string& reason) {
    if (target != m_Unreached) {
        m_Unreached = target;
        m_UnreachedSince = m_Clock;
    }
    if (m_Clock - m_UnreachedSince < kReachGiveUpSeconds) {
        return false;
    }
    ZvLog::Warning("player: the tap on \"" + target + "\" missed: " + reason);
    m_Unreached.clear();
    return true;
}

void BundledPlayer::Reached() {
    m_Unreached.clear();
}

platform::ui::TestDriver& BundledPlayer::Screen(const UIManager& ui) {
    platform::ui::Toolkit* toolkit = ui.GetToolkit();
    if (m_Driver == nullptr || m_DriverToolkit != toolkit) {
        m_Driver = std::make_unique<platform::ui::TestDriver>(*toolkit);
        // A miss is told in the player's own line; the tree would flood the run's output.
        m_Driver->SetEchoFailures(false);
        m_DriverToolkit = toolkit;
    }
    return *m_Driver;
}

bool BundledPlayer::Reacted(float deltaTime) {
    if (m_TapIn < 0.0f) {
        m_TapIn = kReactSeconds;
    }
    m_TapIn -= deltaTime;
    if (m_TapIn > 0.0f) {
        return false;
    }
    m_TapIn = -1.0f;
    return true;
}

void BundledPlayer::LookAtBattle(float deltaTime) {
    BattleData& battle = DataManager::Inst->m_Battle;
    const auto& hand = battle.m_HandCards;
    const bool empty = std::all_of(hand.begin(), hand.end(), [](int32_t c) { return c == 0; });
    // Every battle starts with an empty hand: the next one is played afresh.
    if (empty) {
        m_Step = Step::WaitFirstHand;
        m_TapIn = -1.0f;
        m_Deploys = 0;
        m_ResultSeen = false;
        m_EmojiStep = EmojiStep::OpenBox;
        m_EmojiTime = 0.0f;
        return;
    }
    LookAtEmoji(deltaTime);
    switch (m_Step) {
        case Step::WaitFirstHand:
            if (!BattleScreenShown() || !Reacted(deltaTime)) {
                break;
            }
            if (!TapBattleScreen("btnR")) {
                break;
            }
            ZvLog::Info("player: refresh the hand (tap \"btnR\")");
            m_SeenHand = hand;
            m_SeenRefreshCount = battle.m_RefreshCount;
            m_Step = Step::WaitNextHand;
            break;
        case Step::WaitNextHand:
            if ((hand == m_SeenHand && battle.m_RefreshCount == m_SeenRefreshCount) ||
                !BattleScreenShown() || !Reacted(deltaTime)) {
                break;
            }
            if (!TapBattleScreen("card1")) {
                break;
            }
            ZvLog::Info("player: put hand card 1 (card " + std::to_string(hand[0]) +
                        ") on the stage (tap \"card1\")");
            m_SeenHand = hand;
            m_SeenRefreshCount = battle.m_RefreshCount;
            m_Step = ++m_Deploys < kDeploysPerBattle ? Step::WaitNextHand : Step::Done;
            break;
        case Step::Done:
            // The battle's end is timed from the first deploy: a look now delays nothing. It
            // waits for the hand the last deploy brings, so the card held is that hand's, and
            // for the emoji, whose box would stand over the hand.
            if (BattleScreenShown() && m_EmojiStep == EmojiStep::Done &&
                (hand != m_SeenHand || m_CardLook != CardLook::HoldCard)) {
                LookAtCardDetail(deltaTime);
            }
            break;
    }
}

void BundledPlayer::LookAtEmoji(float deltaTime) {
    const BattleData& battle = DataManager::Inst->m_Battle;
    if (m_EmojiStep == EmojiStep::Done || battle.GetUseBattleCardCount() < 1 ||
        !BattleScreenShown()) {
        return;
    }
    m_EmojiTime += deltaTime;
    if (m_EmojiTime < kWindowLookSeconds) {
        return;
    }
    if (m_EmojiStep == EmojiStep::OpenBox) {
        if (TapBattleScreen("emojiBtn")) {
            ZvLog::Info("player: open the emoji box (tap \"emojiBtn\")");
            m_EmojiStep = EmojiStep::TapLaugh;
            m_EmojiTime = 0.0f;
        }
        return;
    }
    // The picture comes when the server sends the line back.
    if (TapBattleScreen("emojiBox.laugh")) {
        ZvLog::Info("player: send the laughing emoji (tap \"laugh\")");
        m_EmojiStep = EmojiStep::Done;
    }
}

bool BundledPlayer::TapBattleScreen(const std::string& child) {
    const UIManager* ui = UIManager::Inst;
    platform::ui::Toolkit* toolkit = ui != nullptr ? ui->GetToolkit() : nullptr;
    if (toolkit == nullptr) {
        return false;
    }
    Screen(*ui);
    const std::string path = std::string(kBattleView) + "." + child;
    const platform::ui::Object* target = m_Driver->Find(path);
    std::string reason = "it is not on the screen";
    if (target != nullptr) {
        // Where the finger lands, looked at first, so a miss is told without the driver's dump.
        const platform::engine::Vec2 centre =
            target->LocalToRoot({target->width() * 0.5f, target->height() * 0.5f});
        const platform::ui::Object* hit = toolkit->GetStage().HitTest(centre);
        const platform::ui::Object* up = hit;
        while (up != nullptr && up != target) {
            up = up->parent();
        }
        if (up == target && m_Driver->Tap(path)) {
            Reached();
            return true;
        }
        if (CloseCoveringPopUp(hit, centre)) {
            return false;
        }
        reason = hit != nullptr ? "\"" + platform::ui::TestDriver::PathOf(hit) + "\" is hit instead"
                                : "nothing is hit";
    }
    GiveUpUnreached(child, reason);
    return false;
}

bool BundledPlayer::CloseCoveringPopUp(const platform::ui::Object* hit,
                                       platform::engine::Vec2 point) {
    const UIManager* ui = UIManager::Inst;
    const ConfigExport* tables =
        ConfigManager::Inst != nullptr ? ConfigManager::Inst->m_Configs.get() : nullptr;
    if (hit == nullptr || ui == nullptr || ui->m_WndMgr == nullptr || tables == nullptr) {
        return false;
    }
    for (UI_WND wnd : ui->m_WndMgr->m_AllEventPanels) {
        const UIBasePanel* panel = ui->m_WndMgr->GetPanel(wnd);
        const UIWndSetting* row = tables->GetUIWndSetting(static_cast<int32_t>(wnd));
        if (panel == nullptr || panel->m_MaskBg != hit || !panel->IsShow() || row == nullptr ||
            row->modalclose == 0) {
            continue;
        }
        // Where the finger was going: the mask takes it there, outside the pop-up.
        if (!m_Driver->TapAt(point.x, point.y)) {
            return false;
        }
        ZvLog::Info("player: close window " + std::to_string(static_cast<int32_t>(wnd)) +
                    " (tap outside it)");
        return true;
    }
    return false;
}

void BundledPlayer::LookAtResult(float deltaTime) {
    const UIManager* ui = UIManager::Inst;
    if (ui == nullptr || ui->m_WndMgr == nullptr || ui->GetToolkit() == nullptr) {
        return;
    }
    const bool started = m_ResultVisit != 0 || m_ResultVisitTap != 0;
    if (!started && !ui->m_WndMgr->IsPanelShow(UI_WND::WT_BattleResult)) {
        m_ResultVisitWait = 0.0f;
        m_ResultVisitSeen = 0.0f;
        return;
    }
    SwapVisitPlace();
    const bool done = MakeVisits(ResultVisits(), deltaTime);
    SwapVisitPlace();
    // The next battle's result is looked at afresh.
    if (done) {
        m_ResultVisit = 0;
        m_ResultVisitTap = 0;
    }
}

void BundledPlayer::SwapVisitPlace() {
    std::swap(m_Visit, m_ResultVisit);
    std::swap(m_VisitTap, m_ResultVisitTap);
    std::swap(m_VisitWait, m_ResultVisitWait);
    std::swap(m_VisitSeen, m_ResultVisitSeen);
}

bool BundledPlayer::LookAtGuide(float deltaTime) {
    const UIManager* ui = UIManager::Inst;
    const UIGuidePanel* guide = ui != nullptr && ui->m_WndMgr != nullptr
                                    ? ui->m_WndMgr->GetPanel<UIGuidePanel>(UI_WND::WT_GuidePanel)
                                    : nullptr;
    if (guide == nullptr || !guide->IsShow() || ui->GetToolkit() == nullptr) {
        m_GuideSeen = -1;
        return false;
    }
    // A new step is looked at afresh.
    if (guide->_curGuideID != m_GuideSeen) {
        m_GuideSeen = guide->_curGuideID;
        m_GuideSeenTime = 0.0f;
    }
    m_GuideSeenTime += deltaTime;
    if (m_GuideSeenTime < kReactSeconds) {
        return true;
    }
    m_GuideSeenTime = 0.0f;
    const int32_t step = guide->_curGuideID;
    if (const platform::ui::TestDriver::Result tapped = Screen(*ui).Tap("WT_GuidePanel.clickArea");
        !tapped) {
        ZvLog::Warning("player: the tap on the tutorial missed: " +
                       tapped.message.substr(0, tapped.message.find('\n')));
        return true;
    }
    ZvLog::Info("player: tap \"clickArea\" on the tutorial (step " + std::to_string(step) + ")");
    return true;
}

void BundledPlayer::LookAtMessageBox(float deltaTime) {
    const UIManager* ui = UIManager::Inst;
    UIMessageBox* box = ui != nullptr && ui->m_WndMgr != nullptr
                            ? ui->m_WndMgr->GetPanel<UIMessageBox>(UI_WND::WT_MessageBox)
                            : nullptr;
    // A box on its way out is not tapped again.
    if (box == nullptr || !box->IsShow() || box->m_HideAniTime > 0 || box->GetButtonCount() != 1) {
        m_BoxSeenTime = 0.0f;
        return;
    }
    m_BoxSeenTime += deltaTime;
    if (m_BoxSeenTime < kReactSeconds) {
        return;
    }
    m_BoxSeenTime = 0.0f;
    ZvLog::Info("player: tap \"" + box->m_BtnName1 + "\" on the message box (" + box->m_Content +
                ")");
    box->OnBtn3Click();
}

const std::vector<BundledPlayer::Visit>& BundledPlayer::LobbyVisits() {
    static const std::vector<Visit> visits = {
        {"profile",
         nullptr,
         {{UI_WND::WT_Main, "avatarTemp", "tap the avatar on the lobby", kAvatarLookSeconds},
          {UI_WND::WT_PlayerInfo, "bg.closeBtn", "close the profile", kReactSeconds}}},
        {"chest",
         nullptr,
         {{UI_WND::WT_Main, "chest1", "tap \"chest1\" on the lobby", kReactSeconds},
          {UI_WND::WT_ChestMainPanel, "timerBtn", "tap \"timerBtn\" on the chest window",
           kReactSeconds},
          {UI_WND::WT_ChestMainPanel, "closeBtn", "tap \"closeBtn\" on the chest window",
           kReactSeconds}}},
        // While its dot says there is something to collect. The menu's buttons slide in first;
        // the mailbox asks for its list again as it opens, and collects once the list is in.
        {"mailbox",
         [] { return DataManager::Inst->m_Prize.IsShowPrizeRed(); },
         {{UI_WND::WT_Main, "moreBtn", "tap \"moreBtn\" on the lobby", kReactSeconds},
          {UI_WND::WT_Main, "popBtns.mailBtn", "tap \"mailBtn\" on the lobby", kWindowLookSeconds},
          {UI_WND::WT_PrizePanel, "collectBtn", "tap \"collectBtn\" on the mailbox",
           kWindowLookSeconds, [] { return !DataManager::Inst->m_Prize.m_PrizeArray.empty(); }},
          {UI_WND::WT_PrizePanel, "bg.closeBtn", "close the mailbox", kWindowLookSeconds},
          {UI_WND::WT_Main, "closeGroupBtn", "close the lobby's menu", kReactSeconds}}},
    };
    return visits;
}

namespace {

UIBuyCardShowPanel* PackOpening() {
    return dynamic_cast<UIBuyCardShowPanel*>(
        UIManager::Inst->m_WndMgr->GetPanel(UI_WND::WT_BuyCardShowPanel));
}

// The drawn cards have flown in and may be opened.
bool CardsFlownIn() {
    const UIBuyCardShowPanel* show = PackOpening();
    return show != nullptr && show->_isBegin && show->_showBeginTime <= 0;
}

// The new card's lock has run out: its close hint shows.
bool NewCardClosable() {
    const auto* card =
        dynamic_cast<UINewCardPanel*>(UIManager::Inst->m_WndMgr->GetPanel(UI_WND::WT_NewCardPanel));
    return card != nullptr && card->_canCloseTime <= 0;
}

bool NoNewCardShown() {
    return !UIManager::Inst->m_WndMgr->IsPanelShow(UI_WND::WT_NewCardPanel);
}

// Every drawn card has turned and the show's back button is up.
bool PackOpened() {
    const UIBuyCardShowPanel* show = PackOpening();
    return show != nullptr && show->_isEnd && show->_backBtn != nullptr &&
           show->_backBtn->visible();
}

// The day quest the bundled account can claim has been claimed.
bool DayQuestClaimed() {
    const QuestData::QuestInfo* info = DataManager::Inst->m_Quest.GetQuestInfo(3);
    return info != nullptr && info->m_IsFinish;
}

// The leaderboards' first page of the cup ranking has come, before their tab changes.
bool CupRankingCame() {
    return DataManager::Inst->m_Rank.GetRankInfo(RankData::rgCup).pageDatas.count(1) != 0;
}

bool RankedGuildsCame() {
    return !DataManager::Inst->m_Tong.m_RankTongList.empty();
}

// The first top-up's package, bought through the payment, is synced back as bought up.
bool FirstTopupBoughtUp() {
    const auto* topup =
        UIManager::Inst->m_WndMgr->GetPanel<UIInitialTopup>(UI_WND::WT_InitialTopup);
    return topup != nullptr && topup->_showRedeemID > 0 &&
           DataManager::Inst->m_Rebate.IsRedeemFinish(topup->_showRedeemID);
}

// The season passport's first level shows its normal reward claimed: the server's masks came
// and the window drew them.
bool PassportFirstLevelClaimed() {
    const auto* pass = UIManager::Inst->m_WndMgr->GetPanel<UIPassportMain>(UI_WND::WT_PassportMain);
    if (pass == nullptr || pass->_subList == nullptr) {
        return false;
    }
    const auto* row = dynamic_cast<const platform::ui::Component*>(
        pass->_subList->GetChildByPath("level1.itemL"));
    const platform::ui::Controller* state = row != nullptr ? row->GetController("state") : nullptr;
    return state != nullptr && state->selectedIndex() == 2;
}

// The player swipes the shop's store column until the section is at the top of its view.
bool StoreShows(platform::ui::Component* UIShopTab2::*section) {
    auto* shop =
        dynamic_cast<UIShopPanel*>(UIManager::Inst->m_WndMgr->GetPanel(UI_WND::WT_ShopPanel));
    if (shop == nullptr || shop->_tab2 == nullptr) {
        return false;
    }
    shop->_tab2->ScrollToSection(shop->_tab2.get()->*section);
    return true;
}

bool StoreShowsDaily() {
    return StoreShows(&UIShopTab2::_dailyCom);
}

bool StoreShowsGold() {
    return StoreShows(&UIShopTab2::_goldBox);
}

// The gold pack the player paid for (the second of the store's gold packs) is synced back as
// bought, so the shop has drawn what it brought.
bool GoldPackSynced() {
    const std::vector<int32_t>* packs =
        ConfigManager::Inst->GetRedeemGroup(UIShopTab2::GOLD_REDEEM_GROUP);
    return packs != nullptr && packs->size() > 1 &&
           DataManager::Inst->m_Rebate.IsRedeem((*packs)[1]);
}

// The online gift on show has been online long enough to be collected.
bool OnlineGiftReleased() {
    const auto* gifts =
        UIManager::Inst->m_WndMgr->GetPanel<UIAdsGiftPanel>(UI_WND::WT_AdsGiftPanel);
    return gifts != nullptr && gifts->_showTimeSecond <= 0;
}

// The server has counted the claim of the first online gift, and the advert gifts have drawn
// it claimed: the next gift counts down, its video button greyed.
bool OnlineGiftClaimedAndRedrawn() {
    const std::vector<int32_t>* gifts =
        ConfigManager::Inst->GetRebateGroup(RebateData::ONLINE_GIFT_GROUP);
    if (gifts == nullptr || gifts->empty() ||
        DataManager::Inst->m_Rebate.GetRebateCount(gifts->front()) <= 0) {
        return false;
    }
    const auto* window =
        UIManager::Inst->m_WndMgr->GetPanel<UIAdsGiftPanel>(UI_WND::WT_AdsGiftPanel);
    return window != nullptr && window->TabPage() == UIAdsGiftPanel::kTabNewbie &&
           window->_showTimeSecond > 0 && window->_watchBtn != nullptr &&
           window->_watchBtn->grayed();
}

}  // namespace

namespace {

// The line the player sends on the world channel.
constexpr const char* kWorldLine = "hello from the lobby";

// The world line is back from the chat service in the channel's list; outside the chat group
// (a run without the chat service's settings) nothing comes back and the player moves on.
bool WorldLineBack() {
    const ChatMessageList* list = DataManager::Inst->m_Chat.GetMsgList(CHAT_TYPE::World);
    return !SDK::Ins().m_ChatWrapper.m_IsIMSDKGroupSocialJoin ||
           (list != nullptr && !list->empty() && list->back()->message == kWorldLine);
}

// The bundled second guild, which the player looks up by id from the guild home.
constexpr const char* kSecondTongID = "8";

// The second guild's info has come with its members.
bool SecondTongShown() {
    const TongData::FetchTongInfo& tong = DataManager::Inst->m_Tong.m_FetchTong;
    return tong.tongID == 8 && !tong.members.empty() && tong.members.front() != nullptr;
}

// The line the player sends in the guild chat.
constexpr const char* kGuildLine = "hello guild mates";

bool InAGuild() {
    return DataManager::Inst->m_Tong.m_TongID != 0;
}

// The guild line is back from the server in the guild's chat history, as the player's own.
bool GuildLineBack() {
    const World* world = World::Current();
    for (const auto& line : DataManager::Inst->m_Tong.m_ChatHistorys) {
        if (line != nullptr && line->chatMsg == kGuildLine && world != nullptr &&
            line->memberID == world->m_ClientPlayerID) {
            return true;
        }
    }
    return false;
}

// The advert donation's reward has been counted by the server.
bool AdvertDonationClaimed() {
    return DataManager::Inst->m_Rebate.GetRebateCount(TongData::kDonateRebateID) > 0;
}

// The server's guild-battle ranking has come, with the guild's own place.
bool GuildBattleRankingCame() {
    const TongData& tong = DataManager::Inst->m_Tong;
    return tong.m_TBRank > 0 && !tong.m_TongBattleRankList.empty();
}

// The guild battle is in its auction phase, where the battle tab's match button opens the
// auction.
bool GuildAuctionOpen() {
    return DataManager::Inst->m_Tong.m_TongBattleState == TongData::kAuctionBidState;
}

// The server's auction lots have come.
bool GuildAuctionLotsCame() {
    return !DataManager::Inst->m_Tong.m_AuctionItemList.empty();
}

}  // namespace

const std::vector<BundledPlayer::Visit>& BundledPlayer::AfterBattleVisits() {
    static const std::vector<Visit> visits = {
        // The advert gifts: their online gift is collected with its video once it is released,
        // its awards closed; the window is closed once it shows the next gift counting down. The
        // battle was won, so the lobby offers no after-battle advert.
        {"advert gifts",
         nullptr,
         {{UI_WND::WT_Main, "btnList1.b_ty_gg", "tap the advert-gift offer on the lobby",
           kBackInLobbySeconds},
          {UI_WND::WT_AdsGiftPanel, "watchBtn", "watch the online gift's video (tap \"watchBtn\")",
           kWindowLookSeconds, &OnlineGiftReleased},
          {UI_WND::WT_AwardsPanel, "bg.closeBtn", "close the online gift's awards",
           kWindowLookSeconds},
          {UI_WND::WT_AdsGiftPanel, "closeBtn",
           "close the advert gifts, the online gift claimed and the next one counting down",
           kWindowLookSeconds, &OnlineGiftClaimedAndRedrawn}}},
        // The card collection: card 1 into the empty deck 2, then its level-up, whose result window
        // is closed once its lock has run out; deck 1, the full one, is in use again at the end.
        // Leaving it lets the timed offer of the login pop up, which is closed.
        {"cards",
         nullptr,
         {{UI_WND::WT_Main, "tabHero", "tap \"tabHero\" on the lobby", kReactSeconds},
          {UI_WND::WT_CardMain, "subwnd.tabList.deck2", "tap deck 2 on the card collection",
           kWindowLookSeconds},
          {UI_WND::WT_CardMain, "subwnd.cardList.occ1.CardList.card1",
           "tap card 1 in the card collection", kWindowLookSeconds},
          {UI_WND::WT_CardDetail, "entranceBtn", "put card 1 into deck 2 (tap \"entranceBtn\")",
           kWindowLookSeconds},
          {UI_WND::WT_CardMain, "subwnd.usecard.slot1", "tap slot 1 of deck 2", kWindowLookSeconds,
           [] { return DataManager::Inst->m_Card.m_BattleCardGroups[1].m_CardIDs[0] == 1; }},
          {UI_WND::WT_CardDetail, "upBtn", "tap \"upBtn\" on the card detail", kWindowLookSeconds},
          {UI_WND::WT_CardUpSucPanel, "modelClose", "close the level-up result after its lock",
           UICardUpSucPanel::kCloseLockMs / 1000.0f + kReactSeconds},
          {UI_WND::WT_CardDetail, "closeBtn", "close the card detail", kWindowLookSeconds},
          {UI_WND::WT_CardMain, "subwnd.tabList.deck1", "tap deck 1 on the card collection",
           kReactSeconds},
          {UI_WND::WT_CardMain, "n41.backBtn", "close the card collection", kReactSeconds},
          {UI_WND::WT_TimedPopUpPanel, "closeBtn", "close the timed offer", kWindowLookSeconds}}},
        // The activity hub's arena: the first offered card is picked, and the arena is left once
        // the server's answer has moved the pick on to the next slot.
        {"arena",
         nullptr,
         {{UI_WND::WT_Main, "tabActivity", "tap \"tabActivity\" on the lobby", kReactSeconds},
          {UI_WND::WT_ActivityMain, "listCom.openList.tile2", "tap the arena on the activity hub",
           kWindowLookSeconds},
          {UI_WND::WT_ActivityArenaWnd, "btn1", "pick the first offered card (tap \"btn1\")",
           kWindowLookSeconds},
          {UI_WND::WT_ActivityArenaWnd, "bg.backBtn", "close the arena, now on slot 2",
           kWindowLookSeconds,
           [] {
               const auto* arena = UIManager::Inst->m_WndMgr->GetPanel<UIActivityArenaWnd>(
                   UI_WND::WT_ActivityArenaWnd);
               return arena != nullptr && arena->_curSelectIndex >= 1;
           }},
          {UI_WND::WT_ActivityMain, "backBtn", "close the activity hub", kReactSeconds}}},
        // Ten cards for the login's draw ticket, opened one by one once they have flown in; the
        // bundled ten hold two new cards, each closed once its lock has run out, while the
        // opening waits. The rest are opened at once, then the way back to the lobby.
        {"card draw",
         nullptr,
         {{UI_WND::WT_Main, "tabDraw", "tap \"tabDraw\" on the lobby", kReactSeconds},
          {UI_WND::WT_BuyCardPanel, "buy10", "tap \"buy10\" on the card draw", kWindowLookSeconds},
          {UI_WND::WT_BuyCardShowPanel, "oneKeyOpen", "tap \"oneKeyOpen\" on the pack opening",
           kReactSeconds, &CardsFlownIn},
          {UI_WND::WT_NewCardPanel, "closeEvtbg", "close the new card", kReactSeconds,
           &NewCardClosable},
          {UI_WND::WT_NewCardPanel, "closeEvtbg", "close the new card", kReactSeconds,
           &NewCardClosable},
          {UI_WND::WT_BuyCardShowPanel, "onKeyQuickOpen",
           "tap \"onKeyQuickOpen\" on the pack opening", kReactSeconds, &NoNewCardShown},
          {UI_WND::WT_BuyCardShowPanel, "backBtn", "tap \"backBtn\" on the pack opening",
           kReactSeconds, &PackOpened},
          {UI_WND::WT_BuyCardPanel, "bg.backBtn", "tap \"backBtn\" on the card draw",
           kReactSeconds}}},
        // The quests: the day page, the present of its finished quest collected through the
        // advert box, with the awards it brings; then the season road, last season's top three with
        // the rank prizes, and
        // the leaderboards it opens, on their guild tab once the cup ranking's page has come,
        // closed once the ranked guilds have come.
        {"quests and rankings",
         nullptr,
         {{UI_WND::WT_Main, "questBtn", "tap \"questBtn\" on the lobby", kReactSeconds},
          {UI_WND::WT_QuestPanel, "bg.tab1", "open the day quests (tap \"tab1\")",
           kWindowLookSeconds},
          {UI_WND::WT_QuestPanel, "Daily.list.quest3.getBtn",
           "tap \"getBtn\" of the finished day quest", kWindowLookSeconds},
          {UI_WND::WT_AdMessageBox, "itemList.collectBtn",
           "collect its present (tap \"collectBtn\")", kWindowLookSeconds},
          {UI_WND::WT_AwardsPanel, "bg.closeBtn", "close the awards of the quest's present",
           kWindowLookSeconds},
          {UI_WND::WT_QuestPanel, "bg.closeBtn", "close the quest window", kReactSeconds,
           &DayQuestClaimed},
          {UI_WND::WT_Main, "seasonBtn", "tap \"seasonBtn\" on the lobby", kReactSeconds},
          {UI_WND::WT_RankSeasonMain, "famousBtn", "tap \"famousBtn\" on the season road",
           kWindowLookSeconds},
          {UI_WND::WT_RankTop3, "previewBtn", "tap \"previewBtn\" on the top three",
           kWindowLookSeconds},
          {UI_WND::WT_RankAward, "bg.closeBtn", "close the rank prizes", kWindowLookSeconds},
          {UI_WND::WT_RankTop3, "rankBtn", "tap \"rankBtn\" on the top three", kReactSeconds},
          // The top three stands over the leaderboards it opened.
          {UI_WND::WT_RankTop3, "bg.closeBtn", "close the top three", kReactSeconds},
          {UI_WND::WT_RankMain, "guildBtn", "tap the guild tab of the leaderboards",
           kWindowLookSeconds, &CupRankingCame},
          {UI_WND::WT_RankMain, "bg.backBtn", "close the leaderboards", kWindowLookSeconds,
           &RankedGuildsCame},
          {UI_WND::WT_RankSeasonMain, "bg.backBtn", "close the season road", kReactSeconds}}},
        // The top-up offers of the lobby's side lists: the first top-up's day-1 package is
        // bought (the pre-pay order starts the payment, the purchase sync comes back), then a
        // look at the daily benefit and the accumulated top-up, which the live timed offer has
        // pushed into the third list.
        {"top-up offers",
         nullptr,
         {{UI_WND::WT_Main, "btnList2.b_ty_sc", "tap the first top-up offer on the lobby",
           kReactSeconds},
          {UI_WND::WT_InitialTopup, "getBtn", "buy the day 1 package (tap \"getBtn\")",
           kWindowLookSeconds},
          {UI_WND::WT_InitialTopup, "closeBtn", "close the first top-up, its package bought up",
           kWindowLookSeconds, &FirstTopupBoughtUp},
          {UI_WND::WT_Main, "btnList2.b_ty_mrcz", "tap the daily benefit offer on the lobby",
           kReactSeconds},
          {UI_WND::WT_DailyBenefit, "closeBtn", "close the daily benefit", kWindowLookSeconds},
          {UI_WND::WT_Main, "btnList3.b_ty_flkh", "tap the accumulated top-up offer on the lobby",
           kReactSeconds},
          {UI_WND::WT_AccumulativeTopupPanel, "closeBtn", "close the accumulated top-up",
           kWindowLookSeconds}}},
        // The first team competition from the activity hub: its notice, the join, and the team's
        // places filling in one by one before the way back.
        {"team competition",
         nullptr,
         {{UI_WND::WT_Main, "tabActivity", "tap \"tabActivity\" on the lobby", kReactSeconds},
          {UI_WND::WT_ActivityMain, "listCom.openList.tile0",
           "tap the first team competition on the activity hub", kWindowLookSeconds},
          {UI_WND::WT_ActivityNotifyWnd, "joinBtn",
           "join the first team competition (tap \"joinBtn\")", kWindowLookSeconds},
          {UI_WND::WT_BaseImpactPanel, "backBtn",
           "close the team competition once its places have filled in", kReactSeconds,
           [] {
               const auto* team = UIManager::Inst->m_WndMgr->GetPanel<UIBaseImpactPanel>(
                   UI_WND::WT_BaseImpactPanel);
               return team != nullptr && team->_showFillAniRankCount == -1 &&
                      DataManager::Inst->m_CompeteData.IsJoinedInCompete(
                          UIBaseImpactPanel::COMPETE_TYPE);
           }},
          {UI_WND::WT_ActivityMain, "backBtn", "close the activity hub after the team competition",
           kReactSeconds}}},
        // The rotating event's PvP window: its fight joins the event's queue 7 and shows the
        // wait window, whose cancel leaves that queue; the wait window closes on the server's
        // answer, and the PvP window after it.
        {"rotating event",
         nullptr,
         {{UI_WND::WT_Main, "loopActivityBtn", "tap \"loopActivityBtn\" on the lobby",
           kReactSeconds},
          {UI_WND::WT_LoopPvPMainPanel, "fightBtn", "tap \"fightBtn\" on the rotating event",
           kWindowLookSeconds},
          {UI_WND::WT_SearchPanel, "cancelBtn", "cancel the rotating event's match",
           kWindowLookSeconds},
          {UI_WND::WT_LoopPvPMainPanel, "backBtn", "close the rotating event", kReactSeconds,
           [] { return !UIManager::Inst->m_WndMgr->IsPanelShow(UI_WND::WT_SearchPanel); }}}},
        // The shop on its store tab: the daily shop's free box is bought at once, a priced one
        // through the confirmation, then a gold pack is paid through the publisher and synced
        // back; a look at the cup pass and the fund tabs, and the way back to the lobby.
        {"shop",
         nullptr,
         {{UI_WND::WT_Main, "tabShop", "tap \"tabShop\" on the lobby", kReactSeconds},
          {UI_WND::WT_ShopPanel, "tab2.daily.ShopHeroList.box2.buyBtn",
           "buy the daily shop's free box 2", kWindowLookSeconds, &StoreShowsDaily},
          {UI_WND::WT_ShopPanel, "tab2.daily.ShopHeroList.box3.buyBtn",
           "tap the daily shop's priced box 3", kReactSeconds},
          {UI_WND::WT_ShopConfirmPanel, "buyBtn", "confirm the priced box", kWindowLookSeconds},
          {UI_WND::WT_ShopPanel, "tab2.gold.goldList.pack2", "buy gold pack 2", kWindowLookSeconds,
           &StoreShowsGold},
          {UI_WND::WT_ShopPanel, "tabList.pass", "open the cup pass tab", kWindowLookSeconds,
           &GoldPackSynced},
          {UI_WND::WT_ShopPanel, "tabList.fund", "open the fund tab", kWindowLookSeconds},
          {UI_WND::WT_ShopPanel, "backBtn", "close the shop", kWindowLookSeconds}}},
        // The chat on its social tab, a line sent on the world tab and closed once the chat
        // service has brought it back into the list; then the friends and the game club from the
        // lobby's menu.
        {"social",
         nullptr,
         {{UI_WND::WT_Main, "chatBtn", "tap \"chatBtn\" on the lobby", kReactSeconds},
          {UI_WND::WT_ChatPanel, "bg.tab2", "tap the world tab on the chat", kWindowLookSeconds},
          {UI_WND::WT_ChatPanel, "input", "type a line on the world tab", kReactSeconds, nullptr,
           kWorldLine},
          {UI_WND::WT_ChatPanel, "sendBtn", "send the line (tap \"sendBtn\")", kReactSeconds},
          {UI_WND::WT_ChatPanel, "bg.closeBtn", "close the chat, the line in its list",
           kWindowLookSeconds, &WorldLineBack},
          {UI_WND::WT_Main, "moreBtn", "tap \"moreBtn\" on the lobby", kReactSeconds},
          {UI_WND::WT_Main, "popBtns.friendBtn", "tap \"friendBtn\" on the lobby",
           kWindowLookSeconds},
          {UI_WND::WT_FriendPanel, "bg.closeBtn", "close the friends", kWindowLookSeconds},
          {UI_WND::WT_Main, "popBtns.circleBtn", "tap \"circleBtn\" on the lobby", kReactSeconds},
          {UI_WND::WT_GameCirclePanel, "closeBtn", "close the game club", kWindowLookSeconds},
          {UI_WND::WT_Main, "closeGroupBtn", "close the lobby's menu", kReactSeconds}}},
        // The season passport from the lobby: the normal reward of its first reached level is
        // claimed, and the window is closed once the server's answer shows it claimed.
        {"season passport",
         nullptr,
         {{UI_WND::WT_Main, "passportBtn", "tap \"passportBtn\" on the lobby", kReactSeconds},
          {UI_WND::WT_PassportMain, "awardsTemp.list.level1.itemL",
           "claim the normal reward of the passport's first level", kWindowLookSeconds},
          {UI_WND::WT_PassportMain, "fullbg.backBtn",
           "close the season passport, its first level claimed", kReactSeconds,
           &PassportFirstLevelClaimed}}},
        // The guild the server put the player in after login: its home opens on the chat tab
        // with the welcome of a new member, which is closed; a line goes out in the guild chat
        // and comes back in the list, the member tab is sorted once, and the player donates by
        // watching an advert. Then the battle tab, with the guild-battle ranking and the auction
        // of the auction phase; the passport tab with the detail of today's experience; and a
        // look at the shop tab.
        {"guild",
         &InAGuild,
         {{UI_WND::WT_Main, "tabTong", "tap \"tabTong\" on the lobby", kBackInLobbySeconds},
          {UI_WND::WT_TongMain, "welcome.closeBtn", "close the guild's welcome",
           kWindowLookSeconds},
          {UI_WND::WT_TongMain, "guildChat.input", "type a line in the guild chat", kReactSeconds,
           nullptr, kGuildLine},
          {UI_WND::WT_TongMain, "guildChat.sendBtn", "send the guild line (tap \"sendBtn\")",
           kReactSeconds},
          {UI_WND::WT_TongMain, "guildBtns.member", "open the member tab, the line in the chat",
           kWindowLookSeconds, &GuildLineBack},
          {UI_WND::WT_TongMain, "guildMember.SortBtn", "sort the members (tap \"SortBtn\")",
           kWindowLookSeconds},
          {UI_WND::WT_TongMain, "donateBtn", "open the guild donation (tap \"donateBtn\")",
           kReactSeconds},
          {UI_WND::WT_TongDonate, "adtBtn", "donate by watching an advert (tap \"adtBtn\")",
           kWindowLookSeconds},
          {UI_WND::WT_AwardsPanel, "bg.closeBtn", "close the donation's awards",
           kWindowLookSeconds},
          {UI_WND::WT_TongDonate, "bg.closeBtn", "close the guild donation, the advert's reward in",
           kReactSeconds, &AdvertDonationClaimed},
          {UI_WND::WT_TongMain, "guildBtns.battle", "open the battle tab", kReactSeconds},
          {UI_WND::WT_TongMain, "guildBattle.GuildRank",
           "open the guild-battle ranking (tap \"GuildRank\")", kWindowLookSeconds},
          {UI_WND::WT_TongBattleRankPanel, "bg.closeBtn",
           "close the guild-battle ranking, the ranked guilds in", kWindowLookSeconds,
           &GuildBattleRankingCame},
          {UI_WND::WT_TongMain, "guildBattle.MatchingBtn",
           "open the guild auction (tap \"MatchingBtn\")", kReactSeconds, &GuildAuctionOpen},
          {UI_WND::WT_AuctionPanel, "bg.closeBtn", "close the guild auction, its lots in",
           kWindowLookSeconds, &GuildAuctionLotsCame},
          {UI_WND::WT_TongMain, "guildBtns.box", "open the passport tab", kReactSeconds},
          {UI_WND::WT_TongMain, "guildBox.addBtn",
           "open the guild passport's detail (tap \"addBtn\")", kWindowLookSeconds},
          {UI_WND::WT_TongPassportDetail, "bg.closeBtn", "close the guild passport's detail",
           kWindowLookSeconds},
          {UI_WND::WT_TongMain, "guildBtns.shop", "open the shop tab", kReactSeconds},
          {UI_WND::WT_TongMain, "bg.backBtn", "close the guild home", kWindowLookSeconds}}},
        // The guild search from the guild home's member menu: the bundled second guild's id
        // typed, its info with its members, and the way back through the menu's cover.
        {"guild search",
         nullptr,
         {{UI_WND::WT_Main, "tabTong", "tap \"tabTong\" on the lobby", kReactSeconds},
          {UI_WND::WT_TongMain, "manageBtn", "open the guild home's menu (tap \"manageBtn\")",
           kWindowLookSeconds},
          {UI_WND::WT_TongMain, "membersBtns.search", "tap \"search\" in the guild home's menu",
           kReactSeconds},
          {UI_WND::WT_SearchTong, "input", "type the second guild's id", kReactSeconds, nullptr,
           kSecondTongID},
          {UI_WND::WT_SearchTong, "searchBtn", "search the guild (tap \"searchBtn\")",
           kReactSeconds},
          {UI_WND::WT_TongInfo, "bg.closeBtn", "close the second guild's info", kWindowLookSeconds,
           &SecondTongShown},
          {UI_WND::WT_TongMain, "btnsCover", "close the guild home's menu", kReactSeconds},
          {UI_WND::WT_TongMain, "bg.backBtn", "close the guild home, the search done",
           kReactSeconds}}},
    };
    return visits;
}

const std::vector<BundledPlayer::Visit>& BundledPlayer::ResultVisits() {
    // The confirm hides the result and, off the lobby map, asks to go back there; a map without
    // that request (an arena) waits for the server to send the player back.
    static const std::vector<Visit> visits = {
        {"result",
         nullptr,
         {{UI_WND::WT_BattleResult, "detailBtn", "tap \"detailBtn\" on the result window",
           kWindowLookSeconds},
          {UI_WND::WT_BattleResultDetail, "bg.closeBtn",
           "tap \"bg.closeBtn\" on the statistics window", kWindowLookSeconds},
          {UI_WND::WT_BattleResult, "confirmBtn", "tap \"confirmBtn\" on the result window",
           kWindowLookSeconds}}},
    };
    return visits;
}

namespace {

// The first unit of a card the opponent has on the field, or null.
const Npc* OpponentUnit() {
    const World* world = World::Current();
    for (const BattleData::BattleCardInfo& entry : DataManager::Inst->m_Battle.m_DestBattleCards) {
        const Npc* npc = world != nullptr ? world->GetNpc(entry.m_NpcID) : nullptr;
        if (npc != nullptr && npc->m_CardID != 0) {
            return npc;
        }
    }
    return nullptr;
}

}  // namespace

bool BundledPlayer::LookAtCardDetail(float deltaTime) {
    if (m_CardLook == CardLook::Done) {
        return true;
    }
    UIManager& ui = *UIManager::Inst;
    const UIBasePanel* detail = ui.m_WndMgr->GetPanel(UI_WND::WT_CardDetailBattle);
    const bool shown = detail != nullptr && detail->IsShow() && detail->m_HideAniTime <= 0;
    platform::ui::TestDriver& finger = Screen(ui);
    m_CardLookTime += deltaTime;
    const auto giveUp = [this](const std::string& why) {
        ZvLog::Warning("player: the look at the battlefield card detail ends: " + why);
        m_CardLook = CardLook::Done;
        return true;
    };
    const auto next = [this](CardLook step) {
        m_CardLook = step;
        m_CardLookTime = 0.0f;
        m_CardSeenTime = 0.0f;
        return false;
    };
    switch (m_CardLook) {
        case CardLook::HoldCard: {
            // Looked at once the opponent has a unit on the field to tap afterwards.
            if (OpponentUnit() == nullptr) {
                m_CardLookTime = 0.0f;
                return true;
            }
            if (m_CardLookTime < kReactSeconds) {
                return false;
            }
            if (!finger.Press(std::string(kBattleView) + ".card1")) {
                return giveUp("hand card 1 is not there to hold");
            }
            const int32_t card = DataManager::Inst->m_Battle.m_HandCards[0];
            ZvLog::Info("player: hold hand card 1 (card " + std::to_string(card) + ")");
            return next(CardLook::ReleaseCard);
        }
        case CardLook::ReleaseCard:
            if (m_CardLookTime < kHoldSeconds) {
                return false;
            }
            finger.Release();
            return next(CardLook::CloseHeld);
        case CardLook::CloseHeld:
        case CardLook::CloseUnit:
            if (!shown) {
                m_CardSeenTime = 0.0f;
                return m_CardLookTime >= kVisitGiveUpSeconds && giveUp("the detail did not open");
            }
            m_CardSeenTime += deltaTime;
            if (m_CardSeenTime < kWindowLookSeconds) {
                return false;
            }
            if (!finger.Tap(std::string("WT_CardDetailBattle.bg.closeBtn"))) {
                return giveUp("its close button is not there to tap");
            }
            ZvLog::Info("player: close the battlefield card detail");
            return next(m_CardLook == CardLook::CloseHeld ? CardLook::TapUnit : CardLook::Leaving);
        case CardLook::Leaving:
            // Its hide animation still covers the battle screen.
            if (detail != nullptr && detail->IsShow()) {
                return false;
            }
            m_CardLook = CardLook::Done;
            return true;
        case CardLook::TapUnit: {
            if (detail != nullptr && detail->IsShow()) {
                return false;
            }
            const Npc* unit = OpponentUnit();
            if (unit == nullptr) {
                return giveUp("the opponent has no unit on the field");
            }
            const platform::engine::Vec3 at = UICommonFun::GameToScreenPoint(
                unit->m_RepresentX, unit->m_RepresentY, unit->m_RLZ, false);
            const std::string card = std::to_string(unit->m_CardID);
            const platform::ui::Object* hit = ui.GetToolkit()->GetStage().HitTest({at.x, at.y});
            const UIBasePanel* screen = ui.m_WndMgr->GetPanel(UI_WND::WT_BattleMain);
            const platform::ui::Object* up = hit;
            while (up != nullptr && screen != nullptr && up != screen->m_View) {
                up = up->parent();
            }
            // Only where the camera shows the unit on the battle screen does a finger reach it.
            if (up == nullptr || up != (screen != nullptr ? screen->m_View : nullptr) ||
                !finger.TapAt(at.x, at.y)) {
                const std::string where = "(" + std::to_string(static_cast<int32_t>(at.x)) + ", " +
                                          std::to_string(static_cast<int32_t>(at.y)) + ")";
                const std::string reason = hit != nullptr
                                               ? "its place " + where + " hits \"" +
                                                     platform::ui::TestDriver::PathOf(hit) + "\""
                                               : "its place " + where + " is off the screen";
                return GiveUpUnreached("the opponent's unit of card " + card, reason) &&
                       giveUp("the opponent's unit is out of reach");
            }
            Reached();
            ZvLog::Info("player: tap the opponent's unit of card " + card);
            return next(CardLook::CloseUnit);
        }
        case CardLook::Done:
            break;
    }
    return true;
}

namespace {

// Whether a shown window is still in its hide animation: what it covers is not tapped yet.
bool WindowLeaving(const UIWndManager& windows) {
    return std::any_of(windows.m_AllEventPanels.begin(), windows.m_AllEventPanels.end(),
                       [&](UI_WND wnd) {
                           const UIBasePanel* panel = windows.GetPanel(wnd);
                           return panel != nullptr && panel->IsShow() && panel->m_HideAniTime > 0;
                       });
}

}  // namespace

void BundledPlayer::LookAround(float deltaTime) {
    const UIManager* ui = UIManager::Inst;
    const World* world = World::Current();
    if (ui == nullptr || ui->m_WndMgr == nullptr || ui->GetToolkit() == nullptr ||
        !DataManager::Inst->m_IsLoadLoginData) {
        return;
    }
    switch (m_Tour) {
        case Tour::Lobby:
            if (MakeVisits(LobbyVisits(), deltaTime)) {
                m_Tour = Tour::WaitBattle;
                m_Visit = 0;
            }
            return;
        case Tour::WaitBattle:
            if (BattleScreenShown()) {
                m_Tour = Tour::WaitLobby;
            }
            return;
        case Tour::WaitLobby:
            // The visits after a battle start once the lobby is back, not while it loads.
            if (world != nullptr && world->m_ClientMapID == LogicDef::CITY_MAP_ID &&
                ui->m_WndMgr->IsPanelShow(UI_WND::WT_Main) && !BattleScreenShown()) {
                m_Tour = Tour::AfterBattle;
                m_VisitWait = 0.0f;
            }
            return;
        case Tour::AfterBattle:
            if (MakeVisits(AfterBattleVisits(), deltaTime)) {
                m_Tour = Tour::Done;
            }
            return;
        case Tour::Done:
            return;
    }
}

bool BundledPlayer::MakeVisits(const std::vector<Visit>& visits, float deltaTime) {
    if (m_Visit >= visits.size()) {
        return true;
    }
    UIManager& ui = *UIManager::Inst;
    UIWndManager& windows = *ui.m_WndMgr;
    const Visit& visit = visits[m_Visit];
    const VisitTap& tap = visit.taps[m_VisitTap];
    m_VisitWait += deltaTime;
    const UIBasePanel* panel = windows.GetPanel(tap.shown);
    if (panel == nullptr || !windows.IsPanelShow(tap.shown) || WindowLeaving(windows) ||
        (tap.ready != nullptr && !tap.ready())) {
        m_VisitSeen = 0.0f;
        if (m_VisitWait >= kVisitGiveUpSeconds) {
            ZvLog::Warning(std::string("player: \"") + tap.path + "\" on window " +
                           std::to_string(static_cast<int32_t>(tap.shown)) +
                           " is not there to tap: the " + visit.name + " visit ends");
            EndVisit();
        }
        return false;
    }
    m_VisitSeen += deltaTime;
    if (m_VisitSeen < tap.lookSeconds) {
        return false;
    }
    if (m_VisitTap == 0 && visit.wanted != nullptr && !visit.wanted()) {
        ZvLog::Info(std::string("player: nothing calls for the ") + visit.name + " visit");
        EndVisit();
        return m_Visit >= visits.size();
    }
    // The login's pop-ups stand between the player and the lobby: closed first.
    if (tap.shown == UI_WND::WT_Main) {
        CloseWindowsOverLobby();
    }
    // Through the screen, as a finger would: a window still over the button takes the tap
    // instead, and the player looks again a moment later, until the visit is given up.
    const std::string path = platform::ui::TestDriver::PathOf(panel->m_View) + "." + tap.path;
    const platform::ui::TestDriver::Result tapped =
        tap.typed != nullptr ? Screen(ui).Type(path, tap.typed) : Screen(ui).Tap(path);
    m_VisitSeen = 0.0f;
    if (!tapped) {
        if (GiveUpUnreached(tap.path, tapped.message.substr(0, tapped.message.find('\n')))) {
            ZvLog::Warning(std::string("player: the ") + visit.name + " visit ends");
            EndVisit();
        }
        return false;
    }
    Reached();
    ZvLog::Info(std::string("player: ") + tap.what);
    m_VisitWait = 0.0f;
    if (++m_VisitTap == visit.taps.size()) {
        EndVisit();
    }
    return m_Visit >= visits.size();
}

void BundledPlayer::EndVisit() {
    ++m_Visit;
    m_VisitTap = 0;
    m_VisitWait = 0.0f;
    m_VisitSeen = 0.0f;
}

}  // namespace game
