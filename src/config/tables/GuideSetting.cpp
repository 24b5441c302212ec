/*
 * Binds the tutorial step columns to the row members.
 */
#include "config/tables/GuideSetting.h"

namespace game {

const TableSchema<GuideSetting>& GuideSettingSchema() {
    // The circle, tip box and hand each have their own alignment text and x and y pair. All the
    // coordinates share one type, so a swapped binding would still compile and only misplace an
    // element.
    static const TableSchema<GuideSetting> schema{
        "GuideID",
        {
            col::Int("GuideID", &GuideSetting::guideid),
            col::Text("align", &GuideSetting::align),
            col::Int("x", &GuideSetting::x),
            col::Int("y", &GuideSetting::y),
            col::Int("radius", &GuideSetting::radius),
            col::Text("tipalign", &GuideSetting::tipalign),
            col::Int("tipx", &GuideSetting::tipx),
            col::Int("tipy", &GuideSetting::tipy),
            col::Text("handalign", &GuideSetting::handalign),
            col::Int("handx", &GuideSetting::handx),
            col::Int("handy", &GuideSetting::handy),
            col::Int("Desc", &GuideSetting::desc),
        }};
    return schema;
}

}  // namespace game
