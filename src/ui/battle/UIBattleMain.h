#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class Button;
class Component;
class Controller;
class Image;
class Loader;
class Object;
class TextField;
class Transition;
}  // namespace platform::ui

namespace game {

// The battle screen: the three hand cards with their tap-to-deploy and hold-for-detail rules and
// the field tap on a unit, the battle money with the stage-slot and hand-refresh buttons, both
// towers' life, the boss box of PvE battles, the timer and the waiting box, both sides' names,
// the phase animations, the scene buffs and both sides' equipment. It changes no battle state:
// every action goes through the battle store's rules to the server, and the server's syncs
// redraw it.
class UIBattleMain : public UIBasePanel {
public:
    // Cards that carry the core-card label.
    static constexpr std::array<int32_t, 5> SHOW_CORE_IDS = {5, 26, 22, 39, 12};
    // Seconds a press must last to open the card's detail instead of deploying it.
    static constexpr float kHoldTime = 0.5f;
    // A unit is picked by a field tap closer than 64 units (squared).
    static constexpr float kPickDistance2 = 4096.0f;
    static constexpr int32_t kPickSoundRes = 99;
    // Full widths of the tower and boss bars, and the white trail's tween.
    static constexpr int32_t kLifeBarWidth = 259;
    static constexpr int32_t kBossBarWidth = 285;
    static constexpr float kTrailTime = 0.1f;
    // The fighting layout comes up this many logic frames before the ready phase ends.
    static constexpr int32_t kBattleAniLeadFrames = 7;
    // The waiting box shows below this many milliseconds left.
    static constexpr int32_t kWaitShowMs = 14499;
    // The delay of the equipment redraw after a change, and the skills that replay its frame.
    static constexpr float kEquipRefreshDelay = 1.0f;
    static constexpr int32_t kSelfEquipSkill = 15070;
    static constexpr int32_t kDestEquipSkill = 15071;
    static constexpr float kBeginOutDelay = 0.5f;
    // Pages of the view's controllers and of the own box's "coName".
    static constexpr int kReadyPageBegin = 0;
    static constexpr int kReadyPageFighting = 1;
    static constexpr int kCoNamePageBottom = 0;
    static constexpr int kCoNamePageTop = 1;
    static constexpr int kCoNamePageSolo = 2;

    // The life box of one side: its bar, its white trail and its value.
    struct LifeBar {
        platform::ui::Image* bar = nullptr;
        platform::ui::Image* bai = nullptr;
        platform::ui::TextField* title = nullptr;
    };
    // A scene buff's panel or button.
    struct BuffView {
        platform::ui::Object* root = nullptr;
        platform::ui::Loader* icon = nullptr;
        platform::ui::TextField* title = nullptr;
        platform::ui::TextField* desc = nullptr;
    };
    struct EquipView {
        platform::ui::Component* root = nullptr;
        platform::ui::Loader* item = nullptr;
        platform::ui::Loader* quality = nullptr;
        platform::ui::Transition* change = nullptr;
    };

    UIBattleMain();

    void Init() override;
    void OnShow() override;
    void OnHide() override;
    void FrameLoop(float dt) override;
    void OnNotifyUI(int32_t evt) override;
    // The phase title, both towers' life, the money and the hand's card names.
    std::vector<std::string> GetReportTexts() const override;

    // The hand.
    void RefreshCard();
    void UpdateCardTemp(platform::ui::Component* com, int32_t cardID, int32_t index);
    static bool IsCoreCard(int32_t cardID);
    void OnCardTempTouchBegin(int32_t index);
    void OnCardTempTouchEnd();
    void OnCardTempClick(int32_t index);
    void OnCardTempHold(int32_t index);
    void OnWndBoxDown();

    // Money and purchases.
    void RefreshMoney();
    void RefreshBattleCount();
    void OnCountBtnClick();
    void OnRefreshBtnClick();

    // Life, timers and the battle's state.
    void RefreshLifeBar();
    void RefreshCoTopBox();
    void RefreshBossLife();
    void ShowBossTip();
    void RefreshHead();
    void OnSyncBattleState();
    void ShowBeginAni();
    void ShowOutAni();
    void ShowReadyAni();
    void ShowBattleAni();
    void ShowFinishAni();
    void RefreshSceneBuff();
    void OnSceneBuffBtnClick();
    void RefreshEquip();
    void OnEquipBtnClick(bool isSelf);
    void PlayEquipChangeAni(bool isSelf);

    // The hand.
    std::array<platform::ui::Component*, 3> _cards{};
    platform::ui::TextField* _refreshLa = nullptr;
    float _holdEndTime = 0.0f;
    int32_t _holdEndIndex = 0;

    // Money and purchases.
    platform::ui::Button* _countBtn = nullptr;
    platform::ui::TextField* _countCost = nullptr;
    platform::ui::Button* _refreshBtn = nullptr;
    platform::ui::TextField* _refreshCost = nullptr;
    platform::ui::TextField* _battleCountLa = nullptr;
    platform::ui::TextField* _moneyLa = nullptr;

    // Life, timers and the battle's state.
    uint32_t _bossNpcID = 0;
    int32_t _findNpcID = 0;
    int32_t _bossMaxLife = 0;
    int32_t _battleAniIndex = 0;
    LifeBar _selfLife;
    LifeBar _destLife;
    LifeBar _bossLife;
    platform::ui::Controller* _coNameCtrl = nullptr;
    platform::ui::TextField* _selfName = nullptr;
    platform::ui::TextField* _otherName = nullptr;
    platform::ui::TextField* _timeLa = nullptr;
    platform::ui::TextField* _timeLa2 = nullptr;
    platform::ui::TextField* _roundLa = nullptr;
    platform::ui::TextField* _bossName = nullptr;
    platform::ui::TextField* _incoming = nullptr;
    platform::ui::Loader* _bossIcon = nullptr;
    platform::ui::TextField* _player2Name = nullptr;
    platform::ui::Component* _player2 = nullptr;
    platform::ui::TextField* _player1Name = nullptr;
    platform::ui::Component* _player1 = nullptr;
    platform::ui::TextField* _destName = nullptr;
    platform::ui::Component* _destAvatar = nullptr;
    platform::ui::TextField* _titleLa = nullptr;
    platform::ui::TextField* _stateLa = nullptr;
    platform::ui::Object* _waitBox = nullptr;
    platform::ui::TextField* _waitDesc = nullptr;
    std::array<BuffView, 2> _sceneBuffs;
    std::array<BuffView, 2> _sceneBuffBtns;
    EquipView _selfEquip;
    EquipView _destEquip;
    platform::ui::Button* _exitBtn = nullptr;
    platform::ui::Controller* _readyCtrl = nullptr;
    platform::ui::Controller* _cooperateCtrl = nullptr;
    platform::ui::Controller* _singleCtrl = nullptr;
    platform::ui::Transition* _beginAni = nullptr;
    platform::ui::Transition* _beginOut = nullptr;
    platform::ui::Transition* _battleReady = nullptr;
    platform::ui::Transition* _battle = nullptr;
    platform::ui::Transition* _finish = nullptr;
    platform::ui::Transition* _buffShow = nullptr;
    platform::ui::Transition* _buffHide = nullptr;

private:
    void BindHand();
    void BindMoney();
    void BindState();
    // The bar at w of its full width, the value as its title, and the trail tweened to w.
    static void SetLifeBar(const LifeBar& bar, int32_t width, const std::string& value);
    void ShowSceneBuffPanels();
    void SetFightingPages();
};

}  // namespace game
