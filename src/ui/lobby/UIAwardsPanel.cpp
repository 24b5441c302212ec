/*
 * Fills the reward list from the player store, hides each item as its row is rendered, and lets a
 * frame timer play the rows' transitions in index order. Rendering and the report texts read the
 * same live store list, so it has to be filled before the panel is shown and stay untouched until
 * OnHide. Closing runs in a fixed order: the effect object goes back to its pool, the award data
 * is reset, and after that the follow-up tutorial step and offer are started.
 */
#include "ui/lobby/UIAwardsPanel.h"

#include "config/ConfigManager.h"
#include "core/ZvObjectPool.h"
#include "data/DataManager.h"
#include "data/PlayerData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Graph.h"
#include "platform/ui/List.h"
#include "platform/ui/Transition.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "ui/widgets/UIItemCom.h"
#include "world/EngineObj.h"

namespace game {

namespace {

// Where the celebration plays inside the graph "effect".
const Vector3 kEffectPos{400.0f, -400.0f, 300.0f};
constexpr float kEffectScale = 200.0f;
constexpr float kEffectYaw = 180.0f;

// The tutorial step that first closes the queue windows behind the pop-up, and the steps that
// start as they are.
constexpr int32_t kGuideAfterQueue = 33;
constexpr int32_t kGuidesAsTheyAre[] = {37, 38};

// Null when there is no data manager, which the callers treat as an empty list. The pointer leads
// into the live store, so fetch it anew rather than keeping it past a reset.
const std::vector<std::unique_ptr<PlayerData::AwardsInfo>>* Awards() {
    return DataManager::Inst != nullptr ? &DataManager::Inst->m_Player.m_AwardsInfos : nullptr;
}

}  // namespace

UIAwardsPanel::UIAwardsPanel() : UIBasePanel(UI_WND::WT_AwardsPanel) {}

UIAwardsPanel::~UIAwardsPanel() {
    // Covers a panel destroyed while the effect is still held; after OnHide the pointer has been
    // handed to the pool and this does nothing.
    if (_effectObj != nullptr) {
        _effectObj->UnInit();
    }
}

void UIAwardsPanel::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _dropList = UIBind::Child<List>(m_View, "awardsList");
    if (_dropList != nullptr) {
        _dropList->itemRenderer = [this](int index, Object* row) { OnDropListRender(index, row); };
    }
    _effectBox = UIBind::Child<Graph>(m_View, "effect");
    auto* bg = UIBind::Child<Component>(m_View, "bg");
    if (auto* close = UIBind::Child<Button>(bg, "closeBtn")) {
        close->onClick.Add([this] { Hide(); });
    }
}

void UIAwardsPanel::OnShow() {
    UIBasePanel::OnShow();
    RefreshDropList();
    UICommonFun::PlaySound(kShowSoundRes);
    ShowEffect();
}

void UIAwardsPanel::RefreshDropList() {
    // The reveal restarts from row 0 with a full interval before it, so the first item appears
    // about 0.2 seconds after opening.
    _nextShowIndex = 0;
    _nextShowTime = INTERVAL_TIME;
    const auto* awards = Awards();
    if (_dropList != nullptr) {
        _dropList->SetNumItems(awards != nullptr ? static_cast<int>(awards->size()) : 0);
    }
}

void UIAwardsPanel::OnDropListRender(int index, platform::ui::Object* row) {
    const auto* awards = Awards();
    auto* com = dynamic_cast<platform::ui::Component*>(row);
    if (awards == nullptr || com == nullptr || index < 0 ||
        index >= static_cast<int>(awards->size())) {
        return;
    }
    const PlayerData::AwardsInfo& award = *(*awards)[index];
    auto* item = UIBind::Child<platform::ui::Component>(com, "item");
    UIItemCom::RefreshItemCom(item, award.DropType, award.DropParam, award.DropCount, false);
    // Nothing here turns the item visible again; that is left to the row's "delayShow" transition.
    if (item != nullptr) {
        item->SetVisible(false);
    }
}

