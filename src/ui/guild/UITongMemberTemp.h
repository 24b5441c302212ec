#pragma once
#include <cstdint>

namespace platform::ui {
class Component;
class List;
class Object;
class TextField;
}  // namespace platform::ui

namespace game {

// The guild home's member tab: the guild's total cups and its roster, sorted by cups, by group or
// by donation in turn; a member's head opens the member's profile.
class UITongMemberTemp {
public:
    static constexpr int32_t kSortByCup = 0;
    static constexpr int32_t kSortCount = 3;
    // Pages of a row's "leader" controller.
    static constexpr int kLeaderMaster = 0;
    static constexpr int kLeaderElder = 1;
    static constexpr int kLeaderMember = 2;

    void Init(platform::ui::Component* temp);
    void UnInit() {}
    void RefreshInfo();
    void OnNotifyUI(int32_t evt);
    void RefreshMemberList();
    void OnSortBtnClick();
    void OnMemberRender(int index, platform::ui::Object* row);
    static void OnTongMemberHeadClick(uint32_t memberID);

    platform::ui::Component* _myTemp = nullptr;
    platform::ui::TextField* _allCup = nullptr;
    platform::ui::List* _memberList = nullptr;
    // The roster's sort on this tab, kept while the window lives.
    int32_t _shotType = kSortByCup;
};

}  // namespace game
