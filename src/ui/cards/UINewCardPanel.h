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
class Object;
class TextField;
class Transition;
}  // namespace platform::ui

namespace game {

class EngineObj;

// Presents a card the player has just obtained for the first time: its picture, model, name,
// class, position, skills and level-1 values. Each card is locked on screen for a second; the
// player's close then presents the next new card the pack opening show still queues.
class UINewCardPanel : public UIBasePanel {
public:
    static constexpr int32_t kPictureRes = 33;
    static constexpr std::array<float, 4> kPictureGrid = {0.0f, 13.0f, 800.0f, 30.0f};
    static constexpr int32_t kShowSound = 94;
    static constexpr float kCloseLock = 1.0f;
    static constexpr Vector3 kModelPos{414.0f, -525.0f, 300.0f};
    static constexpr float kModelScale = 200.0f;
    static constexpr float kModelTurn = 180.0f;
    // By quality - 1, in the package "common".
    const std::array<const char*, 4> TITLE_BG_URL = {"i_gj_jies_di2_1", "i_gj_jies_di2_3",
                                                     "i_gj_jies_di2_4", "i_gj_jies_di2_2"};

    UINewCardPanel();
    ~UINewCardPanel() override;

    void Init() override;
    void OnShow() override;
    void OnHide() override;
    void FrameLoop(float dt) override;
    std::vector<std::string> GetReportTexts() const override;

    void ShowNewCard(int32_t id);
    void ShowModel();
    void ShowAttr();
    // The player's close: the next queued new card, or the window hides.
    void OnCloseBtnClick();
    // A level-1 value: the base times the rate per 10,000, floored.
    static int32_t LevelValue(int32_t base, int32_t rate);

    int32_t _showCardID = 0;
    float _canCloseTime = 0;
    std::unique_ptr<EngineObj> _showObj;

    platform::ui::Loader* _bg = nullptr;
    platform::ui::TextField* _closeDesc = nullptr;
    platform::ui::Graph* _modelBox = nullptr;
    platform::ui::TextField* _attr1 = nullptr;
    platform::ui::TextField* _attr2 = nullptr;
    platform::ui::TextField* _attr3 = nullptr;
    platform::ui::TextField* _attr4 = nullptr;
    platform::ui::TextField* _attr5 = nullptr;
    platform::ui::TextField* _name = nullptr;
    platform::ui::Loader* _coBg1 = nullptr;
    platform::ui::Loader* _coBg2 = nullptr;
    platform::ui::Loader* _occIcon = nullptr;
    platform::ui::TextField* _occLa = nullptr;
    platform::ui::TextField* _orientationLa = nullptr;
    platform::ui::TextField* _skillLa = nullptr;
    platform::ui::TextField* _passLa1 = nullptr;
    platform::ui::TextField* _passLa2 = nullptr;
    platform::ui::Loader* _titleBg = nullptr;
    platform::ui::Transition* _newHero = nullptr;

private:
    // References of the picture taken by this window's shows.
    int32_t _pictureLoads = 0;
};

}  // namespace game
