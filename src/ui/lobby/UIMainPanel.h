#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class Button;
class Component;
class Controller;
class EventContext;
class Image;
class List;
class Loader;
class Object;
class ProgressBar;
class TextField;
class Transition;
}  // namespace platform::ui

namespace game {

// The lobby: the player's header, every route to the game's features, the side offers and
// side column, the pop-up menu, the chest slots, the main-quest tracker and the red dots, all
// read afresh from the stores when drawn; the lobby fight plays behind it while it is shown.
class UIMainPanel : public UIBasePanel {
public:
    // The side offer ids of the first list, in display order.
    static constexpr std::array<int32_t, 4> BTN_SETTINGS1{0, 2, 1, 8};
    // The side offer ids that share the second and third lists, in display order.
    static constexpr std::array<int32_t, 5> BTN_SETTINGS2{3, 4, 5, 6, 7};
    // Per side offer id: its icon item under "ui://main/" and the language key of its title.
    static constexpr std::array<const char*, 9> BTN_ICONS{"b_ty_gg",   "b_ty_yq",   "b_ty_50draw",
                                                          "b_ty_sc",   "b_ty_mxbx", "b_ty_mrcz",
                                                          "b_ty_xslb", "b_ty_flkh", "b_ty_7rhl"};
    // Seconds between two steps of the chest count-downs.
    static constexpr float _RANDOMBOX_FRAME_REFRESH_INTERVAL = 1.0f;
    // List 2 takes side offers while it holds at most this many; the rest go to list 3.
    static constexpr std::size_t kList2Max = 3;
    // The side column: the first button's y and the step between two shown buttons.
    static constexpr float kSideColumnTop = 192.0f;
    static constexpr float kSideColumnStep = 120.0f;
    // Seconds a burst of store events is folded into one redraw.
    static constexpr float kFoldDelay = 0.05f;
    // Seconds after a show before the automatic competitions are joined.
    static constexpr float kAutoJoinDelay = 1.0f;
    // Pages of the controller "groupBtn".
    static constexpr int kMenuOpen = 0;
    static constexpr int kMenuClosed = 1;

    UIMainPanel();

    void Init() override;
    void OnShow() override;
    void OnHide() override;
    void FrameLoop(float deltaTime) override;
    void OnNotifyUI(int32_t evt) override;
    void ShowChatBtnMsg(const std::string& msg) override;
    std::vector<std::string> GetReportTexts() const override;

    // Header, background, side offers and side column.
    void RefreshPanel();
    void RefreshBgImage();
    void RefreshBtns();
    bool IsShowBtn(int32_t index) const;
    void RenderBtnListItem1(int index, platform::ui::Object* obj);
    void RenderBtnListItem2(int index, platform::ui::Object* obj);
    void RenderBtnListItem3(int index, platform::ui::Object* obj);
    void RefreshListBtn(int32_t id, platform::ui::Object* obj);
    void RefreshAdState(platform::ui::Button* btn);
    void RefreshInvite(platform::ui::Button* btn);
    void RefreshDrawCards(platform::ui::Button* btn);
    void RefreshFirstRedeem(platform::ui::Button* btn);
    void RefreshNewbieBenefit(platform::ui::Button* btn);
    void RefreshDailyBenefit(platform::ui::Button* btn);
    void RefreshSpecialTrigger(platform::ui::Button* btn);
    void RefreshAccumulativeTopup(platform::ui::Button* btn);
    void RefreshSevendaysGold(platform::ui::Button* btn);
    void OnListBtnClick(int32_t id);
    void RefreshCoMatchBtn();
    void OnMoreBtnClick();
    void OnMenuCloseBoxClick();
    void RefreshRoleNotify();

    // Routes.
    void OnMatchBtnClick();
    void OnCoMatchBtnClick();
    void OnHeroBtnClick();
    void OnShopBtnClick();
    void OnBuyCardBtnClick();
    void OnSeasonBtnClick();
    void OnPassportBtnClick();
    void OnLoopActivityBtnClick();
    void OnTongBtnClick();
    void OnQuestBtnClick();
    void OnActivityBtnClick();
    void OnSelectCardClick();
    void OnRankBtnClick();
    void OnPrizeBtnClick();
    void OnAnnounceBtnClick();
    void OnFriendBtnClick();
    void OnCircleBtnClick();
    void OnServiceBtnClick();
    void OnChatBtnClick();
    void OnChangeSkinBtnClick();
    void OnAvtBoxClick(uint32_t playerID);

