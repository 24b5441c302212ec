// The mailbox store: the size check of a mail message, the left times, the one change event of
// a series, the display order, the red dot and the list requests, over a scripted session.
#include "data/PrizeData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/EventListener.h"
#include "core/EventManager.h"
#include "net/NetUtil.h"
#include "tests/support/CaseName.h"
#include "tests/support/NetClientTestSupport.h"
#include "world/World.h"

using namespace game;
using namespace zvtest;

namespace {

// Writes down every event of the bus.
class Recorder : public EventListener {
public:
    Recorder() { Register(this); }
    ~Recorder() override { Unregister(this); }
    void OnEvent(int32_t evt) override { m_Events.push_back(evt); }
    int Count(int32_t evt) const {
        return static_cast<int>(std::count(m_Events.begin(), m_Events.end(), evt));
    }
    std::vector<int32_t> m_Events;
};

// One attachment of a mail message.
struct Attachment {
    uint8_t dropType;
    uint16_t id;
    int32_t count;
};

// A whole s2c 64: id and size, the mail id, the fixed fields, the attachments (m bytes, as
// given) and an n-byte text; size 0 writes the size that adds up.
Bytes MailMessage(uint32_t mailID, int32_t sendTime, bool claimed, const std::string& text,
                  uint16_t n, const Bytes& attachments, uint16_t size = 0) {
    Bytes title(32, 0);
    title[0] = 'T';
    Bytes desc(n, 0);
    std::copy_n(text.begin(), std::min<std::size_t>(text.size(), n), desc.begin());
    const uint16_t real = static_cast<uint16_t>(56 + n + attachments.size());
    return Cat({U16(64),
                U16(size != 0 ? size : real),
                U32(mailID),
                title,
                U32(10),
                U32(20),
                U32(static_cast<uint32_t>(sendTime)),
                {static_cast<uint8_t>(claimed ? 1 : 0)},
                U16(n),
                {static_cast<uint8_t>(attachments.size())},
                attachments,
                desc});
}

Bytes AttachmentBytes(std::initializer_list<Attachment> list) {
    Bytes out;
    for (const Attachment& a : list) {
        out = Cat({out, {a.dropType}, U16(a.id), U32(static_cast<uint32_t>(a.count))});
    }
    return out;
}

class PrizeDataTest : public SenderTest {
protected:
    // Decodes one message as the handler does: the reader holds the bytes its size field
    // gives and stands after the mail id.
    void Feed(const Bytes& message) {
        const std::size_t size =
            std::min<std::size_t>(message[2] | message[3] << 8, message.size());
        ASSERT_TRUE(m_Net.SetReadData(std::span<const uint8_t>(message.data(), size)));
        uint32_t id = 0;
        m_Net.m_ReadBr.Skip(4);
        m_Net.m_ReadBr.ReadUInt32(id);
        m_Prize.UpdatePrize(id, m_Net, static_cast<int32_t>(size));
    }
    std::vector<uint32_t> Order() {
        std::vector<uint32_t> ids;
        for (const auto& mail : m_Prize.GetPrizeArray()) {
            ids.push_back(mail->m_PrizeID);
        }
        return ids;
    }

