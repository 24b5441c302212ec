#pragma once
#include <cstdint>

namespace game {

// Window ids; each is the key of one row of the window table.
enum class UI_WND : int32_t {
    WT_Login = 1,
    WT_ServerList = 2,
    WT_LoadingPanel = 3,
    WT_MessageBox = 4,
    WT_NotifyPanel = 5,
    WT_DebugView = 7,
    WT_ConnectServerPanel = 8,
    WT_Main = 9,
    WT_BattleMain = 10,
    WT_HeadNamePanel = 12,
    WT_CardMain = 13,
    WT_BattleResult = 15,
    WT_AwardsPanel = 19,
    WT_CardUpSucPanel = 20,
    WT_BuyCardPanel = 21,
    WT_BuyCardShowPanel = 22,
    WT_FriendPanel = 23,
    WT_GuidePanel = 27,
    WT_RankSeasonMain = 28,
    WT_PrematchPanel = 47,
    WT_SearchPanel = 48,
    WT_QuestPanel = 49,
    WT_AdMessageBox = 51,
    WT_BattleRoom = 58,
    WT_ActivityMain = 65,
    WT_RulePanel = 74,
    WT_SceneChatPanel = 79,
    WT_TimedPopUpPanel = 80,
    WT_ArenaBattleSearchPanel = 82,
    WT_ChickenMainPanel = 84,
    WT_LoopBossMainPanel = 96,
    WT_BaseImpactPanel = 99,
    WT_HeroRacingWnd = 100,
    WT_ActivityNotifyWnd = 102,
};

// Window layers, the "Layer" column of the window table.
enum class UI_LAYER : int32_t {
    LY_Scene = 0,
    LY_Main = 100,
    LY_Normal = 200,
    LY_NormalTop = 300,
    LY_Loading = 400,
    LY_PopUp = 500,
    LY_TopAni = 900,
    LY_Debug = 999,
};

}  // namespace game
