/*
 * Shows the three top-ranked players with their cups and a reward button for each place. Places
 * turns the separate rank fields into an array, and the same index then selects the widgets, the
 * role and the reward id of a place. RefreshPlaces draws names and avatars and asks for role data,
 * and the name response leads back to it after a delay. RefreshVoteBtns draws the claim states
 * apart from that, so a rebate event does not redraw the players, while a new top-three response
 * refreshes both.
 */
#include "ui/cards/UIRankTop3.h"

#include "config/ConfigExport.h"
#include "config/ConfigRow.h"
#include "core/EventType.h"
#include "core/LogicDef.h"
#include "data/DataManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "ui/widgets/UIAvatarCom.h"
#include "ui/widgets/UIComFill.h"

namespace game {

namespace {

// A roleID of 0 marks an empty place, which is the default and also what Places gives for all
// three when there is no data manager.
struct Place {
    uint32_t roleID = 0;
    int32_t cup = 0;
};

// Index 0 is first place. The values are copied on each call, so callers see the rank data of that
// moment and must call again after a change.
std::array<Place, 3> Places() {
    DataManager* data = DataManager::Inst;
    if (data == nullptr) {
        return {};
    }
    const RankData& rank = data->m_Rank;
    return {Place{rank.m_TopRoleID1, rank.m_TopCup1}, Place{rank.m_TopRoleID2, rank.m_TopCup2},
            Place{rank.m_TopRoleID3, rank.m_TopCup3}};
}

void SetText(platform::ui::TextField* field, const std::string& text) {
    if (field != nullptr) {
        field->SetText(text);
    }
}

}  // namespace

void UIRankTop3::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    for (int i = 0; i < 3; ++i) {
        // Widget names count from 1 and the arrays from 0, so index 0 belongs to btn1, head1,
        // name1 and score1.
        const std::string n = std::to_string(i + 1);
        _voteBtns[i] = UIBind::Child<Button>(m_View, "btn" + n);
        _avts[i] = UIBind::Child<Component>(m_View, "head" + n);
        _nameLas[i] = UIBind::Child<TextField>(m_View, "name" + n);
        _cupLas[i] = UIBind::Child<TextField>(m_View, "score" + n);
        if (_voteBtns[i] != nullptr) {
            // The index is captured by value, so each button keeps its own place after the loop
            // has ended.
            _voteBtns[i]->onClick.Add([this, i] { OnVoteBtnClick(i); });
        }
    }
    if (auto* preview = UIBind::Child<Button>(m_View, "previewBtn")) {
        preview->onClick.Add([] {
            if (UIWndManager* windows = UIManager::Windows()) {
                windows->ShowPanel(UI_WND::WT_RankAward, 0, 0, 0, 0);
            }
        });
    }
    if (auto* rank = UIBind::Child<Button>(m_View, "rankBtn")) {
        rank->onClick.Add([] {
            UIWndManager* windows = UIManager::Windows();
            if (windows != nullptr && UICommonFun::IsSysOpen(LogicDef::SYS_TYPE::Rank, true)) {
                windows->ShowPanel(UI_WND::WT_RankMain, 0, 0, 0, 0);
            }
        });
    }
    if (auto* close = UIBind::Child<Button>(m_View, "bg.closeBtn")) {
        close->onClick.Add([this] { Hide(); });
    }
    UIBind::Ctrl(m_View, "rank");
}

void UIRankTop3::OnShow() {
    UIBasePanel::OnShow();
    RefreshPlaces();
    RefreshVoteBtns();
}

