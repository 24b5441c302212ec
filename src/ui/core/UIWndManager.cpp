#include "ui/core/UIWndManager.h"

#include <algorithm>
#include <string>
#include <typeinfo>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "core/ZvLog.h"

namespace game {

namespace {

std::unordered_map<int32_t, UIWndManager::PanelFactory>& PanelTypes() {
    static std::unordered_map<int32_t, UIWndManager::PanelFactory> types;
    return types;
}

}  // namespace

void UIWndManager::RegisterPanelType(UI_WND wnd, PanelFactory factory) {
    PanelTypes()[static_cast<int32_t>(wnd)] = std::move(factory);
}

bool UIWndManager::Init() {
    return true;
}

void UIWndManager::UnInit() {
    m_ShowOrder.clear();
    m_AllPanels.clear();
}

UIBasePanel* UIWndManager::ShowPanel(UI_WND wnd, int32_t param1, int32_t param2, int32_t param3,
                                     int32_t param4) {
    UIBasePanel* panel = GetPanel(wnd);
    if (panel == nullptr) {
        panel = AddPanel(CreatePanel(wnd));
    }
    std::erase(m_ShowOrder, wnd);
    m_ShowOrder.push_back(wnd);
    panel->Show(param1, param2, param3, param4);
    if (typeid(*panel) == typeid(UIBasePanel) || panel->IsPreview()) {
        ZvLog::Info("window shown: " + std::to_string(static_cast<int32_t>(wnd)));
    }
    return panel;
}

bool UIWndManager::IsPanelShow(UI_WND wnd) const {
    const UIBasePanel* panel = GetPanel(wnd);
    return panel != nullptr && panel->IsShow();
}

void UIWndManager::HidePanel(UI_WND wnd) {
    UIBasePanel* panel = GetPanel(wnd);
    if (panel == nullptr) {
        return;
    }
    std::erase(m_ShowOrder, wnd);
    panel->Hide();
}

void UIWndManager::HideAllQueueWnd() {
    const ConfigExport* tables =
        ConfigManager::Inst != nullptr ? ConfigManager::Inst->m_Configs.get() : nullptr;
    if (tables == nullptr) {
        return;
    }
    // Collected first: hiding a window may show or hide others.
    std::vector<UI_WND> queued;
    for (const auto& [id, panel] : m_AllPanels) {
        const UIWndSetting* row = tables->GetUIWndSetting(id);
        if (panel->IsShow() && row != nullptr && row->isqueuewnd != 0) {
            queued.push_back(panel->m_WndType);
        }
    }
    std::sort(queued.begin(), queued.end());
    for (UI_WND wnd : queued) {
        HidePanel(wnd);
    }
}

std::unique_ptr<UIBasePanel> UIWndManager::CreatePanel(UI_WND wnd) {
    auto it = PanelTypes().find(static_cast<int32_t>(wnd));
    if (it != PanelTypes().end() && it->second) {
        return it->second();
    }
    return std::make_unique<UIBasePanel>(wnd);
}

UIBasePanel* UIWndManager::GetPanel(UI_WND wnd) const {
    auto it = m_AllPanels.find(static_cast<int32_t>(wnd));
    return it != m_AllPanels.end() ? it->second.get() : nullptr;
}

UIBasePanel* UIWndManager::AddPanel(std::unique_ptr<UIBasePanel> panel) {
    auto& slot = m_AllPanels[static_cast<int32_t>(panel->m_WndType)];
    slot = std::move(panel);
    return slot.get();
}

void UIWndManager::FrameLoop(float dt) {
    // In id order; a window may hide or show windows while it works, so walk a copy.
    std::vector<UI_WND> shown = m_ShowOrder;
    std::sort(shown.begin(), shown.end());
    for (UI_WND wnd : shown) {
        UIBasePanel* panel = GetPanel(wnd);
        if (panel != nullptr && panel->IsShow()) {
            panel->FrameLoop(dt);
        }
    }
}

void UIWndManager::OnNotifyUI(int32_t evt) {
    std::vector<UI_WND> shown = m_ShowOrder;
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        UIBasePanel* panel = GetPanel(*it);
        if (panel != nullptr && panel->IsShow()) {
            panel->OnNotifyUI(evt);
        }
    }
}

}  // namespace game
