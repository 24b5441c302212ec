// The awards of message 108 and the role notices of message 175: what the player store holds,
// when the awards window opens, and counts that claim more than their message holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "msg/CompeteMsg.h"
#include "msg/RewardMsg.h"
#include "tests/support/CaseName.h"
#include "tests/support/StoreMsgTestSupport.h"

using namespace game;
using namespace zvtest;

namespace {

// An award takes 6 bytes: type, parameter and a 32-bit count.
Bytes Award(uint8_t dropType, uint8_t param, int32_t count) {
    return Cat({{dropType, param}, U32(static_cast<uint32_t>(count))});
}

// The count is passed apart from the entries, so a test can claim more awards than it sends.
Bytes Presents(uint8_t source, uint8_t count, const Bytes& entries) {
    return VarMsg(s2c_sync_player_presents, Cat({{source, count}, entries}));
}

// A notice is 18 bytes, two single bytes and four 32-bit values. The byte counts in the tests
// below are multiples of 18, or one less.
Bytes Notice(uint8_t type, int32_t p1, int32_t p2) {
    return Cat({{type, 0},
                U32(static_cast<uint32_t>(p1)),
                U32(static_cast<uint32_t>(p2)),
                U32(0),
                U32(0)});
}

// The leading number counts bytes, not notices: 36 stands for two of them.
Bytes RoleNotices(uint16_t n, const Bytes& entries) {
    return VarMsg(s2c_sync_role_notify_data, Cat({U16(n), entries}));
}

// The last field says whether the awards window must be open by the time the event fires.
struct AwardCase {
    const char* name;
    uint8_t source;
    bool window;
};

class PresentsTest : public StoreMsgTest, public ::testing::WithParamInterface<AwardCase> {};

TEST_P(PresentsTest, ReplaceTheAwardsAndOpenTheWindowBeforeTheEvent) {
    const AwardCase& c = GetParam();
    // An older award is planted so that replacing the list can be told from appending to it.
    m_Data->m_Player.AddAwardsInfo(1, 0, 99);
    // The window is sampled inside the event callback, because a look after Receive could not tell
    // which of the two came first.
    bool shownAtEvent = false;
    m_Recorder->m_OnEvent = [&](int32_t evt) {
        if (evt == EVENT_TYPE_N_OnSyncPlayerPresents) {
            shownAtEvent = Shown(UI_WND::WT_AwardsPanel);
        }
    };
    m_Client->Receive(
        Presents(c.source, 3, Cat({Award(3, 1, 10), Award(24, 0, 5), Award(4, 2, 7)})));
    const auto& awards = m_Data->m_Player.m_AwardsInfos;
    // Three awards are sent and the one of type 24 is skipped, so the award of type 4 moves up to
    // index 1.
    ASSERT_EQ(awards.size(), 2u) << "the guild experience is not kept";
    EXPECT_EQ(awards[0]->DropCount, 10);
    EXPECT_EQ(awards[1]->DropType, 4);
    EXPECT_EQ(m_Recorder->Count(EVENT_TYPE_N_OnSyncPlayerPresents), 1);
    EXPECT_EQ(shownAtEvent, c.window);
}

// Sources 11 and 14 leave the window closed and source 2 opens it; the awards are stored for all
// three.
const AwardCase kAwardCases[] = {
    {"battle", 11, false},
    {"battle royale rank", 14, false},
    {"rebate", 2, true},
};
INSTANTIATE_TEST_SUITE_P(Sources, PresentsTest, ::testing::ValuesIn(kAwardCases), CaseName{});

TEST_F(StoreMsgTest, NoAwardsEmptyTheListAndStillShowTheWindow) {
    m_Data->m_Player.AddAwardsInfo(1, 0, 99);
    bool shownAtEvent = false;
    m_Recorder->m_OnEvent = [&](int32_t evt) {
        // The result is latched, as an event of another kind fired later would otherwise set it
        // back to false.
        shownAtEvent = shownAtEvent ||
                       (evt == EVENT_TYPE_N_OnSyncPlayerPresents && Shown(UI_WND::WT_AwardsPanel));
    };
    // A count of zero still replaces the list, so the planted award has to go.
    m_Client->Receive(Presents(2, 0, {}));
    EXPECT_TRUE(m_Data->m_Player.m_AwardsInfos.empty());
    EXPECT_TRUE(shownAtEvent);
}

TEST_F(StoreMsgTest, ACountPastTheMessageLeavesTheAwardsAndTheNextMessageIsRead) {
    m_Data->m_Player.AddAwardsInfo(1, 0, 99);
    // Both messages arrive in one buffer. The first claims three awards and carries one; the
    // second holds a single whole notice of 18 bytes and must still be found behind it.
    m_Client->Receive(Cat({Presents(2, 3, Award(3, 1, 10)), RoleNotices(18, Notice(3, 1, 2))}));
    // The planted award is still there, so the count is checked before the old list is cleared.
    ASSERT_EQ(m_Data->m_Player.m_AwardsInfos.size(), 1u);
    EXPECT_EQ(m_Data->m_Player.m_AwardsInfos[0]->DropCount, 99);
    EXPECT_EQ(m_Recorder->Count(EVENT_TYPE_N_OnSyncPlayerPresents), 0);
    EXPECT_FALSE(Shown(UI_WND::WT_AwardsPanel));
    EXPECT_EQ(m_Data->m_Player.m_RoleNotifyDataList.size(), 1u);
}

// The messages are complete buffers, and the event flag tells a message that was read from one
// that was refused.
struct NoticeCase {
    const char* name;
    Bytes message;
    std::size_t stored;
    bool event;
};

class RoleNoticeTest : public StoreMsgTest, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(RoleNoticeTest, PushesWholeNoticesOfTheByteCount) {
    const NoticeCase& c = GetParam();
    m_Client->Receive(c.message);
    EXPECT_EQ(m_Data->m_Player.m_RoleNotifyDataList.size(), c.stored);
    EXPECT_EQ(m_Recorder->Count(EVENT_TYPE_N_OnSyncRoleNotifyData), c.event ? 1 : 0);
}

// With 35 bytes one notice fits and the 17 bytes left over are ignored; with 36 two fit. A count
// of 54 asks for three where two are present, so nothing is stored, not even the two whole ones,
// and no event fires.
const NoticeCase kNoticeCases[] = {
    {"35 bytes read one", RoleNotices(35, Cat({Notice(3, 1, 2), Notice(4, 1, 2)})), 1, true},
    {"36 bytes read two", RoleNotices(36, Cat({Notice(3, 1, 2), Notice(4, 1, 2)})), 2, true},
    {"a count past the message", RoleNotices(54, Cat({Notice(3, 1, 2), Notice(4, 1, 2)})), 0,
     false},
};
INSTANTIATE_TEST_SUITE_P(Counts, RoleNoticeTest, ::testing::ValuesIn(kNoticeCases), CaseName{});

}  // namespace
