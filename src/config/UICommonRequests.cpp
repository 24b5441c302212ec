// The window side's requests by their shared names, handed to whichever window side is
// registered.
#include "config/UICommonRequests.h"

#include "config/ConfigManager.h"
#include "core/UIGameHost.h"
#include "core/WindowSink.h"

namespace game {

namespace {

// Hands the request to the registered window side; without one it goes nowhere.
template <class Request>
void Ask(Request&& request) {
    // The request runs here, before Ask returns, so the callers below can capture their parameters
    // by reference.
    if (WindowSink* windows = WindowSink::Get()) {
        request(*windows);
    }
}

// The path of a window resource; "" without a configuration or a row.
std::string UIResPath(int32_t id) {
    return ConfigManager::Inst != nullptr ? ConfigManager::Inst->GetUIResPath(id) : "";
}

}  // namespace

void UICommonFun::ShowError(const std::string& text) {
    Ask([&](WindowSink& windows) { windows.ShowErrorNotice(text); });
}

// The sum is an integer, so this calls the numbered ShowError, which looks the text up: type 2
// asks for error 23 + 2 = 25.
void UICommonFun::ShowCurrencyError(int32_t type) {
    ShowError(kCurrencyError + type);
}

// The action is moved only inside the request, so with no window side registered it is dropped
// without being run.
void UICommonFun::ShowMsgBoxOk(const std::string& msg, Action okAction) {
    Ask([&](WindowSink& windows) {
        windows.ShowMsgBox(msg, GetUIStr("okBtn"), std::move(okAction));
    });
}

void UICommonFun::ShowMsgBoxCancel(const std::string& msg, Action cancelAction) {
    Ask([&](WindowSink& windows) {
        windows.ShowMsgBox(msg, GetUIStr("cancelBtn"), std::move(cancelAction));
    });
}

void UICommonFun::ShowMsgBoxOkOrCancel(const std::string& msg, Action okAction,
                                       Action cancelAction) {
    Ask([&](WindowSink& windows) {
        windows.ShowMsgBox(msg, GetUIStr("okBtn"), std::move(okAction), GetUIStr("cancelBtn"),
                           std::move(cancelAction));
    });
}

void UICommonFun::HideMsgBox() {
    WindowSink::Hide(UI_WND::WT_MessageBox);
}

void UICommonFun::ShowTip(const std::string& title, const std::string& str) {
    Ask([&](WindowSink& windows) { windows.ShowTip(title, str); });
}

void UICommonFun::ShowRulePanel(int32_t type) {
    WindowSink::Show(UI_WND::WT_RulePanel, type);
}

void UICommonFun::GotoAchieve(int32_t type) {
    Ask([&](WindowSink& windows) { windows.GotoAchieve(type); });
}

void UICommonFun::BeginGuide(int32_t guideID) {
    Ask([&](WindowSink& windows) { windows.BeginGuide(guideID); });
    // The pending step is cleared whether or not a window side took the request, since the two
    // registrations are checked separately.
    if (UIGameHost* host = UIGameHost::Get()) {
        host->ClearNextGuideID();
    }
}

bool UICommonFun::PlayBGM(int32_t id) {
    const std::string path = UIResPath(id);
    UIGameHost* host = UIGameHost::Get();
    // An empty path stands for a missing configuration, row or path alike; in each case no
    // playback call is made.
    if (path.empty() || host == nullptr) {
        return false;
    }
    // The setting is scaled by a hundredth to a fraction: a music value of 50 is passed on as 0.5.
    host->PlayBGM(path, static_cast<float>(host->GetMusicValue()) * 0.01f);
    return true;
}

void UICommonFun::PlaySoundPath(const std::string& path) {
    Ask([&](WindowSink& windows) { windows.PlayUISound(path); });
}

void UICommonFun::PlaySound(int32_t id) {
    const std::string path = UIResPath(id);
    // An id without a path must stop here, because PlaySoundPath passes on whatever it gets, an
    // empty path included.
    if (!path.empty()) {
        PlaySoundPath(path);
    }
}

void UICommonFun::ReleaseAllLoadedAudio() {
    Ask([&](WindowSink& windows) { windows.ReleaseUISounds(); });
}

void UICommonFun::HeadBarPlayHitAni(uint32_t npcID) {
    Ask([&](WindowSink& windows) { windows.PlayHeadBarHitAni(npcID); });
}

}  // namespace game
