// The window side's requests by their shared names, handed to whichever window side is
// registered.
#include "config/UICommonRequests.h"

#include "config/ConfigManager.h"
#include "core/UIGameHost.h"
#include "core/WindowSink.h"

namespace game {

void UICommonFun::ShowError(const std::string& text) {
    if (WindowSink* windows = WindowSink::Get()) {
        windows->ShowErrorNotice(text);
    }
}

void UICommonFun::ShowCurrencyError(int32_t type) {
    ShowError(kCurrencyError + type);
}

void UICommonFun::ShowMsgBoxOk(const std::string& msg, Action okAction) {
    if (WindowSink* windows = WindowSink::Get()) {
        windows->ShowMsgBox(msg, GetUIStr("okBtn"), std::move(okAction));
    }
}

void UICommonFun::ShowMsgBoxCancel(const std::string& msg, Action cancelAction) {
    if (WindowSink* windows = WindowSink::Get()) {
        windows->ShowMsgBox(msg, GetUIStr("cancelBtn"), std::move(cancelAction));
    }
}

void UICommonFun::ShowMsgBoxOkOrCancel(const std::string& msg, Action okAction,
                                       Action cancelAction) {
    if (WindowSink* windows = WindowSink::Get()) {
        windows->ShowMsgBox(msg, GetUIStr("okBtn"), std::move(okAction), GetUIStr("cancelBtn"),
                            std::move(cancelAction));
    }
}

void UICommonFun::HideMsgBox() {
    WindowSink::Hide(UI_WND::WT_MessageBox);
}

void UICommonFun::ShowTip(const std::string& title, const std::string& str) {
    if (WindowSink* windows = WindowSink::Get()) {
        windows->ShowTip(title, str);
    }
}

void UICommonFun::ShowRulePanel(int32_t type) {
    WindowSink::Show(UI_WND::WT_RulePanel, type);
}

void UICommonFun::GotoAchieve(int32_t type) {
    if (WindowSink* windows = WindowSink::Get()) {
        windows->GotoAchieve(type);
    }
}

void UICommonFun::BeginGuide(int32_t guideID) {
    if (WindowSink* windows = WindowSink::Get()) {
        windows->BeginGuide(guideID);
    }
    if (UIGameHost* host = UIGameHost::Get()) {
        host->ClearNextGuideID();
    }
}

bool UICommonFun::PlayBGM(int32_t id) {
    const std::string path =
        ConfigManager::Inst != nullptr ? ConfigManager::Inst->GetUIResPath(id) : "";
    UIGameHost* host = UIGameHost::Get();
    if (path.empty() || host == nullptr) {
        return false;
    }
    host->PlayBGM(path, static_cast<float>(host->GetMusicValue()) * 0.01f);
    return true;
}

void UICommonFun::PlaySoundPath(const std::string& path) {
    if (WindowSink* windows = WindowSink::Get()) {
        windows->PlayUISound(path);
    }
}

void UICommonFun::PlaySound(int32_t id) {
    const std::string path =
        ConfigManager::Inst != nullptr ? ConfigManager::Inst->GetUIResPath(id) : "";
    if (!path.empty()) {
        PlaySoundPath(path);
    }
}

void UICommonFun::ReleaseAllLoadedAudio() {
    if (WindowSink* windows = WindowSink::Get()) {
        windows->ReleaseUISounds();
    }
}

void UICommonFun::HeadBarPlayHitAni(uint32_t npcID) {
    if (WindowSink* windows = WindowSink::Get()) {
        windows->PlayHeadBarHitAni(npcID);
    }
}

}  // namespace game
