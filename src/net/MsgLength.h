#pragma once
#include <cstddef>

namespace game {

// The length of one whole message from a server, counting its id (and its own length field where
// it has one): what the dispatch tables of the three server clients gate and frame by and what
// their handlers are given.
using MsgLength = std::size_t;

}  // namespace game
