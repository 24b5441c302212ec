/*
 * Gives the match windows null-tolerant access to the stores, sends the queue request and draws a
 * scene buff in three steps. SceneBuff finds the row, SceneBuffShown turns it into display texts,
 * and FillSceneBuff puts those into a component. The caller must check the row for null before the
 * second step, which takes a reference.
 */
#include "ui/shared/MatchWindowCommon.h"

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/tables/BattleSceneBuffSetting.h"
#include "data/DataManager.h"
#include "net/NetClient.h"
#include "net/NetProtocol.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "ui/widgets/UIComFill.h"

namespace game::MatchWindowCommon {

CardData* Cards() {
    return DataManager::Inst != nullptr ? &DataManager::Inst->m_Card : nullptr;
}

BattleData* Battle() {
    return DataManager::Inst != nullptr ? &DataManager::Inst->m_Battle : nullptr;
}

void RequestMatch(int32_t queue, bool join) {
    if (NetClient* client = NetClient::Ins()) {
        // Joining queue 2 sends {2, 1} and leaving it sends {2, 0}. Without a client nothing is
        // sent.
        client->DoRequest(c2s_request_match_battle, {queue, join ? 1 : 0}, true);
    }
}

const BattleSceneBuffSetting* SceneBuff(int32_t buffID) {
    const ConfigManager* config = ConfigManager::Inst;
    return config != nullptr && config->m_Configs != nullptr
               ? config->m_Configs->GetBattleSceneBuffSetting(buffID)
               : nullptr;
}

SceneBuffTexts SceneBuffShown(const BattleSceneBuffSetting& buff) {
    const ConfigManager* config = ConfigManager::Inst;
    SceneBuffTexts texts{"ui://main/" + buff.icon, {}, {}};
    if (config != nullptr) {
        texts.title = config->GetStr(LAN_TYPE::SceneBuffTB, buff.name);
        texts.desc = config->GetStr(LAN_TYPE::SceneBuffTB, buff.desc);
    }
    return texts;
}

void FillSceneBuff(platform::ui::Component* com, const SceneBuffTexts& texts) {
    if (com == nullptr) {
        return;
    }
    // Texts are passed on even when empty, so a reused component is not left with another buff's
    // words.
    UIComFill::SetUrl(com, "icon", texts.icon);
    UIComFill::SetText(com, "title", texts.title);
    UIComFill::SetText(com, "desc", texts.desc);
}

}  // namespace game::MatchWindowCommon
