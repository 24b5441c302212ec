#pragma once
// The bundled game server without the push that puts the player into its guild after the login
// data: the account stays without a guild, as a player who has not joined one yet. Applied before
// the login data is asked for, so the push never starts.
#include <string>

#include "net/NetProtocol.h"
#include "testpeer/BundledGameServer.h"
#include "testpeer/GameServerPeer.h"

namespace zvtest {

inline bool LeaveWithoutGuild(testpeer::GameServerPeer& peer, const std::string& dataFolder) {
    testpeer::BundledGameServer bundled;
    if (!bundled.Load(dataFolder)) {
        return false;
    }
    peer.ClearPushes();
    for (const testpeer::GameServerPeer::Push& push : bundled.m_Pushes) {
        const auto& first = push.m_Answers.empty() || push.m_Answers[0].empty()
                                ? testpeer::GameServerPeer::Bytes{}
                                : push.m_Answers[0][0].m_Bytes;
        const bool joinsGuild = first.size() >= 2 &&
                                first[0] == (game::s2c_change_player_tong_notify & 0xFF) &&
                                first[1] == (game::s2c_change_player_tong_notify >> 8);
        if (!joinsGuild) {
            peer.AddPush(push);
        }
    }
    return true;
}

}  // namespace zvtest
