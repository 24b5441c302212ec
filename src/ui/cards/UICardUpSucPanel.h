#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Vector3.h"
#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class Graph;
class Loader;
class TextField;
class Transition;
}  // namespace platform::ui

namespace game {

class EngineObj;

// The celebration of a card level-up: the card's model with an effect, the level before and
// after, attack, armour, life and tower life at the new level with their increase, and the skill
// this level unlocks or the next one to come. The player cannot close it during its first 1.5 s.
class UICardUpSucPanel : public UIBasePanel {
public:
    static constexpr Vector3 kModelPosition{414.0f, -710.0f, 300.0f};
    static constexpr float kModelScale = 170.0f;
    static constexpr int32_t kEffectRes = 13;
    static constexpr int32_t kCloseLockMs = 1500;
    static constexpr int kAttrRows = 5;

    UICardUpSucPanel();
    ~UICardUpSucPanel() override;

    void Init() override;
    void OnShow() override;
    void OnHide() override;
    void FrameLoop(float dt) override;
    // The card's name and the level and value rows as shown.
    std::vector<std::string> GetReportTexts() const override;

    // A close the player asks for ("modelClose", the modal mask): ignored until the lock has run
    // out. Hides the framework asks for go through Hide and always hide.
    void OnCloseClick();
    void ShowModel();
    void ShowEffect();
    void ShowAttr();

    int32_t _showCardID = 0;
    int32_t _canCloseTime = 0;
    std::unique_ptr<EngineObj> _modelObj;
    std::unique_ptr<EngineObj> _effectObj;

    platform::ui::Graph* _modelBox = nullptr;
    platform::ui::Graph* _effectBox = nullptr;
    std::array<platform::ui::TextField*, kAttrRows> _leftV{};
    std::array<platform::ui::TextField*, kAttrRows> _rightV{};
    platform::ui::TextField* _title5 = nullptr;
    platform::ui::TextField* _value5 = nullptr;
    platform::ui::TextField* _lv5 = nullptr;
    platform::ui::Loader* _icon5 = nullptr;
    platform::ui::Transition* _showTrans = nullptr;
};

}  // namespace game
