#pragma once
#include <array>
#include <cstdint>

#include "ui/guild/TongPhaseEndPoll.h"

namespace platform::ui {
class Component;
class List;
class Object;
class TextField;
}  // namespace platform::ui

namespace game {

// The guild home's battle tab: the guild battle's phase with the count-down to its end, the
// player's cups and revive cost, the members ranked by guild-battle cups and the four score
// boxes; from it the player starts a battle, revives, claims boxes and reaches the ranking and
// the auction.
class UITongBattleTemp {
public:
    static constexpr int kBoxes = 4;
    static constexpr int kTopPlaces = 3;
    static constexpr int32_t kSortByBattleCup = 3;
    static constexpr uint8_t kOperateMatch = 2;
    static constexpr int32_t kErrorClosed = 89;
    static constexpr int32_t kRulePage = 6;
    static constexpr int32_t kFetchFromGuild = 2;

    void Init(platform::ui::Component* temp);
    void UnInit() {}
    void RefreshInfo();
    void FrameLoop(float dt);
    void OnNotifyUI(int32_t evt);

    void RefreshMemberList();
    void RefreshTbInfo();
    void OnMemberRender(int index, platform::ui::Object* row);
    void OnMatchBtnClick();
    void OnReviveBtnClick();
    static void OnTongMemberHeadClick(uint32_t memberID);

    platform::ui::Component* _myTemp = nullptr;
    platform::ui::List* _memberList = nullptr;
    platform::ui::TextField* _selfCup = nullptr;
    platform::ui::TextField* _reviveCost = nullptr;
    platform::ui::TextField* _timer = nullptr;
    std::array<platform::ui::TextField*, kBoxes> _achieveParams{};
    std::array<platform::ui::Component*, kBoxes> _itemBoxs{};
    int32_t _nextShowTime = 0;

private:
    TongPhaseEndPoll _statePoll;
};

}  // namespace game
