/*
 * Wraps one parsed table and adds bounds checks and defaults to its cell reads. Load parses into a
 * fresh ZvTB and keeps it only on success; the readers then resolve a column name to a number,
 * check the position with InTable and ask the table for the cell. When that gives nothing, they
 * store the default and may log it. A reader's result tells whether the position exists, not
 * whether the cell held a usable value.
 */
#include "config/ZvTBFile.h"

#include "core/ZvLog.h"

namespace game {

bool ZvTBFile::Load(const uint8_t* buffer, uint32_t size) {
    auto table = std::make_unique<ZvTB>();
    // Dropped before parsing, so that the old rows are gone even if the parse raises an error. On
    // a plain failure Clear then finds no table and only empties the file name.
    m_TB.reset();
    if (!table->Load(buffer, size)) {
        Clear();
        return false;
    }
    m_TB = std::move(table);
    return true;
}

void ZvTBFile::Clear() {
    if (m_TB) {
        m_TB->Clear();
    }
    m_FileName.clear();
}

int32_t ZvTBFile::FindColumn(std::string_view columnName) const {
    return m_TB ? m_TB->FindColumn(columnName) : -1;
}

int32_t ZvTBFile::GetWidth() const {
    return m_TB ? m_TB->GetColumnCount() : 0;
}

int32_t ZvTBFile::GetHeight() const {
    return m_TB ? m_TB->GetLineCount() : 0;
}

// Rows and columns count from 1: a table of 3 rows and 2 columns takes (3, 2) but not (0, 1) or
// (4, 1). Without a table both sizes are 0 and nothing passes, so callers may use m_TB once this
// holds.
bool ZvTBFile::InTable(int32_t row, int32_t col) const {
    return row >= 1 && row <= GetHeight() && col >= 1 && col <= GetWidth();
}

void ZvTBFile::LogDefault(const char* read, int32_t row, int32_t col) const {
    if (m_ErrorLogEnable) {
        ZvLog::Error(m_FileName + ":" + read + "(" + std::to_string(row) + ", " +
                     std::to_string(col) + ") failed.\n");
    }
}

bool ZvTBFile::GetString(int32_t row, std::string_view columnName, std::string_view defaultValue,
                         std::string& value) const {
    int32_t col = FindColumn(columnName);
    bool inTable = InTable(row, col);
    if (inTable) {
        auto cell = m_TB->GetString(row, col);
        // An empty cell counts as missing here: the caller gets the default, yet the result is
        // still true because the cell lies in the table.
        if (cell && !cell->empty()) {
            value.assign(cell->data(), cell->size());
            return true;
        }
    }
    value.assign(defaultValue);
    LogDefault("GetString", row, col);
    return inTable;
}

bool ZvTBFile::GetString(int32_t row, int32_t col, std::string_view defaultValue,
                         std::string& value) const {
    bool inTable = InTable(row, col);
    if (inTable && m_TB->GetString(row, col, value)) {
        return true;
    }
    value.assign(defaultValue);
    LogDefault("GetString", row, col);
    return inTable;
}

bool ZvTBFile::GetInteger(int32_t row, std::string_view columnName, int32_t defaultValue,
                          int32_t& value) const {
    return GetInteger(row, FindColumn(columnName), defaultValue, value);
}

bool ZvTBFile::GetInteger(int32_t row, int32_t col, int32_t defaultValue, int32_t& value) const {
    if (InTable(row, col)) {
        if (m_TB->GetInt32Pattern(row, col, value)) {
            return true;
        }
        value = defaultValue;
        LogDefault("GetInteger", row, col);
        // True although the default was stored: the position exists, only its content gave no
        // integer.
        return true;
    }
    value = defaultValue;
    LogDefault("GetInteger", row, col);
    return false;
}

bool ZvTBFile::GetFloat(int32_t row, std::string_view columnName, float defaultValue,
                        float& value) const {
    return GetFloat(row, FindColumn(columnName), defaultValue, value);
}

bool ZvTBFile::GetFloat(int32_t row, int32_t col, float defaultValue, float& value) const {
    bool inTable = InTable(row, col);
    if (inTable && m_TB->GetFloat(row, col, value)) {
        return true;
    }
    value = defaultValue;
    LogDefault("GetFloat", row, col);
    return inTable;
}

bool ZvTBFile::SetString(int32_t row, std::string_view columnName, std::string_view value) {
    int32_t col = FindColumn(columnName);
    // The check comes first because m_TB may be null; a position outside the table changes nothing
    // and gives false.
    return InTable(row, col) && m_TB->SetString(row, col, value);
}

}  // namespace game
