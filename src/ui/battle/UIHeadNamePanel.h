#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class Component;
class Image;
class Loader;
}  // namespace platform::ui

namespace game {

// One head bar: the component and the parts the code sizes and styles.
struct HeadNameCom {
    platform::ui::Component* Com = nullptr;
    // Its image gives the side, its width the life.
    platform::ui::Loader* Life = nullptr;
    platform::ui::Image* Mana = nullptr;
    // The white trail that catches up with the life bar.
    platform::ui::Image* Bai = nullptr;
    // The star level on its controller "star".
    platform::ui::Component* Star = nullptr;
};

// The bars over the heads of the battle's units: life coloured by side, mana, a white trail and
// the star level. Shown from the game start for as long as the game runs; bars follow their
// units every UI frame, are pooled when their unit leaves the world and made or restyled only
// outside a camera shake.
class UIHeadNamePanel : public UIBasePanel {
public:
    // The width of a full bar, in UI units.
    static constexpr int32_t kBarWidth = 56;
    // How far the bar's centre stands above the head point.
    static constexpr float kAboveHead = 30.0f;
    // How long the white trail takes to reach the life bar.
    static constexpr float kTrailTime = 0.1f;
    static constexpr const char* kOwnLife = "ui://common/i_gj_xtlv1";
    static constexpr const char* kEnemyLife = "ui://common/i_gj_xthong1";
    static constexpr const char* kAllyLife = "ui://common/i_gj_xtlv3";

    UIHeadNamePanel();

    void Init() override;
    void UnInit() override;
    void OnHide() override;
    void FrameLoop(float dt) override;
    void OnNotifyUI(int32_t evt) override;
    void PlayHeadBarHitAni(uint32_t npcID) override { PlayHitAni(npcID); }

    // Makes or refreshes the bar of one unit; waits while the camera shakes.
    void UpdateTemp(uint32_t npcID);
    void UpdateBase(uint32_t npcID, int starCount, bool isEnemy, bool isDest,
                    const HeadNameCom& head);
    // True when the unit is gone.
    bool UpdatePos(uint32_t npcID, const HeadNameCom& head);
    void UpdateBar(int64_t lifeRate, int64_t manaRate, const HeadNameCom& head);
    // Pools every bar (true) or disposes them all (false).
    void DestoryAllTemp(bool isCache);
    // Head bars have no hit animation.
    void PlayHitAni(uint32_t npcID) { (void)npcID; }

    std::map<uint32_t, HeadNameCom> _usedHeadTemps;
    std::deque<HeadNameCom> _cacheHeadTemps;
    std::vector<uint32_t> _waitDestoryNpcIDs;
    std::vector<uint32_t> _waitUpdateNpcIDs;

private:
    // A new "HeadNameSub" on the view; a bar without a component when it cannot be made.
    HeadNameCom CreateHead();
};

}  // namespace game
