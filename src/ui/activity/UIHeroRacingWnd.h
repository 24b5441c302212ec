#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/activity/UICompeteTeamPanel.h"
#include "ui/shared/ShownTexture.h"

namespace platform::ui {
class Loader;
class TextField;
}  // namespace platform::ui

namespace game {

// The race, the second team competition: one lane per place of the player's team with the
// member's avatar, name, place, points and reward, and a runner placed along the lane by the
// member's value; the count-down to the team's end and, once the team has reached the finish
// value, the player's final place.
class UIHeroRacingWnd : public UICompeteTeamPanel {
public:
    static constexpr int32_t COMPETE_TYPE = CompeteData::COMPETE_TYPE_HERO_RACING;
    static constexpr int32_t BG_RES_ID = 312;
    // The runner's x at value 0 and at the finish value.
    static constexpr int32_t RACER_START_LINE_X = 130;
    static constexpr int32_t RACER_END_LINE_X = 550;
    // Places 1 to 3 carry a reward chest.
    static constexpr int32_t kChestPlaces = 3;

    UIHeroRacingWnd() : UICompeteTeamPanel(UI_WND::WT_HeroRacingWnd, COMPETE_TYPE) {}

    void Init() override;
    void UnInit() override;
    void OnShow() override;
    void OnHide() override;

    void RefreshPanel() override;
    // "status" and the final place from the team record.
    void RefreshFinish();
    // The runner's x for a value on a track to the finish value: in 64 bits, since values run
    // far past the finish, and not clamped to the finish line; the start for a finish of 0.
    static int64_t RacerX(uint32_t value, int32_t finishValue);

    // The team's value against the finish, then the places as the store holds them.
    std::vector<std::string> GetReportTexts() const override;

    platform::ui::Loader* _bg = nullptr;
    platform::ui::TextField* _finished = nullptr;

protected:
    void RenderPlace(int32_t index, platform::ui::Component& lane,
                     const CompeteData::CompeteMemberData& member) override;

private:
    ShownTexture _bgTexture{BG_RES_ID};
};

}  // namespace game
