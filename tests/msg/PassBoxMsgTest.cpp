// The reward store's pass, game-circle and box messages, the co-op players and the relayed
// invitation list, from literal bytes: what each writes and fires, the two orders the pass
// masks come in, and counts running past their message.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/EventManager.h"
#include "data/RebateData.h"
#include "net/BinaryReader.h"
#include "net/ByteStream.h"
#include "tests/support/ServiceTestSupport.h"
#include "tests/support/StoreMsgTestSupport.h"

using namespace game;
using namespace zvtest;

namespace {

// For messages of fixed size, which carry no length after the id; those of varying size go through
// VarMsg, which adds it.
Bytes Msg(uint16_t id, const Bytes& body) {
    return Cat({U16(id), body});
}

// The cast keeps the bit pattern, so a negative value would go out in two's complement.
Bytes I32(int32_t value) {
    return U32(static_cast<uint32_t>(value));
}

// A relayed answer of the center server: type 1, then the sub-id and its body.
Bytes Center(uint8_t subID, const Bytes& body) {
    return VarMsg(s2c_transfer_message, Cat({Bytes{1, subID}, body}));
}

class PassBoxMsgTest : public StoreMsgTest {
protected:
    // The base set-up has to run first because it provides the recorder. The first argument is
    // read while the event is being delivered, since the bus holds just the latest arguments and a
    // later event would replace them.
    void SetUp() override {
        StoreMsgTest::SetUp();
        m_Recorder->m_OnEvent = [this](int32_t evt) {
            m_Fired.emplace_back(evt, EventManager::Inst().m_Arg1);
        };
    }
    RebateData& R() { return m_Data->m_Rebate; }
    // Event id and first argument in order of delivery. Nothing empties it during a test, so each
    // comparison covers all events since the set-up.
    std::vector<std::pair<int32_t, int32_t>> m_Fired;
};

using Fired = std::vector<std::pair<int32_t, int32_t>>;

// Returns the masks in the order of message 113, whichever message filled them, so that the two
// sources can be compared directly.
std::vector<uint32_t> Masks(const RebateData::PassportInfo& pass) {
    return {pass.normalPresentMask, pass.normalPresentMask2, pass.specialPresentMask,
            pass.specialPresentMask2};
}

TEST_F(PassBoxMsgTest, APassMessageAndTheSyncsPassSectionGiveTheSameMasks) {
    // 113: normal, normal 2, special, special 2.
    m_Client->Receive(Msg(s2c_sync_passport_info, Cat({Bytes{3, 1}, I32(250), I32(900), U32(0x11),
                                                       U32(0x22), U32(0x33), U32(0x44)})));
    // A copy, not a reference: the store is cleared before the sync is read, and a reference into
    // it would be left dangling.
    const RebateData::PassportInfo fromMessage = R().GetPassportInfo(3);
    EXPECT_EQ(m_Fired, (Fired{{EVENT_TYPE_N_OnSyncPassportInfo, 0}}));

    // Section 5 of the reward sync: normal, special, normal 2, special 2.
    R().m_PassportInfos.clear();
    // The section is 27 bytes: three single bytes, two 4-byte numbers and four 4-byte masks. The
    // four masks all differ, so a reader that took them in the order of message 113 would return
    // 0x11, 0x33, 0x22, 0x44 and fail.
    const Bytes pass =
        Cat({Bytes{1, 3, 1}, I32(250), I32(900), U32(0x11), U32(0x33), U32(0x22), U32(0x44)});
    // The section's number is followed by its length, 27 here, which makes the body 33 bytes with
    // the two leading bytes and the length itself.
    const Bytes body = Cat({Bytes{0, 5}, U32(static_cast<uint32_t>(pass.size())), pass});
    ByteStream stream;
    stream.Assign(body);
    BinaryReader reader(stream);
    R().UpdateAllRebateData(reader, static_cast<int32_t>(body.size()));
    const RebateData::PassportInfo& fromSync = R().GetPassportInfo(3);

    // Pinned to literal values before the two sources are compared with each other, as two equally
    // wrong results would also match.
    EXPECT_EQ(Masks(fromMessage), (std::vector<uint32_t>{0x11, 0x22, 0x33, 0x44}));
    EXPECT_EQ(Masks(fromSync), Masks(fromMessage));
    EXPECT_TRUE(fromSync.isBuy);
    EXPECT_EQ(fromSync.exp, 250);
    EXPECT_EQ(fromSync.endTime, 900);
    EXPECT_TRUE(fromMessage.isBuy);
    EXPECT_EQ(fromMessage.exp, 250);
    EXPECT_EQ(fromMessage.endTime, 900);
    // The pass number is stored inside the entry too, not just used to find it.
    EXPECT_EQ(fromMessage.group, 3);
}

TEST_F(PassBoxMsgTest, ThePurchaseExpAndMasksChangeTheirFieldsAlone) {
    // The getter hands out a reference into the store, so these starting values are written
    // straight into the entry for pass 2. The 5 must give way to 40, while no message below
    // carries an end time and 77 has to survive.
    R().GetPassportInfo(2).exp = 5;
    R().GetPassportInfo(2).endTime = 77;
    m_Client->Receive(Msg(s2c_response_buy_passport, Bytes{2}));
    m_Client->Receive(Msg(s2c_sync_passport_exp, Cat({Bytes{2}, I32(40)})));
    m_Client->Receive(Msg(s2c_sync_passport_mask, Cat({Bytes{2}, U32(1), U32(2), U32(4), U32(8)})));
    // Pass 6 has no entry yet. The message creates one with its other fields at their defaults, so
    // it counts as not bought.
    m_Client->Receive(Msg(s2c_sync_passport_exp, Cat({Bytes{6}, I32(9)})));
    const RebateData::PassportInfo& pass = R().GetPassportInfo(2);
    EXPECT_TRUE(pass.isBuy);
    EXPECT_EQ(pass.exp, 40);
    EXPECT_EQ(pass.endTime, 77);
    // The wire order of the mask message is normal, normal 2, special, special 2, the same as that
    // of the full pass message.
    EXPECT_EQ(Masks(pass), (std::vector<uint32_t>{1, 2, 4, 8}));
    EXPECT_EQ(R().GetPassportInfo(6).exp, 9) << "a pass the client had not seen";
    EXPECT_FALSE(R().GetPassportInfo(6).isBuy);
    // One event for each of the four messages, the one for the unseen pass included.
    EXPECT_EQ(m_Fired, (Fired{{EVENT_TYPE_N_OnResponseBuyPassport, 0},
                              {EVENT_TYPE_N_OnSyncPassportExp, 0},
                              {EVENT_TYPE_N_OnSyncPassportMask, 0},
                              {EVENT_TYPE_N_OnSyncPassportExp, 0}}));
}

// The two day counts take two bytes each and nine single-byte counters follow. These are numbered
// 1 to 9 by position, so checking the first, third and last shows that no byte was skipped or read
// twice.
TEST_F(PassBoxMsgTest, TheGameCircleCountersAreOverwritten) {
    m_Client->Receive(
        Msg(s2c_sync_gamecircle_data, Cat({U16(4), U16(9), Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9}})));
    const RebateData::GameCircleData& c = R().GetGameCircleData();
    EXPECT_EQ(c.wSignGetPresentDays, 4);
    EXPECT_EQ(c.wSignDays, 9);
    EXPECT_EQ(c.byDailySignCount, 1);
    EXPECT_EQ(c.byNewbieLikeCount, 3);
    EXPECT_EQ(c.byDailyLikeCount, 9);
    EXPECT_EQ(m_Fired, (Fired{{EVENT_TYPE_N_OnUpdateGameCircleData, 0}}));
}

