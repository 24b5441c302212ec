/*
 * Supplies the column layout for window definitions, built once and then shared. The on/off
 * columns are bound as plain integers, so code that reads a row has to interpret them itself.
 */
#include "config/tables/UIWndSetting.h"

namespace game {

const TableSchema<UIWndSetting>& UIWndSettingSchema() {
    // "DestoryTime" is spelled this way in both the column name and the member.
    static const TableSchema<UIWndSetting> schema{
        "WndType",
        {
            col::Int("WndType", &UIWndSetting::wndtype),
            col::Text("ComName", &UIWndSetting::comname),
            col::Text("Package", &UIWndSetting::package),
            col::Int("Layer", &UIWndSetting::layer),
            col::Int("DestoryTime", &UIWndSetting::destorytime),
            col::Int("ShowAni", &UIWndSetting::showani),
            col::Int("IsFullScreen", &UIWndSetting::isfullscreen),
            col::Int("IsModal", &UIWndSetting::ismodal),
            col::Int("ModalClose", &UIWndSetting::modalclose),
            col::Int("IsQueueWnd", &UIWndSetting::isqueuewnd),
            col::Int("IsBatching", &UIWndSetting::isbatching),
        }};
    return schema;
}

}  // namespace game
