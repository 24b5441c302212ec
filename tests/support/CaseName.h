#pragma once
#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace zvtest {

// Names a parameterised test after its case's `name`, written as words or already in CamelCase:
// letters and digits only, each word capitalised, since GoogleTest accepts nothing else.
struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        std::string name;
        bool upper = true;
        for (const char* p = info.param.name; *p != 0; ++p) {
            const auto c = static_cast<unsigned char>(*p);
            if (std::isalnum(c) == 0) {
                upper = true;
                continue;
            }
            name += upper ? static_cast<char>(std::toupper(c)) : static_cast<char>(c);
            upper = false;
        }
        return name;
    }
};

}  // namespace zvtest
