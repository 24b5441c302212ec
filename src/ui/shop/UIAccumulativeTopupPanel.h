#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"
#include "ui/shared/ShownTexture.h"

namespace platform::ui {
class Button;
class Component;
class List;
class Loader;
class Object;
class TextField;
}  // namespace platform::ui

namespace game {

// The accumulated top-up: three tiers of rewards earned by topping up, each tier a reward group
// whose rows are claimed once their target is reached; a row's "go" button leads to the gold
// packs of the shop. The tier chosen stays while the window is hidden.
class UIAccumulativeTopupPanel : public UIBasePanel {
public:
    static constexpr int32_t ACCM_TOPUP_TOP_BG = 307;
    static constexpr int32_t RULE_TIP_ID = 14;
    static constexpr float kRefreshDelay = 0.05f;

    UIAccumulativeTopupPanel();

    void Init() override;
    void OnShow() override;
    void OnHide() override;
    void UnInit() override;
    void OnNotifyUI(int32_t evt) override;
    std::vector<std::string> GetReportTexts() const override;

    void RefreshPanel();
    // Nothing when the tier is the one shown and no redraw is forced.
    void SelectTab(int32_t index, bool force);
    // The reward the row shows: the group's last in the top row, then the others in order.
    static int32_t RowRebateIndex(int32_t row, int32_t count);
    void RenderRow(int index, platform::ui::Object* obj);

    std::vector<platform::ui::Button*> _accmTabBtnList;
    int32_t _accmTabBtnSelectIndex = 0;
    std::vector<int32_t> _accmSubTemplateRebateIDs;
    bool _accmTabComShowRed = false;
    platform::ui::Button* _closeBtn = nullptr;
    platform::ui::Component* _accmTabCom = nullptr;
    platform::ui::List* _accmSubTemplateList = nullptr;
    platform::ui::TextField* _accmValue = nullptr;
    platform::ui::Button* _accmTabRuleBtn = nullptr;

private:
    ShownTexture m_TopBg{ACCM_TOPUP_TOP_BG};
    platform::ui::Object* m_TabAcc = nullptr;
    platform::ui::Object* m_TabAccRed = nullptr;
    platform::ui::Object* m_TabRebate = nullptr;
    platform::ui::Loader* m_TopBgLoader = nullptr;
    std::vector<platform::ui::Object*> m_TabReds;
};

}  // namespace game
