/*
 * Shows the player's team in the first team competition and leads into an ordinary match. The
 * list, the reveal of places and the count-down run through inherited methods, and this class adds
 * its two pictures, the drawing of one place in RenderPlace and the button. Both textures are
 * loaded in OnShow and given back in OnHide or UnInit.
 */
#include "ui/activity/UIBaseImpactPanel.h"

#include "config/ConfigManager.h"
#include "data/DataManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Loader.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "ui/widgets/UIComFill.h"

namespace game {

void UIBaseImpactPanel::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _bg = UIBind::Child<Loader>(m_View, "bg");
    _n11 = UIBind::Child<Loader>(m_View, "n11");
    BindTeamList();
    if (Button* go = UIBind::Child<Button>(m_View, "goBattle")) {
        go->onClick.Add([this] { OnGoBattleClick(); });
    }
}

void UIBaseImpactPanel::UnInit() {
    // Covers a panel destroyed while still shown, when OnHide has not given the textures back.
    _bgTexture.Release();
    _charTexture.Release();
    UIBasePanel::UnInit();
}

void UIBaseImpactPanel::OnShow() {
    UIBasePanel::OnShow();
    _bgTexture.Load(_bg, UICommonFun::Scale9Grid{0, 616, 828, 2});
    // No nine-slice grid is passed for this picture, unlike the background.
    _charTexture.Load(_n11, std::nullopt);
    // A redraw reveals the player's own place anyway.
    ShowTeam(false);
}

void UIBaseImpactPanel::OnHide() {
    UIBasePanel::OnHide();
    _bgTexture.Release();
    _charTexture.Release();
}

void UIBaseImpactPanel::RefreshPanel() {
    RefreshGold();
    RefreshTeamMembers();
    RefreshTimeCD(0, true);
}

void UIBaseImpactPanel::RefreshTeamMembers() {
    // Comes before the list is drawn, so that the drawing already counts the player's own place as
    // revealed.
    RevealOwnPlace();
    RefreshMemberList();
}

void UIBaseImpactPanel::RenderPlace(int32_t index, platform::ui::Component& row,
                                    const CompeteData::CompeteMemberData& member) {
    const DataManager* data = DataManager::Inst;
    if (data == nullptr) {
        return;
    }
    const CompeteData& compete = data->m_CompeteData;
    UIComFill::SetPage(&row, "rank", index);
    // Rows count from 0 and reward places from 1, so row 0 reads the reward of place 1. Without a
    // reward row the gold text is blanked.
    const CompeteRewardSetting* reward =
        ConfigManager::Inst != nullptr
            ? ConfigManager::Inst->GetCompeteRewardSetting(COMPETE_TYPE, index + 1)
            : nullptr;
    UIComFill::SetText(&row, "goldCount", reward != nullptr ? std::to_string(reward->gold) : "");
    // Member id 0 marks a place not yet filled. Both branches write all three texts, because a row
    // may have shown another member before.
    if (member.uMemberID != 0) {
        UIComFill::SetText(&row, "playername", compete.GetMemberName(member.uMemberID));
        UIComFill::SetText(&row, "guildname", compete.GetMemberGuildName(member.uMemberID));
        UIComFill::SetText(&row, "value", UICommonFun::FormatNum(member.uValue));
    } else {
        UIComFill::SetText(&row, "playername", UICommonFun::GetUIStr("compete_searching"));
        UIComFill::SetText(&row, "guildname", "");
        UIComFill::SetText(&row, "value", "0");
    }
}

void UIBaseImpactPanel::OnGoBattleClick() {
    if (UIWndManager* windows = UIManager::Windows()) {
        // Hiding comes first, so that it cannot close the match panel opened on the next line.
        windows->HideAllQueueWnd();
        windows->ShowPanel(UI_WND::WT_PrematchPanel);
    }
}

std::vector<std::string> UIBaseImpactPanel::GetReportTexts() const {
    std::vector<std::string> texts{"competition 1, places " + std::to_string(MaxMemberCount())};
    AppendPlaceTexts(texts);
    return texts;
}

}  // namespace game
