#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/logicmap/LogicMapWriter.h"

namespace logicmap {

// The JSON source form of a logic-map file:
//   {"regionWidth": 2, "regionHeight": 1, "firstWord": 0,
//    "fill": TILE,                               every tile before the rectangles
//    "tiles": [{"rect": [x0, y0, x1, y1], ...TILE}],   scene tile coordinates, inclusive
//    "spare": [{"region": [x, y], "hex": "00ff.."}],   the 64 bytes behind a region's tiles
//    "blockA": [[u32, u32, u32, i8]], "blockB": [[i32, i32, i8]],
//    "elements": [{"id": 13, "x": 1040, "y": 300, "extra": 0}],
//    "overrides": {"regionWidth": 65, "regionOffset": -4, "length": 100}}
// where TILE is {"word": n} or {"type": "Water" or n, "block": bool, "height": n, "bits": n}.
// Overrides name header words (see HeaderWordName) or "length" (cut or pad the file); they make
// the faulty files that tests need.
std::optional<LogicMapWriter> ParseSource(const nlohmann::json& source, std::string& error);

// The source form of a file. For a file laid out as the writer lays files out (blocks in file
// order, at most zero bytes cut or added at the end) ParseSource gives the same bytes back;
// offsets that differ from that layout are kept as overrides. nullopt (with the reason) when
// the header, the region records or a block does not fit in the file.
std::optional<nlohmann::json> DumpSource(std::span<const uint8_t> bytes, std::string& error);

// The tile types by name, as the source form spells them.
std::optional<uint32_t> TileTypeByName(const std::string& name);
const char* TileTypeName(uint32_t type);

}  // namespace logicmap
