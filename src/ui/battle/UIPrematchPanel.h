#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"
#include "ui/shared/WindowLinks.h"

namespace platform::ui {
class Button;
class Component;
class Controller;
class List;
class Object;
class TextField;
}  // namespace platform::ui

namespace game {

// The step before matchmaking for one queue: previews the cards that will be played (the deck in
// use, or the rotating event's card list of the day), shows the day's two scene buffs for the
// co-operative queue, and leads on to the queue, the friend battle room or the sweep offer.
class UIPrematchPanel : public UIBasePanel, public MatchButtonTarget {
public:
    // The deck in use has an empty slot.
    static constexpr int32_t kDeckNotFullError = 12;
    // The co-operative sweep page of the advertisement offer.
    static constexpr int32_t kSweepOfferPage = 3;
    // The battle room's entry view.
    static constexpr int32_t kRoomEntryView = 1;
    // The rotating event's index whose boss titles take the suffix "_1".
    static constexpr int32_t kFirstBossEventIndex = 2;

    UIPrematchPanel();

    void Init() override;
    void OnShow() override;
    // The title and the number of cards previewed, as the show request will draw them.
    std::vector<std::string> GetReportTexts() const override;

    void RefreshPanel();
    void RefreshUseCards();
    void _RenderUseCardItem(int index, platform::ui::Object* item);
    // Public: the tutorial presses it itself.
    void OnMatchBtnClick() override;
    void OnFriendBtnClick();
    void OnCoSweepBtnClick();

    // The title's language key of a queue.
    static std::string TitleKey(int32_t queue);
    // The cards previewed for a queue.
    static std::vector<int32_t> ShowCards(int32_t queue);

    platform::ui::Component* _wnd = nullptr;
    platform::ui::TextField* _title = nullptr;
    platform::ui::List* _useCardList = nullptr;
    platform::ui::Button* _friendBtn = nullptr;
    platform::ui::Button* _matchBtn = nullptr;
    platform::ui::Button* _coSweepBtn = nullptr;
    platform::ui::Component* _sceneBuff1 = nullptr;
    platform::ui::Component* _sceneBuff2 = nullptr;
    platform::ui::Controller* _battleOrCoop = nullptr;
    int32_t _queueType = 0;
    std::vector<int32_t> _showCardList;
};

}  // namespace game
