#pragma once

namespace game {

// The flags that several windows share for the whole run: which pop-ups and tutorial steps may
// still start by themselves, and the red dots forced on until the player opens their windows.
// The UI root owns them, so they last as long as the windows do.
struct UIRunFlags {
    // The newbie-benefit window may still open by itself once.
    bool m_IsLoginShowInitialPanel = true;
    // Tutorial step 43 has ended: the awards pop-up may open the newbie-benefit window.
    bool m_ShowGuideInitialPanel = false;
    // Tutorial steps 40 and 43 may still start by themselves.
    bool m_IsLoginShowGuide40 = true;
    bool m_IsLoginShowGuide43 = true;
    bool m_ShowInviteRed = true;
    bool m_ShowFirstRedeemRed = true;
    bool m_ShowNewbieBenefitRed = true;
    bool m_ShowDailyBenefitRed = true;
};

}  // namespace game
