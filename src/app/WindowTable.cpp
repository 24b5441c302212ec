/*
 * Connects window ids to C++ classes at one point, so code that opens a window needs the id and
 * not the class. Each Add call puts a small factory into UIWndClassTable; no window object is made
 * until such a factory is called. RegisterWindows also gives UIWndManager two functions to call
 * for facts about the application and the data store. An id listed here has its class only after
 * RegisterWindows has run.
 */
#include "app/WindowTable.h"

#include <memory>

#include "app/App.h"
#include "data/DataManager.h"
#include "ui/activity/UIActivityArenaWnd.h"
#include "ui/activity/UIActivityAwardPanel.h"
#include "ui/activity/UIActivityMainPanel.h"
#include "ui/activity/UIActivityNotifyWnd.h"
#include "ui/activity/UIActivityRankPanel.h"
#include "ui/activity/UIActivityRuneWnd.h"
#include "ui/activity/UIBaseImpactPanel.h"
#include "ui/activity/UIChallengeMainPanel.h"
#include "ui/activity/UIChickenEquip.h"
#include "ui/activity/UIChickenMainPanel.h"
#include "ui/activity/UIHeroRacingWnd.h"
#include "ui/activity/UILoopBossMainPanel.h"
#include "ui/activity/UILoopBossRankPanel.h"
#include "ui/activity/UILoopGiftPanel.h"
#include "ui/activity/UILoopPassportMain.h"
#include "ui/activity/UILoopPvPMainPanel.h"
#include "ui/activity/UILoopShopWnd.h"
#include "ui/battle/UIArenaBattleSearchPanel.h"
#include "ui/battle/UIBattleGroupDetail.h"
#include "ui/battle/UIBattleMain.h"
#include "ui/battle/UIBattleResult.h"
#include "ui/battle/UIBattleResultDetail.h"
#include "ui/battle/UIBattleRoom.h"
#include "ui/battle/UIHeadNamePanel.h"
#include "ui/battle/UIPrematchPanel.h"
#include "ui/battle/UISceneChatPanel.h"
#include "ui/battle/UISceneNotify.h"
#include "ui/battle/UISearchPanel.h"
#include "ui/battle/UITongBattleSearchPanel.h"
#include "ui/cards/UIAchievePanel.h"
#include "ui/cards/UICardDetail.h"
#include "ui/cards/UICardDetailBattle.h"
#include "ui/cards/UICardMainPanel.h"
#include "ui/cards/UICardSkinPanel.h"
#include "ui/cards/UICardUpSucPanel.h"
#include "ui/cards/UINewCardPanel.h"
#include "ui/cards/UIQuestPanel.h"
#include "ui/cards/UIRankAward.h"
#include "ui/cards/UIRankMain.h"
#include "ui/cards/UIRankSeasonMain.h"
#include "ui/cards/UIRankTop3.h"
#include "ui/cards/UITongBattleRankPanel.h"
#include "ui/core/UIMessageBox.h"
#include "ui/core/UINotifyPanel.h"
#include "ui/core/UITipPanel.h"
#include "ui/core/UIWndClassTable.h"
#include "ui/core/UIWndManager.h"
#include "ui/guild/UIAuctionPanel.h"
#include "ui/guild/UIChatPanel.h"
#include "ui/guild/UICollectRedPacketPanel.h"
#include "ui/guild/UICreateTong.h"
#include "ui/guild/UIFriendPanel.h"
#include "ui/guild/UIInviteFriendPanel.h"
#include "ui/guild/UIModifyTongNotice.h"
#include "ui/guild/UIRecommendTong.h"
#include "ui/guild/UISearchTong.h"
#include "ui/guild/UISendRedPacketPanel.h"
#include "ui/guild/UITongApply.h"
#include "ui/guild/UITongDonate.h"
#include "ui/guild/UITongInfo.h"
#include "ui/guild/UITongMain.h"
#include "ui/guild/UITongPassportDetail.h"
#include "ui/guild/UITongSetting.h"
#include "ui/lobby/UIAnnouncePanel.h"
#include "ui/lobby/UIAwardsBoxPanel.h"
#include "ui/lobby/UIAwardsPanel.h"
#include "ui/lobby/UIChangeName.h"
#include "ui/lobby/UIChangeSkinPanel.h"
#include "ui/lobby/UIChestMainPanel.h"
#include "ui/lobby/UIConnectServerPanel.h"
#include "ui/lobby/UIDebugView.h"
#include "ui/lobby/UIEditAvator.h"
#include "ui/lobby/UIFetchPlayer.h"
#include "ui/lobby/UIGuidePanel.h"
#include "ui/lobby/UILoadingPanel.h"
#include "ui/lobby/UILoginPanel.h"
#include "ui/lobby/UIMainPanel.h"
#include "ui/lobby/UIPlayerInfo.h"
#include "ui/lobby/UIPrizePanel.h"
#include "ui/lobby/UIRedeemCode.h"
#include "ui/lobby/UIRulePanel.h"
#include "ui/lobby/UIServerListPanel.h"
#include "ui/lobby/UISettingsPanel.h"
#include "ui/shop/UIAccumulativeTopupPanel.h"
#include "ui/shop/UIActivityShopPanel.h"
#include "ui/shop/UIAdMessageBox.h"
#include "ui/shop/UIAdsDetail.h"
#include "ui/shop/UIAdsGiftPanel.h"
#include "ui/shop/UIAfterBattleAd.h"
#include "ui/shop/UIBuyCardPanel.h"
#include "ui/shop/UIBuyCardShowPanel.h"
#include "ui/shop/UIDailyBenefit.h"
#include "ui/shop/UIDrawCards50.h"
#include "ui/shop/UIGameCirclePanel.h"
#include "ui/shop/UIInitialTopup.h"
#include "ui/shop/UINewbieBenefit.h"
#include "ui/shop/UINoAdsPopupPanel.h"
#include "ui/shop/UIPassportBuy.h"
#include "ui/shop/UIPassportMain.h"
#include "ui/shop/UISeasonChallengePanel.h"
#include "ui/shop/UISevendaysGoldPanel.h"
#include "ui/shop/UIShopConfirmPanel.h"
#include "ui/shop/UIShopPanel.h"
#include "ui/shop/UITimedPopUpPanel.h"

