// Names and chat of the whole client against the loopback servers and the chat service: the
// name cache's batches answered by the game server, a world message echoed by the chat group
// while the game server counts it, and a second chat user's lines, room advertisement,
// withdrawal and private message. The bundled pushes bring a system notice and a scene line.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/Config.h"
#include "data/DataManager.h"
#include "platform/sdk/ChatService.h"
#include "services/SDK.h"
#include "tests/support/LoopbackTestSupport.h"
#include "tests/support/NetClientTestSupport.h"

using namespace game;
using namespace std::chrono_literals;
using platform::sdk::ChatConvType;
using platform::sdk::ChatService;
using testpeer::GameServerPeer;

namespace {

constexpr char kGroup[] = "zv_world_e2e";
constexpr uint32_t kFirstDrawn = 5001;
constexpr uint32_t kDrawn = 120;
constexpr uint32_t kOtherRole = 777;
constexpr uint32_t kOtherServer = 1;

GameServerPeer::Bytes Le32(uint32_t v) {
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
}

// s2c 63 with one profile per id, each named after its id.
GameServerPeer::Bytes NamesOf(uint32_t first, uint32_t count) {
    GameServerPeer::Bytes body{1, static_cast<uint8_t>(count)};
    for (uint32_t id = first; id < first + count; ++id) {
        for (const auto& part : {Le32(id), Le32(100), Le32(0), Le32(0)}) {
            body.insert(body.end(), part.begin(), part.end());
        }
        body.insert(body.end(), {0, 0, 1, 0, 1, 1, 1, 50});
        std::string name = "p" + std::to_string(id);
        name.resize(32, '\0');
        body.insert(body.end(), name.begin(), name.end());
    }
    return GameServerPeer::VariableMessage(s2c_respond_get_player_name, body);
}

class ChatLoopbackTest : public zvtest::LoopbackTest {
protected:
    void ScriptGameServer(GameServerPeer& peer) override {
        zvtest::ApplyBundledGameServer(peer);
        // Each batch of drawn ids, told by its count and first id, gets their profiles.
        for (uint32_t first = kFirstDrawn; first < kFirstDrawn + kDrawn; first += 50) {
            const uint32_t count = std::min<uint32_t>(50, kFirstDrawn + kDrawn - first);
            GameServerPeer::Rule rule;
            rule.m_Request = c2s_request_get_player_name;
            rule.m_Prefix = {1, static_cast<uint8_t>(count)};
            const auto id = Le32(first);
            rule.m_Prefix.insert(rule.m_Prefix.end(), id.begin(), id.end());
            rule.m_Answers = {{NamesOf(first, count)}};
            peer.SetRule(rule);
        }
        ChatService::Instance().Reset();
        ASSERT_TRUE(Config::SetSetting("IM_SDK_APP_ID", "20001"));
        ASSERT_TRUE(Config::SetSetting("IM_SDK_GROUP_SOCIAL_ID", kGroup));
    }
    void TearDown() override {
        m_Other.UnInit();
        LoopbackTest::TearDown();
        ChatService::Instance().Reset();
    }
    static ChatData& Chat() { return DataManager::Inst->m_Chat; }
    static bool InTheGameAndTheGroup() {
        return DataManager::Inst != nullptr && DataManager::Inst->m_IsLoadLoginData &&
               SDK::Ins().m_ChatWrapper.m_IsIMSDKGroupSocialJoin;
    }
    void OtherSends(const std::string& text, const std::string& conv, ChatConvType kind) {
        platform::sdk::ChatMessage message;
        message.m_Elements.push_back({text});
        std::string id;
        m_Other.SendMessage(message, conv, kind, id, nullptr);
    }
    static std::size_t Lines(CHAT_TYPE channel) {
        const ChatMessageList* list = Chat().GetMsgList(channel);
        return list != nullptr ? list->size() : 0;
    }

