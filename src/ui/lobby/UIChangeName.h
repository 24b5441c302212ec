#pragma once
#include <cstdint>
#include <string>

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class Controller;
class TextField;
class TextInput;
}  // namespace platform::ui

namespace game {

// Renames the player (type 1) or one of the player's decks (type 2): checks the length, for a
// player name the rename's cost in gold and the text's content, then sends the request; the
// change shows when the server's answer arrives.
class UIChangeName : public UIBasePanel {
public:
    static constexpr int32_t kTypeNickName = 1;
    static constexpr int32_t kTypeCardGroupName = 2;
    // Pages of the view's controller "cost".
    static constexpr int kCostPageShown = 0;
    static constexpr int kCostPageHidden = 1;
    // The shortest player name, in UTF-16 units.
    static constexpr int32_t kMinNickNameUnits = 3;
    // The wire field of a player name holds fewer UTF-8 bytes than this.
    static constexpr std::size_t kNickNameFieldBytes = 32;
    // A deck name has 1 or 2 UTF-16 units.
    static constexpr int32_t kMaxCardGroupNameUnits = 2;
    static constexpr int32_t kErrNickNameShort = 49;
    static constexpr int32_t kErrCardGroupName = 86;
    // Shown, not looked up, when the content check refuses the name.
    static constexpr const char* kIllegalText = "使用非法字符";

    UIChangeName();

    void Init() override;
    void OnShow() override;

    void OnOkBtnClick();
    void ModifyNickName();
    void ModifyCardGroupName();
    // The next player rename's cost in gold, by the number of earlier renames.
    static int32_t GetNickNameCost();

    platform::ui::TextInput* _input = nullptr;
    platform::ui::TextField* _goldValue = nullptr;
    platform::ui::Controller* _costCtrl = nullptr;
    int32_t _showType = 0;
    int32_t _param1 = 0;

private:
    std::string InputText() const;
};

}  // namespace game
