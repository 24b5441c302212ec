/*
 * Supplies the layout that pairs a resource number with its path, so other tables can refer to a
 * resource by number.
 */
#include "config/tables/UIResSetting.h"

namespace game {

const TableSchema<UIResSetting>& UIResSettingSchema() {
    static const TableSchema<UIResSetting> schema{"Id",
                                                  {
                                                      col::Int("Id", &UIResSetting::id),
                                                      col::Text("Path", &UIResSetting::path),
                                                  }};
    return schema;
}

}  // namespace game
