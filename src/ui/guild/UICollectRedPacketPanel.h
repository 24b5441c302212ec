#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"
#include "ui/shared/ShownTexture.h"

namespace platform::ui {
class Component;
class Loader;
class TextField;
}  // namespace platform::ui

namespace game {

// The guild's current red packet: who sent it, its kind and the time left to collect it (a day
// from its sending); collecting sends the request and closes the window, and the window closes
// itself once the packet has expired.
class UICollectRedPacketPanel : public UIBasePanel {
public:
    static constexpr int32_t kBgTexture = 75;
    static constexpr int32_t kLifeSeconds = 86400;
    static constexpr uint8_t kCollectOperation = 5;
    // Gold amounts whose packets have a name of their own when no package matches.
    static constexpr uint32_t kMagicMinGold = 60;
    static constexpr uint32_t kPowerMinGold = 90;

    UICollectRedPacketPanel() : UIBasePanel(UI_WND::WT_CollectRedPacketPanel) {}

    void Init() override;
    void UnInit() override;
    void OnShow() override;
    void OnHide() override;
    void FrameLoop(float dt) override;

    void RefreshInfo();
    // The packet's name: the description of the first red-packet package of the same gold
    // range, else the name its smallest amount gives.
    static std::string GetPacketName(uint32_t minGold, uint32_t maxGold);

    // The sender, the packet's description and the time left.
    std::vector<std::string> GetReportTexts() const override;

    platform::ui::Loader* _bg = nullptr;
    platform::ui::Component* _head = nullptr;
    platform::ui::TextField* _name = nullptr;
    platform::ui::TextField* _desc = nullptr;
    platform::ui::TextField* _time = nullptr;
    int32_t _endTime = 0;

private:
    void RefreshTime(int32_t left);
    static int32_t ServerTime();

    ShownTexture m_Bg{kBgTexture};
};

}  // namespace game
