/*
 * Binds the DoodadTemplate columns to the row members.
 */
#include "config/tables/DoodadTemplate.h"

namespace game {

const TableSchema<DoodadTemplate>& DoodadTemplateSchema() {
    // A function-local static is initialised once, even when several threads make the first call,
    // and the returned reference stays valid afterwards.
    static const TableSchema<DoodadTemplate> schema{"Id",
                                                    {
                                                        col::Int("Id", &DoodadTemplate::id),
                                                        col::Int("Kind", &DoodadTemplate::kind),
                                                        col::Text("Path", &DoodadTemplate::path),
                                                    }};
    return schema;
}

}  // namespace game
