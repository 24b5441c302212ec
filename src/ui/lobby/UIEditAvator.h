#pragma once
#include <cstdint>
#include <vector>

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class Component;
class Controller;
class Image;
class List;
class Loader;
class Object;
class TextField;
}  // namespace platform::ui

namespace game {

// The avatar editor: the heads, head frames and pets, owned ones first, with the one in use
// selected; a tap on an owned head or frame asks the server for it and closes, a tap on a pet
// asks for it and shows its cup bonus and its reward tier by the copies owned.
class UIEditAvator : public UIBasePanel {
public:
    static constexpr int32_t kTabHead = 1;
    static constexpr int32_t kTabHeadBox = 2;
    static constexpr int32_t kTabPet = 3;
    // Pages of the view's controller "pet".
    static constexpr int kPetPageShown = 0;
    static constexpr int kPetPageHidden = 1;
    // The page of "bg"'s controller "tabCount" the editor uses.
    static constexpr int kTabCountPage = 2;
    static constexpr int32_t kRuleType = 9;
    static constexpr int32_t kErrHeadNotOwned = 48;

    UIEditAvator();

    void Init() override;
    void OnShow() override;
    void OnNotifyUI(int32_t evt) override;

    void OnTabBtnClick(int32_t index);
    void RefreshPanel();
    void OnListItemRender(int index, platform::ui::Object* item);
    void OnClickListItem();
    void RequestChangeHead(int32_t id);
    void RequestChangeHeadBox(int32_t id);
    void OnPetBoxClick(int32_t id);
    void OnRuleBtnClick();

    platform::ui::Component* _baseWnd = nullptr;
    platform::ui::List* _list = nullptr;
    platform::ui::TextField* _petDesc1 = nullptr;
    platform::ui::TextField* _petDesc2 = nullptr;
    platform::ui::TextField* _petCount1 = nullptr;
    platform::ui::TextField* _petCount2 = nullptr;
    platform::ui::Image* _petAward1 = nullptr;
    platform::ui::Loader* _petAward2 = nullptr;
    platform::ui::Component* _ruleBtn = nullptr;
    int32_t _showIndex = kTabHead;
    std::vector<int32_t> _showIds;
    platform::ui::Controller* _tabCtrl = nullptr;
    platform::ui::Controller* _petCtrl = nullptr;
    platform::ui::Image* _petRed = nullptr;

private:
    void RefreshPetNotice();
    // Selects the entry in use, as the tab tells it.
    void SelectInUse();
};

}  // namespace game