TEST_F(PassBoxMsgTest, OneBoxSlotIsSetAndASlotOutsideOneToFourIsSkipped) {
    // The slot is the last byte, after the box id and the end time, so the whole update has been
    // read by the time its slot can be judged.
    m_Client->Receive(Msg(s2c_sync_one_random_box_data, Cat({U16(7), U32(12345), Bytes{3}})));
    m_Client->Receive(Msg(s2c_sync_one_random_box_data, Cat({U16(8), U32(1), Bytes{5}})));
    EXPECT_EQ(R().GetRandomBoxDataByIndex(3)->wBoxID, 7);
    EXPECT_EQ(R().GetRandomBoxDataByIndex(3)->uEndTimeForUnlock, 12345u);
    // The slot travels as the event's argument. The update for slot 5 fires nothing and leaves a
    // log line instead.
    EXPECT_EQ(m_Fired, (Fired{{EVENT_TYPE_N_OnRefreshRandomBoxdata, 3}}));
    EXPECT_EQ(LogLines("rebate data: random box slot 5 is not one of 1 to 4; the update is "
                       "skipped"),
              1);
}

TEST_F(PassBoxMsgTest, TheCooperatePlayersAreReplacedUnlessTheCountRunsPast) {
    R().m_CooperateRoles = {1, 2, 3};
    m_Client->Receive(VarMsg(s2c_sync_cooperate_roles_data, Cat({Bytes{2}, U32(70), U32(71)})));
    EXPECT_EQ(R().m_CooperateRoles, (std::vector<uint32_t>{70, 71}));
    // The count says three players, 12 bytes, but just 4 follow. The message is dropped whole: the
    // list keeps 70 and 71, player 80 is not taken over, and no second event fires.
    m_Client->Receive(VarMsg(s2c_sync_cooperate_roles_data, Cat({Bytes{3}, U32(80)})));
    EXPECT_EQ(R().m_CooperateRoles, (std::vector<uint32_t>{70, 71}));
    EXPECT_EQ(m_Fired, (Fired{{EVENT_TYPE_N_OnSyncCooperateRolesData, 0}}));
}

