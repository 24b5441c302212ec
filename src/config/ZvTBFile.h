#pragma once
#include <memory>
#include <string>

#include "config/ITBFile.h"
#include "config/ZvTB.h"

namespace game {

// An open table file: one parsed ZvTB plus the position checks, the defaults and the choice
// between signed and unsigned 32-bit integers that every table reader relies on.
class ZvTBFile final : public ITBFile {
public:
    explicit ZvTBFile(std::string fileName) : m_FileName(std::move(fileName)) {}

    // Replaces any earlier table by the first size bytes of buffer; on failure the file is
    // emptied. Raises TBFormatError for a malformed header.
    bool Load(const uint8_t* buffer, uint32_t size);

    void Clear() override;
    int32_t FindColumn(std::string_view columnName) const override;
    int32_t GetWidth() const override;
    int32_t GetHeight() const override;
    bool GetString(int32_t row, std::string_view columnName, std::string_view defaultValue,
                   std::string& value) const override;
    bool GetString(int32_t row, int32_t col, std::string_view defaultValue,
                   std::string& value) const override;
    bool GetInteger(int32_t row, std::string_view columnName, int32_t defaultValue,
                    int32_t& value) const override;
    bool GetInteger(int32_t row, int32_t col, int32_t defaultValue, int32_t& value) const override;
    bool GetFloat(int32_t row, std::string_view columnName, float defaultValue,
                  float& value) const override;
    bool SetString(int32_t row, std::string_view columnName, std::string_view value) override;
    bool GetFloat(int32_t row, int32_t col, float defaultValue, float& value) const override;

    const std::string& GetFileName() const { return m_FileName; }
    // The parsed table; null before a load and after a failed one.
    const ZvTB* GetTable() const { return m_TB.get(); }

    // When on, every read that falls back to its default writes an error line.
    bool m_ErrorLogEnable = false;

private:
    bool InTable(int32_t row, int32_t col) const;
    void LogDefault(const char* read, int32_t row, int32_t col) const;

    std::unique_ptr<ZvTB> m_TB;
    std::string m_FileName;
};

}  // namespace game
