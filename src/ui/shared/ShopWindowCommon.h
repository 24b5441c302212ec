#pragma once
#include <cstdint>
#include <string>

#include "core/UIDef.h"

namespace platform::ui {
class Button;
class Component;
class List;
class Object;
}  // namespace platform::ui

namespace game {

class RebateData;
class ShopData;
struct DropItem;
struct GoodsSetting;
struct PresentSetting;
struct RedeemSetting;

// What the shop's windows and tabs share: the stores, the server clock, the window registry and
// the buy button of a paid pack.
namespace ShopWindowCommon {

// Null before the stores exist.
RebateData* Rebate();
ShopData* Shop();
int32_t ServerTime();
void Open(UI_WND wnd, int32_t p1 = 0, int32_t p2 = 0, int32_t p3 = 0);

const RedeemSetting* Redeem(int32_t redeemID);
const PresentSetting* Present(int32_t presentID);
// The goods in a box of a shop, or null when the shop sync has not sent the box or its goods
// have no row; buyCount gets the box's purchases.
const GoodsSetting* BoxGoods(int32_t shopID, int32_t boxIndex, int32_t& buyCount);

// The list gets one row per box of the shop; no change for a shop without a row.
void SetShopRows(platform::ui::List* list, int32_t shopID);
// A goods box's buy button: "free" with no icon (page 1 of its "state") for goods that cost
// nothing, else the price and the cost's icon (page 0).
void DrawGoodsBuyBtn(platform::ui::Button* button, const GoodsSetting& goods);
// A paid pack's button: its price ("RMBCount") while it can be bought, else "limitcount" and
// greyed.
void DrawRedeemBuyBtn(platform::ui::Button* button, int32_t redeemID);
// A paid pack's purchase: the store's checks show why it cannot be bought.
void BuyRedeem(int32_t redeemID);
// The face of a good sold for a currency: the drop's quality page ("quality"), its name without
// count ("name"), its icon ("icon") and its count in the variable "count" of "quantity".
void DrawGoodsFace(const platform::ui::Component* row, const DropItem& item);
// The price text of a paid pack.
std::string PriceText(int32_t price);

void SetTitle(platform::ui::Button* button, const std::string& title);
// The goods a shop list's row shows (row index + 1 is the box), or null as BoxGoods; the row is
// named after its box ("box" + box index).
const GoodsSetting* RowGoods(platform::ui::Object* row, int32_t shopID, int index,
                             int32_t& buyCount);
// Names a list row after what it shows ("box" + box index), so that a finger driven by name
// finds it whatever its place.
void NameRow(platform::ui::Object* row, const char* prefix, int32_t number);

}  // namespace ShopWindowCommon

}  // namespace game
