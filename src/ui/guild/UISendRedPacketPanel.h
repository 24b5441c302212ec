#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class List;
class Object;
class TextField;
}  // namespace platform::ui

namespace game {

struct DropItem;
struct PresentSetting;

// The guild red-packet packages: each is bought with real money, gives the buyer guild coins and
// puts a red packet of a range of gold into the guild. Lists them and buys the selected one.
class UISendRedPacketPanel : public UIBasePanel {
public:
    static constexpr int32_t kRuleType = 10;

    UISendRedPacketPanel() : UIBasePanel(UI_WND::WT_SendRedPacketPanel) {}

    void Init() override;
    void OnShow() override;

    void OnListRender(int index, platform::ui::Object* row);
    void ShowSelection();

    // The packages of the red-packet group, in table order; empty when the group is unknown.
    static std::vector<int32_t> Packages();
    // The present's red-packet drop (parameter the smallest gold, count the largest), if any.
    static std::optional<DropItem> RedPacketDrop(const PresentSetting* present);

    // The selection's guild coins and gold range.
    std::vector<std::string> GetReportTexts() const override;

    platform::ui::List* _list = nullptr;
    platform::ui::TextField* _tongCurrency = nullptr;
    platform::ui::TextField* _redPacketGold = nullptr;

private:
    std::optional<int32_t> SelectedPackage() const;
    void OnSendClick() const;
};

}  // namespace game
