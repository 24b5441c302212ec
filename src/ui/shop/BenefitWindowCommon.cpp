/*
 * Stateless helpers that read reward, package and present rows for the benefit windows and adapt
 * the card windows' setters and model functions to them. Single rows come from the loaded tables
 * through Tables, while groups come from ConfigManager itself and are handed out as copies. A
 * model's handle belongs to the window, which passes the same one to ShowLook and later to
 * ReleaseLook.
 */
#include "ui/shop/BenefitWindowCommon.h"

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/tables/PresentSetting.h"
#include "data/DataManager.h"
#include "data/RebateData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "world/EngineObj.h"

namespace game::BenefitWindowCommon {

namespace {

const ConfigExport* Tables() {
    return ConfigManager::Inst != nullptr ? ConfigManager::Inst->m_Configs.get() : nullptr;
}

// A copy lets the window keep and index the ids without depending on the manager's own vector, and
// turns a null group into an empty one, so callers can loop without a check.
std::vector<int32_t> Copy(const std::vector<int32_t>* ids) {
    return ids != nullptr ? *ids : std::vector<int32_t>{};
}

}  // namespace

RebateData* Rebates() {
    return DataManager::Inst != nullptr ? &DataManager::Inst->m_Rebate : nullptr;
}

const RebateSetting* RebateRow(int32_t id) {
    const ConfigExport* tables = Tables();
    return tables != nullptr ? tables->GetRebateSetting(id) : nullptr;
}

const RedeemSetting* RedeemRow(int32_t id) {
    const ConfigExport* tables = Tables();
    return tables != nullptr ? tables->GetRedeemSetting(id) : nullptr;
}

const PresentSetting* PresentRow(int32_t id) {
    const ConfigExport* tables = Tables();
    return tables != nullptr ? tables->GetPresentSetting(id) : nullptr;
}

std::vector<int32_t> RebateGroup(int32_t groupID) {
    return Copy(ConfigManager::Inst != nullptr ? ConfigManager::Inst->GetRebateGroup(groupID)
                                               : nullptr);
}

std::vector<int32_t> RedeemGroup(int32_t groupID) {
    return Copy(ConfigManager::Inst != nullptr ? ConfigManager::Inst->GetRedeemGroup(groupID)
                                               : nullptr);
}

// Finds the controller by name first, because the setter shared with the card windows works on a
// controller and not on a component.
void SetPage(platform::ui::Component* com, const char* ctrl, int page) {
    CardWindowCommon::SetPage(UIBind::Ctrl(com, ctrl), page);
}

// The type list alone decides how many drops there are; a shorter parameter or count list is
// filled up with 0. With types {1, 2}, parameters {7} and counts {5, 6}, drop 1 is {2, 0, 6} and
// drop 2 is none.
std::optional<Drop> DropAt(const PresentSetting& present, std::size_t i) {
    if (i >= present.droptype.size()) {
        return std::nullopt;
    }
    return Drop{present.droptype[i], i < present.dropparam.size() ? present.dropparam[i] : 0,
                i < present.dropcount.size() ? present.dropcount[i] : 0};
}

std::string PriceText(int32_t price) {
    return UICommonFun::FormatStr(UICommonFun::GetUIStr("RMBCount"), price);
}

void SetTitle(platform::ui::Button* button, const std::string& title) {
    if (button != nullptr) {
        button->SetTitle(title);
    }
}

void SetGrayed(platform::ui::Object* object, bool grayed) {
    if (object != nullptr) {
        object->SetGrayed(grayed);
    }
}

void ShowLook(std::unique_ptr<EngineObj>& handle, const NpcRepresent& look, const Vector3& pos,
              float scale, platform::ui::Graph* graph) {
    CardWindowCommon::ShowModel(handle, look, pos, scale, graph, true);
}

// Pass the handle and graph that ShowLook was given, since the release works on both.
void ReleaseLook(std::unique_ptr<EngineObj>& handle, platform::ui::Graph* graph) {
    CardWindowCommon::ReleaseModel(handle, graph);
}

}  // namespace game::BenefitWindowCommon
