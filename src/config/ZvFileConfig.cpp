#include "config/ZvFileConfig.h"

#include <string>

#include "config/ZvTBFile.h"
#include "core/ZvLog.h"

namespace game {

ZvFileConfig& ZvFileConfig::Ins() {
    static ZvFileConfig instance;
    return instance;
}

std::unique_ptr<ITBFile> ZvFileConfig::OpenTBFile(std::string_view fileName,
                                                  std::optional<std::span<const uint8_t>> asset) {
    if (fileName.empty()) {
        ZvLog::Error("open tb file : file name is null.");
        return nullptr;
    }
    if (!asset) {
        ZvLog::Error("open tb file : asset is null." + std::string(fileName));
        return nullptr;
    }
    // Larger than any size the reader accepts: refused below with the size error.
    uint32_t size = asset->size() > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(asset->size());
    return OpenTBFile(fileName, *asset, size);
}

std::unique_ptr<ITBFile> ZvFileConfig::OpenTBFile(std::string_view fileName,
                                                  std::span<const uint8_t> buffer, uint32_t size) {
    auto file = std::make_unique<ZvTBFile>(std::string(fileName));
    // A size past the end of the buffer is refused rather than read beyond it.
    bool loaded = size <= buffer.size() && file->Load(buffer.data(), size);
    if (!loaded) {
        ZvLog::Error("open tb file : buffer size is error, file name : " + std::string(fileName));
        return nullptr;
    }
    return file;
}

}  // namespace game
