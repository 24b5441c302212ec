/*
 * Mirrors the settings held by DataManager on two sliders and two option buttons. Init binds the
 * controls and their handlers, OnShow copies the stored values into them, the handlers write each
 * change straight back to the store, and OnHide saves it. The window holds no pending values, so
 * there is nothing to confirm or cancel. A missing control or data manager makes the affected step
 * do nothing.
 */
#include "ui/lobby/UISettingsPanel.h"

#include <cstdint>
#include <utility>

#include "data/DataManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Slider.h"
#include "ui/core/UIBind.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"

namespace game {

namespace {

// Page 0 of an option button's "state" shows it on, page 1 off.
void ShowState(platform::ui::Button* button, bool on) {
    if (button == nullptr) {
        return;
    }
    if (platform::ui::Controller* state = button->GetController("state")) {
        state->SetSelectedIndex(on ? 0 : 1);
    }
}

// Takes any callable and moves it into the button's click event. A button the layout lacks is
// skipped, so Init can pass lookup results in directly.
template <class Fn>
void OnTap(platform::ui::Button* button, Fn fn) {
    if (button != nullptr) {
        button->onClick.Add(std::move(fn));
    }
}

}  // namespace

void UISettingsPanel::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _bgMusic = UIBind::Child<Slider>(m_View, "MusicSlider");
    _effectMusic = UIBind::Child<Slider>(m_View, "effectSlider");
    _powerBtn = UIBind::Child<Button>(m_View, "powerBtn");
    _effectBtn = UIBind::Child<Button>(m_View, "clickBtn");
    UIBind::Ctrl(_powerBtn, "state");
    UIBind::Ctrl(_effectBtn, "state");
    if (_bgMusic != nullptr) {
        _bgMusic->onChanged.Add([this] { OnBgMusicChanged(); });
    }
    if (_effectMusic != nullptr) {
        _effectMusic->onChanged.Add([this] { OnEffectMusicChanged(); });
    }
    OnTap(_powerBtn, [this] { OnPowerBtnClick(); });
    OnTap(_effectBtn, [this] { OnEffectBtnClick(); });
    OnTap(UIBind::Child<Button>(m_View, "chooseServer"), [this] { OnServerListBtnClick(); });
    OnTap(UIBind::Child<Button>(m_View, "chatChannel"), [this] { OnChatBtnClick(); });
    OnTap(UIBind::Child<Button>(m_View, "bg.closeBtn"), [this] { Hide(); });
}

void UISettingsPanel::OnShow() {
    UIBasePanel::OnShow();
    // Without the data manager the controls keep the state they had.
    const DataManager* data = DataManager::Inst;
    if (data == nullptr) {
        return;
    }
    if (_bgMusic != nullptr) {
        _bgMusic->SetValue(static_cast<float>(data->m_MusicValue));
    }
    if (_effectMusic != nullptr) {
        _effectMusic->SetValue(static_cast<float>(data->m_SoundValue));
    }
    ShowState(_powerBtn, data->m_PowerOpen);
    ShowState(_effectBtn, data->m_ShowScreenEffect);
}

// The option buttons change their flags in memory only, so this save is what makes them last. It
// covers all changes since the window opened in one go.
void UISettingsPanel::OnHide() {
    UIBasePanel::OnHide();
    if (DataManager::Inst != nullptr) {
        DataManager::Inst->SaveSettingsData();
    }
}

void UISettingsPanel::OnBgMusicChanged() {
    if (DataManager::Inst != nullptr && _bgMusic != nullptr) {
        // The cast drops the fraction: a slider at 57.9 stores 57.
        DataManager::Inst->SetMusicValue(static_cast<int32_t>(_bgMusic->value()));
    }
}

void UISettingsPanel::OnEffectMusicChanged() {
    if (DataManager::Inst != nullptr && _effectMusic != nullptr) {
        DataManager::Inst->SetSoundValue(static_cast<int32_t>(_effectMusic->value()));
    }
}

// The flag is flipped first and the button drawn from the result, so the two cannot disagree: a
// flag that was true becomes false and the button goes to page 1. Without the data manager the tap
// changes nothing.
void UISettingsPanel::OnPowerBtnClick() {
    if (DataManager* data = DataManager::Inst) {
        data->m_PowerOpen = !data->m_PowerOpen;
        ShowState(_powerBtn, data->m_PowerOpen);
    }
}

// Works like OnPowerBtnClick, on the screen-effect flag.
void UISettingsPanel::OnEffectBtnClick() {
    if (DataManager* data = DataManager::Inst) {
        data->m_ShowScreenEffect = !data->m_ShowScreenEffect;
        ShowState(_effectBtn, data->m_ShowScreenEffect);
    }
}

void UISettingsPanel::OnServerListBtnClick() {
    if (UIManager::Inst != nullptr && UIManager::Inst->m_WndMgr != nullptr) {
        // The 2 travels with the request as a show parameter. This window is not hidden here.
        UIManager::Inst->m_WndMgr->ShowPanel(UI_WND::WT_ServerList, 2);
    }
}

}  // namespace game
