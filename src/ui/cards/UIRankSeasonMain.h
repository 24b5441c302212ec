#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"
#include "ui/shared/WindowLinks.h"

namespace platform::ui {
class Button;
class Component;
class List;
class Object;
class TextField;
}  // namespace platform::ui

namespace game {

struct UnLockMapSetting;

// The season's cup road: one stage per arena row, the table's first row at the bottom and its
// last at the top, the player's cups marked on the road's line, each stage's reward with its
// claim state, the scene buffs some stages name, and the time left in the season. The stage
// components are made once per kind and place on the road and laid out again on every show.
class UIRankSeasonMain : public UIBasePanel, public SeasonChallengeRedTarget {
public:
    enum class StageKind { Normal, Big, BigBuff };

    static constexpr const char* kPackage = "season";
    static constexpr int32_t kDescCup = 3000;
    static constexpr float kTipMaxHeight = 840;
    static constexpr float kRefreshDelay = 0.05f;

    UIRankSeasonMain() : UIBasePanel(UI_WND::WT_RankSeasonMain) {}

    void Init() override;
    void UnInit() override;
    void OnShow() override;
    void FrameLoop(float dt) override;
    void OnNotifyUI(int32_t evt) override;

    void BuildRoad();
    // The claim states and fills again, without a new layout.
    void RefreshState();
    void RefreshRankRed();
    // The season challenge button's red dot; the season challenge window calls it as it hides.
    void RefreshSeasonChallengeRed() override;
    void ShowBuffTip(int32_t stageID);
    static void OpenStageReward(int32_t stageID);

    static StageKind KindOf(const UnLockMapSetting& row);

    // The player's cups, the stages reached and the season's time.
    std::vector<std::string> GetReportTexts() const override;

    int32_t _endTime = 0;
    std::vector<platform::ui::Component*> _bigTemps;
    std::vector<platform::ui::Component*> _bigBuffTemps;
    std::vector<platform::ui::Component*> _norTemps;
    std::vector<int32_t> _showBuffIDs;

    platform::ui::Component* _baseWnd = nullptr;
    platform::ui::TextField* _timeLeft = nullptr;
    platform::ui::Component* _seasonPanel = nullptr;
    platform::ui::Object* _myCupGroup = nullptr;
    platform::ui::TextField* _myCup = nullptr;
    platform::ui::Object* _line = nullptr;
    platform::ui::Object* _lineCover = nullptr;
    platform::ui::Component* _fullBox = nullptr;
    platform::ui::Object* _descCom = nullptr;
    platform::ui::Button* _rankBtn = nullptr;
    platform::ui::Object* _redRank = nullptr;
    platform::ui::Button* _sjtzBtn = nullptr;
    platform::ui::Object* _sjtzBtnRed = nullptr;
    platform::ui::List* _tipBuffList = nullptr;

private:
    std::vector<platform::ui::Component*>& Temps(StageKind kind);
    // The component of the kind at that place on the road, made when missing; null when the
    // package cannot make it.
    platform::ui::Component* TakeTemp(StageKind kind, std::size_t index);
    void FillNormal(platform::ui::Component* com, const UnLockMapSetting& row);
    void FillBig(platform::ui::Component* com, const UnLockMapSetting& row, bool withBuffs);
    void FillTemp(StageKind kind, platform::ui::Component* com);
};

}  // namespace game
