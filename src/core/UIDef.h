/*
 * Gives windows and their layers fixed numbers, so that code and the window table can refer to the
 * same window without knowing its class. Both enumerations are scoped, so using a value as a table
 * key or a sorting number takes an explicit cast. The struct adds aliases for them and a few
 * constants, which are inline and can therefore be defined in this header for every file that
 * includes it.
 */
#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "platform/engine/MathColor.h"

namespace game {

// Window ids; each is the key of one row of the window table.
enum class UI_WND : int32_t {
    // Ids start at 1, which leaves 0, the value of a zero-initialised UI_WND, naming no window.
    WT_Login = 1,
    WT_ServerList = 2,
    WT_LoadingPanel = 3,
    WT_MessageBox = 4,
    WT_NotifyPanel = 5,
    WT_TipPanel = 6,
    WT_DebugView = 7,
    WT_ConnectServerPanel = 8,
    WT_Main = 9,
    WT_BattleMain = 10,
    WT_SceneNotify = 11,
    WT_HeadNamePanel = 12,
    WT_CardMain = 13,
    WT_ShopPanel = 14,
    WT_BattleResult = 15,
    WT_BattleResultDetail = 16,
    WT_CardDetail = 17,
    WT_CardDetailBattle = 18,
    WT_AwardsPanel = 19,
    WT_CardUpSucPanel = 20,
    WT_BuyCardPanel = 21,
    WT_BuyCardShowPanel = 22,
    WT_FriendPanel = 23,
    WT_PrizePanel = 24,
    WT_PrizeInfoPanel = 25,
    WT_NewCardPanel = 26,
    WT_GuidePanel = 27,
    WT_RankSeasonMain = 28,
    WT_RankMain = 29,
    WT_AwardsBoxPanel = 30,
    WT_ChangeName = 31,
    WT_Settings = 32,
    WT_RedeemCode = 33,
    WT_EditAvator = 34,
    WT_PlayerInfo = 35,
    WT_RankTop3 = 36,
    WT_RankAward = 37,
    WT_CreateTong = 38,
    WT_ModifyTongNotice = 39,
    WT_SearchTong = 40,
    WT_TongApply = 41,
    WT_TongInfo = 42,
    WT_TongDonate = 43,
    WT_TongMain = 44,
    WT_TongSetting = 45,
    WT_RecommendTong = 46,
    WT_PrematchPanel = 47,
    WT_SearchPanel = 48,
    WT_QuestPanel = 49,
    WT_AdsGiftPanel = 50,
    WT_AdMessageBox = 51,
    WT_AfterBattleAd = 52,
    WT_AchievePoint = 53,
    WT_AdsDetail = 54,
    WT_FetchPlayer = 55,
    WT_BattleGroupDetail = 56,
    WT_DrawCards50 = 57,
    WT_BattleRoom = 58,
    WT_TongPassportDetail = 59,
    WT_InitialTopup = 60,
    WT_PassportMain = 61,
    WT_PassportBuy = 62,
    WT_NewbieBenefit = 63,
    WT_DailyBenefit = 64,
    WT_ActivityMain = 65,
    WT_ActivityRuneWnd = 66,
    WT_ActivityRankPanel = 67,
    WT_ActivityShopPanel = 68,
    WT_SendRedPacketPanel = 69,
    WT_CollectRedPacketPanel = 70,
    WT_TongBattleRankPanel = 71,
    WT_AuctionPanel = 72,
    WT_TongBattleSearchPanel = 73,
    WT_RulePanel = 74,
    WT_AnnouncePanel = 75,
    WT_ChatPanel = 76,
    WT_InviteFriendPanel = 77,
    WT_NoAdsPopupPanel = 78,
    WT_SceneChatPanel = 79,
    WT_TimedPopUpPanel = 80,
    WT_ActivityArenaWnd = 81,
    WT_ArenaBattleSearchPanel = 82,
    WT_ActivityAwardPanel = 83,
    WT_ChickenMainPanel = 84,
    WT_ChickenEquip = 85,
    WT_ChangeSkinPanel = 86,
    WT_GameCirclePanel = 87,
    WT_AccumulativeTopupPanel = 88,
    WT_SevendaysGoldPanel = 89,
    WT_CardSkinPanel = 90,
    WT_LoopPvPMainPanel = 91,
    WT_LoopPassportMain = 92,
    WT_LoopShopWnd = 93,
    WT_ShopConfirmPanel = 94,
    WT_LoopGiftPanel = 95,
    WT_LoopBossMainPanel = 96,
    WT_ChestMainPanel = 97,
    WT_LoopBossRankPanel = 98,
    WT_BaseImpactPanel = 99,
    WT_HeroRacingWnd = 100,
    WT_ChallengeMain = 101,
    WT_ActivityNotifyWnd = 102,
    // Ids run from 1 to 103 without a gap, and no total closes the list. The next window takes
    // 104; renumbering an existing one would pair it with another window's table row.
    WT_SeasonChallengePanel = 103,
};

// Window layers, the "Layer" column of the window table: the sorting bases of the windows.
enum class UI_LAYER : int32_t {
    // The gap to the next layer is the room for ordering windows inside one. From LY_Normal, 200 +
    // 99 = 299 still sorts below LY_NormalTop, while 200 + 100 would tie with it.
    LY_Scene = 0,
    LY_Main = 100,
    LY_Normal = 200,
    LY_NormalTop = 300,
    LY_Loading = 400,
    // Sorts above LY_Loading, so a window here covers the loading layer, and has the widest gap,
    // 400, before LY_TopAni.
    LY_Pop = 500,
    LY_TopAni = 900,
    // Only 99 above LY_TopAni, so an offset of 99 there already reaches this layer.
    LY_Debug = 999,
};

// Constants shared by the windows. The enumerations stay at namespace level, where their users
// name them; UIDef::UI_WND and UIDef::UI_LAYER name the same types.
struct UIDef {
    using UI_WND = game::UI_WND;
    using UI_LAYER = game::UI_LAYER;

    // Item names of the five chat emojis in the package "chat", by emoji number.
    static inline const std::map<int32_t, std::string> EMOJI_PATH{
        {1, "Emoji1"}, {2, "Emoji2"}, {3, "Emoji3"}, {4, "Emoji4"}, {5, "Emoji5"}};

    // Components are fractions from 0 to 1, not bytes, in the order red, green, blue, alpha; an
    // alpha of 1 is opaque.
    static constexpr platform::engine::Color COLOR_WHITE{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr platform::engine::Color COLOR_GREEN{0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr platform::engine::Color COLOR_RED{1.0f, 0.0f, 0.0f, 1.0f};

    // Independent of LY_NormalTop, which is also 300: that one is an integer sorting base, and
    // changing either leaves the other as it is.
    static constexpr float UI_MODEL_BASEZ = 300.0f;
};

}  // namespace game