void UIRankTop3::RefreshPlaces() {
    DataManager* data = DataManager::Inst;
    if (data == nullptr) {
        return;
    }
    const std::array<Place, 3> places = Places();
    int filled = 0;
    for (int i = 0; i < 3; ++i) {
        const Place& place = places[i];
        if (place.roleID == 0) {
            SetText(_nameLas[i], UICommonFun::GetUIStr("Top3L5"));
            SetText(_cupLas[i], "0");
            // Overwrites the avatar as well as the texts, since the place may have shown a player
            // before.
            UIAvatarCom::AvatarComRender(-1, 0, _avts[i], nullptr);
            continue;
        }
        ++filled;
        UIAvatarCom::PlayerComRender(place.roleID, 0, _avts[i], nullptr);
        // Until the role is cached, name and score keep their previous text; the redraw after
        // RespondGetPlayerName fills them in.
        if (const CacheData::RoleNameCache* role = data->m_Cache.GetRoleCache(place.roleID)) {
            SetText(_nameLas[i], role->RoleName);
            SetText(_cupLas[i], std::to_string(place.cup));
        }
    }
    // The page is the number of filled places, from 0 to 3, not the position of one: with only
    // first and third filled it is 2.
    UIComFill::SetPage(m_View, "rank", filled);
    // Comes after the loop, so one call follows the lookups of all three places.
    data->m_Cache.DoRequestRoleCache();
}

void UIRankTop3::RefreshVoteBtns() {
    DataManager* data = DataManager::Inst;
    if (data == nullptr) {
        return;
    }
    const std::array<Place, 3> places = Places();
    for (int i = 0; i < 3; ++i) {
        const int32_t reward = RankData::kTopRebateIDs[i];
        // An empty place is never claimable, whatever the rebate data says. Page 0 is the
        // claimable look and page 1 the other.
        const bool can = places[i].roleID != 0 && data->m_Rebate.CanGetRebate(reward, true, false);
        UIComFill::SetPage(_voteBtns[i], "state", can ? 0 : 1);
        const RebateSetting* row = FindRow(&ConfigExport::GetRebateSetting, reward);
        const PresentSetting* present =
            row != nullptr ? FindRow(&ConfigExport::GetPresentSetting, row->presentid) : nullptr;
        // The title is the first drop count of the reward's present; if any link from rebate to
        // present is missing, the button keeps its old title.
        if (present != nullptr && !present->dropcount.empty() && _voteBtns[i] != nullptr) {
            _voteBtns[i]->SetTitle(std::to_string(present->dropcount[0]));
        }
    }
}

// Index must be 0 to 2, as the handlers bound in Init pass it. The place is read again at the
// click because the ranking may have changed since the last draw.
void UIRankTop3::OnVoteBtnClick(int index) {
    DataManager* data = DataManager::Inst;
    if (data == nullptr || Places()[static_cast<std::size_t>(index)].roleID == 0) {
        return;
    }
    data->m_Rebate.RequestRebate(RankData::kTopRebateIDs[index], 0, 1);
}

void UIRankTop3::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    switch (evt) {
        case EVENT_TYPE_N_RespondGetPlayerName:
            // The names are redrawn through a delayed call, unlike the two events below, which
            // refresh at once.
            DelayCall(kNameDelay, DelayCallAction::Bind<&UIRankTop3::RefreshPlaces>(this));
            break;
        case EVENT_TYPE_N_OnSyncRebateInfo:
            RefreshVoteBtns();
            break;
        case EVENT_TYPE_N_OnLastRankTop3Response:
            RefreshPlaces();
            RefreshVoteBtns();
            break;
        default:
            break;
    }
}

std::vector<std::string> UIRankTop3::GetReportTexts() const {
    DataManager* data = DataManager::Inst;
    std::vector<std::string> texts;
    const std::array<Place, 3> places = Places();
    for (int i = 0; i < 3; ++i) {
        std::string line = "place " + std::to_string(i + 1) + " ";
        if (places[i].roleID == 0) {
            line += "empty";
        } else {
            const CacheData::RoleNameCache* role =
                data != nullptr ? data->m_Cache.GetRoleCache(places[i].roleID) : nullptr;
            // A role that is not cached is reported by its id. Lines look like "place 1 Rook
            // 5200", "place 2 48213 4100" or "place 3 empty".
            line += (role != nullptr ? role->RoleName : std::to_string(places[i].roleID)) + " " +
                    std::to_string(places[i].cup);
        }
        texts.push_back(line);
    }
    return texts;
}

}  // namespace game
