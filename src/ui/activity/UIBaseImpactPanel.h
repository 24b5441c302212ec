#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/activity/UICompeteTeamPanel.h"
#include "ui/shared/ShownTexture.h"

namespace platform::ui {
class Loader;
}  // namespace platform::ui

namespace game {

// The first team competition: the places of the player's team with each member's avatar, name,
// guild, value and gold, the count-down to the team's end, and the way into an ordinary match.
class UIBaseImpactPanel : public UICompeteTeamPanel {
public:
    static constexpr int32_t COMPETE_TYPE = CompeteData::COMPETE_TYPE_BASE_IMPACT;
    static constexpr int32_t BG_RES_ID = 311;
    static constexpr int32_t BG_CHAR1_RES_ID = 313;

    UIBaseImpactPanel() : UICompeteTeamPanel(UI_WND::WT_BaseImpactPanel, COMPETE_TYPE) {}

    void Init() override;
    void UnInit() override;
    void OnShow() override;
    void OnHide() override;

    void RefreshPanel() override;
    // Every place again; the player's own place shows at once while the animation runs.
    void RefreshTeamMembers() override;
    void OnGoBattleClick();

    // The team's places as the store holds them: "place n: name value".
    std::vector<std::string> GetReportTexts() const override;

    platform::ui::Loader* _bg = nullptr;
    platform::ui::Loader* _n11 = nullptr;

protected:
    void RenderPlace(int32_t index, platform::ui::Component& row,
                     const CompeteData::CompeteMemberData& member) override;

private:
    ShownTexture _bgTexture{BG_RES_ID};
    ShownTexture _charTexture{BG_CHAR1_RES_ID};
};

}  // namespace game
