#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/activity/UILoopMainPanelBase.h"
#include "ui/shared/ShownTexture.h"

namespace platform::ui {
class Button;
class Component;
class Graph;
}  // namespace platform::ui

namespace game {

class EngineObj;

// The rotating event's co-op boss window: the boss as a model with its four difficulties, the
// day's event card group (which the player may cycle), the fights left today, the period's coin
// and time left, a chat button with the newest line of the activity channel, and the ways into
// the fight and the event's other windows.
class UILoopBossMainPanel : public UILoopMainPanelBase {
public:
    // What differs between the two boss periods of the cycle, by variant.
    struct Variant {
        int32_t bgTexture;
        int32_t bossRepresent;
        int32_t coin;
        int32_t rulePage;
        int32_t passportPage;
        int32_t prizeList;
    };
    static constexpr Variant kVariants[] = {{107, 82, 11, 18, 3, 1}, {103, 35, 13, 19, 5, 2}};
    // Fights that open the pre-match window, whatever the daily limit.
    static constexpr int32_t kPrematchFights = 2;
    static constexpr int32_t kMaxDifficulty = 3;
    static constexpr int32_t kChatPanelPage = 2;
    static constexpr int32_t kChatActivityTab = 3;
    static constexpr int32_t kBattleRoomBossPage = 4;

    UILoopBossMainPanel();
    ~UILoopBossMainPanel() override;

    void Init() override;
    void UnInit() override;
    void OnShow() override;
    void OnHide() override;

    void RefreshList() override;
    void RefreshCurrency() override;
    void RefreshBossModel();
    void RefreshDifficulty();
    // Moves the difficulty by step (-1 or +1) within 0 to 3; the store first, then the server.
    void ChangeDifficulty(int32_t step);
    void OnFightBtnClick() override;

    // Called by the chat store, shown or hidden: the chat button's title.
    void ShowChatBtnMsg(const std::string& msg) override;

    // The variant, the fights left today and the day's card group.
    std::vector<std::string> GetReportTexts() const override;

    // The variant's row, or null for a variant other than 0 or 1.
    const Variant* ShownVariant() const;

    int32_t _showBossIndex = 0;
    std::unique_ptr<EngineObj> _showObj;
    platform::ui::Graph* _modelBox = nullptr;
    platform::ui::Button* _chatBtn = nullptr;
    platform::ui::Component* _bossTipCom = nullptr;
    // The chat button's title, kept for the button the window binds later.
    std::string m_ChatBtnTitle;

private:
    ShownTexture _bgTextures[2] = {ShownTexture{kVariants[0].bgTexture},
                                   ShownTexture{kVariants[1].bgTexture}};
};

}  // namespace game
