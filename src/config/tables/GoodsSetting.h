#pragma once
#include <cstdint>

#include "config/TableSchema.h"
#include "config/tables/DropItem.h"

namespace game {

// One article that a shop slot can hold: the item, its price and purchase limit.
struct GoodsSetting {
    int32_t goodsid = 0;
    int32_t shopid = 0;
    int32_t boxindex = 0;
    int32_t limitcount = 0;
    int32_t droptype = 0;
    int32_t dropparam = 0;
    int32_t dropcount = 0;
    int32_t costtype = 0;
    int32_t costparam = 0;
    int32_t costcount = 0;
};

// Read from "GoodsSetting.bytes", keyed by "GoodsID".
const TableSchema<GoodsSetting>& GoodsSettingSchema();

inline DropItem GoodsItem(const GoodsSetting& goods) {
    return {goods.droptype, goods.dropparam, goods.dropcount};
}
inline DropItem GoodsCost(const GoodsSetting& goods) {
    return {goods.costtype, goods.costparam, goods.costcount};
}
// A free article is bought without a cost check and marks its shop tab with a notice.
inline bool IsGoodsFree(const GoodsSetting& goods) {
    return goods.costcount <= 0;
}
// Whether a slot bought `bought` times is sold out; a limit of 0 or less never is.
inline bool IsGoodsSoldOut(const GoodsSetting& goods, int32_t bought) {
    return goods.limitcount > 0 && bought >= goods.limitcount;
}

}  // namespace game
