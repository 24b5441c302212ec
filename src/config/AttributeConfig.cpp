/*
 * Loads attribute tables into lists keyed by list type and then by row id. Init queues a name and
 * a callback for each file, LoadAttrFile later parses the bytes handed to that callback, and
 * GetAttr reads the result, so lookups find nothing until the loads have run.
 */
#include "config/AttributeConfig.h"

#include "config/TableLoader.h"
#include "core/ZvLog.h"

namespace game {

namespace {
// The usable keys lie strictly between the two marker values of the enum, so both markers are
// excluded.
constexpr int32_t kFirstAttribute = static_cast<int32_t>(ATTRIBUTE_TYPE::atInvalid) + 1;
constexpr int32_t kLastAttribute = static_cast<int32_t>(ATTRIBUTE_TYPE::atTotal) - 1;
}  // namespace

void AttributeConfig::Init(std::vector<std::string>& nameList,
                           std::vector<LoadSettingCallBack>& cbList) {
    // Frees the lists, so pointers obtained earlier from GetAttr are no longer valid.
    m_AttributeList.clear();
    for (const auto& [type, fileName] : m_AttributeFiles) {
        nameList.emplace_back(fileName);
        // Added in step with the name, so both sit at matching positions. The callback keeps this
        // object's address, so the object must outlive the load.
        cbList.push_back([this](const std::string& name, std::span<const uint8_t> asset) {
            return LoadAttrFile(name, asset);
        });
    }
}

bool AttributeConfig::LoadAttrFile(const std::string& fileName, std::span<const uint8_t> asset) {
    const auto* entry = static_cast<const std::pair<ATTR_LIST_TYPE, std::string_view>*>(nullptr);
    for (const auto& file : m_AttributeFiles) {
        if (file.second == fileName) {
            entry = &file;
            break;
        }
    }
    if (!entry) {
        ZvLog::Error("Error Attr Type.FileName: " + fileName);
        return false;
    }
    auto& lists = m_AttributeList[entry->first];
    return TableLoader::ReadFile(fileName, asset, [&](const ZvTBFile& file) {
        struct Slot {
            int32_t key, valueA, valueB;
        };
        std::array<Slot, MAX_ATTRIBUTE_COUNT> slots{};
        for (int32_t i = 1; i <= MAX_ATTRIBUTE_COUNT; ++i) {
            std::string n = std::to_string(i);
            // Columns are numbered from 1 and slots from 0: Key1, ValueA1 and ValueB1 fill slot 0.
            // Finding them once here spares a search by name for each row.
            slots[static_cast<std::size_t>(i - 1)] = {file.FindColumn("Key" + n),
                                                      file.FindColumn("ValueA" + n),
                                                      file.FindColumn("ValueB" + n)};
        }
        const int32_t idCol = file.FindColumn("id");
        const int32_t height = file.GetHeight();
        const ZvTB& table = *file.GetTable();
        if (height > 1) {
            lists.reserve(lists.size() + static_cast<std::size_t>(height - 1));
        }
        // A row's attributes are gathered first, so that its list grows once.
        std::array<Attribute, MAX_ATTRIBUTE_COUNT> row{};
        for (int32_t line = 2; line <= height; ++line) {
            const ZvTB::Row cells = table.GetRow(line);
            // The entry is made even if no key in the row is valid; GetAttr then returns an empty
            // list, not null.
            auto& list = lists[cells.Int(idCol)];
            std::size_t count = 0;
            for (const Slot& slot : slots) {
                const int32_t key = cells.Int(slot.key);
                const int32_t valueA = cells.Int(slot.valueA);
                const int32_t valueB = cells.Int(slot.valueB);
                // Keys out of range are skipped without a gap: if only the second of three is bad,
                // the others land at 0 and 1.
                if (key >= kFirstAttribute && key <= kLastAttribute) {
                    row[count++] = Attribute{static_cast<ATTRIBUTE_TYPE>(key), valueA, valueB};
                }
            }
            // Appends, so rows that share an id add up in one list.
            list.insert(list.end(), row.begin(), row.begin() + static_cast<std::ptrdiff_t>(count));
        }
        return true;
    });
}

const std::vector<Attribute>* AttributeConfig::GetAttr(ATTR_LIST_TYPE type,
                                                       int32_t attributeID) const {
    auto lists = m_AttributeList.find(type);
    if (lists == m_AttributeList.end()) {
        return nullptr;
    }
    auto list = lists->second.find(attributeID);
    return list == lists->second.end() ? nullptr : &list->second;
}

}  // namespace game
