#pragma once
// A guild tab on its own component, hosted as the guild home hosts it: a window of the home's id
// whose view holds the tab's component under the name the home gives it. Init binds the tab,
// each show refreshes it, and events and window passes reach it while the window is shown.
// The home's own layout holds the tab too, behind its tab controller: the host puts its tab in
// that child's place, so that paths through the home's view reach the tab the host drives.
#include <memory>
#include <string>
#include <utility>

#include "platform/ui/Component.h"
#include "platform/ui/Toolkit.h"
#include "ui/core/UIBasePanel.h"
#include "ui/core/UIManager.h"

namespace zvtest {

template <class Tab>
class TongTabHost : public game::UIBasePanel {
public:
    // component: the tab's component in the package "Tong"; child: its name in the home's view.
    TongTabHost(std::string component, std::string child)
        : UIBasePanel(game::UI_WND::WT_TongMain),
          m_Component(std::move(component)),
          m_ChildName(std::move(child)) {}

    void Init() override {
        UIBasePanel::Init();
        platform::ui::Toolkit* toolkit =
            game::UIManager::Inst != nullptr ? game::UIManager::Inst->GetToolkit() : nullptr;
        if (toolkit == nullptr || m_View == nullptr) {
            return;
        }
        std::unique_ptr<platform::ui::Component> com =
            toolkit->GetPackages().CreateObject("Tong", m_Component);
        if (com == nullptr) {
            return;
        }
        com->SetName(m_ChildName);
        if (platform::ui::Object* own = m_View->GetChild(m_ChildName)) {
            m_View->RemoveChild(own);
        }
        m_Child = m_View->AddChild(std::move(com));
        m_Tab.Init(m_Child);
    }
    void UnInit() override {
        m_Tab.UnInit();
        ++m_UnInits;
        UIBasePanel::UnInit();
    }
    void OnShow() override {
        UIBasePanel::OnShow();
        m_Tab.RefreshInfo();
    }
    void OnNotifyUI(int32_t evt) override {
        UIBasePanel::OnNotifyUI(evt);
        m_Tab.OnNotifyUI(evt);
    }
    void FrameLoop(float dt) override {
        UIBasePanel::FrameLoop(dt);
        if constexpr (requires(Tab & t, float f) { t.FrameLoop(f); }) {
            m_Tab.FrameLoop(dt);
        }
    }

    Tab m_Tab;
    platform::ui::Component* m_Child = nullptr;
    int m_UnInits = 0;

private:
    std::string m_Component;
    std::string m_ChildName;
};

}  // namespace zvtest