    platform::sdk::ChatClient m_Other;
};

TEST_F(ChatLoopbackTest, NamesComeInBatchesAndChatGoesBothWays) {
    ASSERT_TRUE(RunUntil(InTheGameAndTheGroup, 30s));

    // The bundled pushes after the login data: the marquee and the other player's scene line.
    ASSERT_TRUE(RunUntil([] { return Lines(CHAT_TYPE::Scene) == 1; }));
    EXPECT_EQ(zvtest::CountLines("marquee: Server maintenance tonight at 04:00"), 1);
    EXPECT_EQ(zvtest::CountLines("scene chat: 1001: Good game!"), 1);

    // 120 ids drawn in a list: three requests, every profile answered.
    CacheData& cache = DataManager::Inst->m_Cache;
    for (uint32_t id = kFirstDrawn; id < kFirstDrawn + kDrawn; ++id) {
        cache.AddRequestRoleCache(id, 0);
    }
    cache.DoRequestRoleCache();
    ASSERT_TRUE(RunUntil([&] { return cache._roleCacheData.size() >= kDrawn; }));
    const auto batches = m_GameServer.Requests(c2s_request_get_player_name);
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[0].m_Body[1], 50);
    EXPECT_EQ(batches[2].m_Body[1], 20);
    EXPECT_EQ(cache.GetRoleCache(kFirstDrawn + 119)->RoleName, "p5120");
    EXPECT_TRUE(cache._waitRespondRoleIDs.empty());

    // The player's world message: the game server counts it, the group echoes it.
    Chat().SendWorldMsg(CHAT_TYPE::World, "hello all", false);
    ASSERT_TRUE(RunUntil([] { return Lines(CHAT_TYPE::World) == 1; }));
    EXPECT_TRUE(ServerHolds(c2s_chat_world_suc, 1));
    const uint32_t self = SDK::Ins().m_ChatWrapper.m_LoginUserRoleID;
    EXPECT_EQ(Chat().GetMsgList(CHAT_TYPE::World)->back()->playerID, self);
    EXPECT_EQ(Chat().GetMsgList(CHAT_TYPE::World)->back()->message, "hello all");

    // A second chat user: its world and social lines, a loop-boss room advertised on the activity
    // channel and withdrawn, and a private message.
    std::string otherId;
    ASSERT_TRUE(SDK::Ins().GenerateIMSDKLoginUserID(kOtherRole, kOtherServer, otherId));
    ASSERT_EQ(m_Other.Init(20001, m_UserData.Path() + "/other", m_UserData.Path() + "/otherlog"),
              0);
    m_Other.Login(otherId, "signature-of-the-other", nullptr);
    m_Other.JoinGroup(kGroup, "", nullptr);
    OtherSends("00hi world", kGroup, ChatConvType::Group);
    OtherSends("01hi social", kGroup, ChatConvType::Group);
    OtherSends("04{newRoom='8|4711|2'}", kGroup, ChatConvType::Group);
    ASSERT_TRUE(RunUntil([] { return Lines(CHAT_TYPE::Activity) == 1; }));
    const ChatMessage& room = *Chat().GetMsgList(CHAT_TYPE::Activity)->back();
    EXPECT_EQ(room.msgType, MSG_TYPE::RoomBoss1);
    EXPECT_EQ(room.roomNum, 4711);
    EXPECT_EQ(room.cardGroupIndex, 2);
    EXPECT_EQ(room.playerID, kOtherRole);
    OtherSends("04{delRoom='4711'}", kGroup, ChatConvType::Group);
    ASSERT_TRUE(RunUntil([&] { return room.msgType == MSG_TYPE::RoomBoss1TimeOut; }));
    EXPECT_EQ(Chat().GetMsgCount(CHAT_TYPE::Activity), 1);
    EXPECT_EQ(Lines(CHAT_TYPE::World), 2u);
    EXPECT_EQ(Chat().GetMsgList(CHAT_TYPE::World)->back()->message, "hi world");
    EXPECT_EQ(Chat().GetMsgList(CHAT_TYPE::Social)->back()->message, "hi social");

    std::string selfId;
    ASSERT_TRUE(SDK::Ins().GenerateIMSDKLoginUserID(
        self, SDK::Ins().m_ChatWrapper.m_LoginUserServerID, selfId));
    OtherSends("a word in private", selfId, ChatConvType::C2C);
    ASSERT_TRUE(RunUntil([] { return Chat().m_SingleChatDatas.contains(kOtherRole); }));
    const SingleChatData& single = Chat().m_SingleChatDatas.at(kOtherRole);
    EXPECT_EQ(single.serverID, kOtherServer);
    ASSERT_EQ(single.msgList.size(), 1u);
    EXPECT_EQ(single.msgList.back()->message, "a word in private");
    EXPECT_TRUE(Chat().IsShowSingleChatRed(kOtherRole));
}

}  // namespace
