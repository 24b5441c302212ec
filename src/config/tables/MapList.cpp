/*
 * Pairs each MapList field with its column name and type in one schema, which is built on the
 * first call and shared by reference with every later caller.
 */
#include "config/tables/MapList.h"

namespace game {

const TableSchema<MapList>& MapListSchema() {
    static const TableSchema<MapList> schema{
        "Id",
        {
            col::Int("Id", &MapList::id),
            col::Int("UseDynamicIndex", &MapList::usedynamicindex),
            col::Text("LogicMapPath", &MapList::logicmappath),
            col::Text("ResourcePath", &MapList::resourcepath),
            col::Int("Type", &MapList::type),
            col::Int("SyncScene", &MapList::syncscene),
            col::Int("UseSelfMapRes", &MapList::useselfmapres),
        }};
    return schema;
}

}  // namespace game
