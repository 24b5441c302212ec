/*
 * Binds the shop article columns to the row members.
 */
#include "config/tables/GoodsSetting.h"

namespace game {

const TableSchema<GoodsSetting>& GoodsSettingSchema() {
    // The Drop and Cost columns form two triples of type, parameter and count, which GoodsItem and
    // GoodsCost turn into DropItem values; a column bound to the wrong triple would swap goods and
    // price.
    static const TableSchema<GoodsSetting> schema{
        "GoodsID",
        {
            col::Int("GoodsID", &GoodsSetting::goodsid),
            col::Int("ShopID", &GoodsSetting::shopid),
            col::Int("BoxIndex", &GoodsSetting::boxindex),
            col::Int("LimitCount", &GoodsSetting::limitcount),
            col::Int("DropType", &GoodsSetting::droptype),
            col::Int("DropParam", &GoodsSetting::dropparam),
            col::Int("DropCount", &GoodsSetting::dropcount),
            col::Int("CostType", &GoodsSetting::costtype),
            col::Int("CostParam", &GoodsSetting::costparam),
            col::Int("CostCount", &GoodsSetting::costcount),
        }};
    return schema;
}

}  // namespace game
