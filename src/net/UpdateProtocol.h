#pragma once
#include <cstdint>

namespace game {

// Message ids of the version server, client to server.
enum UPDATE_C2S_PROTOCOL : uint8_t {
    c2s_check_product_info_request = 1,
    c2s_get_product_url_info_request = 2,
};

// Message ids of the version server, server to client.
enum UPDATE_S2C_PROTOCOL : uint8_t {
    s2c_check_product_info_respond = 1,
    s2c_get_product_url_info_respond = 2,
};

}  // namespace game
