#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class Button;
class Component;
class List;
class Object;
class TextField;
}  // namespace platform::ui

namespace game {

// What every matchmaking wait window does alike: counts the waiting time, turns a marker around
// a circle, scrolls the scene buffs the player's cups have unlocked in two looping lists (the
// second in reverse), leaves the queue on cancel and hides when the server reports the player no
// longer queued. The windows differ in their queue, their marker's centre and what they show
// beside the timer.
class UIMatchWaitPanel : public UIBasePanel {
public:
    static constexpr int32_t kMarkerRadius = 20;
    // Direction units the marker turns per UI step; a full turn is 256.
    static constexpr int32_t kAniStep = 3;
    // Units the buff lists scroll per UI step while buffs are listed.
    static constexpr float kScrollStep = 5.0f;
    // The buff items' "fontSize" page.
    static constexpr int kBuffFontPage = 1;

    explicit UIMatchWaitPanel(UI_WND wnd);

    // Also takes a reference of the package of the buffs' icons, given back in UnInit.
    void Init() override;
    void UnInit() override;
    void OnShow() override;
    void FrameLoop(float dt) override;
    void OnNotifyUI(int32_t evt) override;
    // The frame's title and the timer, as the show request will draw them.
    std::vector<std::string> GetReportTexts() const override;

    virtual void RefreshPanel() = 0;
    void OnCancelBtnClick();
    void OnBuffListRender1(int index, platform::ui::Object* item);
    void OnBuffListRender2(int index, platform::ui::Object* item);

    // The marker's place at a direction: radius 20 around the centre, in integer arithmetic
    // that truncates toward zero.
    static std::pair<int32_t, int32_t> MarkerPosition(int32_t centerX, int32_t centerY,
                                                      int32_t direction);

    platform::ui::Component* _wnd = nullptr;
    platform::ui::TextField* _title = nullptr;
    platform::ui::Button* _cancelBtn = nullptr;
    platform::ui::TextField* _timeLa = nullptr;
    platform::ui::Component* _avatar = nullptr;
    platform::ui::Object* _ani = nullptr;
    platform::ui::List* _buffList1 = nullptr;
    platform::ui::List* _buffList2 = nullptr;
    float _showTime = 0;
    int32_t _aniDir = 0;
    std::vector<std::string> _iconList;
    std::vector<std::string> _titleList;
    std::vector<std::string> _descList;

protected:
    // The queue the cancel leaves.
    virtual int32_t CancelQueue() const = 0;
    virtual int32_t CenterX() const = 0;
    virtual int32_t CenterY() const = 0;
    // The title the window will show for its show request.
    virtual std::string ReportTitle() const;
    // After the timers are reset and before the refresh.
    virtual void OnWaitShow() {}
    // After the refresh.
    virtual void OnWaitShown() {}
    // Every UI step, after the marker has moved.
    virtual void OnWaitStep() {}
    // A buff item while no unlocked buff is listed; list is 1 or 2.
    virtual void FillEmptyBuffItem(int list, platform::ui::Component* item) {
        (void)list;
        (void)item;
    }

    // Draws the client player's avatar and returns its cups; 0, with the avatar left alone,
    // without a client player.
    int32_t DrawAvatarAndGetCup();
    // The buffs the cups unlock, in table order, into the three text lists and both lists'
    // item counts.
    void CollectUnlockedBuffs(int32_t cup);
    void ClearBuffs();
    void SetBuffItemCount(int count);

private:
    static constexpr const char* kBuffPackage = "main";

    void RenderBuff(int list, int index, platform::ui::Object* item);

    bool m_HoldsBuffPackage = false;
};

}  // namespace game
