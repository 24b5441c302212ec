// The enter-scene-completed message shows the client player's move state afresh, out of any
// cast.
#include <gtest/gtest.h>

#include "net/BinaryReader.h"
#include "net/ByteStream.h"
#include "msg/SessionMsg.h"
#include "tests/support/NetClientTestSupport.h"
#include "tests/world/CharacterTestSupport.h"

using namespace game;

namespace {

class EnterSceneCompletedTest : public zvtest::CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        ASSERT_TRUE(m_Session.Init());
        m_Session.Open(NetClient::SOCKET_STATE::ConnectSuccess);
    }
    void TearDown() override {
        m_Session.UnInit();
        CharacterFixture::TearDown();
    }
    zvtest::TestClient m_Session;
};

TEST_F(EnterSceneCompletedTest, ResetsACastingClientPlayer) {
    NewMap(1, 1);
    ASSERT_NE(Load(), nullptr);
    // Standing and casting: the stand is not shown while the cast is.
    m_Client->m_RLMoveState = LogicDef::MOVE_STATE::OnStand;
    m_Client->m_CastState = LogicDef::SSKILL_CAST_STATE::scsPrepare;
    m_Client->m_RLX = 999.0f;
    ByteStream none;
    BinaryReader br(none);
    SessionMsg::OnPlayerEnterSceneCompleted(m_Session, br);
    EXPECT_EQ(m_Client->m_CastState, LogicDef::SSKILL_CAST_STATE::scsNotCast);
    // The stand was shown again although it had not changed: the display is on the position.
    EXPECT_EQ(m_Client->m_RLX, 40.0f);
    // Without a client player the message still completes.
    W().m_ClientPlayerID = 0;
    SessionMsg::OnPlayerEnterSceneCompleted(m_Session, br);
}

}  // namespace
