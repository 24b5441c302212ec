/*
 * Lists the red-packet packages of one redeem group and requests the purchase of the selected one.
 * A row index is a position in the vector from Packages, which is how OnListRender and
 * SelectedPackage get from the list to a redeem id. The id leads through its present to the drops
 * whose coins and gold range ShowSelection writes out. OnShow fills the list, selects the first
 * row and shows it; a click on a row shows that one.
 */
#include "ui/guild/UISendRedPacketPanel.h"

#include <cstddef>
#include <string>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/ConfigRow.h"
#include "config/tables/DropItem.h"
#include "core/LogicDef.h"
#include "data/DataManager.h"
#include "data/RebateData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/List.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/shared/TongWindowFun.h"
#include "ui/widgets/UIComFill.h"

namespace game {

using TongWindowFun::Data;

namespace {

// The config rows hold drop types and parameters as plain integers, so the enum values are
// converted once here for the comparisons below.
constexpr auto kCurrency = static_cast<int32_t>(LogicDef::DROP_TYPE::dtCurrency);
constexpr auto kTongCoin = static_cast<int32_t>(LogicDef::CURRENCY_TYPE::ctTong);
constexpr auto kRedPacket = static_cast<int32_t>(LogicDef::DROP_TYPE::dtTongRedPacket);

}  // namespace

std::vector<int32_t> UISendRedPacketPanel::Packages() {
    const ConfigManager* config = ConfigManager::Inst;
    const std::vector<int32_t>* group =
        config != nullptr ? config->GetRedeemGroup(RebateData::TONG_RED_PACKET_REDEEM_GROUP_ID)
                          : nullptr;
    // Returns a copy, so callers hold no pointer into the config. An unknown group and a missing
    // config manager look the same to them: no packages.
    return group != nullptr ? *group : std::vector<int32_t>{};
}

std::optional<DropItem> UISendRedPacketPanel::RedPacketDrop(const PresentSetting* present) {
    if (present != nullptr) {
        // The first red-packet drop wins if a present holds several.
        for (const DropItem& drop : PresentItems(*present)) {
            if (drop.droptype == kRedPacket) {
                return drop;
            }
        }
    }
    return std::nullopt;
}

void UISendRedPacketPanel::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _list = UIBind::Child<List>(m_View, "List");
    if (_list != nullptr) {
        _list->itemRenderer = [this](int index, Object* row) { OnListRender(index, row); };
        // The handler takes no item and reads the list's selected index instead, so clicks and
        // OnShow share one path.
        _list->onClickItem.Add([this] { ShowSelection(); });
    }
    _tongCurrency = UIBind::Child<TextField>(m_View, "ctbCount");
    _redPacketGold = UIBind::Child<TextField>(m_View, "diamondCount");
    if (auto* send = UIBind::Child<Button>(m_View, "sendBtn")) {
        send->onClick.Add([this] { OnSendClick(); });
    }
    if (auto* rule = UIBind::Child<Button>(m_View, "RuleBtn")) {
        rule->onClick.Add([] { UICommonFun::ShowRulePanel(kRuleType); });
    }
    if (auto* close = UIBind::Child<Button>(m_View, "bg.closeBtn")) {
        close->onClick.Add([this] { Hide(); });
    }
}

void UISendRedPacketPanel::OnShow() {
    UIBasePanel::OnShow();
    if (_list == nullptr) {
        return;
    }
    const auto count = static_cast<int>(Packages().size());
    _list->SetNumItems(count);
    // Selecting the first row gives the send button a package before any click. With no packages
    // there is nothing to select, and ShowSelection leaves the texts as they are.
    if (count > 0) {
        _list->SetSelectedIndex(0);
    }
    ShowSelection();
}

void UISendRedPacketPanel::OnListRender(int index, platform::ui::Object* obj) {
    auto* row = dynamic_cast<platform::ui::Component*>(obj);
    const std::vector<int32_t> packages = Packages();
    if (row == nullptr || index < 0 || static_cast<std::size_t>(index) >= packages.size()) {
        return;
    }
    // The table row is looked up by redeem id, not by list index. An id without a row leaves its
    // list row unfilled and the others unaffected.
    const RedeemSetting* redeem =
        FindRow(&ConfigExport::GetRedeemSetting, packages[static_cast<std::size_t>(index)]);
    if (redeem == nullptr) {
        return;
    }
    UIComFill::SetText(row, "title",
                       UICommonFun::FormatStr2(LAN_TYPE::RedeemTB, std::to_string(redeem->desc)));
    UIComFill::SetText(row, "price",
                       UICommonFun::FormatStr(UICommonFun::GetUIStr("RMBCount"), redeem->price));
}

std::optional<int32_t> UISendRedPacketPanel::SelectedPackage() const {
    const std::vector<int32_t> packages = Packages();
    // -1 stands for a missing list and fails the range test below like an absent selection. The
    // upper bound also covers a selected index beyond the end of the group.
    const int selected = _list != nullptr ? _list->selectedIndex() : -1;
    if (selected < 0 || static_cast<std::size_t>(selected) >= packages.size()) {
        return std::nullopt;
    }
    return packages[static_cast<std::size_t>(selected)];
}

void UISendRedPacketPanel::ShowSelection() {
    const std::optional<int32_t> redeemID = SelectedPackage();
    const PresentSetting* present =
        redeemID.has_value() ? TongWindowFun::RedeemPresent(*redeemID) : nullptr;
    // Without a selection or its present the texts keep their former content.
    if (present == nullptr) {
        return;
    }
    for (const DropItem& drop : PresentItems(*present)) {
        // The two kinds use the drop's fields differently. For guild coins dropparam names the
        // currency and dropcount is the amount; for a red packet they are the two ends of the gold
        // range, so 100 and 500 show as "100-500". Other drops are passed over, and with several
        // of one kind the last is shown.
        if (drop.droptype == kCurrency && drop.dropparam == kTongCoin) {
            TongWindowFun::SetText(_tongCurrency, std::to_string(drop.dropcount));
        } else if (drop.droptype == kRedPacket) {
            TongWindowFun::SetText(_redPacketGold, std::to_string(drop.dropparam) + "-" +
                                                       std::to_string(drop.dropcount));
        }
    }
}

void UISendRedPacketPanel::OnSendClick() const {
    const std::optional<int32_t> redeemID = SelectedPackage();
    // The selection is read at the click, so the request carries the row selected then. Nothing is
    // sent when no valid row is selected.
    if (DataManager* data = Data(); data != nullptr && redeemID.has_value()) {
        data->m_Rebate.RequestRedeem(*redeemID);
    }
}

std::vector<std::string> UISendRedPacketPanel::GetReportTexts() const {
    std::vector<std::string> texts;
    // Reads the text fields rather than the config, so the report holds what is on screen, such as
    // "coins 50" and "gold 100-500".
    if (_tongCurrency != nullptr) {
        texts.push_back("coins " + _tongCurrency->text());
    }
    if (_redPacketGold != nullptr) {
        texts.push_back("gold " + _redPacketGold->text());
    }
    return texts;
}

}  // namespace game
