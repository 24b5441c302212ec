/*
 * Binds the MapDynamicItem columns to the row, gathering the Path group into one vector of
 * strings.
 */
#include "config/tables/MapDynamicItem.h"

namespace game {

const TableSchema<MapDynamicItem>& MapDynamicItemSchema() {
    static const TableSchema<MapDynamicItem> schema{
        "Id",
        {
            col::Int("Id", &MapDynamicItem::id),
            col::TextGroup("Path", &MapDynamicItem::path),
        }};
    return schema;
}

}  // namespace game
