#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class Button;
class Component;
class TextField;
}  // namespace platform::ui

namespace game {

struct PresentSetting;

// The guild donation: by advert (a reward paid by a rewarded video) or by gold, each a reward
// with a daily limit. Shows what each gives (guild experience, passport experience, guild coins)
// and the claims used today; showing it switches the store's donation notice off.
class UITongDonate : public UIBasePanel {
public:
    UITongDonate() : UIBasePanel(UI_WND::WT_TongDonate) {}

    void Init() override;
    void OnShow() override;
    void OnNotifyUI(int32_t evt) override;

    void RefreshInfo();
    // The count of the present's first drop of that type and parameter; 0 without one.
    static int32_t GetDropCount(const PresentSetting* present, int32_t dropType, int32_t dropParam);

    // The two buttons' titles.
    std::vector<std::string> GetReportTexts() const override;

    platform::ui::TextField* _gold_exp = nullptr;
    platform::ui::TextField* _gold_passexp = nullptr;
    platform::ui::TextField* _gold_tongcurrency = nullptr;
    platform::ui::TextField* _ad_exp = nullptr;
    platform::ui::TextField* _ad_passexp = nullptr;
    platform::ui::TextField* _ad_tongcurrency = nullptr;
    platform::ui::Button* _goldBtn = nullptr;
    platform::ui::Button* _adBtn = nullptr;

private:
    void RefreshSide(int32_t rebateID, platform::ui::Button* button, const char* titleKey,
                     platform::ui::TextField* exp, platform::ui::TextField* passExp,
                     platform::ui::TextField* tongCurrency);
    static void OnAdClick();
    static void OnGoldClick();
};

}  // namespace game
