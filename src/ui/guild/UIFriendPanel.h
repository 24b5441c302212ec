#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class Button;
class Component;
class List;
class Object;
class TextField;
class TextInput;
}  // namespace platform::ui

namespace game {

// The friends window: the friends with their cups, server and online state, the recommended
// players (recent co-op partners who are no friends yet), the received applications and the
// black list, on four tabs; the player's own display id and a look-up by display id. The lists
// are the friend store's: every redraw asks the store again (it keeps its own cool-downs) and
// shows what it holds, and the store's events redraw shortly after, once for a burst.
class UIFriendPanel : public UIBasePanel {
public:
    enum Tab : int32_t { kFriends = 1, kRecommended = 2, kApplications = 3, kBlackList = 4 };
    static constexpr int32_t kMaxFriends = 30;
    static constexpr float kRefreshDelay = 0.05f;
    static constexpr int32_t kBadIDError = 70;
    static constexpr int32_t kOwnIDError = 71;

    UIFriendPanel() : UIBasePanel(UI_WND::WT_FriendPanel) {}

    void Init() override;
    void OnShow() override;
    void OnNotifyUI(int32_t evt) override;

    void ShowTab(int32_t tab);
    void RefreshPanel();
    void RefreshRedHot();
    void OnSearchBtnClick();

    // The shown tab and the friend count.
    std::vector<std::string> GetReportTexts() const override;

    int32_t _showIndex = kFriends;
    std::vector<uint32_t> _showOtherIDs;

    platform::ui::Component* _baseWnd = nullptr;
    platform::ui::Button* _tab1 = nullptr;
    platform::ui::Button* _tab2 = nullptr;
    platform::ui::Button* _tab3 = nullptr;
    platform::ui::Button* _tab4 = nullptr;
    platform::ui::TextField* _selfLa = nullptr;
    platform::ui::TextInput* _editInput = nullptr;
    platform::ui::List* _frientList = nullptr;
    platform::ui::List* _otherList = nullptr;
    platform::ui::TextField* _friendCount = nullptr;
    platform::ui::Object* _noFriendGroup = nullptr;
    platform::ui::TextField* _noFriend = nullptr;

private:
    void FillFriends();
    void FillOthers();
    void OnFriendRender(int index, platform::ui::Object* item);
    void OnOtherRender(int index, platform::ui::Object* item);
    void ShowEmpty(bool empty, const char* textKey);
};

}  // namespace game
