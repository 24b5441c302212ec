#pragma once
#include <cstdint>
#include <string>

#include "config/TableSchema.h"

namespace game {

// A scene item (doodad) template: its kind and model.
struct DoodadTemplate {
    int32_t id = 0;
    int32_t kind = 0;
    std::string path;
};

// Read from "DoodadTemplate.bytes", keyed by "Id".
const TableSchema<DoodadTemplate>& DoodadTemplateSchema();

}  // namespace game
