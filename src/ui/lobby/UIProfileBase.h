#pragma once
#include <cstdint>
#include <string>

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class Component;
class Controller;
class List;
class TextField;
}  // namespace platform::ui

namespace game {

// The part of the profile layout that the own profile and another player's profile share: the
// sub-window "bg" with the avatar, the name, the cups, the server, the guild line, the display
// id, the record and the deck list, its "guild" pages and its close button.
class UIProfileBase : public UIBasePanel {
public:
    // Pages of the controller "guild" of "bg".
    static constexpr int kGuildPageIn = 0;
    static constexpr int kGuildPageNone = 1;
    // Items of the deck list: a deck holds ten cards.
    static constexpr int kDeckItems = 10;

    using UIBasePanel::UIBasePanel;

    // Binds the shared fields and wires "bg.closeBtn" to hide.
    void Init() override;

    platform::ui::Component* _playerSubWnd = nullptr;
    platform::ui::Component* _avator = nullptr;
    platform::ui::TextField* _cup = nullptr;
    platform::ui::TextField* _name = nullptr;
    platform::ui::TextField* _server = nullptr;
    platform::ui::TextField* _tongName = nullptr;
    platform::ui::TextField* _tongLv = nullptr;
    platform::ui::TextField* _idValue = nullptr;
    platform::ui::TextField* _winValue = nullptr;
    platform::ui::TextField* _loseValue = nullptr;
    platform::ui::TextField* _rateValue = nullptr;
    platform::ui::TextField* _maxCup = nullptr;
    platform::ui::List* _cardList = nullptr;
    platform::ui::TextField* _maxCooperate = nullptr;
    platform::ui::Controller* _guildCtrl = nullptr;

protected:
    // Null-safe setters of the bound fields.
    static void SetText(platform::ui::TextField* field, const std::string& text);
    void SetGuildPage(int page);
    void SetDeckItems(int count);
};

}  // namespace game
