#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class Controller;
class List;
class Object;
class TextField;
}  // namespace platform::ui

namespace game {

// The statistics of the battle just finished, the client's side against the other: the cards
// each side played with their stars and skins, and six rows of totals, each with both values and
// a bar of the client's share. It reads the battle store's finish record and changes nothing.
class UIBattleResultDetail : public UIBasePanel {
public:
    UIBattleResultDetail();

    void Init() override;
    void OnShow() override;
    // The six rows as the store holds them when the window shows.
    std::vector<std::string> GetReportTexts() const override;

    void RefreshPanel();
    void OnSelfListRender(int index, platform::ui::Object* item);
    void OnDestListRender(int index, platform::ui::Object* item);
    void OnDetailListRender(int index, platform::ui::Object* item);

    platform::ui::List* _cardList1 = nullptr;
    platform::ui::List* _cardList2 = nullptr;
    platform::ui::TextField* _name1 = nullptr;
    platform::ui::TextField* _name2 = nullptr;
    platform::ui::List* _detailList = nullptr;
    platform::ui::Controller* _result = nullptr;
    platform::ui::Controller* _state = nullptr;
    bool _isWin = false;

private:
    // One side's card of the list: the winner's arrays when winnerSide is set.
    void RenderCard(bool winnerSide, int index, platform::ui::Object* item) const;
};

}  // namespace game