    NetUtil m_Net;
    World m_World;
    Recorder m_Events;
    PrizeData m_Prize;
};

struct SizeCase {
    const char* name;
    uint16_t n;
    Bytes attachments;
    uint16_t size;  // 0: the size that adds up
    bool kept;
};

class PrizeSizeTest : public PrizeDataTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(PrizeSizeTest, KeepsOnlyAMailWhoseSizeAddsUp) {
    const SizeCase& c = GetParam();
    m_Prize._dataChangeEvtTime = 0.0f;
    testing::internal::CaptureStdout();
    Feed(MailMessage(5, 1000, false, "hello", c.n, c.attachments, c.size));
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_EQ(console.find("Parse Prize Data Error") != std::string::npos, !c.kept);
    ASSERT_EQ(m_Prize.m_PrizeArray.size(), c.kept ? 1u : 0u);
    EXPECT_EQ(m_Prize._dataChangeEvtTime > 0.0f, c.kept) << "a dropped mail arms nothing";
    if (c.kept) {
        const PrizeData::PrizeInfo& mail = *m_Prize.m_PrizeArray[0];
        EXPECT_EQ(mail.m_PrizeID, 5u);
        EXPECT_EQ(mail.m_Title, "T");
        EXPECT_EQ(mail.m_Desc, "hello");
        EXPECT_EQ(mail.m_Money, 10);
        EXPECT_EQ(mail.m_Gold, 20);
        EXPECT_EQ(mail.m_DropTypes.size(), c.attachments.size() / 7);
    }
}

const SizeCase kSizeCases[] = {
    {"two attachments at 80", 10, AttachmentBytes({{3, 7, 100}, {24, 1, 5}}), 80, true},
    {"one byte short at 79", 10, AttachmentBytes({{3, 7, 100}, {24, 1, 5}}), 79, false},
    // Six bytes pass the size check but are no whole attachment: the loop would read the text.
    {"six attachment bytes", 10, Bytes(6, 1), 0, false},
    {"no attachments", 8, {}, 0, true},
};
INSTANTIATE_TEST_SUITE_P(Sizes, PrizeSizeTest, ::testing::ValuesIn(kSizeCases), CaseName{});

TEST_F(PrizeDataTest, TwoAttachmentsAreReadInOrder) {
    Feed(MailMessage(5, 1000, false, "", 10, AttachmentBytes({{3, 7, 100}, {24, 1, -5}})));
    ASSERT_EQ(m_Prize.m_PrizeArray.size(), 1u);
    const PrizeData::PrizeInfo& mail = *m_Prize.m_PrizeArray[0];
    EXPECT_EQ(mail.m_DropTypes, (std::vector<int32_t>{3, 24}));
    EXPECT_EQ(mail.m_DropIDs, (std::vector<int32_t>{7, 1}));
    EXPECT_EQ(mail.m_DropCounts, (std::vector<int32_t>{100, -5}));
}

TEST_F(PrizeDataTest, LeftTimeCountsFromTheServerTimeAndStopsAtZero) {
    m_World.m_CurTime = 1500000;
    m_World.m_ServerTimeDiff = 0;
    EXPECT_EQ(m_Prize.GetLeftTime(1000000, false), 104800);
    EXPECT_EQ(m_Prize.GetLeftTime(1000000, true), 0);
    m_World.m_ServerTimeDiff = -100;
    EXPECT_EQ(m_Prize.GetLeftTime(1000000, false), 104900);
}

TEST_F(PrizeDataTest, ThreeMailsInOneFrameGiveOneEvent) {
    for (uint32_t id : {1u, 2u, 3u}) {
        Feed(MailMessage(id, 1000, false, "", 0, {}));
    }
    m_Prize.FrameLoop(0.12f);
    m_Prize.FrameLoop(0.12f);
    EXPECT_EQ(m_Events.Count(EVENT_TYPE_N_GetPrizeInfoRespond), 1);
    EXPECT_EQ(m_Prize._dataChangeEvtTime, 0.0f);
}

TEST_F(PrizeDataTest, UnclaimedNewerAndLowerIdsComeFirst) {
    Feed(MailMessage(9, 1000, false, "", 0, {}));
    Feed(MailMessage(12, 5000, true, "", 0, {}));
    Feed(MailMessage(4, 1000, false, "", 0, {}));
    Feed(MailMessage(7, 2000, false, "", 0, {}));
    EXPECT_EQ(Order(), (std::vector<uint32_t>{7, 4, 9, 12}));
    // Appended after the sort: at the end until a claim sorts again.
    Feed(MailMessage(2, 9000, false, "", 0, {}));
    EXPECT_EQ(Order(), (std::vector<uint32_t>{7, 4, 9, 12, 2}));
}

TEST_F(PrizeDataTest, AClaimSortsAgainAndArmsTheEvent) {
    Feed(MailMessage(9, 1000, false, "", 0, {}));
    Feed(MailMessage(4, 1000, false, "", 0, {}));
    EXPECT_EQ(Order(), (std::vector<uint32_t>{4, 9}));
    m_Prize._dataChangeEvtTime = 0.0f;
    m_Prize.SetPrizeGetPresent(4);
    EXPECT_TRUE(m_Prize.GetPrize(4)->m_IsGetPresent);
    EXPECT_EQ(Order(), (std::vector<uint32_t>{9, 4}));
    EXPECT_GT(m_Prize._dataChangeEvtTime, 0.0f);
    EXPECT_EQ(m_Prize.GetPrize(3), nullptr);
}

// The same mail answered again (a flood of one id, a changed claim) is still one mail.
TEST_F(PrizeDataTest, AnAnswerForAListedIdReplacesThatMail) {
    Feed(MailMessage(9, 1000, false, "old", 4, {}));
    Feed(MailMessage(4, 1000, false, "", 0, {}));
    EXPECT_EQ(Order(), (std::vector<uint32_t>{4, 9}));
    for (int i = 0; i < 1000; ++i) {
        Feed(MailMessage(9, 1000, false, "old", 4, {}));
    }
    EXPECT_EQ(m_Prize.m_PrizeArray.size(), 2u);
    // Now claimed, with a new text and an attachment: the listed mail is the new one, sorted
    // again after the unclaimed one.
    Feed(MailMessage(9, 1000, true, "new", 4, AttachmentBytes({{2, 7, 30}})));
    ASSERT_EQ(m_Prize.m_PrizeArray.size(), 2u);
    EXPECT_EQ(Order(), (std::vector<uint32_t>{4, 9}));
    const auto* mail = m_Prize.GetPrize(9);
    ASSERT_NE(mail, nullptr);
    EXPECT_TRUE(mail->m_IsGetPresent);
    EXPECT_EQ(mail->m_Desc, "new");
    EXPECT_EQ(mail->m_DropCounts, (std::vector<int32_t>{30}));
    Feed(MailMessage(9, 3000, false, "", 0, {}));
    EXPECT_EQ(Order(), (std::vector<uint32_t>{9, 4})) << "a newer unclaimed mail sorts first";
    // A different id is still a mail of its own, appended after the sorted ones.
    Feed(MailMessage(5, 9000, false, "", 0, {}));
    EXPECT_EQ(Order(), (std::vector<uint32_t>{9, 4, 5}));
}

TEST_F(PrizeDataTest, TheRedDotCountsUnclaimedMailOnlyUntilTheWindowOpened) {
    EXPECT_FALSE(m_Prize.IsShowPrizeRed());
    Feed(MailMessage(9, 1000, false, "", 0, {}));
    EXPECT_TRUE(m_Prize.IsShowPrizeRed());
    m_Prize.m_LoginNotice = false;
    EXPECT_FALSE(m_Prize.IsShowPrizeRed());
    m_Prize.m_HaveNewMsg = true;
    EXPECT_TRUE(m_Prize.IsShowPrizeRed());
}

TEST_F(PrizeDataTest, EveryListRequestEmptiesTheMailboxAndSends) {
    Feed(MailMessage(9, 1000, false, "", 0, {}));
    m_Prize.m_HaveNewMsg = true;
    m_Prize.RequestPrizeList();
    EXPECT_TRUE(m_Prize.m_PrizeArray.empty());
    EXPECT_FALSE(m_Prize.m_HaveNewMsg);
    EXPECT_EQ(m_Prize.m_NextRequestTime, ZvTime::GetNowUnixTime() + 60);
    Feed(MailMessage(4, 1000, false, "", 0, {}));
    m_Prize.RequestPrizeList();
    EXPECT_TRUE(m_Prize.m_PrizeArray.empty());
    EXPECT_EQ(m_Client.SentIds(),
              (std::vector<uint16_t>{c2s_get_prize_info_request, c2s_get_prize_info_request}));
    EXPECT_EQ(m_Events.Count(EVENT_TYPE_N_OnNewMessageResponse), 2);
}

TEST_F(PrizeDataTest, ClaimAndDeleteRequestsCarryTheMailId) {
    m_Prize.GetPrizePresent(9);
    m_Prize.GetAllPresent();
    m_Prize.RemoveAllPrize();
    const auto& sent = m_Client.Conn().m_Sent;
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(m_Client.SentIds(),
              (std::vector<uint16_t>{c2s_request_get_prize_present, c2s_request_get_prize_present,
                                     c2s_remove_prize_request}));
    EXPECT_EQ(Bytes(sent[0].begin() + 6, sent[0].end()), U32(9));
    EXPECT_EQ(Bytes(sent[1].begin() + 6, sent[1].end()), U32(0));
    EXPECT_EQ(Bytes(sent[2].begin() + 6, sent[2].end()), U32(0));
}

}  // namespace
