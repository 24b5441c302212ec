/*
 * Fills one of two lists with reward rows, chosen by the first show parameter. OnShow copies the
 * show parameters into fields, works out the rows and only then sets the row count, because the
 * row renderers read those fields again to find their reward. Boss rewards come from two fixed id
 * arrays, ranking rewards from the prize table filtered by ranking and prize kind.
 */
#include "ui/cards/UIRankAward.h"

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/ConfigRow.h"
#include "config/tables/RankPrizePresent.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/List.h"
#include "ui/core/UIBind.h"
#include "ui/widgets/UIComFill.h"
#include "ui/widgets/UIItemCom.h"

namespace game {

namespace {

// Page of a row's "rank" controller for a band of several places; a single place uses minrank - 1
// instead.
constexpr int kBandPage = 3;
constexpr int kBossRows = 5;

// Doubles as the test for boss mode: null means the show type is neither 1 nor 2, and callers then
// take the ranking path or stop.
const std::array<int32_t, 5>* BossPresents(int32_t showType) {
    if (showType == 1) {
        return &UIRankAward::LOOP_BOSS_PRESENTIDS1;
    }
    return showType == 2 ? &UIRankAward::LOOP_BOSS_PRESENTIDS2 : nullptr;
}

}  // namespace

void UIRankAward::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _awardList = UIBind::Child<List>(m_View, "list");
    _loopList = UIBind::Child<List>(m_View, "loopList");
    if (_awardList != nullptr) {
        _awardList->itemRenderer = [this](int index, Object* row) { OnAwardRender(index, row); };
    }
    if (_loopList != nullptr) {
        _loopList->itemRenderer = [this](int index, Object* row) { OnLoopRender(index, row); };
    }
    UIBind::Ctrl(m_View, "type");
    if (auto* close = UIBind::Child<Button>(m_View, "bg.closeBtn")) {
        close->onClick.Add([this] { Hide(); });
    }
}

void UIRankAward::OnShow() {
    UIBasePanel::OnShow();
    _showType = m_ShowParam1;
    _rankGenre = m_ShowParam2;
    _presentType = m_ShowParam3;
    if (BossPresents(_showType) != nullptr) {
        if (_loopList != nullptr) {
            _loopList->SetNumItems(kBossRows);
        }
        UIComFill::SetPage(m_View, "type", 1);
        return;
    }
    // 1 and 2 are handled above, so only 0 is left as a ranking; another value leaves both lists
    // and the page as they were.
    if (_showType != 0) {
        return;
    }
    // The ids of an earlier show must go first, or its bands would stay in front of the new ones.
    // Rows follow the table's own iteration order, as nothing sorts them here.
    _showList.clear();
    if (const ConfigExport* tables = ConfigManager::Tables()) {
        for (const auto& [id, prize] : tables->m_RankPrizePresents) {
            if (prize.rankgenre == _rankGenre && prize.presenttype == _presentType) {
                _showList.push_back(id);
            }
        }
    }
    if (_awardList != nullptr) {
        _awardList->SetNumItems(static_cast<int>(_showList.size()));
    }
    UIComFill::SetPage(m_View, "type", 0);
}

void UIRankAward::OnAwardRender(int index, platform::ui::Object* obj) {
    auto* row = obj != nullptr ? obj->AsComponent() : nullptr;
    if (row == nullptr || index < 0 || index >= static_cast<int>(_showList.size())) {
        return;
    }
    const RankPrizePresent* prize =
        FindRow(&ConfigExport::GetRankPrizePresent, _showList[static_cast<std::size_t>(index)]);
    if (prize == nullptr) {
        return;
    }
    UIComFill::SetText(row, "rankValue",
                       std::to_string(prize->minrank) + "-" + std::to_string(prize->maxrank));
    // A band holding only place 1 gives page 0, while a band such as 4-10 gives page 3.
    UIComFill::SetPage(row, "rank", IsSingleRankBand(*prize) ? prize->minrank - 1 : kBandPage);
    UIItemCom::FullRankPrizeItemList(*prize, UIBind::Child<platform::ui::List>(row, "itemList"));
}

void UIRankAward::OnLoopRender(int index, platform::ui::Object* obj) {
    auto* row = obj != nullptr ? obj->AsComponent() : nullptr;
    const std::array<int32_t, 5>* presents = BossPresents(_showType);
    if (row == nullptr || presents == nullptr || index < 0 || index >= kBossRows) {
        return;
    }
    UIItemCom::FullPresentItemList((*presents)[static_cast<std::size_t>(index)],
                                   UIBind::Child<platform::ui::List>(row, "itemList"));
    // Ids and pages run in opposite directions: for show type 1, row 0 takes present 1756 and page
    // 4, row 4 takes 1752 and page 0.
    UIComFill::SetPage(row, "Difficulty", kBossRows - 1 - index);
}

std::vector<std::string> UIRankAward::GetReportTexts() const {
    // Reads the show parameters and not the copied fields, so the texts do not depend on OnShow
    // having run.
    if (BossPresents(m_ShowParam1) != nullptr) {
        return {"boss " + std::to_string(m_ShowParam1)};
    }
    int bands = 0;
    if (const ConfigExport* tables = ConfigManager::Tables()) {
        for (const auto& [id, prize] : tables->m_RankPrizePresents) {
            bands += prize.rankgenre == m_ShowParam2 && prize.presenttype == m_ShowParam3 ? 1 : 0;
        }
    }
    return {"ranking " + std::to_string(m_ShowParam2), "bands " + std::to_string(bands)};
}

}  // namespace game
