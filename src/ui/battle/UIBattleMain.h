#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"
#include "ui/shared/WindowLinks.h"

namespace platform::ui {
class Button;
class Component;
class Controller;
class Image;
class List;
class Loader;
class Object;
class RichText;
class TextField;
class Transition;
}  // namespace platform::ui

namespace game {

// The battle screen: the three hand cards with their tap-to-deploy and hold-for-detail rules and
// the field tap on a unit, the battle money with the stage-slot and hand-refresh buttons, both
// towers' life, the boss box of PvE battles, the timer and the waiting box, both sides' names,
// the phase animations, the scene buffs and both sides' equipment, the rows of active synergy
// groups, the side list of the match's core cards with its hints, the emoji, the chat button,
// the power-save button and the surrender. It changes no battle state:
// every action goes through the battle store's rules to the server, and the server's syncs
// redraw it.
class UIBattleMain : public UIBasePanel, public GroupTipTarget {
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
    // Frames of the group rows and the side list.
    static constexpr const char* GROUP_BG1 = "ui://main/i_buff_di1";
    static constexpr const char* GROUP_BG2 = "ui://main/i_buff_di2";
    static constexpr const char* GROUP_BG3 = "ui://main/i_buff_di5";
    static constexpr const char* kSideBgFull = "ui://main/i_buff_di3";
    static constexpr const char* kSideBg = "ui://main/i_buff_di4";
    // A machine entry of a group row is its machine id minus this.
    static constexpr int32_t kMachineEntryBase = 1000;
    // A row of more items than this is centred; a shorter one starts at kGroupRowX.
    static constexpr int kGroupRowMaxLeft = 5;
    static constexpr float kGroupRowX = 286.0f;
    // Seconds a battle hint stays, and where it stands beside its side-list row.
    static constexpr float kGuideTime = 6.0f;
    static constexpr float kSideRowHeight = 64.0f;
    static constexpr float kTipsOffset = 94.0f;
    // Guides whose end removes the guide mask.
    static constexpr int32_t kMaskGuide1 = 8;
    static constexpr int32_t kMaskGuide2 = 32;
    // Emoji pictures stand this far above their tower.
    static constexpr float kEmojiLift = 30.0f;
    // Notices of the power-save button: on, off.
    static constexpr int32_t kEffectOnError = 108;
    static constexpr int32_t kEffectOffError = 109;
    static constexpr int32_t kEmojiCount = 5;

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

    // Synergy groups, the side list and its hints.
    void RefreshGroupImg();
    void _onSelfGroupListRender(int index, platform::ui::Object* item);
    void _onDestGroupListRender(int index, platform::ui::Object* item);
    void _refreshGroupChild(platform::ui::Object* item, int32_t groupID);
    void _refreshMachineGroupChild(platform::ui::Object* item, int32_t machineID);
    // 1 the own row, 2 the opponent's.
    void OnGroupItemClick(int32_t side);
    static std::string GetShowCardName(int32_t cardID);
    void GuideShowGroupTip() override;
    void RefreshSideBuff();
    void _sortSideBuff();
    void _onSideBuffRender(int index, platform::ui::Object* item);
    void OnClickSideBuffItem();
    void ShowGuideContent(int32_t guideID, int32_t occupation);

    // Emoji, chat, power-save and surrender.
    void OnEmojiBtnClick();
    // n 1..5.
    void OnEmojiIconClick(int32_t n);
    void ShowEmoji(uint32_t playerID, int32_t emojiID);
    void OnChatBtnClick();
    void RefreshChatRed();
    void OnEffectBtnClick();
    void _EffectBtnClick(bool flag, bool showNotice);
    void OnBackBtnClick();
    static void RequestBack();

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

    // Synergy groups, the side list and its hints.
    std::vector<int32_t> _selfGroupArr;
    std::vector<int32_t> _destGroupArr;
    std::map<int32_t, int32_t> _selfGroupLv;
    std::map<int32_t, int32_t> _destGroupLv;
    std::vector<int32_t> _sideBuffArr;
    float _closeGuideTime = 0.0f;
    platform::ui::List* _selfGroupList = nullptr;
    platform::ui::List* _destGroupList = nullptr;
    platform::ui::List* _sideBuffList = nullptr;
    platform::ui::Component* _tips = nullptr;
    platform::ui::RichText* _tipContent = nullptr;
    platform::ui::Loader* _guideMask = nullptr;

    // Emoji, chat, power-save and surrender.
    platform::ui::Button* _emojiBtn = nullptr;
    platform::ui::Button* _effectBtn = nullptr;
    platform::ui::Controller* _effectClose = nullptr;
    platform::ui::Button* _chatBtn = nullptr;
    platform::ui::Component* _emojiBox = nullptr;
    platform::ui::Component* _selfEmoji = nullptr;
    platform::ui::Component* _destEmoji = nullptr;
    platform::ui::Loader* _selfEmojiIcon = nullptr;
    platform::ui::Loader* _destEmojiIcon = nullptr;
    platform::ui::Object* _chatRed = nullptr;
    platform::ui::Transition* _emojiOpen = nullptr;
    platform::ui::Transition* _selfEmo = nullptr;
    platform::ui::Transition* _destEmo = nullptr;

private:
    void BindHand();
    void BindMoney();
    void BindState();
    void BindGroups();
    void BindButtons();
    // The show steps of the groups, the hints, the mask, the emoji and the buttons.
    void ShowGroupsAndButtons();
    void CountGuideTime(float dt);
    // The bar at w of its full width, the value as its title, and the trail tweened to w.
    static void SetLifeBar(const LifeBar& bar, int32_t width, const std::string& value);
    void ShowSceneBuffPanels();
    void SetFightingPages();
};

}  // namespace game
