#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class Button;
class List;
class TextField;
}  // namespace platform::ui

namespace game {

// The small box that offers a rewarded video or a sweep card: p1 1 a finished quest p2 (its
// present collected plainly or through the doubled advert reward), 2 an extra co-op play for a
// video, 3 a co-op sweep with a sweep card. Any other kind closes it; every button closes it
// after its request.
class UIAdMessageBox : public UIBasePanel {
public:
    static constexpr int32_t kQuestKind = 1;
    static constexpr int32_t kCoPlayKind = 2;
    static constexpr int32_t kSweepKind = 3;

    UIAdMessageBox() : UIBasePanel(UI_WND::WT_AdMessageBox) {}

    void Init() override;
    void OnShow() override;

    void RefreshPanel();
    void OnCollectBtnClick();
    void OnQuestAdBtnClick();
    void OnCoPlayAdBtnClick();
    void OnSweepBtnClick();

    // The kind, the quest and the sweep texts.
    std::vector<std::string> GetReportTexts() const override;

    int32_t _showType = 0;
    int32_t _showParam = 0;

    platform::ui::List* _itemParentList = nullptr;
    platform::ui::Button* _itemColBtn = nullptr;
    platform::ui::Button* _itemAdBtn = nullptr;
    platform::ui::TextField* _roundCount = nullptr;
    platform::ui::Button* _sweepBtn = nullptr;
    platform::ui::Button* _tipColBtn = nullptr;
};

}  // namespace game
