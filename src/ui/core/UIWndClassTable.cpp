/*
 * Answers two questions about a window id: which factory builds its window, and what the id is
 * called. The factories sit in one map shared by the whole program and filled through Register,
 * while the names come from a constant table and do not depend on any registration. An entry
 * holding an empty factory counts as no class for both Find and Ids. Access to the map is not
 * locked, so registering must not overlap with lookups on another thread.
 */
#include "ui/core/UIWndClassTable.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "ui/core/UIBasePanel.h"

namespace game {

namespace {

// The map is built on the first call, so Register works even while other files' static objects are
// still being initialised, in whatever order that happens.
std::unordered_map<int32_t, UIWndClassTable::Factory>& Classes() {
    static std::unordered_map<int32_t, UIWndClassTable::Factory> classes;
    return classes;
}

struct MemberNameRow {
    int32_t id;
    const char* name;
};

// Rows are matched by their id, not by position. An id added to the enumeration needs a row here,
// or MemberName gives its bare number. The names also become the names of the windows' views, so
// changing one changes the paths that lead to that view.
constexpr MemberNameRow kMemberNames[] = {
    {1, "WT_Login"},
    {2, "WT_ServerList"},
    {3, "WT_LoadingPanel"},
    {4, "WT_MessageBox"},
    {5, "WT_NotifyPanel"},
    {6, "WT_TipPanel"},
    {7, "WT_DebugView"},
    {8, "WT_ConnectServerPanel"},
    {9, "WT_Main"},
    {10, "WT_BattleMain"},
    {11, "WT_SceneNotify"},
    {12, "WT_HeadNamePanel"},
    {13, "WT_CardMain"},
    {14, "WT_ShopPanel"},
    {15, "WT_BattleResult"},
    {16, "WT_BattleResultDetail"},
    {17, "WT_CardDetail"},
    {18, "WT_CardDetailBattle"},
    {19, "WT_AwardsPanel"},
    {20, "WT_CardUpSucPanel"},
    {21, "WT_BuyCardPanel"},
    {22, "WT_BuyCardShowPanel"},
    {23, "WT_FriendPanel"},
    {24, "WT_PrizePanel"},
    {25, "WT_PrizeInfoPanel"},
    {26, "WT_NewCardPanel"},
    {27, "WT_GuidePanel"},
    {28, "WT_RankSeasonMain"},
    {29, "WT_RankMain"},
    {30, "WT_AwardsBoxPanel"},
    {31, "WT_ChangeName"},
    {32, "WT_Settings"},
    {33, "WT_RedeemCode"},
    {34, "WT_EditAvator"},
    {35, "WT_PlayerInfo"},
    {36, "WT_RankTop3"},
    {37, "WT_RankAward"},
    {38, "WT_CreateTong"},
    {39, "WT_ModifyTongNotice"},
    {40, "WT_SearchTong"},
    {41, "WT_TongApply"},
    {42, "WT_TongInfo"},
    {43, "WT_TongDonate"},
    {44, "WT_TongMain"},
    {45, "WT_TongSetting"},
    {46, "WT_RecommendTong"},
    {47, "WT_PrematchPanel"},
    {48, "WT_SearchPanel"},
    {49, "WT_QuestPanel"},
    {50, "WT_AdsGiftPanel"},
    {51, "WT_AdMessageBox"},
    {52, "WT_AfterBattleAd"},
    {53, "WT_AchievePoint"},
    {54, "WT_AdsDetail"},
    {55, "WT_FetchPlayer"},
    {56, "WT_BattleGroupDetail"},
    {57, "WT_DrawCards50"},
    {58, "WT_BattleRoom"},
    {59, "WT_TongPassportDetail"},
    {60, "WT_InitialTopup"},
    {61, "WT_PassportMain"},
    {62, "WT_PassportBuy"},
    {63, "WT_NewbieBenefit"},
    {64, "WT_DailyBenefit"},
    {65, "WT_ActivityMain"},
    {66, "WT_ActivityRuneWnd"},
    {67, "WT_ActivityRankPanel"},
    {68, "WT_ActivityShopPanel"},
    {69, "WT_SendRedPacketPanel"},
    {70, "WT_CollectRedPacketPanel"},
    {71, "WT_TongBattleRankPanel"},
    {72, "WT_AuctionPanel"},
    {73, "WT_TongBattleSearchPanel"},
    {74, "WT_RulePanel"},
    {75, "WT_AnnouncePanel"},
    {76, "WT_ChatPanel"},
    {77, "WT_InviteFriendPanel"},
    {78, "WT_NoAdsPopupPanel"},
    {79, "WT_SceneChatPanel"},
    {80, "WT_TimedPopUpPanel"},
    {81, "WT_ActivityArenaWnd"},
    {82, "WT_ArenaBattleSearchPanel"},
    {83, "WT_ActivityAwardPanel"},
    {84, "WT_ChickenMainPanel"},
    {85, "WT_ChickenEquip"},
    {86, "WT_ChangeSkinPanel"},
    {87, "WT_GameCirclePanel"},
    {88, "WT_AccumulativeTopupPanel"},
    {89, "WT_SevendaysGoldPanel"},
    {90, "WT_CardSkinPanel"},
    {91, "WT_LoopPvPMainPanel"},
    {92, "WT_LoopPassportMain"},
    {93, "WT_LoopShopWnd"},
    {94, "WT_ShopConfirmPanel"},
    {95, "WT_LoopGiftPanel"},
    {96, "WT_LoopBossMainPanel"},
    {97, "WT_ChestMainPanel"},
    {98, "WT_LoopBossRankPanel"},
    {99, "WT_BaseImpactPanel"},
    {100, "WT_HeroRacingWnd"},
    {101, "WT_ChallengeMain"},
    {102, "WT_ActivityNotifyWnd"},
    {103, "WT_SeasonChallengePanel"},
};

}  // namespace

void UIWndClassTable::Register(UI_WND wnd, Factory factory) {
    // Assigning through the index is what lets a later registration win; emplace would keep the
    // first one.
    Classes()[static_cast<int32_t>(wnd)] = std::move(factory);
}

const UIWndClassTable::Factory* UIWndClassTable::Find(UI_WND wnd) {
    auto it = Classes().find(static_cast<int32_t>(wnd));
    // The pointer leads into the map. It survives registrations of other ids, since a rehash does
    // not move the elements, but registering the same id changes the function behind it and Clear
    // leaves it dangling.
    return it != Classes().end() && it->second ? &it->second : nullptr;
}

std::vector<UI_WND> UIWndClassTable::Ids() {
    std::vector<UI_WND> ids;
    for (const auto& [id, factory] : Classes()) {
        if (factory) {
            ids.push_back(static_cast<UI_WND>(id));
        }
    }
    // The map has no defined order, so the ascending result comes from this sort alone.
    std::sort(ids.begin(), ids.end());
    return ids;
}

void UIWndClassTable::Clear() {
    // Windows already built are not affected, because the registry that created them owns them.
    Classes().clear();
}

std::string UIWndClassTable::MemberName(UI_WND wnd) {
    const auto id = static_cast<int32_t>(wnd);
    for (const MemberNameRow& row : kMemberNames) {
        if (row.id == id) {
            return row.name;
        }
    }
    // Still a distinct name for each id, so views and log lines can be told apart: 250 gives
    // "250".
    return std::to_string(id);
}

}  // namespace game
