/*
 * Flattens the bundled server's script into one list of distinct payloads and builds a seed file
 * name for a payload. The payloads pass through one lambda that drops empty ones and repeats, so
 * the list keeps the order of first appearance.
 */
#include "tests/support/GameMessageCorpus.h"

#include <algorithm>
#include <cstdio>

#include "testpeer/BundledGameServer.h"
#include "testpeer/GameServerPeer.h"

namespace zvtest {

bool BundledGameServerPayloads(const std::string& dataFolder, uint32_t role,
                               std::vector<Payload>& payloads, std::string& error) {
    using testpeer::GameServerPeer;
    // Emptied before the load, so a failed load leaves nothing from an earlier call.
    payloads.clear();
    testpeer::BundledGameServer bundled;
    if (!bundled.Load(dataFolder)) {
        error = "the bundled game server's file did not load from " + dataFolder;
        return false;
    }
    // Compares payloads whose placeholders are already filled, so two entries that become equal
    // for this role count as one.
    auto add = [&payloads](Payload bytes) {
        if (!bytes.empty() &&
            std::find(payloads.begin(), payloads.end(), bytes) == payloads.end()) {
            payloads.push_back(std::move(bytes));
        }
    };
    auto addAll = [&](const std::vector<GameServerPeer::Payload>& list) {
        for (const GameServerPeer::Payload& payload : list) {
            add(GameServerPeer::Filled(payload, role));
        }
    };
    add(GameServerPeer::HandshakeRespond(1, GameServerPeer::Key{}));
    addAll(bundled.m_AfterHandshake);
    addAll(bundled.m_AfterReconnect);
    for (const GameServerPeer::Rule& rule : bundled.m_Rules) {
        for (const GameServerPeer::Answer& answer : rule.m_Answers) {
            addAll(answer);
        }
    }
    for (const GameServerPeer::Push& push : bundled.m_Pushes) {
        for (const GameServerPeer::Answer& answer : push.m_Answers) {
            addAll(answer);
        }
    }
    return true;
}

std::string SeedFileName(std::size_t n, const Payload& payload) {
    // The id is little-endian: a payload starting with bytes 24 and 0 at place 3 is named
    // "0003-s2c-24". One shorter than two bytes gets id 0.
    const unsigned id =
        payload.size() >= 2 ? static_cast<unsigned>(payload[0] | payload[1] << 8) : 0u;
    char name[32];
    std::snprintf(name, sizeof name, "%04zu-s2c-%u", n, id);
    return name;
}

}  // namespace zvtest
