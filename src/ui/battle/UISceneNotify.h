#pragma once
#include <cstdint>
#include <deque>
#include <string>

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class Component;
}  // namespace platform::ui

namespace game {

// The short texts that pop over battle units: damage numbers, critical hits, life and mana
// gains and worded labels (dodge, immunity, absorb, rebound, kill). Shown from the game start
// and driven by events only: each takes a pooled label, places it over its unit and plays the
// label's animation of its kind, after which the label goes back to the pool.
class UISceneNotify : public UIBasePanel {
public:
    // Where the label's bottom edge stands under the head point.
    static constexpr float kBelowHead = 30.0f;
    static constexpr const char* kOwnColor = "#2adbfd";
    static constexpr const char* kEnemyColor = "#fd2d2a";
    static constexpr const char* kNoSceneColor = "#ffffff";
    static constexpr const char* kCritColor = "#bc0805";
    static constexpr const char* kLifeColor = "#09ec09";
    static constexpr const char* kManaColor = "#00a1fb";

    UISceneNotify();

    void OnNotifyUI(int32_t evt) override;

    // An idle label made visible, or a new one; null when none can be made.
    platform::ui::Component* GetDamageSub();
    void CacheDamageSub(platform::ui::Component* com);
    // Places the label over the unit; false when the unit is not in the world.
    bool SetBeginPos(platform::ui::Component* com, uint32_t destID);
    void ShowNormalDamage(int32_t skillID, uint32_t srcID, uint32_t destID, int32_t damage);
    void ShowCritDamage(int32_t skillID, uint32_t srcID, uint32_t destID, int32_t damage,
                        const std::string& labelColor);
    void ShowAddLifeMana(uint32_t characterID, int32_t value, const std::string& labelColor,
                         int32_t lifeType);
    void ShowFontAni(uint32_t characterID, const std::string& text, const std::string& labelColor,
                     int32_t fontSize);
    // The colour of worded labels by the unit's side.
    static std::string GetFontColor(uint32_t characterID);

    std::deque<platform::ui::Component*> _damageSubCacheList;

private:
    // The steps every kind shares: a label styled, placed and animated.
    void ShowLabel(uint32_t characterID, const std::string& text, const std::string& color,
                   float fontSize, const char* animation);
    // Labels ever made; those not idle are in flight.
    int m_Made = 0;
};

}  // namespace game
