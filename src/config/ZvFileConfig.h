#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "config/ITBFile.h"

namespace game {

// Opens table files from the bytes of loaded text assets. Stateless: the single instance only
// exists for callers that want an object; it cannot be replaced.
class ZvFileConfig {
public:
    static ZvFileConfig& Ins();
    ZvFileConfig(const ZvFileConfig&) = delete;
    ZvFileConfig& operator=(const ZvFileConfig&) = delete;

    // Opens all of the asset's bytes. No file name (empty) or no asset: an error line and null.
    static std::unique_ptr<ITBFile> OpenTBFile(std::string_view fileName,
                                               std::optional<std::span<const uint8_t>> asset);
    // Opens the first size bytes of buffer. A size beyond the buffer, or one the reader refuses
    // (0, or 2,097,152 and more), gives an error line and null. Raises TBFormatError for a
    // malformed header.
    static std::unique_ptr<ITBFile> OpenTBFile(std::string_view fileName,
                                               std::span<const uint8_t> buffer, uint32_t size);

private:
    ZvFileConfig() = default;
};

}  // namespace game
