#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Vector3.h"
#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class Controller;
class Graph;
class List;
class Loader;
class Object;
class TextField;
}  // namespace platform::ui

namespace game {

class EngineObj;

// The looks of one card: its default look first, then each skin marked for showing, with the
// selected look's model, name and description; an owned look is put on the card.
class UICardSkinPanel : public UIBasePanel {
public:
    static constexpr Vector3 kModelPosition{379.0f, -450.0f, 300.0f};
    static constexpr float kModelScale = 180.0f;
    static constexpr int32_t kBgRes = 243;
    static constexpr int32_t kRuleType = 15;
    // Pages of the view's controller "type".
    static constexpr int kTypeInUse = 0;
    static constexpr int kTypeOwned = 1;
    static constexpr int kTypeNotOwned = 2;

    UICardSkinPanel();
    ~UICardSkinPanel() override;

    void Init() override;
    void Hide() override;
    void OnHide() override;
    void OnShow() override;
    void OnNotifyUI(int32_t evt) override;
    // The card's name and one entry per listed look.
    std::vector<std::string> GetReportTexts() const override;

    // Below 0 selects the look in use; 0 or above keeps the selection.
    void RefreshPanel(int selectedIndex);
    void OnSkinListRender(int index, platform::ui::Object* row);
    void OnClickListItem();
    void RefreshSkinInfo();
    void RefreshModel();
    void OnUseBtnClick();
    // Lets the model go and releases the picture once per load made; safe to run twice.
    void Release();
    // The ids listed after the default row, in table order.
    static std::vector<int32_t> ShownSkins(int32_t cardID);

    int32_t _cardID = 0;
    int32_t _curSkinID = 0;
    std::vector<int32_t> _showSkinIDList;
    std::unique_ptr<EngineObj> _showObj;
    // Texture loads made since the last release, each released once.
    int32_t _bgLoads = 0;

    platform::ui::Loader* _imgBg = nullptr;
    platform::ui::TextField* _name = nullptr;
    platform::ui::List* _list = nullptr;
    platform::ui::TextField* _desc = nullptr;
    platform::ui::Object* _btnRed = nullptr;
    platform::ui::Graph* _modelBox = nullptr;
    platform::ui::Controller* _typeCtrl = nullptr;
};

}  // namespace game
