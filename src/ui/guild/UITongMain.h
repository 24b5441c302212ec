#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class Button;
class Component;
class Controller;
class List;
class Loader;
class Object;
class ProgressBar;
class TextField;
class Transition;
}  // namespace platform::ui

namespace game {

class UITongAwardsTemp;
class UITongBattleTemp;
class UITongChatTemp;
class UITongMemberTemp;
class UITongShopTemp;

// The player's own guild: a header with its name, id, level, experience and members, the member
// or manager menu, the welcome after joining, the donation, and the five tabs (battle, passport,
// shop, members, chat) on one view. Every event reaches all five tabs, whichever is selected.
class UITongMain : public UIBasePanel {
public:
    enum Tab : int32_t { kBattleTab = 0, kPassportTab, kShopTab, kMemberTab, kChatTab, kTabCount };
    static constexpr int32_t kErrorMasterLeave = 59;
    static constexpr int32_t kRulePage = 8;
    // A room made from the guild chat: the only one leaving the chat tab closes.
    static constexpr int32_t kGuildRoomUI = 2;
    static constexpr int32_t kManagerGroup = 3;

    UITongMain();
    ~UITongMain() override;

    void Init() override;
    void UnInit() override;
    void OnShow() override;
    void FrameLoop(float dt) override;
    void OnNotifyUI(int32_t evt) override;

    void RefreshTabState();
    void RefreshBaseInfo();
    void RefreshTabNotice();
    void OnManageBtnClick();
    void OnQuitBtnClick();
    // The tab that a show's first parameter opens: 1 to 4 the battle, passport, shop and member
    // tabs, any other value the chat tab.
    static int32_t TabOfShowParam(int32_t p1);

    // The guild, its level, "count", the selected tab and the tabs' dots.
    std::vector<std::string> GetReportTexts() const override;

    std::unique_ptr<UITongBattleTemp> _battleTemp;
    std::unique_ptr<UITongAwardsTemp> _awardsTemp;
    std::unique_ptr<UITongShopTemp> _shopTemp;
    std::unique_ptr<UITongMemberTemp> _memberTemp;
    std::unique_ptr<UITongChatTemp> _chatTemp;

    platform::ui::TextField* _nameLa = nullptr;
    platform::ui::TextField* _idLa = nullptr;
    platform::ui::TextField* _levelLa = nullptr;
    platform::ui::TextField* _countLa = nullptr;
    platform::ui::ProgressBar* _expBar = nullptr;
    platform::ui::Component* _membersBtns = nullptr;
    platform::ui::Component* _managerBtns = nullptr;
    platform::ui::Loader* _btnsCover = nullptr;
    platform::ui::Transition* _managerTrans = nullptr;
    platform::ui::Transition* _memberTrans = nullptr;
    platform::ui::Object* _applyNotice = nullptr;
    platform::ui::Object* _menuApplyNotice = nullptr;
    platform::ui::Object* _donateNotice = nullptr;
    platform::ui::List* _tabBtnList = nullptr;
    platform::ui::Controller* _tabCtrl = nullptr;
    platform::ui::Object* _welcomeBg = nullptr;
    platform::ui::Component* _welcome = nullptr;
    platform::ui::TextField* _welcomeName = nullptr;
    platform::ui::TextField* _welcomeLeader = nullptr;
    platform::ui::TextField* _welcomeLevel = nullptr;

private:
    int32_t SelectedTab() const;
    std::vector<std::string> ReportTexts(int32_t tab) const;
    void HideMenus();
    void ShowWelcome(bool show);
};

}  // namespace game
