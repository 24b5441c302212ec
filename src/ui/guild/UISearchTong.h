#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class TextInput;
}  // namespace platform::ui

namespace game {

// The guild search: a guild id typed in, that guild's details asked, and the guild info window
// opened on it once they have come. Every show forgets the guild viewed before, so that a search
// always asks the server.
class UISearchTong : public UIBasePanel {
public:
    static constexpr int32_t kBadIDError = 62;

    UISearchTong() : UIBasePanel(UI_WND::WT_SearchTong) {}

    void Init() override;
    void OnShow() override;
    void OnNotifyUI(int32_t evt) override;

    void OnSearchBtnClick();

    // An unsigned 32-bit decimal number, blanks around it allowed; nothing for any other text.
    static std::optional<uint32_t> ReadTongID(std::string_view text);

    std::vector<std::string> GetReportTexts() const override;

    platform::ui::TextInput* _input = nullptr;
};

}  // namespace game
