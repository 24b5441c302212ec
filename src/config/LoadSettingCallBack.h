#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace game {

// A loader of one registered configuration file: the registered file name and the bytes of the
// loaded asset in, true when the file was read and stored.
using LoadSettingCallBack =
    std::function<bool(const std::string& fileName, std::span<const uint8_t> asset)>;

}  // namespace game
