#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Vector3.h"
#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class Controller;
class Graph;
class List;
class Loader;
class Object;
class ProgressBar;
class TextField;
}  // namespace platform::ui

namespace game {

class EngineObj;

// The tower window: the machines the player owns, then those still to be had, with a model
// preview, the level and effect of the selected one, its background picture and the copies
// gathered toward its next level; a tap on an owned machine asks the server to use it, and
// closing after such a request restarts the lobby fight with the tower in use.
class UIChangeSkinPanel : public UIBasePanel {
public:
    // Where the preview model stands in its holder, its scale and its turn in degrees.
    static constexpr Vector3 kModelPosition{379.0f, -720.0f, 300.0f};
    static constexpr float kModelScale = 140.0f;
    static constexpr float kModelTurn = 180.0f;
    static constexpr int32_t kRuleType = 13;
    // The default machine's frame is of quality 3, every other machine's of quality 4.
    static constexpr int32_t kDefaultMachineID = 1;
    static constexpr int32_t kDefaultMachineQuality = 3;
    static constexpr int32_t kMachineQuality = 4;
    // Pages of the window's controller "bar".
    static constexpr int kBarPageProgress = 0;
    static constexpr int kBarPageNoNextLevel = 1;

    UIChangeSkinPanel();
    ~UIChangeSkinPanel() override;

    void Init() override;
    void OnShow() override;
    void OnHide() override;
    void OnNotifyUI(int32_t evt) override;

    void RefreshList();
    void OnListItemRender(int index, platform::ui::Object* item);
    void OnClickListItem();
    // Previews the machine; with showError (a tap by the player) an owned machine is asked for
    // and a machine without a record shows how it is obtained.
    void OnMachineBoxClick(int32_t id, bool showError);
    void RefreshModel();
    void OnRuleBtnClick();
    // The copies from the level reached to the next one; 0 or less when there is no next level.
    static int32_t GetMachineUpLevelCostCount(int32_t curLevel);
    // The copies of the machine gathered since its level was reached.
    static int32_t GetMachineUpLevelHaveCount(int32_t id, int32_t curLevel);

    platform::ui::List* _list = nullptr;
    platform::ui::TextField* _name = nullptr;
    platform::ui::TextField* _desc = nullptr;
    platform::ui::TextField* _level = nullptr;
    platform::ui::ProgressBar* _bar = nullptr;
    platform::ui::Controller* _barCtrl = nullptr;
    platform::ui::Graph* _modelBox = nullptr;
    platform::ui::Loader* _bgLoader = nullptr;
    std::unique_ptr<EngineObj> _showObj;
    std::vector<int32_t> _showIds;
    bool isChangeSkin = false;
    int32_t _curShowMachineID = 0;
    int32_t _curUseBgResID = 0;
};

}  // namespace game
