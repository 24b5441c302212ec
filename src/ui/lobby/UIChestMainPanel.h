#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class Button;
class Controller;
class List;
class Loader;
class Object;
class TextField;
}  // namespace platform::ui

namespace game {

// The window of one chest slot: the box in it with its name, quality and contents, and the
// operation the slot offers now (start unlocking, open, or finish the unlock for gold), the
// speed-up by advert and the way to the advert-free offer. It keeps no chest state: every draw
// asks the rebate store, and it closes itself once its slot is empty.
class UIChestMainPanel : public UIBasePanel {
public:
    static constexpr float _RANDOMBOX_FRAME_REFRESH_INTERVAL = 1.0f;
    static constexpr int32_t ADVERTISE_REBATE_ID = 109;
    // The refusals of this window, numbers of the error language file.
    static constexpr int32_t kErrBoxUnlocked = 210;
    static constexpr int32_t kErrNoAdvertLeft = 211;
    // The picture of the sweep-card entry.
    static constexpr const char* kSweepCardIcon = "ui://common/i_jjc_kssd";
    // Pages of the controllers.
    static constexpr int kTimerPageUnlock = 0;
    static constexpr int kTimerPageGold = 1;
    static constexpr int kTimerPageOpen = 2;
    static constexpr int kTimePageShown = 0;
    static constexpr int kTimePageOpen = 1;

    // One entry of the contents; type 0 marks the sweep-card entry.
    struct DropData {
        DropData(int32_t type, int32_t param, int32_t count)
            : droptype(type), dropparam(param), dropcount(count) {}
        int32_t droptype = 0;
        int32_t dropparam = 0;
        int32_t dropcount = 0;
        bool operator==(const DropData&) const = default;
    };

    UIChestMainPanel() : UIBasePanel(UI_WND::WT_ChestMainPanel) {}

    void Init() override;
    void OnShow() override;
    void FrameLoop(float deltaTime) override;
    void OnNotifyUI(int32_t evt) override;

    void RefreshPanel();
    void RefreshTimerBtn();
    void RefreshADBtn();
    void RandomListRender(int index, platform::ui::Object* item);

    void OnADBtnClick();
    void RealADBtnClick();
    // Also pressed by the tutorial overlay.
    void OnTimerBtnClick();
    void RealGoldClearCDRequesst();
    void OnPrivilegeBtnClick();

    float _nextRandomBoxFrameRefresh = _RANDOMBOX_FRAME_REFRESH_INTERVAL;
    int32_t _boxIndex = 0;
    platform::ui::Button* _closeBtn = nullptr;
    platform::ui::Loader* _chestIcon = nullptr;
    platform::ui::TextField* _chestLvl = nullptr;
    platform::ui::TextField* _chestName = nullptr;
    platform::ui::List* _randomList = nullptr;
    platform::ui::Button* _adBtn = nullptr;
    platform::ui::Button* _timerBtn = nullptr;
    platform::ui::TextField* _timerValue = nullptr;
    platform::ui::Button* _privilegeBtn = nullptr;
    std::vector<DropData> _dropList;
    std::string _presentUIShowSweepCardCount;

private:
    platform::ui::Controller* _adBtnHide = nullptr;
    platform::ui::Controller* _privilegeStat = nullptr;
    platform::ui::Controller* _time = nullptr;
    platform::ui::Controller* _timerStatus = nullptr;
    platform::ui::TextField* _timerBtnValue = nullptr;
    platform::ui::TextField* _adBtnValue = nullptr;
};

}  // namespace game