    // Red dots.
    void RefreshAward();
    void RefreshMoreRed();
    void RefreshQuestRed();
    void RefreshFriend();
    void RefreshBtnRed();
    bool IsShowBuyCardNotice() const;
    void RefreshChatBtnRed();
    void RefreshTongState();
    void RefreshActivityState();
    void RefreshGameCircleRed();

    // Chest slots, the main-quest tracker and the checks run on show (UIMainPanelTimers.cpp).
    void RefreshRandomBox(int32_t index);
    void RefreshOneRandomBox(platform::ui::Button* btn);
    void RefreshOneRandomBoxCD(platform::ui::Button* btn);
    void FrameRefreshRandomBoxCD(float deltaTime);
    void OnRandomBoxClick(platform::ui::EventContext& context);
    void RefreshQuest();
    void OnTraceBtnClick();
    void OnTraceAwardBtnClick();
    void CheckBeginGuide();
    void CheckBattleAD();

    // The lobby fight's restart, folded by the delayed events that change the deck or the pet.
    void RestartLobbyBattle();
    // The delayed join of the automatic team competitions after a show.
    void AutoJoinCompete();

    std::vector<platform::ui::Button*> _randomBoxList;
    std::vector<int32_t> _showBtns1;
    std::vector<int32_t> _showBtns2;
    std::vector<int32_t> _showBtns3;
    platform::ui::Button* _matchBtn = nullptr;
    platform::ui::Button* _coMatchBtn = nullptr;
    platform::ui::Button* _heroBtn = nullptr;
    platform::ui::Button* _shopBtn = nullptr;
    platform::ui::Button* _buyCardBtn = nullptr;
    platform::ui::Button* _seasonBtn = nullptr;
    platform::ui::Button* _passportBtn = nullptr;
    platform::ui::Button* _loopActivityBtn = nullptr;
    platform::ui::Button* _tongBtn = nullptr;
    platform::ui::Button* _questBtn = nullptr;
    platform::ui::Button* _activityBtn = nullptr;
    platform::ui::Button* _selectCard = nullptr;
    platform::ui::Button* _moreBtn = nullptr;
    platform::ui::Button* _rankBtn = nullptr;
    platform::ui::Button* _mailBtn = nullptr;
    platform::ui::Button* _announceBtn = nullptr;
    platform::ui::Button* _friendBtn = nullptr;
    platform::ui::Button* _circleBtn = nullptr;
    platform::ui::Button* _serviceBtn = nullptr;
    platform::ui::Button* _changeSkinBtn = nullptr;
    platform::ui::Image* _changeSkinRed = nullptr;
    platform::ui::List* _btnList1 = nullptr;
    platform::ui::List* _btnList2 = nullptr;
    platform::ui::List* _btnList3 = nullptr;
    platform::ui::TextField* _nameLa = nullptr;
    platform::ui::Button* _money = nullptr;
    platform::ui::Button* _gold = nullptr;
    platform::ui::TextField* _cupLa = nullptr;
    platform::ui::Button* _traceBtn = nullptr;
    platform::ui::Button* _traceAwardBtn = nullptr;
    platform::ui::Image* _traceRed = nullptr;
    platform::ui::ProgressBar* _traceBar = nullptr;
    platform::ui::Button* _chatBtn = nullptr;
    platform::ui::Component* _avatar = nullptr;
    platform::ui::Image* _avatarNotice = nullptr;
    platform::ui::Transition* _menuTrans = nullptr;
    float _nextCheckTongChatTime = 0.0f;
    float _nextRandomBoxFrameRefresh = _RANDOMBOX_FRAME_REFRESH_INTERVAL;

    // Bound once with the rest of the layout: the pop-up menu and its state, the chat button's
    // private-chat dot, the chest column's and the rotating event's controllers.
    platform::ui::Component* _popBtns = nullptr;
    platform::ui::Controller* _groupCtrl = nullptr;
    platform::ui::Controller* _loopIndexCtrl = nullptr;
    platform::ui::Controller* _randomBoxCtrl = nullptr;
    platform::ui::Image* _chatRed = nullptr;
    // The newest chat line shown on the chat button, kept also where a view has no button.
    std::string m_ChatBtnTitle;
};

}  // namespace game
