#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/core/UIBasePanel.h"

namespace platform::ui {
class Button;
class Component;
class List;
class Object;
class TextField;
}  // namespace platform::ui

namespace game {

// The mailbox: every mail the server keeps for the player, uncollected first, with its
// attachments and remaining lifetime; collects all attachments or deletes all mails through the
// mail store, which the server answers. Each opening asks for the whole list again.
class UIPrizePanel : public UIBasePanel {
public:
    UIPrizePanel() : UIBasePanel(UI_WND::WT_PrizePanel) {}

    void Init() override;
    void OnShow() override;
    void OnNotifyUI(int32_t evt) override;

    void RefreshPanel();
    void OnPrizeListRender(int index, platform::ui::Object* row);
    void OnItemListRender(int index, platform::ui::Object* item);
    // The tapped row's mail, by the id the row carries.
    void OnClickPrizeListItem(platform::ui::Object* row);
    void OnCollectAllBtnClick();
    void OnRemoveAllBtnClick();
    void RequestRemoveAllPrize();

    // Each mail: title, attachments and whether they are collected.
    std::vector<std::string> GetReportTexts() const override;

    platform::ui::Button* _fetchAllBtn = nullptr;
    platform::ui::Button* _deleteAllBtn = nullptr;
    platform::ui::TextField* _noMail = nullptr;
    platform::ui::List* _mailList = nullptr;
    // The attachments of the row being drawn; every row refills them and draws its strip at once.
    std::vector<int32_t> _dropTypes;
    std::vector<int32_t> _dropParams;
    std::vector<int32_t> _dropCounts;
};

// One mail with its body; collects its attachments and closes.
class UIPrizeInfoPanel : public UIBasePanel {
public:
    UIPrizeInfoPanel() : UIBasePanel(UI_WND::WT_PrizeInfoPanel) {}

    void Init() override;
    void OnShow() override;
    void OnNotifyUI(int32_t evt) override;

    void RefreshUI();
    void OnItemListRender(int index, platform::ui::Object* item);
    void OnCollectBtnClick();

    platform::ui::TextField* _title = nullptr;
    platform::ui::TextField* _desc = nullptr;
    platform::ui::Button* _collectBtn = nullptr;
    platform::ui::List* _itemList = nullptr;
    uint32_t _prizeID = 0;
    // The shown mail's attachments in their order, kept while its record may be reloaded.
    std::vector<int32_t> _dropTypes;
    std::vector<int32_t> _dropParams;
    std::vector<int32_t> _dropCounts;
};

}  // namespace game
