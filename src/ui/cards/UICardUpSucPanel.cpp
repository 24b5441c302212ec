/*
 * Shows the result of a card's level-up: its model with an effect, the level step, the values with
 * their gains, and one skill preview. OnShow starts a close lock and the transition, then fills
 * the three parts; FrameLoop runs the lock down, and taps on the close area or the mask do nothing
 * until it reaches 0. ComputeValues supplies the numbers for both the window and GetReportTexts.
 * OnHide plays the card's sound and gives both models back.
 */
#include "ui/cards/UICardUpSucPanel.h"

#include <algorithm>
#include <string>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/ConfigRow.h"
#include "config/ConstConfigKey.h"
#include "config/tables/CardSetting.h"
#include "config/tables/CardUpLevel.h"
#include "config/tables/NpcRepresent.h"
#include "config/tables/UpSkillPreviewSetting.h"
#include "data/CardData.h"
#include "platform/ui/Component.h"
#include "platform/ui/Graph.h"
#include "platform/ui/Loader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transition.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/shared/CardWindowCommon.h"
#include "ui/widgets/UICardCom.h"
#include "world/EngineObj.h"

namespace game {

namespace {

using namespace CardWindowCommon;

// The card's values at its level and their increase from the level before.
struct UpValues {
    // The level already reached; the level before is shown as this minus one.
    int32_t level = 0;
    std::array<int32_t, 4> at{};  // attack, armour, life, tower life
    // Same order as the values above, so one index serves both arrays.
    std::array<int32_t, 4> gain{};
};

// Needs the card's table row, the player's record of the card and the row for its quality and
// level. If one is missing it returns false and leaves out untouched.
bool ComputeValues(int32_t cardID, UpValues& out) {
    const CardSetting* card = Card(cardID);
    const int32_t level = OwnedLevel(cardID);
    const CardData* cards = Cards();
    const bool hasRecord = cards != nullptr && cards->GetCardInfo(cardID) != nullptr;
    // The test on card comes first, so its quality is not read through a null pointer.
    const CardUpLevel* row = card != nullptr && hasRecord ? UpLevel(card->quality, level) : nullptr;
    if (row == nullptr || ConfigManager::Inst == nullptr) {
        return false;
    }
    const int32_t towerRate =
        ConfigManager::Inst->GetConfig(CONST_CONFIG_KEY::cskBattleTowerAttrRate);
    out.level = level;
    out.at = {CardAttackAtLevel(*card, *row), CardShieldAtLevel(*card, *row),
              CardLifeAtLevel(*card, *row), 0};
    // Tower life is derived from the finished life value, so entry 2 has to be filled before this
    // line.
    out.at[3] = CardStatAtLevel(out.at[2], towerRate);
    // Without a row for the level before there is nothing to compare with, so the full values
    // count as the gain.
    const CardUpLevel* before = UpLevel(card->quality, level - 1);
    if (before == nullptr) {
        out.gain = out.at;
        return true;
    }
    // The gain is worked out from the step between the two rates, not by subtracting finished
    // values: attack rates of 120 before and 150 now pass 30 on.
    out.gain = {CardStatAtLevel(card->addattack, row->addattackrate - before->addattackrate),
                CardStatAtLevel(card->addshield, row->addshieldrate - before->addshieldrate),
                CardStatAtLevel(card->addlife, row->addliferate - before->addliferate), 0};
    // Uses the same rate as the tower life value, applied to the life gain just computed.
    out.gain[3] = CardStatAtLevel(out.gain[2], towerRate);
    return true;
}

}  // namespace

UICardUpSucPanel::UICardUpSucPanel() : UIBasePanel(UI_WND::WT_CardUpSucPanel) {}

// A window destroyed while shown lets its models go without the pool, which may be gone by then.
UICardUpSucPanel::~UICardUpSucPanel() {
    for (auto* handle : {&_modelObj, &_effectObj}) {
        if (*handle != nullptr) {
            (*handle)->UnInit();
        }
    }
}

void UICardUpSucPanel::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _modelBox = UIBind::Child<Graph>(m_View, "modelBox");
    _effectBox = UIBind::Child<Graph>(m_View, "effectBox");
    // The widget paths are built from the row number, such as "attr0.leftValue2", so the view's
    // rows must be named from attr0 upwards.
    for (int i = 0; i < kAttrRows; ++i) {
        const std::string row = "attr" + std::to_string(i);
        _leftV[i] = UIBind::Child<TextField>(m_View, row + ".leftValue2");
        _rightV[i] = UIBind::Child<TextField>(m_View, row + ".rightValue2");
    }
    // In the preview row the widget names do not tell their use: rightValue takes the heading and
    // desc takes the skill's text.
    _title5 = UIBind::Child<TextField>(m_View, "attr5.rightValue");
    _value5 = UIBind::Child<TextField>(m_View, "attr5.desc");
    _lv5 = UIBind::Child<TextField>(m_View, "attr5.lvl");
    _icon5 = UIBind::Child<Loader>(m_View, "attr5.icon");
    _showTrans = UIBind::Trans(m_View, "t1");
    if (auto* close = UIBind::Child<Object>(m_View, "modelClose")) {
        close->onClick.Add([this] { OnCloseClick(); });
    }
    // The mask's tap is the player's too: it goes through the lock.
    if (m_MaskBg != nullptr) {
        m_MaskBg->onClick.Set([this] { OnCloseClick(); });
    }
}

