/*
 * Binds the avatar frame columns to the row members.
 */
#include "config/tables/HeadBox.h"

namespace game {

const TableSchema<HeadBox>& HeadBoxSchema() {
    // HeadBoxPath is the only text column; Avenue is an integer because it holds a text key, not
    // the text itself.
    static const TableSchema<HeadBox> schema{"HeadBoxID",
                                             {
                                                 col::Int("HeadBoxID", &HeadBox::headboxid),
                                                 col::Text("HeadBoxPath", &HeadBox::headboxpath),
                                                 col::Int("Quality", &HeadBox::quality),
                                                 col::Int("Avenue", &HeadBox::avenue),
                                             }};
    return schema;
}

}  // namespace game
