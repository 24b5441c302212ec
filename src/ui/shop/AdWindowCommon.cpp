/*
 * Stateless helpers that give advert windows null-tolerant access to the reward store, reward
 * rows, window registry and server clock, and to a few control setters. Lookups are made afresh on
 * each call, and a missing object gives null or 0 or turns the call into nothing.
 */
#include "ui/shop/AdWindowCommon.h"

#include "config/ConfigExport.h"
#include "config/ConfigRow.h"
#include "data/DataManager.h"
#include "platform/ui/Component.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "world/World.h"

namespace game::AdWindowCommon {

RebateData* Rebates() {
    return DataManager::Inst != nullptr ? &DataManager::Inst->m_Rebate : nullptr;
}

const RebateSetting* Rebate(int32_t rebateID) {
    return FindRow(&ConfigExport::GetRebateSetting, rebateID);
}

void Open(UI_WND wnd, int32_t p1, int32_t p2) {
    if (UIWndManager* windows = UIManager::Windows()) {
        windows->ShowPanel(wnd, p1, p2);
    }
}

int32_t ServerTime() {
    const World* world = World::Current();
    return world != nullptr ? world->GetServerTime() : 0;
}

void SetGrayed(platform::ui::Object* object, bool grayed) {
    if (object != nullptr) {
        object->SetGrayed(grayed);
    }
}

void SetTitle(platform::ui::Object* object, const std::string& title) {
    // The cast also gives null for a null object, so one test covers both a missing control and
    // one of another kind.
    if (auto* label = dynamic_cast<platform::ui::Label*>(object)) {
        label->SetTitle(title);
    }
}

void SetOptionalText(platform::ui::Component* com, const std::string& child,
                     const std::string& text) {
    // An absent child and a child that is not a text field both end as null here, and the text is
    // then dropped.
    auto* field = com != nullptr
                      ? dynamic_cast<platform::ui::TextField*>(com->GetChildByPath(child))
                      : nullptr;
    if (field != nullptr) {
        field->SetText(text);
    }
}

}  // namespace game::AdWindowCommon