void UICardUpSucPanel::OnShow() {
    UIBasePanel::OnShow();
    // Set again on each show, so a reused window is locked afresh.
    _canCloseTime = kCloseLockMs;
    // Kept in a member because OnHide needs the same card for its sound.
    _showCardID = m_ShowParam1;
    if (_showTrans != nullptr) {
        _showTrans->Play();
    }
    ShowModel();
    ShowEffect();
    ShowAttr();
}

void UICardUpSucPanel::OnHide() {
    UIBasePanel::OnHide();
    UICommonFun::PlayCardSound(_showCardID, false);
    ReleaseModel(_modelObj, _modelBox);
    ReleaseModel(_effectObj, _effectBox);
}

void UICardUpSucPanel::FrameLoop(float dt) {
    UIBasePanel::FrameLoop(dt);
    if (_canCloseTime > 0) {
        // dt is in seconds and the lock in milliseconds. The fraction is cut off, so a frame of
        // 0.0167 takes 16 off, and the lock stops at 0 instead of going negative.
        _canCloseTime = std::max(0, _canCloseTime - static_cast<int32_t>(dt * 1000.0f));
    }
}

// Both tap handlers come through here; a direct call to Hide is not held back by the lock.
void UICardUpSucPanel::OnCloseClick() {
    if (_canCloseTime <= 0) {
        Hide();
    }
}

// Computes the values anew from m_ShowParam1 and reads no widget, so it does not rely on ShowAttr.
// A card now at level 5 gives "level 4 -> 5".
std::vector<std::string> UICardUpSucPanel::GetReportTexts() const {
    const int32_t cardID = m_ShowParam1;
    const CardSetting* card = Card(cardID);
    UpValues values;
    if (card == nullptr || ConfigManager::Inst == nullptr || !ComputeValues(cardID, values)) {
        return {};
    }
    // A value of 120 with a gain of 15 becomes "120 +15".
    auto pair = [](int32_t a, int32_t b) { return std::to_string(a) + " +" + std::to_string(b); };
    return {ConfigManager::Inst->GetCardName(card, 0),
            "level " + std::to_string(values.level - 1) + " -> " + std::to_string(values.level),
            "attack " + pair(values.at[0], values.gain[0]),
            "armour " + pair(values.at[1], values.gain[1]),
            "life " + pair(values.at[2], values.gain[2]),
            "tower life " + pair(values.at[3], values.gain[3])};
}

void UICardUpSucPanel::ShowModel() {
    if (const NpcRepresent* look = UICommonFun::GetCardRepresent(_showCardID, 0)) {
        // The namespace must be written out: inside the class the plain name finds the member
        // ShowModel, which takes no arguments.
        CardWindowCommon::ShowModel(_modelObj, *look, kModelPosition, kModelScale, _modelBox, true);
    }
}

void UICardUpSucPanel::ShowEffect() {
    const std::string path =
        ConfigManager::Inst != nullptr ? ConfigManager::Inst->GetUIResPath(kEffectRes) : "";
    if (path.empty()) {
        return;
    }
    // The effect has no table row of its own, so a local one with just the path filled in lets it
    // go through the same helper as the card's model.
    NpcRepresent effect;
    effect.path = path;
    CardWindowCommon::ShowModel(_effectObj, effect, kModelPosition, kModelScale, _effectBox, false);
}

void UICardUpSucPanel::ShowAttr() {
    // A reused window shows nothing of the card before: rows without a value stay empty.
    for (int i = 0; i < kAttrRows; ++i) {
        SetText(_leftV[i], "");
        SetText(_rightV[i], "");
    }
    for (platform::ui::TextField* field : {_title5, _value5, _lv5}) {
        SetText(field, "");
    }
    SetUrl(_icon5, "");
    UpValues values;
    // On failure the window stays with the fields just cleared.
    if (!ComputeValues(_showCardID, values)) {
        return;
    }
    // Row 0 differs from the rest: it shows the level before and the level now, while the later
    // rows show the present value on the left and its gain on the right.
    SetText(_leftV[0], std::to_string(values.level - 1));
    SetText(_rightV[0], std::to_string(values.level));
    // Row i takes entry i - 1, so row 1 is attack and row 4 tower life. The arrays have four
    // entries, so kAttrRows must not exceed 5.
    for (int i = 1; i < kAttrRows; ++i) {
        SetText(_leftV[i], std::to_string(values.at[i - 1]));
        SetText(_rightV[i], std::to_string(values.gain[i - 1]));
    }
    const CardSetting* card = Card(_showCardID);
    const std::vector<int32_t>* ids = ConfigManager::Inst->GetCardPreviewIDs(_showCardID);
    if (ids == nullptr) {
        return;
    }
    // Takes the first preview in list order whose required level is not below the card's. With 3,
    // 6 and 9 listed, level 6 shows 6 as unlocked and level 7 shows 9 as the next unlock, grayed.
    // If none qualifies, the row stays empty.
    for (int32_t id : *ids) {
        const UpSkillPreviewSetting* preview = FindRow(&ConfigExport::GetUpSkillPreviewSetting, id);
        if (preview == nullptr || preview->requirelevel < values.level) {
            continue;
        }
        const bool unlocked = preview->requirelevel == values.level;
        SetText(_title5, UICommonFun::GetUIStr(unlocked ? "unlocked" : "nextUnlock"));
        SetUrl(_icon5, UICardCom::QualityUrl(UICardCom::CARD_LV_ICON, card->quality));
        if (_icon5 != nullptr) {
            _icon5->SetGrayed(!unlocked);
        }
        SetText(_lv5, std::to_string(preview->requirelevel));
        SetText(_value5, ConfigManager::Inst->GetStr(LAN_TYPE::UpSkillPreviewTB, preview->desc));
        break;
    }
}

}  // namespace game
