/*
 * Loads a matrix of relations between forces and answers lookups in it. Init only empties the
 * matrix and registers a callback; the data arrives when that callback runs LoadData, and until
 * then GetRelation gives 0. LoadData first picks the columns whose headers are integers, then
 * stores one inner map per row id.
 */
#include "config/RelationConfig.h"

#include <utility>

#include "config/TBNumber.h"
#include "config/TableLoader.h"
#include "core/ZvLog.h"

namespace game {

void RelationConfig::Init(std::vector<std::string>& nameList,
                          std::vector<LoadSettingCallBack>& cbList) {
    m_Relations.clear();
    nameList.emplace_back("RelationInfo.bytes");
    // The callback holds this object's address, so the object must stay alive and in place as long
    // as the callback may run.
    cbList.push_back([this](const std::string& fileName, std::span<const uint8_t> asset) {
        return LoadData(fileName, asset);
    });
}

bool RelationConfig::LoadData(const std::string& fileName, std::span<const uint8_t> asset) {
    return TableLoader::ReadFile(fileName, asset, [&](const ITBFile& file) {
        const int32_t height = file.GetHeight();
        if (height < 2) {
            ZvLog::Error("read relationInfo file error");
            return false;
        }
        // The force columns: every column after the first whose header is an integer, up to the
        // last column of the file whatever its number of rows.
        std::vector<std::pair<int32_t, int32_t>> forceColumns;  // (column, force id)
        std::string header;
        for (int32_t col = 2; col <= file.GetWidth(); ++col) {
            file.GetString(1, col, "", header);
            int32_t force = 0;
            // A header that is not an integer, such as a remark column, is skipped without an
            // error.
            if (TBNumber::TryParseInt32(header, force)) {
                forceColumns.emplace_back(col, force);
            }
        }
        const int32_t idCol = file.FindColumn("Id");
        for (int32_t row = 2; row <= height; ++row) {
            int32_t id = 0;
            file.GetInteger(row, idCol, 0, id);
            // The row's entry is created even when there are no force columns, and it counts
            // towards the size GetRelation checks against.
            auto& relations = m_Relations[id];
            for (const auto& [col, force] : forceColumns) {
                int32_t value = 0;
                file.GetInteger(row, col, 0, value);
                // emplace refuses a pair already present, from a repeated Id or from two headers
                // with the same value, such as "3" and "+3". Pairs stored before the failure stay.
                if (!relations.emplace(force, value).second) {
                    ZvLog::Error("relation of force " + std::to_string(id) + " to force " +
                                 std::to_string(force) + " given twice in " + fileName);
                    return false;
                }
            }
        }
        return true;
    });
}

int32_t RelationConfig::GetRelation(int32_t a, int32_t b) const {
    if (a < 0 || b < 0) {
        return 0;
    }
    // The number of rows serves as the upper bound for both ids: with 4 rows only ids 0 to 3 get
    // past this check.
    const auto count = static_cast<int64_t>(m_Relations.size());
    if (a >= count || b >= count) {
        return 0;
    }
    auto row = m_Relations.find(a);
    if (row == m_Relations.end()) {
        return 0;
    }
    auto cell = row->second.find(b);
    return cell == row->second.end() ? 0 : cell->second;
}

}  // namespace game
