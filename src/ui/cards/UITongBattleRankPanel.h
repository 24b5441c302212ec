#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class Button;
class Component;
class List;
class Object;
class TextField;
}  // namespace platform::ui

namespace game {

// The guild-battle ranking: the ranked guilds with the player's own guild line, and a preview of
// the auction lots each band of places brings.
class UITongBattleRankPanel : public UIBasePanel {
public:
    static constexpr int32_t kRankTab = 1;
    static constexpr int32_t kPreviewTab = 2;

    UITongBattleRankPanel() : UIBasePanel(UI_WND::WT_TongBattleRankPanel) {}

    void Init() override;
    void OnShow() override;
    void OnNotifyUI(int32_t evt) override;

    void RefreshTab();
    void RefreshRank();
    void RefreshPreview();
    void OnRankListRender(int index, platform::ui::Object* row);
    void OnPreviewListRender(int index, platform::ui::Object* row);

    // The own guild's place and cups.
    std::vector<std::string> GetReportTexts() const override;

    int32_t _showIndex = kRankTab;
    platform::ui::Component* _baseWnd = nullptr;
    platform::ui::List* _tongList = nullptr;
    platform::ui::List* _previewList = nullptr;
    platform::ui::TextField* _selfRank = nullptr;
    platform::ui::TextField* _selfLevel = nullptr;
    platform::ui::TextField* _selfCup = nullptr;
};

}  // namespace game
