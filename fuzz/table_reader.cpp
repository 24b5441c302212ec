// Feeds arbitrary bytes to the table-file reader and to one table loader: the reader must take
// only the bytes it is given, every cell must read as text, number or a format error, and the
// loader must turn every failure into false.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "config/ConfigExport.h"
#include "config/TBFormatError.h"
#include "config/ZvFileConfig.h"
#include "config/ZvTB.h"
#include "platform/engine/EngineLog.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::engine::EngineLog::Instance().SetEcho(false);  // the error lines are expected
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::span<const uint8_t> bytes(data, size);
    try {
        auto file = game::ZvFileConfig::OpenTBFile("Fuzz.bytes", bytes);
        if (file) {
            for (int32_t row = 0; row <= file->GetHeight() + 1; ++row) {
                for (int32_t col = 0; col <= file->GetWidth() + 1; ++col) {
                    std::string text;
                    file->GetString(row, col, "", text);
                    try {
                        int32_t number = 0;
                        file->GetInteger(row, col, 0, number);
                    } catch (const game::TBFormatError&) {
                    }
                    try {
                        float real = 0;
                        file->GetFloat(row, col, 0, real);
                    } catch (const game::TBFormatError&) {
                    }
                }
            }
        }
    } catch (const game::TBFormatError&) {
    }
    // Every failure of a loader is a false result, never an exception.
    game::ConfigExport configs;
    configs.LoadSkill("Skill.bytes", bytes);
    return 0;
}
