#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"
#include "ui/shared/PassportLadder.h"
#include "ui/shared/ShownTexture.h"

namespace platform::ui {
class Button;
class Component;
class Graph;
class List;
class Loader;
class Object;
class ProgressBar;
class TextField;
}  // namespace platform::ui

namespace game {

class EngineObj;
struct PassportSetting;

// The season passport: one passport group as a road of levels, each with a normal reward for
// everyone and a special reward for those who bought the passport; the experience on a bar
// beside the road, single and one-key claims, the experience purchase, the way to the passport
// purchase, the card picked for the passport's card-choice reward as a model, and the season's
// time left.
class UIPassportMain : public UIBasePanel {
public:
    static constexpr int32_t kBgTexture = 56;
    static constexpr int32_t kRulePage = 2;
    // The reward that sells passport experience.
    static constexpr int32_t kExpRebate = 53;
    // One-key claim with nothing to claim.
    static constexpr int32_t kErrNothingToClaim = 54;
    // The chests of the road and the specials drawn on the gold frame.
    static constexpr int32_t kChestSmall = 2006;
    static constexpr int32_t kChestBig = 2007;
    static constexpr int32_t kGoldFrameA = 2005;
    static constexpr int32_t kGoldFrameB = 2008;
    // Where the picked card stands in the "model" graph.
    static constexpr float kModelX = 130.0f;
    static constexpr float kModelY = -210.0f;
    static constexpr float kModelZ = 300.0f;
    static constexpr float kModelScale = 90.0f;
    static constexpr float kModelTurn = 180.0f;

    UIPassportMain();
    ~UIPassportMain() override;

    void Init() override;
    void UnInit() override;
    void OnShow() override;
    void OnHide() override;
    void FrameLoop(float dt) override;
    void OnNotifyUI(int32_t evt) override;
    std::vector<std::string> GetReportTexts() const override;

    void RefreshPanel(bool autoScroll);
    void RefreshModel();
    void OnSpecialItemBtnClick(int32_t passportID);
    void OnOneKeyClick();

    int32_t _showPassportGroup = 1;
    std::vector<int32_t> _showPassportIDs;
    int32_t _selectCardPresentID4 = 0;
    int32_t _selectCardPresentID3 = 0;
    int32_t _endTime = 0;
    std::unique_ptr<EngineObj> _showObj;
    // The road's rows, bar and marker, and its scroll after a show.
    PassportLadder _ladder;

    platform::ui::Loader* _bg = nullptr;
    platform::ui::Component* _subTemp = nullptr;
    platform::ui::List* _subList = nullptr;
    platform::ui::ProgressBar* _bar = nullptr;
    platform::ui::Object* _myPts = nullptr;
    platform::ui::TextField* _myPtsValue = nullptr;
    platform::ui::TextField* _timeLeft = nullptr;
    platform::ui::Button* _addBtn = nullptr;
    platform::ui::Button* _ruleBtn = nullptr;
    platform::ui::Component* _tips = nullptr;
    platform::ui::Button* _buyBtn = nullptr;
    platform::ui::Button* _changeBtn = nullptr;
    platform::ui::Button* _chooseBtn = nullptr;
    platform::ui::Button* _oneKeyBtn = nullptr;
    platform::ui::Object* _oneKeyRed = nullptr;
    platform::ui::Graph* _modelBox = nullptr;

private:
    void RenderRow(int index, platform::ui::Object* row);
    void RenderSpecial(platform::ui::Component* row, platform::ui::Component* item,
                       const PassportSetting& step);
    // The card-choice present of the passport still waiting for its card (quality 4 first),
    // 0 when none waits.
    int32_t UnchosenCardPresent() const;
    void ReleaseModel();

    ShownTexture _bgTexture{kBgTexture};
};

}  // namespace game