void UIAwardsPanel::ShowEffect() {
    const std::string path =
        ConfigManager::Inst != nullptr ? ConfigManager::Inst->GetUIResPath(kEffectRes) : "";
    if (path.empty()) {
        return;
    }
    // The object is taken from the pool once per showing; a repeated call replays on the one
    // already held.
    if (_effectObj == nullptr) {
        _effectObj = ZvObjectPool<EngineObj>::Get();
        _effectObj->Init(nullptr);
    }
    _effectObj->PlayUIEffect(path, kEffectPos, kEffectScale, kEffectYaw, _effectBox);
}

void UIAwardsPanel::FrameLoop(float dt) {
    UIBasePanel::FrameLoop(dt);
    // Zero marks the reveal as finished or not yet started.
    if (_nextShowTime <= 0) {
        return;
    }
    _nextShowTime -= dt;
    if (_nextShowTime > 0) {
        return;
    }
    // One row at most is played per frame, however long the frame was. With three rows the plays
    // come at about 0.2, 0.4 and 0.6 seconds; at 0.8 index 3 is refused and the timer is parked at
    // zero.
    if (PlayShowAni(_nextShowIndex)) {
        ++_nextShowIndex;
        _nextShowTime = INTERVAL_TIME;
    } else {
        _nextShowIndex = 0;
        _nextShowTime = 0;
    }
}

bool UIAwardsPanel::PlayShowAni(int index) {
    if (_dropList == nullptr || index < 0 || index >= _dropList->numChildren()) {
        return false;
    }
    auto* row = dynamic_cast<platform::ui::Component*>(_dropList->GetChildAt(index));
    if (auto* show = row != nullptr ? UIBind::Trans(row, "delayShow") : nullptr) {
        show->Play();
    }
    // A row without the transition still counts as played, so it cannot end the sequence for the
    // rows after it.
    return true;
}

void UIAwardsPanel::OnHide() {
    UIBasePanel::OnHide();
    if (_effectObj != nullptr) {
        _effectObj->UnInit();
        ZvObjectPool<EngineObj>::Return(std::move(_effectObj));
    }
    if (DataManager::Inst != nullptr) {
        DataManager::Inst->m_Player.ResetAwardsData();
    }
    const int32_t next =
        DataManager::Inst != nullptr ? DataManager::Inst->m_Quest.m_NextGuideID : 0;
    // Step 33 hides the queue windows before it begins, 37 and 38 begin directly, and any other
    // value starts nothing.
    if (next == kGuideAfterQueue) {
        if (UIWndManager* windows = UIManager::Windows()) {
            windows->HideAllQueueWnd();
        }
        UICommonFun::BeginGuide(next);
    } else {
        for (int32_t guide : kGuidesAsTheyAre) {
            if (next == guide) {
                UICommonFun::BeginGuide(next);
            }
        }
    }
    if (UIManager::RunFlag(&UIRunFlags::m_IsLoginShowInitialPanel) &&
        UIManager::RunFlag(&UIRunFlags::m_ShowGuideInitialPanel)) {
        if (UIWndManager* windows = UIManager::Windows()) {
            windows->ShowPanel(UI_WND::WT_NewbieBenefit, 0, 0, 0, 0);
        }
        // Cleared even if there was no window manager to show the offer, so it is tried once per
        // setting of the flag.
        UIManager::SetRunFlag(&UIRunFlags::m_IsLoginShowInitialPanel, false);
    }
}

std::vector<std::string> UIAwardsPanel::GetReportTexts() const {
    std::vector<std::string> texts;
    if (const auto* awards = Awards()) {
        for (const auto& award : *awards) {
            texts.push_back(UICommonFun::GetDropName(award->DropType, award->DropParam,
                                                     award->DropCount, true));
        }
    }
    return texts;
}

}  // namespace game
