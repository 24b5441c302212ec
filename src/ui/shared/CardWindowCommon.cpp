/*
 * Puts null checks around card lookups, control updates and the model preview, so that windows can
 * chain them without testing each piece. A failed lookup gives null or 0, and a setter given no
 * control does nothing. The preview handle belongs to the calling window: ShowModel fills it on
 * first use and reuses it afterwards, and ReleaseModel has to be called to return it to the pool.
 */
#include "ui/shared/CardWindowCommon.h"

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/ConfigRow.h"
#include "config/tables/CardSetting.h"
#include "config/tables/NpcRepresent.h"
#include "core/ZvObjectPool.h"
#include "data/CardData.h"
#include "data/DataManager.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Graph.h"
#include "platform/ui/Loader.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "world/EngineObj.h"

namespace game::CardWindowCommon {

CardData* Cards() {
    return DataManager::Inst != nullptr ? &DataManager::Inst->m_Card : nullptr;
}

const CardSetting* Card(int32_t cardID) {
    return FindRow(&ConfigExport::GetCardSetting, cardID);
}

const CardUpLevel* UpLevel(int32_t quality, int32_t level) {
    return ConfigManager::Inst != nullptr ? ConfigManager::Inst->GetCardUpLevel(quality, level)
                                          : nullptr;
}

// A missing card store also gives 0, so 0 alone does not prove that the player lacks the card.
int32_t OwnedLevel(int32_t cardID) {
    const CardData* cards = Cards();
    const CardData::CardInfo* info = cards != nullptr ? cards->GetCardInfo(cardID) : nullptr;
    return info != nullptr ? info->m_Level : 0;
}

void SetText(platform::ui::TextField* field, const std::string& text) {
    if (field != nullptr) {
        field->SetText(text);
    }
}

void SetUrl(platform::ui::Loader* loader, const std::string& url) {
    if (loader != nullptr) {
        // The check's outcome is not used: the URL is set whatever it finds.
        UrlLog::Check(url);
        loader->SetURL(url);
    }
}

void SetVisible(platform::ui::Object* object, bool visible) {
    if (object != nullptr) {
        object->SetVisible(visible);
    }
}

void SetPage(platform::ui::Controller* controller, int page) {
    if (controller != nullptr) {
        controller->SetSelectedIndex(page);
    }
}

// The fields come in the order 3, 1, 2 and share one type, so the compiler will not notice swapped
// arguments. Without card data they keep their previous texts.
void SetSkillTexts(int32_t cardID, int32_t level, platform::ui::TextField* skill3,
                   platform::ui::TextField* skill1, platform::ui::TextField* skill2) {
    const CardData* cards = Cards();
    if (cards == nullptr) {
        return;
    }
    SetText(skill3,
            UICommonFun::GetUIStr("cardskill3") + cards->GetCardSkillDesc(cardID, 3, level, 0));
    SetText(skill1,
            UICommonFun::GetUIStr("cardskill1") + cards->GetCardSkillDesc(cardID, 1, level, 0));
    SetText(skill2,
            UICommonFun::GetUIStr("cardskill2") + cards->GetCardSkillDesc(cardID, 2, level, 0));
}

void ShowModel(std::unique_ptr<EngineObj>& handle, const NpcRepresent& look, const Vector3& pos,
               float scale, platform::ui::Graph* graph, bool isShowAni) {
    constexpr float kTurn = 180.0f;
    // An existing handle is kept and simply loads the next model; Init runs only on one fresh from
    // the pool.
    if (handle == nullptr) {
        handle = ZvObjectPool<EngineObj>::Get();
        handle->Init(nullptr);
    }
    // With uipath "a" and path "b", the animated case loads "a" with "battle_idle" and the flag
    // set. If uipath is empty it loads "b" with "show". The case without animation loads "a", or
    // "b" when uipath is empty, with "battle_idle" and the flag clear.
    if (isShowAni && !look.uipath.empty()) {
        handle->LoadUICharacter(look.uipath, pos, scale, kTurn, graph, true, "battle_idle");
    } else if (isShowAni) {
        handle->LoadUICharacter(look.path, pos, scale, kTurn, graph, false, "show");
    } else {
        handle->LoadUICharacter(look.uipath.empty() ? look.path : look.uipath, pos, scale, kTurn,
                                graph, false, "battle_idle");
    }
}

void ReleaseModel(std::unique_ptr<EngineObj>& handle, platform::ui::Graph* graph) {
    if (handle != nullptr) {
        // UnInit has to come before Return, because afterwards the object belongs to the pool and
        // may be handed to another window.
        handle->UnInit();
        ZvObjectPool<EngineObj>::Return(std::move(handle));
        // Leaves the caller's handle null, so a second release skips this block and the next
        // ShowModel takes a new object.
        handle.reset();
    }
    // The graph is emptied even when there was no handle.
    if (graph != nullptr) {
        graph->ClearHolder();
    }
}

}  // namespace game::CardWindowCommon
