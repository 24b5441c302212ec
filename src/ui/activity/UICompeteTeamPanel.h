#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "data/CompeteData.h"
#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class Button;
class Component;
class List;
class Object;
class TextField;
}  // namespace platform::ui

namespace game {

struct CompeteTypeSetting;

// What the two team-competition windows share: the list of their team's places, revealed place
// by place on the window's first show after login (the player's own place and those before it at
// once, then one more every 2 s), the count-down to the team's end, redrawn once a second, and
// the player's gold on the "+" button.
class UICompeteTeamPanel : public UIBasePanel {
public:
    static constexpr int32_t INIT_FILL_MEMBER_COUNT = 1;
    static constexpr float _FILL_MEMBER_ANI_INTERVAL = 2.0f;
    static constexpr float _TIME_REFRESH_INTERVAL = 1.0f;

    UICompeteTeamPanel(UI_WND wnd, int32_t competeType)
        : UIBasePanel(wnd), m_CompeteType(competeType) {}

    // The gold, the places and the whole window on their store events.
    void OnNotifyUI(int32_t evt) override;
    // The count-down, then the fill animation.
    void FrameLoop(float dt) override;

    virtual void RefreshPanel() = 0;
    // Every place drawn again on a new list or new names.
    virtual void RefreshTeamMembers() { RefreshMemberList(); }

    // The places of a team of the type; 0 without a setting.
    int32_t MaxMemberCount() const;
    // The member a place row shows: the team's member while its place is revealed, else the
    // empty member.
    const CompeteData::CompeteMemberData& RowMember(int32_t index) const;
    void RefreshGold();
    // Every place drawn again, then the names queued while drawing are asked for.
    void RefreshMemberList();
    void RefreshTimeCD(float dt, bool force);
    void ShowNextFillMemberAni(float dt);

    const int32_t m_CompeteType;
    // Leading places that show their member; -1: every place does, no animation runs.
    int32_t _showFillAniRankCount = -1;
    float _nextTimeFillMemberAni = 0;
    float _nextTimeCDRefresh = 0;
    // Null when the layout has none; the gold then shows nowhere.
    platform::ui::Button* _goldBtn = nullptr;
    platform::ui::TextField* _timer = nullptr;
    platform::ui::List* _memberList = nullptr;

protected:
    // The list, the timer, the back and rule buttons and, when the layout has one, the gold
    // button.
    void BindTeamList();
    // What a show does after the textures: the animation set up (it runs while the store has
    // not marked the type's list as presented, with the player's own place at once when
    // revealOwnPlace), the team's members asked for, the refresh, and the list marked as
    // presented for later shows.
    void ShowTeam(bool revealOwnPlace);
    // The player's own place shows at once when the animation has not reached it yet.
    void RevealOwnPlace();
    const CompeteTypeSetting* TypeSetting() const;
    // "place n: name value" for each member of the team, as the store holds them: the report
    // is told as the window shows, before its first drawing.
    void AppendPlaceTexts(std::vector<std::string>& texts) const;
    // What a place row shows besides its own-row page and the member's avatar.
    virtual void RenderPlace(int32_t index, platform::ui::Component& row,
                             const CompeteData::CompeteMemberData& member) = 0;

private:
    void RenderRow(int32_t index, platform::ui::Object* row);
    void RenderRowAt(int32_t index);
};

}  // namespace game