namespace game {

namespace {

// Turns a class into a factory for its id. The class is fixed at compile time through T, so the
// lambda captures nothing and stays valid for as long as the table keeps it. T must be a complete
// type that can be built without arguments, which is why the header of a window has to be included
// above and a forward declaration is not enough. Every call of the factory makes a new object and
// passes its ownership to the caller.
template <class T>
void Add(UI_WND wnd) {
    UIWndClassTable::Register(wnd, [] { return std::make_unique<T>(); });
}

// Reads the flag afresh on each call, so a later change in the store is seen without registering
// again. Without a store the answer is false, which lets the function be installed and called
// before DataManager exists or after it is gone.
bool ShowScreenEffect() {
    return DataManager::Inst != nullptr && DataManager::Inst->m_ShowScreenEffect;
}

}  // namespace

// To add a window, include its header above and add one line here with its class and its id.
// Nothing checks that the two belong together: any window class compiles with any id, so a wrong
// pair would show up only when the window is opened. Here each class has one id and each id
// appears once. The lines do not depend on each other, so their order carries no meaning.
void RegisterWindows() {
    Add<UIMessageBox>(UI_WND::WT_MessageBox);
    // This class also needs a callback of its own: InstallUIRootHooks sets the function through
    // which it takes the next rank notice from the player store. Registering the class here does
    // not set that function.
    Add<UINotifyPanel>(UI_WND::WT_NotifyPanel);
    Add<UITipPanel>(UI_WND::WT_TipPanel);
    Add<UIConnectServerPanel>(UI_WND::WT_ConnectServerPanel);
    // LoginFlow opens this id when the player gives up the place in the gateway queue, so the
    // login flow relies on this line without naming the class.
    Add<UILoginPanel>(UI_WND::WT_Login);
    // LoginFlow opens this id with the argument 2 when the game login is refused because the role
    // is frozen.
    Add<UIServerListPanel>(UI_WND::WT_ServerList);
    Add<UILoadingPanel>(UI_WND::WT_LoadingPanel);
    Add<UIMainPanel>(UI_WND::WT_Main);
    Add<UIBattleRoom>(UI_WND::WT_BattleRoom);
    Add<UILoopBossMainPanel>(UI_WND::WT_LoopBossMainPanel);
    Add<UIRulePanel>(UI_WND::WT_RulePanel);
    Add<UISettingsPanel>(UI_WND::WT_Settings);
    Add<UIRedeemCode>(UI_WND::WT_RedeemCode);
    Add<UIPrizePanel>(UI_WND::WT_PrizePanel);
    // There is no header named after this class in the list above; its declaration comes in
    // through one of the others, so removing an include that looks unrelated can break this line.
    Add<UIPrizeInfoPanel>(UI_WND::WT_PrizeInfoPanel);
    Add<UIDebugView>(UI_WND::WT_DebugView);
    Add<UIAnnouncePanel>(UI_WND::WT_AnnouncePanel);
    Add<UIAwardsPanel>(UI_WND::WT_AwardsPanel);
    Add<UIAwardsBoxPanel>(UI_WND::WT_AwardsBoxPanel);
    Add<UIChangeSkinPanel>(UI_WND::WT_ChangeSkinPanel);
    Add<UIChestMainPanel>(UI_WND::WT_ChestMainPanel);
    Add<UIGuidePanel>(UI_WND::WT_GuidePanel);
    Add<UIPlayerInfo>(UI_WND::WT_PlayerInfo);
    Add<UIFetchPlayer>(UI_WND::WT_FetchPlayer);
    Add<UIChangeName>(UI_WND::WT_ChangeName);
    Add<UIEditAvator>(UI_WND::WT_EditAvator);
    Add<UIBattleMain>(UI_WND::WT_BattleMain);
    Add<UIPrematchPanel>(UI_WND::WT_PrematchPanel);
    // The three search windows are separate classes with separate ids, so a change to one of these
    // lines leaves the other two as they are.
    Add<UISearchPanel>(UI_WND::WT_SearchPanel);
    Add<UITongBattleSearchPanel>(UI_WND::WT_TongBattleSearchPanel);
    Add<UIArenaBattleSearchPanel>(UI_WND::WT_ArenaBattleSearchPanel);
    Add<UIActivityMainPanel>(UI_WND::WT_ActivityMain);
    Add<UIActivityAwardPanel>(UI_WND::WT_ActivityAwardPanel);
    Add<UIActivityArenaWnd>(UI_WND::WT_ActivityArenaWnd);
    Add<UIActivityRuneWnd>(UI_WND::WT_ActivityRuneWnd);
    Add<UIActivityRankPanel>(UI_WND::WT_ActivityRankPanel);
    Add<UIActivityNotifyWnd>(UI_WND::WT_ActivityNotifyWnd);
    Add<UIBaseImpactPanel>(UI_WND::WT_BaseImpactPanel);
    Add<UIHeroRacingWnd>(UI_WND::WT_HeroRacingWnd);
    Add<UIChickenMainPanel>(UI_WND::WT_ChickenMainPanel);
    Add<UIChickenEquip>(UI_WND::WT_ChickenEquip);
    Add<UIChallengeMainPanel>(UI_WND::WT_ChallengeMain);
    Add<UIBuyCardPanel>(UI_WND::WT_BuyCardPanel);
    Add<UIBuyCardShowPanel>(UI_WND::WT_BuyCardShowPanel);
    Add<UINewCardPanel>(UI_WND::WT_NewCardPanel);
    Add<UIDrawCards50>(UI_WND::WT_DrawCards50);
    Add<UIShopPanel>(UI_WND::WT_ShopPanel);
    Add<UIShopConfirmPanel>(UI_WND::WT_ShopConfirmPanel);
    Add<UIActivityShopPanel>(UI_WND::WT_ActivityShopPanel);
    Add<UINoAdsPopupPanel>(UI_WND::WT_NoAdsPopupPanel);
    Add<UICardMainPanel>(UI_WND::WT_CardMain);
    Add<UICardDetail>(UI_WND::WT_CardDetail);
    Add<UICardUpSucPanel>(UI_WND::WT_CardUpSucPanel);
    Add<UICardSkinPanel>(UI_WND::WT_CardSkinPanel);
    Add<UICardDetailBattle>(UI_WND::WT_CardDetailBattle);
    Add<UIBattleGroupDetail>(UI_WND::WT_BattleGroupDetail);
    Add<UISceneChatPanel>(UI_WND::WT_SceneChatPanel);
    Add<UIBattleResult>(UI_WND::WT_BattleResult);
    Add<UIBattleResultDetail>(UI_WND::WT_BattleResultDetail);
    Add<UIHeadNamePanel>(UI_WND::WT_HeadNamePanel);
    Add<UISceneNotify>(UI_WND::WT_SceneNotify);
    Add<UIQuestPanel>(UI_WND::WT_QuestPanel);
    // The id does not follow the class name here, so a search for the id by the name of the class
    // will miss it.
    Add<UIAchievePanel>(UI_WND::WT_AchievePoint);
    Add<UIAdMessageBox>(UI_WND::WT_AdMessageBox);
    Add<UIRankMain>(UI_WND::WT_RankMain);
    Add<UIRankSeasonMain>(UI_WND::WT_RankSeasonMain);
    Add<UIRankTop3>(UI_WND::WT_RankTop3);
    Add<UIRankAward>(UI_WND::WT_RankAward);
    Add<UIAccumulativeTopupPanel>(UI_WND::WT_AccumulativeTopupPanel);
    Add<UIDailyBenefit>(UI_WND::WT_DailyBenefit);
    Add<UIInitialTopup>(UI_WND::WT_InitialTopup);
    Add<UINewbieBenefit>(UI_WND::WT_NewbieBenefit);
    Add<UISevendaysGoldPanel>(UI_WND::WT_SevendaysGoldPanel);
    Add<UILoopPvPMainPanel>(UI_WND::WT_LoopPvPMainPanel);
    Add<UILoopBossRankPanel>(UI_WND::WT_LoopBossRankPanel);
    Add<UILoopGiftPanel>(UI_WND::WT_LoopGiftPanel);
    Add<UILoopShopWnd>(UI_WND::WT_LoopShopWnd);
    Add<UIAdsDetail>(UI_WND::WT_AdsDetail);
    Add<UIAdsGiftPanel>(UI_WND::WT_AdsGiftPanel);
    Add<UIAfterBattleAd>(UI_WND::WT_AfterBattleAd);
    Add<UITimedPopUpPanel>(UI_WND::WT_TimedPopUpPanel);
    Add<UITongBattleRankPanel>(UI_WND::WT_TongBattleRankPanel);
    Add<UIAuctionPanel>(UI_WND::WT_AuctionPanel);
    Add<UITongPassportDetail>(UI_WND::WT_TongPassportDetail);
    Add<UICreateTong>(UI_WND::WT_CreateTong);
    Add<UIModifyTongNotice>(UI_WND::WT_ModifyTongNotice);
    Add<UISearchTong>(UI_WND::WT_SearchTong);
    Add<UITongInfo>(UI_WND::WT_TongInfo);
    Add<UIRecommendTong>(UI_WND::WT_RecommendTong);
    Add<UITongMain>(UI_WND::WT_TongMain);
    Add<UIChatPanel>(UI_WND::WT_ChatPanel);
    Add<UIFriendPanel>(UI_WND::WT_FriendPanel);
    Add<UIInviteFriendPanel>(UI_WND::WT_InviteFriendPanel);
    Add<UIGameCirclePanel>(UI_WND::WT_GameCirclePanel);
    Add<UIPassportMain>(UI_WND::WT_PassportMain);
    Add<UIPassportBuy>(UI_WND::WT_PassportBuy);
    Add<UITongApply>(UI_WND::WT_TongApply);
    Add<UITongSetting>(UI_WND::WT_TongSetting);
    Add<UITongDonate>(UI_WND::WT_TongDonate);
    Add<UISendRedPacketPanel>(UI_WND::WT_SendRedPacketPanel);
    Add<UICollectRedPacketPanel>(UI_WND::WT_CollectRedPacketPanel);
    Add<UISeasonChallengePanel>(UI_WND::WT_SeasonChallengePanel);
    Add<UILoopPassportMain>(UI_WND::WT_LoopPassportMain);
    // The address of the function is stored and not its result, so the registry gets the answer
    // that holds when it asks, not the one at registration.
    UIWndManager::s_IsPublish = &App::IsPublish;
    // ShowScreenEffect has internal linkage, but its address stays valid for the whole run, so the
    // registry can call it from outside this source file. Setting both pointers again stores the
    // same values.
    UIWndManager::s_ShowScreenEffect = &ShowScreenEffect;
}

}  // namespace game
