#pragma once
// What the bundled game server sends (data/testpeer/game-server.json, format in the README
// beside it), as the payloads a client receives: the seeds of the game-message fuzz target.
#include <cstdint>
#include <string>
#include <vector>

namespace zvtest {

using Payload = std::vector<uint8_t>;

// The plain handshake's answer (state 1), then every payload of the file: what follows either
// handshake, and each answer of every rule and every push, in file order, with the placeholders
// written for the role (and the body placeholders as zero). A payload the file holds more than
// once is listed once. False, with the reason in error, when the file does not load.
bool BundledGameServerPayloads(const std::string& dataFolder, uint32_t role,
                               std::vector<Payload>& payloads, std::string& error);

// The file name of the n-th seed (0 for the first): its place and its first message id, so that
// a listing reads in the order the server sends.
std::string SeedFileName(std::size_t n, const Payload& payload);

}  // namespace zvtest
