#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class Graph;
class List;
class Object;
}  // namespace platform::ui

namespace game {

class EngineObj;

// The pop-up of the rewards just granted: the player store's award list, revealed one row after
// another over a celebration effect; closing it empties the list and starts the pending
// tutorial step and the newbie-benefit offer.
class UIAwardsPanel : public UIBasePanel {
public:
    static constexpr float INTERVAL_TIME = 0.2f;
    static constexpr int32_t kShowSoundRes = 91;
    static constexpr int32_t kEffectRes = 12;

    UIAwardsPanel();
    ~UIAwardsPanel() override;

    void Init() override;
    void OnShow() override;
    void OnHide() override;
    void FrameLoop(float dt) override;

    void RefreshDropList();
    void OnDropListRender(int index, platform::ui::Object* row);
    void ShowEffect();
    using UIBasePanel::PlayShowAni;
    // Plays the row's "delayShow"; false for an index outside the rows.
    bool PlayShowAni(int index);

    // The name and count of every reward the pop-up reveals.
    std::vector<std::string> GetReportTexts() const override;

    platform::ui::List* _dropList = nullptr;
    platform::ui::Graph* _effectBox = nullptr;
    std::unique_ptr<EngineObj> _effectObj;
    int _nextShowIndex = 0;
    float _nextShowTime = 0.0f;
};

}  // namespace game
