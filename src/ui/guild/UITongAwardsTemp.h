#pragma once
#include <cstdint>
#include <vector>

#include "ui/shared/ShownTexture.h"

namespace platform::ui {
class Button;
class Component;
class List;
class Loader;
class Object;
class ProgressBar;
class TextField;
}  // namespace platform::ui

namespace game {

// The guild home's passport tab: the season's track of normal rewards and cup-locked special
// chests at rising thresholds of the player's contribution, the contribution marked on a bar
// beside them, the season's time left and today's passport experience.
class UITongAwardsTemp {
public:
    static constexpr int32_t kBgTexture = 56;
    static constexpr int32_t kRowHeight = 220;
    // The marker stands half a row above the reached threshold and never below the bar's foot.
    static constexpr int32_t kHalfRow = 110;
    static constexpr int32_t kBarFoot = 35;
    static constexpr int32_t kGrandChest = 174;
    static constexpr int32_t kRulePage = 5;
    static constexpr float kInfoDelay = 0.1f;

    void Init(platform::ui::Component* temp);
    void UnInit();
    void RefreshInfo();
    void FrameLoop(float dt);
    void OnNotifyUI(int32_t evt);

    void OnListRender(int index, platform::ui::Object* row);
    void OnSpecialClick(int32_t rebateID);
    // The bar's value for progress p on a track of height h whose top threshold is t.
    static int32_t BarValue(int64_t p, int64_t h, int64_t t);

    platform::ui::Component* _myTemp = nullptr;
    platform::ui::Loader* _bg = nullptr;
    platform::ui::TextField* _timeValue = nullptr;
    platform::ui::Button* _colAllBtn = nullptr;
    platform::ui::Button* _addbtn = nullptr;
    platform::ui::Object* _allBtnRed = nullptr;
    platform::ui::Component* _subTemp = nullptr;
    platform::ui::List* _list = nullptr;
    platform::ui::Object* _myPts = nullptr;
    platform::ui::TextField* _myPtsLa = nullptr;
    platform::ui::ProgressBar* _bar = nullptr;
    int32_t _endTime = 0;
    bool _showSpeLock = true;
    std::vector<int32_t> _showNormalList;
    std::vector<int32_t> _showSpecialList;
    float _delayApplyTime = 0.0f;

private:
    void RenderSide(platform::ui::Component* side, int32_t rebateID, bool special);
    ShownTexture _bgTexture{kBgTexture};
};

}  // namespace game
