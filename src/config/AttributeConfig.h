#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "config/Attribute.h"
#include "config/LoadSettingCallBack.h"

namespace game {

// The card and awake attribute lists: (type, value, value) entries grouped under an attribute
// id, read from one file per list type; the rows of an id join its list in file order.
class AttributeConfig {
public:
    // Attribute slots per row: columns Key1..Key12, ValueA1..ValueA12, ValueB1..ValueB12.
    static constexpr int32_t MAX_ATTRIBUTE_COUNT = 12;
    // The file of each list type that has one, in registration order.
    static constexpr std::array<std::pair<ATTR_LIST_TYPE, std::string_view>, 2> m_AttributeFiles{{
        {ATTR_LIST_TYPE::altCard, "CardAttribute.bytes"},
        {ATTR_LIST_TYPE::altAwake, "AwakeAttribute.bytes"},
    }};

    // Empties the lists, then registers both files with LoadAttrFile.
    void Init(std::vector<std::string>& nameList, std::vector<LoadSettingCallBack>& cbList);
    bool LoadAttrFile(const std::string& fileName, std::span<const uint8_t> asset);
    // The entries of the id in that list type, or nullptr when there are none.
    const std::vector<Attribute>* GetAttr(ATTR_LIST_TYPE type, int32_t attributeID) const;
    void UnInit() { m_AttributeList.clear(); }

    std::unordered_map<ATTR_LIST_TYPE, std::unordered_map<int32_t, std::vector<Attribute>>>
        m_AttributeList;
};

}  // namespace game