// Flattens the store's entries into pairs, in stored order, so that a whole list can be compared
// at once.
std::vector<std::pair<int32_t, uint32_t>> Invited(const RebateData& r) {
    std::vector<std::pair<int32_t, uint32_t>> list;
    for (const RebateData::InviteRoleInfo& info : r.m_InviteRoleInfos) {
        list.emplace_back(info.centerID, info.roleID);
    }
    return list;
}

Bytes InviteList(const std::vector<std::pair<uint16_t, uint32_t>>& entries) {
    // The count is a single byte, so a list built here can hold at most 255 entries; 256 would
    // wrap to 0.
    Bytes body{static_cast<uint8_t>(entries.size())};
    for (const auto& [center, role] : entries) {
        // Six bytes an entry: a 2-byte center, which the store widens to 32 bits, and a 4-byte
        // role.
        body = Cat({body, U16(center), U32(role)});
    }
    return body;
}

// The list never shrinks here: after five entries and then two, it still holds five, of which the
// last three come from the older answer. Code that reads the list cannot take its size for the
// count of the latest answer.
TEST_F(PassBoxMsgTest, AShorterInvitationListOverwritesTheFirstEntriesAndKeepsTheRest) {
    m_Client->Receive(Center(5, InviteList({{1, 11}, {1, 12}, {2, 13}, {2, 14}, {3, 15}})));
    m_Client->Receive(Center(5, InviteList({{9, 91}, {9, 92}})));
    EXPECT_EQ(Invited(R()), (std::vector<std::pair<int32_t, uint32_t>>{
                                {9, 91}, {9, 92}, {2, 13}, {2, 14}, {3, 15}}));
    EXPECT_EQ(m_Fired, (Fired{{EVENT_TYPE_N_OnResponseInviteRoleList, 0},
                              {EVENT_TYPE_N_OnResponseInviteRoleList, 0}}));
}

TEST_F(PassBoxMsgTest, AnInvitationListRunningPastItsMessageChangesNothing) {
    m_Client->Receive(Center(5, InviteList({{1, 11}})));
    // Two entries are announced and one complete entry follows. Even that one is not written, so
    // an answer either applies in full or leaves the list as it was; the single event belongs to
    // the first answer.
    m_Client->Receive(Center(5, Cat({Bytes{2}, U16(9), U32(91)})));
    EXPECT_EQ(Invited(R()), (std::vector<std::pair<int32_t, uint32_t>>{{1, 11}}));
    EXPECT_EQ(m_Fired, (Fired{{EVENT_TYPE_N_OnResponseInviteRoleList, 0}}));
}

}  // namespace
