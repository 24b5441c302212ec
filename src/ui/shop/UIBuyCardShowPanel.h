#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/Vector3.h"
#include "ui/core/UIBasePanel.h"
#include "ui/shared/WindowLinks.h"

namespace platform::ui {
class Button;
class Component;
class Graph;
class Object;
}  // namespace platform::ui

namespace game {

class EngineObj;

// The pack opening show: the drawn cards fly in face down and turn over one by one, with effects
// and sounds that take longer the higher the card's quality; cards the player did not own are
// then presented one at a time in the new card window.
class UIBuyCardShowPanel : public UIBasePanel, public NewCardQueue {
public:
    static constexpr int kCardCount = 10;
    using QualityTable = std::array<int32_t, 4>;
    // By quality - 1.
    const QualityTable OPEN_EFFECT_TIME = {10, 200, 2000, 2000};
    const QualityTable ANI_INTERVAL_TIME = {150, 300, 450, 450};
    const QualityTable OPEN_EFFECT = {14, 15, 16, 17};
    const QualityTable END_EFFECT = {0, 18, 19, 20};
    const QualityTable OPEN_SOUND = {21, 22, 23, 23};

    static constexpr int32_t kSingleSound = 25;
    static constexpr int32_t kTenSound = 24;
    static constexpr int32_t kSingleLockMs = 300;
    static constexpr int32_t kTenLockMs = 600;
    static constexpr int32_t kBackBtnWaitMs = 2000;
    static constexpr int32_t kBackBtnAfterEndMs = 200;
    static constexpr int32_t kBackBtnRetryMs = 300;
    static constexpr int32_t kFaceDelayMs = 50;
    static constexpr float kSingleFlyTime = 0.3f;
    static constexpr float kTenFlyStep = 0.05f;
    static constexpr float kSingleStartX = -300.0f;
    static constexpr float kSingleStartY = 1470.0f;
    static constexpr float kTenStartX = -200.0f;
    static constexpr float kTenStartY = 1000.0f;
    static constexpr std::array<std::array<float, 2>, kCardCount> kTenPlaces = {{{0, 812},
                                                                                 {0, 492},
                                                                                 {0, 172},
                                                                                 {241, 0},
                                                                                 {482, 172},
                                                                                 {482, 492},
                                                                                 {482, 812},
                                                                                 {241, 990},
                                                                                 {241, 660},
                                                                                 {241, 330}}};
    static constexpr Vector3 kEffectPos{91.0f, -152.0f, 300.0f};
    static constexpr float kEffectScale = 110.0f;

    // One card position: its button and the parts the show drives.
    struct CardView {
        platform::ui::Button* button = nullptr;
        platform::ui::Object* back = nullptr;
        platform::ui::Component* face = nullptr;
        platform::ui::Graph* bgBox = nullptr;
        platform::ui::Graph* topBox = nullptr;
    };

    UIBuyCardShowPanel();
    ~UIBuyCardShowPanel() override;

    void Init() override;
    void OnShow() override;
    void OnHide() override;
    void FrameLoop(float dt) override;
    void OnNotifyUI(int32_t evt) override;
    std::vector<std::string> GetReportTexts() const override;

    void BeginShowCard(int32_t count);
    void PlayBirthAni();
    void ShowOpenCardAni(int32_t position, bool checkSound);
    void ShowEndAni(int32_t position, int32_t quality);
    void OnEndAniFinish(int32_t position, int32_t quality);
    void PlayEffect(bool isOpen, int32_t position, int32_t quality);
    void OnCardClick(int32_t position);
    void OnAutoBtnClick();
    void AutoOpenCard();
    void OnQuickBtnClick();
    bool PopNewCard(int32_t& cardID) override;

    bool _isSingle = true;
    bool _isBegin = false;
    bool _isEnd = false;
    bool _isAuto = false;
    int32_t _showBeginTime = 0;
    int32_t _showBackBtnTime = kBackBtnWaitMs;
    int32_t _autoOpenTime = 0;
    int32_t _curPlaySoundID = 0;
    std::vector<int32_t> _showAniIndexs;
    // Shortened by the new card window (PopNewCard) as the player closes it.
    std::deque<int32_t> _showNewCardIDs;
    bool _isShowNewCard = false;

    platform::ui::Button* _backBtn = nullptr;
    platform::ui::Button* _autoBtn = nullptr;
    platform::ui::Button* _quickBtn = nullptr;
    platform::ui::Component* _tenCom = nullptr;
    CardView _singleCard;
    std::array<CardView, kCardCount> _cards;

    std::unique_ptr<EngineObj> _singleEffectIn;
    std::unique_ptr<EngineObj> _singleEffectOut;
    std::array<std::unique_ptr<EngineObj>, kCardCount> _tenEffectsIn;
    std::array<std::unique_ptr<EngineObj>, kCardCount> _tenEffectsOut;

private:
    const CardView* View(int32_t position) const;
    // The quality tables' index of a drawn entry's card: quality - 1, 0 for a card without a
    // setting.
    int32_t QualityOf(int32_t cardID) const;
    // Every drawn entry the show lays out has turned.
    bool AllTurned() const;
    void ReleaseEffects();
    void SetButtonsForBack();

    // Positions whose turn has ended.
    std::vector<int32_t> _turned;
};

}  // namespace game
