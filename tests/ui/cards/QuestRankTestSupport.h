#pragma once
// What the quest and ranking window tests share beside the card windows' fixture: list rows
// reached by path, and clicks that skip the hit test (rows may lie outside their list's view).
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/cards/CardWindowFixture.h"

namespace zvtest {

class QuestRankWindowTest : public CardWindowTest {
protected:
    // The list's row of that index, named after it so that the driver's paths reach it.
    std::string Row(const std::string& list, int index) {
        platform::ui::Object* row = D().Find(list, index);
        if (row == nullptr) {
            return list + ".<no row " + std::to_string(index) + ">";
        }
        row->SetName("at" + std::to_string(index));
        return list + ".at" + std::to_string(index);
    }
    void Click(const std::string& path) {
        ASSERT_TRUE(D().FireClick(path)) << D().LastFailure();
        m_Harness.Advance(0.1f);
    }
};

}  // namespace zvtest
