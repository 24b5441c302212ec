#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

#include "services/WebRequestManager.h"

namespace game {

// Fetches the game servers of the player's publisher account over HTTPS, turns the answer into
// the login store's server groups, chooses a server by itself when the answer allows it, and
// starts the login on a server through the version server. Main thread.
class LoginServerManager {
public:
    // The state of a server that may be entered: open and busy.
    static constexpr int32_t kStateOpen = 1;
    static constexpr int32_t kStateBusy = 2;
    // The state given to a suggested server that the list does not hold.
    static constexpr int32_t kStateUnknown = 3;

    // Whether the account has played on a server before, as the last answer said.
    static bool s_IsLoggedGame;

    // Sends the GET for the account's servers; the result comes to the callback later.
    static void GetAccountServerListInfo(const std::string& account, const std::string& token,
                                         WebRequestManager::WebRequestCallback callback);
    // The request's address: the endpoint with "?ac=" and "&tk=" and both values
    // percent-encoded.
    static std::string MakeServerListURL(const std::string& account, const std::string& token);
    // A member of an answer read as text: a string as it stands, a number or a flag by its
    // text; missing members, null, objects and lists read as empty.
    static std::string JsonText(const nlohmann::json& object, const char* key);
    // Every byte but the unreserved ones (letters, digits, "-", ".", "_", "~") as %XX.
    static std::string EscapeDataString(const std::string& value);

    // Reads an answer (null: none) into the login store and goes on with the login.
    static void InitServerListInfo(const nlohmann::json* node);
    // Logs in to the server when it may be entered; otherwise lets the player choose.
    static void AutoSelectServer(int32_t sid, const std::string& sName, int32_t sState);
    // Asks the version server for the server's gateway.
    static void LoginServer(int32_t sid, const std::string& sName, bool showText);
    // The version server named the gateway: the gateway connection starts.
    static void GetProductURLInfoSuccess();
};

}  // namespace game
