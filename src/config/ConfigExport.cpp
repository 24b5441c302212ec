/*
 * Expands the table catalogue twice, once to register every table's file name and loader and once
 * to empty every map, so a catalogue entry reaches both.
 */
#include "config/ConfigExport.h"

namespace game {

ConfigExport::ConfigExport() = default;
ConfigExport::~ConfigExport() = default;

void ConfigExport::Init(std::vector<std::string>& nameList,
                        std::vector<LoadSettingCallBack>& cbList) {
    ClearAllData();
// Name and loader are pushed as a pair because the two lists are matched by index. The loader
// captures this object, which must outlive it.
#define ZV_REGISTER_TABLE(R, map)                                                             \
    nameList.emplace_back(#R ".bytes");                                                       \
    cbList.emplace_back([this](const std::string& fileName, std::span<const uint8_t> asset) { \
        return Load##R(fileName, asset);                                                      \
    });
    ZV_CONFIG_TABLES(ZV_REGISTER_TABLE)
#undef ZV_REGISTER_TABLE
}

void ConfigExport::ClearAllData() {
#define ZV_CLEAR_TABLE(R, map) map.Clear();
    ZV_CONFIG_TABLES(ZV_CLEAR_TABLE)
#undef ZV_CLEAR_TABLE
}

}  // namespace game
