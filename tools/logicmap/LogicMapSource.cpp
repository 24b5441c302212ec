/*
 * Converts logic maps between their JSON source form and the binary file, using LogicMapWriter as
 * the model in between. ParseSource fills a writer from JSON in a fixed order: grid, fill word,
 * tile rectangles, spare bytes, entries and finally overrides. DumpSource goes the other way,
 * reading a file through its own header offsets and rebuilding a writer beside the JSON, so that
 * it can compare the file's header and length with the plain layout. Both report failure as
 * nullopt with a reason in the error string, and the tile helpers of the two directions mirror
 * each other.
 */
#include "tools/logicmap/LogicMapSource.h"

#include <array>
#include <map>

namespace logicmap {

namespace {

using nlohmann::json;

// The position in this array is the type number stored in the tile word, so reordering names would
// change what existing sources and files mean.
constexpr std::array<const char*, 6> kTypeNames = {"Plain", "Water", "Block",
                                                   "Wall",  "Door",  "OutPlain"};

// A missing key is a success that leaves out untouched, so callers set their default before the
// call. A value such as 1.0 fails, because JSON holds it as a float.
bool ReadInt(const json& j, const char* key, int64_t& out, std::string& error) {
    if (!j.contains(key)) {
        return true;
    }
    if (!j[key].is_number_integer()) {
        error = std::string("\"") + key + "\" must be an integer";
        return false;
    }
    out = j[key].get<int64_t>();
    return true;
}

std::optional<uint32_t> ParseTile(const json& j, std::string& error) {
    if (!j.is_object()) {
        error = "a tile must be an object";
        return std::nullopt;
    }
    // A raw word takes precedence: when it is present, type, height, bits and block are not looked
    // at.
    if (j.contains("word")) {
        if (!j["word"].is_number_unsigned()) {
            error = "\"word\" must be an unsigned integer";
            return std::nullopt;
        }
        return static_cast<uint32_t>(j["word"].get<uint64_t>());
    }
    uint32_t type = 0;
    // A missing type stays 0, which is Plain. Numbers are held to one byte because MakeWord masks
    // the type: 300 would otherwise turn into 44 without an error.
    if (j.contains("type")) {
        if (j["type"].is_string()) {
            auto named = TileTypeByName(j["type"].get<std::string>());
            if (!named) {
                error = "unknown tile type \"" + j["type"].get<std::string>() + "\"";
                return std::nullopt;
            }
            type = *named;
        } else if (j["type"].is_number_unsigned() && j["type"].get<uint64_t>() <= 0xFF) {
            type = static_cast<uint32_t>(j["type"].get<uint64_t>());
        } else {
            error = "\"type\" must be a name or a number 0..255";
            return std::nullopt;
        }
    }
    int64_t height = 0;
    int64_t bits = 0;
    if (!ReadInt(j, "height", height, error) || !ReadInt(j, "bits", bits, error)) {
        return std::nullopt;
    }
    // The limits are the 12 and 11 bits these fields have in the word. They are tested while the
    // values are still 64-bit and signed, since after the cast and MakeWord's mask a height of
    // 4096 would become 0.
    if (height < 0 || height > 0xFFF || bits < 0 || bits > 0x7FF) {
        error = "\"height\" must be 0..4095 and \"bits\" 0..2047";
        return std::nullopt;
    }
    // A block value that is not a boolean makes value() throw; ParseSource catches that and turns
    // it into an error.
    const bool block = j.value("block", false);
    return LogicMapWriter::MakeWord(type, block, static_cast<uint32_t>(height),
                                    static_cast<uint32_t>(bits));
}

// The reverse of ParseTile. The word 0x12380301 gives type "Water" (1), block true (bit 19),
// height 0x123 = 291 and bits 3. The four fields cover all 32 bits, so parsing the result gives
// the same word back. A type without a name is written as its number.
json TileJson(uint32_t word) {
    const uint32_t type = word & 0xFFu;
    json tile = json::object();
    tile["type"] = type < kTypeNames.size() ? json(kTypeNames[type]) : json(type);
    tile["block"] = (word & 0x80000u) != 0;
    tile["height"] = word >> 20;
    // Zero bits are left out, because ParseTile takes a missing "bits" as 0.
    if (const uint32_t bits = (word >> 8) & 0x7FFu; bits != 0) {
        tile["bits"] = bits;
    }
    return tile;
}

std::optional<uint8_t> HexNibble(char c) {
    if (c >= '0' && c <= '9') {
        return static_cast<uint8_t>(c - '0');
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<uint8_t>(c - 'a' + 10);
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<uint8_t>(c - 'A' + 10);
    }
    return std::nullopt;
}

// Missing arrays count as empty. The shape of an entry is checked here, while a member of the
// wrong JSON type throws and is caught in ParseSource. Entries before a bad one have already been
// added, so the writer must be dropped on failure, as ParseSource does.
bool ParseEntries(const json& source, LogicMapWriter& writer, std::string& error) {
    for (const json& e : source.value("blockA", json::array())) {
        if (!e.is_array() || e.size() != 4) {
            error = "a blockA entry is [u32, u32, u32, i8]";
            return false;
        }
        writer.AddBlockA(
            {e[0].get<uint32_t>(), e[1].get<uint32_t>(), e[2].get<uint32_t>(), e[3].get<int8_t>()});
    }
    for (const json& e : source.value("blockB", json::array())) {
        if (!e.is_array() || e.size() != 3) {
            error = "a blockB entry is [i32, i32, i8]";
            return false;
        }
        writer.AddBlockB({e[0].get<int32_t>(), e[1].get<int32_t>(), e[2].get<int8_t>()});
    }
    for (const json& e : source.value("elements", json::array())) {
        if (!e.is_object() || !e.contains("id") || !e.contains("x") || !e.contains("y")) {
            error = "an element needs \"id\", \"x\" and \"y\"";
            return false;
        }
        writer.AddElement({e["id"].get<uint32_t>(), e["x"].get<uint32_t>(), e["y"].get<uint32_t>(),
                           e.value("extra", int8_t{0})});
    }
    return true;
}

bool ParseOverrides(const json& overrides, LogicMapWriter& writer, std::string& error) {
    if (!overrides.is_object()) {
        error = "\"overrides\" must be an object";
        return false;
    }
    for (const auto& [key, value] : overrides.items()) {
        // The length is not a header word, so it is taken out before the name search.
        if (key == "length") {
            writer.m_Length = value.get<std::size_t>();
            continue;
        }
        std::size_t word = 0;
        // The search stops at kHeaderWords when no name matches, and the test below takes that as
        // unknown. A known name with a value that is not an integer gets the same message.
        while (word < LogicMapWriter::kHeaderWords && key != HeaderWordName(word)) {
            ++word;
        }
        if (word == LogicMapWriter::kHeaderWords || !value.is_number_integer()) {
            error = "unknown override \"" + key + "\"";
            return false;
        }
        // The value is stored without a check against the map, since overrides exist to describe
        // headers that disagree with the contents.
        writer.m_Overrides[word] = static_cast<int32_t>(value.get<int64_t>());
    }
    return true;
}

// Reads a little-endian word, so the bytes 28 00 00 00 give 40. There is no bounds check: the
// caller must know that at + 3 lies inside the span.
uint32_t ReadU32(std::span<const uint8_t> bytes, std::size_t at) {
    return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
           static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

}  // namespace

// The match is exact, including case: "Wall" gives 3 and "wall" gives nullopt.
std::optional<uint32_t> TileTypeByName(const std::string& name) {
    for (std::size_t i = 0; i < kTypeNames.size(); ++i) {
        if (name == kTypeNames[i]) {
            return static_cast<uint32_t>(i);
        }
    }
    return std::nullopt;
}

// A number without a name gives an empty string, not a null pointer.
const char* TileTypeName(uint32_t type) {
    return type < kTypeNames.size() ? kTypeNames[type] : "";
}

std::optional<LogicMapWriter> ParseSource(const json& source, std::string& error) {
    // The JSON accessors used below and in the helpers throw on a wrong type; the one catch at the
    // end turns this into the same nullopt and reason as the explicit checks.
    try {
        if (!source.is_object()) {
            error = "the source must be a JSON object";
            return std::nullopt;
        }
        // A source that gives no size describes a single region.
        int64_t width = 1;
        int64_t height = 1;
        int64_t first = 0;
        if (!ReadInt(source, "regionWidth", width, error) ||
            !ReadInt(source, "regionHeight", height, error) ||
            !ReadInt(source, "firstWord", first, error)) {
            return std::nullopt;
        }
        // The bound is checked before the writer allocates its tiles. At 64 x 64 regions the
        // records already take 4096 * 16448 bytes, about 67 MB.
        if (width < 0 || width > 64 || height < 0 || height > 64) {
            error =
                "\"regionWidth\" and \"regionHeight\" must be 0..64 (override the header "
                "for more)";
            return std::nullopt;
        }
        LogicMapWriter writer(static_cast<int32_t>(width), static_cast<int32_t>(height));
        writer.m_FirstWord = static_cast<int32_t>(first);
        // The fill comes before the rectangles because it overwrites the whole grid.
        if (source.contains("fill")) {
            auto word = ParseTile(source["fill"], error);
            if (!word) {
                return std::nullopt;
            }
            writer.Fill(*word);
        }
        // Rectangles are applied in source order, so where two overlap the later one wins.
        for (const json& t : source.value("tiles", json::array())) {
            auto word = ParseTile(t, error);
            if (!word) {
                return std::nullopt;
            }
            // A missing "rect" becomes an empty array and fails the size test, which has to come
            // before the indexing.
            const json& rect = t.value("rect", json::array());
            if (!rect.is_array() || rect.size() != 4 ||
                !writer.FillRect(rect[0].get<int32_t>(), rect[1].get<int32_t>(),
                                 rect[2].get<int32_t>(), rect[3].get<int32_t>(), *word)) {
                error = "a tile rectangle is [x0, y0, x1, y1] inside the grid, got " + rect.dump();
                return std::nullopt;
            }
        }
        for (const json& s : source.value("spare", json::array())) {
            const json& region = s.value("region", json::array());
            const std::string hex = s.value("hex", std::string());
            std::vector<uint8_t> bytes;
            // An odd last digit is not reached by this loop; the length test after it rejects such
            // a string.
            for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
                auto hi = HexNibble(hex[i]);
                auto lo = HexNibble(hex[i + 1]);
                if (!hi || !lo) {
                    error = "\"hex\" must be pairs of hex digits";
                    return std::nullopt;
                }
                bytes.push_back(static_cast<uint8_t>(*hi << 4 | *lo));
            }
            // SetSpare itself refuses a region outside the grid and more than 64 bytes, so both
            // end in this message.
            if (hex.size() % 2 != 0 || region.size() != 2 ||
                !writer.SetSpare(region[0].get<int32_t>(), region[1].get<int32_t>(), bytes)) {
                error = "a spare entry is {\"region\": [x, y], \"hex\": up to 64 bytes}";
                return std::nullopt;
            }
        }
        if (!ParseEntries(source, writer, error)) {
            return std::nullopt;
        }
        // Overrides are just recorded in the writer and take effect in Write, so they do not
        // influence the checks above.
        if (source.contains("overrides") && !ParseOverrides(source["overrides"], writer, error)) {
            return std::nullopt;
        }
        return writer;
    } catch (const json::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

// The header is decoded first, then the regions, then the three entry blocks, each after a check
// that it fits in the file. The writer built alongside holds the same tiles and entry counts,
// which is what the layout comparison at the end needs.
std::optional<json> DumpSource(std::span<const uint8_t> bytes, std::string& error) {
    if (bytes.size() < LogicMapWriter::kHeaderBytes) {
        error = "shorter than the 40-byte header";
        return std::nullopt;
    }
    std::array<int32_t, LogicMapWriter::kHeaderWords> header{};
    for (std::size_t i = 0; i < header.size(); ++i) {
        header[i] = static_cast<int32_t>(ReadU32(bytes, i * 4));
    }
    const int32_t width = header[LogicMapWriter::kRegionWidth];
    const int32_t height = header[LogicMapWriter::kRegionHeight];
    // These are ParseSource's limits, so a dumped grid size can be parsed again; they also keep
    // width * height small enough for the 32-bit loops below.
    if (width < 0 || width > 64 || height < 0 || height > 64) {
        error = "a region grid of " + std::to_string(width) + " x " + std::to_string(height);
        return std::nullopt;
    }
    // The blocks are read where the header puts them, as far as the file holds them.
    auto fits = [&](int64_t offset, int64_t count, int64_t size) {
        // Header words are 32-bit, so in 64-bit arithmetic the sum cannot overflow. An empty block
        // must still have an offset within the file or exactly at its end.
        return offset >= 0 && count >= 0 &&
               offset + count * size <= static_cast<int64_t>(bytes.size());
    };
    const int64_t regionOffset = header[LogicMapWriter::kRegionOffset];
    if (!fits(regionOffset, static_cast<int64_t>(width) * height, LogicMapWriter::kRecordBytes)) {
        error = "the region records do not fit in the file";
        return std::nullopt;
    }
    LogicMapWriter writer(width, height);
    writer.m_FirstWord = header[LogicMapWriter::kFirst];
    json source = json::object();
    source["firstWord"] = writer.m_FirstWord;
    source["regionWidth"] = width;
    source["regionHeight"] = height;
    // The most common word fills the grid; the others become runs along rows.
    std::map<uint32_t, int64_t> counts;
    // Turns a position in the file into scene coordinates. With width 2, region r = 3 and tile t =
    // 70 give tileX = 64 + 6 = 70 and tileY = 64 + 1 = 65. An empty grid skips the loop, so the
    // division by width is not reached with 0.
    for (int32_t r = 0; r < width * height; ++r) {
        const std::size_t base = static_cast<std::size_t>(regionOffset) +
                                 static_cast<std::size_t>(r) * LogicMapWriter::kRecordBytes;
        for (int32_t t = 0; t < LogicMapWriter::kGrid * LogicMapWriter::kGrid; ++t) {
            const uint32_t word = ReadU32(bytes, base + static_cast<std::size_t>(t) * 4);
            const int32_t tileX = (r % width) * LogicMapWriter::kGrid + t % LogicMapWriter::kGrid;
            const int32_t tileY = (r / width) * LogicMapWriter::kGrid + t / LogicMapWriter::kGrid;
            writer.SetTile(tileX, tileY, word);
            ++counts[word];
        }
        const auto* spare = bytes.data() + base + LogicMapWriter::kTerrainBytes;
        // All-zero spare bytes are omitted, because a new writer starts with zeros there.
        // Otherwise all 64 bytes are written out, trailing zeros included.
        if (std::any_of(spare, spare + LogicMapWriter::kSpareBytes, [](uint8_t b) { return b; })) {
            static constexpr char kHex[] = "0123456789abcdef";
            std::string hex;
            for (int32_t i = 0; i < LogicMapWriter::kSpareBytes; ++i) {
                hex += kHex[spare[i] >> 4];
                hex += kHex[spare[i] & 15];
            }
            source["spare"].push_back({{"region", {r % width, r / width}}, {"hex", hex}});
        }
    }
    uint32_t fill = 0;
    int64_t best = -1;
    // The map runs in ascending word order and the comparison is strict, so a tie goes to the
    // smallest word and the output is repeatable. An empty grid keeps fill 0.
    for (const auto& [word, count] : counts) {
        if (count > best) {
            fill = word;
            best = count;
        }
    }
    source["fill"] = TileJson(fill);
    source["tiles"] = json::array();
    for (int32_t y = 0; y < height * LogicMapWriter::kGrid; ++y) {
        int32_t x = 0;
        // Extends a run as long as the word stays the same, also across region borders, because
        // GetTile takes scene coordinates. A row starting with five equal words other than the
        // fill gives the rectangle [0, y, 4, y]. Equal runs in neighbouring rows are not merged.
        while (x < width * LogicMapWriter::kGrid) {
            const uint32_t word = writer.GetTile(x, y);
            int32_t end = x;
            while (end + 1 < width * LogicMapWriter::kGrid && writer.GetTile(end + 1, y) == word) {
                ++end;
            }
            if (word != fill) {
                json tile = TileJson(word);
                tile["rect"] = {x, y, end, y};
                source["tiles"].push_back(tile);
            }
            x = end + 1;
        }
    }
    const int64_t aOffset = header[LogicMapWriter::kBlockAOffset];
    const int64_t aCount = header[LogicMapWriter::kBlockACount];
    const int64_t bOffset = header[LogicMapWriter::kBlockBOffset];
    const int64_t bCount = header[LogicMapWriter::kBlockBCount];
    const int64_t eOffset = header[LogicMapWriter::kElementOffset];
    const int64_t eCount = header[LogicMapWriter::kElementCount];
    // All three blocks are checked before any entry is read, since ReadU32 relies on it.
    if (!fits(aOffset, aCount, LogicMapWriter::kBlockABytes) ||
        !fits(bOffset, bCount, LogicMapWriter::kBlockBBytes) ||
        !fits(eOffset, eCount, LogicMapWriter::kElementBytes)) {
        error = "a block lies outside the file";
        return std::nullopt;
    }
    source["blockA"] = json::array();
    for (int64_t i = 0; i < aCount; ++i) {
        const std::size_t at = static_cast<std::size_t>(aOffset + i * LogicMapWriter::kBlockABytes);
        source["blockA"].push_back({ReadU32(bytes, at), ReadU32(bytes, at + 4),
                                    ReadU32(bytes, at + 8), static_cast<int8_t>(bytes[at + 12])});
        // An empty entry is enough here and in the two loops below: the layout depends on how many
        // entries there are, not on their contents.
        writer.AddBlockA({});
    }
    source["blockB"] = json::array();
    for (int64_t i = 0; i < bCount; ++i) {
        const std::size_t at = static_cast<std::size_t>(bOffset + i * LogicMapWriter::kBlockBBytes);
        source["blockB"].push_back({static_cast<int32_t>(ReadU32(bytes, at)),
                                    static_cast<int32_t>(ReadU32(bytes, at + 4)),
                                    static_cast<int8_t>(bytes[at + 8])});
        writer.AddBlockB({});
    }
    source["elements"] = json::array();
    for (int64_t i = 0; i < eCount; ++i) {
        const std::size_t at =
            static_cast<std::size_t>(eOffset + i * LogicMapWriter::kElementBytes);
        source["elements"].push_back({{"id", ReadU32(bytes, at)},
                                      {"x", ReadU32(bytes, at + 4)},
                                      {"y", ReadU32(bytes, at + 8)},
                                      {"extra", static_cast<int8_t>(bytes[at + 12])}});
        writer.AddElement({});
    }
    // Whatever the plain layout would not give back is kept as an override.
    const auto layout = writer.LayoutHeader();
    json overrides = json::object();
    // Starts at the region offset because the three words before it were copied into the writer
    // and cannot differ.
    for (std::size_t i = LogicMapWriter::kRegionOffset; i < header.size(); ++i) {
        if (header[i] != layout[i]) {
            overrides[HeaderWordName(i)] = header[i];
        }
    }
    // One region without entries lays out to 40 + 16448 = 16488 bytes; a file of 16500 bytes
    // therefore keeps "length": 16500.
    if (bytes.size() != writer.LayoutLength()) {
        overrides["length"] = bytes.size();
    }
    if (!overrides.empty()) {
        source["overrides"] = overrides;
    }
    return source;
}

}  // namespace logicmap
