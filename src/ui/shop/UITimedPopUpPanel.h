#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"
#include "ui/shared/ShownTexture.h"

namespace platform::ui {
class Button;
class Controller;
class Graph;
class List;
class Loader;
class Object;
class TextField;
}  // namespace platform::ui

namespace game {

class EngineObj;
class RebateData;
struct SpecialTriggerSetting;

// The timed offers the server has triggered and that still run: one tab each, the latest end
// first; the selected offer shows a free advert reward, a package or a card offer, its card's
// model and the time it has left.
class UITimedPopUpPanel : public UIBasePanel {
public:
    static constexpr int32_t kAdBgTexture = 49;
    static constexpr int32_t kBgTexture = 97;
    static constexpr int kTypeAdvert = 0;
    static constexpr int kTypePackage = 1;
    static constexpr int kTypeCard = 2;
    static constexpr const char* kNoTime = "00:00:00";

    UITimedPopUpPanel();
    ~UITimedPopUpPanel() override;

    void Init() override;
    void UnInit() override;
    void OnShow() override;
    void OnHide() override;
    void FrameLoop(float dt) override;
    void OnNotifyUI(int32_t evt) override;
    // The tabs' titles, the selected offer and its time left.
    std::vector<std::string> GetReportTexts() const override;

    // Rebuilds the running offers and their tabs and selects p1's tab or the first; hides the
    // window at once when no offer runs.
    void RefreshTabs();
    void RefreshPanel();
    void RefreshModel();
    void OnTabRender(int index, platform::ui::Object* row);
    void OnAdBtnClick();
    void OnBuyBtnClick();
    // The time text of an offer ending then (server seconds; 0 or less: none).
    static std::string TimeLeft(int32_t endTime);
    // The end of a known offer; 0 for none.
    static int32_t EndTime(const RebateData& rebates, int32_t triggerID);
    // The tab title of an offer; fallback when it has none.
    static std::string TabTitle(const SpecialTriggerSetting& trigger, const std::string& fallback);

    int32_t _showTriggerID = 0;
    int32_t _showModelCardID = 0;
    int32_t _showEndTime = 0;
    std::unique_ptr<EngineObj> _showObj;
    std::vector<int32_t> _tabIDs;
    platform::ui::Graph* _modelBox = nullptr;
    platform::ui::Loader* _adBg = nullptr;
    platform::ui::Loader* _bg = nullptr;
    platform::ui::Button* _adBtn = nullptr;
    platform::ui::Button* _buyBtn = nullptr;
    platform::ui::TextField* _timer = nullptr;
    platform::ui::List* _dropListSingle = nullptr;
    platform::ui::List* _dropListHero = nullptr;
    platform::ui::List* _tabBtnList = nullptr;
    platform::ui::Controller* _typeCtrl = nullptr;

private:
    void ReleaseShown();

    ShownTexture _adBgTexture{kAdBgTexture};
    ShownTexture _bgTexture{kBgTexture};
};

}  // namespace game
