/*
 * Turns the publisher's answer about an account into server groups and decides how the login goes
 * on. The answer nests JSON documents as text inside JSON, so members are first read as text, then
 * parsed again or converted to numbers, and an unusable server entry is skipped without failing
 * the rest. InitServerListInfo replaces the groups in the login store, sets the selected id and
 * passes a suggested server to AutoSelectServer. That step either starts the login through the
 * application's LoginHooks or shows the login panel. The store, the hooks and the window sink may
 * each be absent, and the calls to them are then skipped.
 */
#include "data/LoginServerManager.h"

#include <charconv>
#include <optional>
#include <vector>

#include "core/Config.h"
#include "core/CoverScreen.h"
#include "core/EventManager.h"
#include "core/EventType.h"
#include "core/LoginHooks.h"
#include "core/WindowSink.h"
#include "core/ZvLog.h"
#include "data/DataManager.h"
#include "data/LoginData.h"
#include "data/ServerGroupInfo.h"
#include "services/DataAnalytics.h"

namespace game {

// Stays true until an answer with a usable server list has been read; the early returns of
// InitServerListInfo leave it as it was.
bool LoginServerManager::s_IsLoggedGame = true;

namespace {

using nlohmann::json;

// Null while there is no DataManager; callers test the result before touching the store.
LoginData* Login() {
    return DataManager::Inst != nullptr ? &DataManager::Inst->m_Login : nullptr;
}

std::string TextOf(const json& object, const char* key) {
    return LoginServerManager::JsonText(object, key);
}

}  // namespace

// Every value of the answer is read as text first.
std::string LoginServerManager::JsonText(const json& object, const char* key) {
    if (!object.is_object()) {
        return "";
    }
    auto it = object.find(key);
    if (it == object.end()) {
        return "";
    }
    if (it->is_string()) {
        return it->get<std::string>();
    }
    // 12 becomes "12" and true becomes "true", so a server id may arrive as a number or as a
    // string and ToInt reads both alike.
    if (it->is_number() || it->is_boolean()) {
        return it->dump();
    }
    return "";
}

namespace {

// A non-empty list member, or null.
const json* ListOf(const json& object, const char* key) {
    if (!object.is_object()) {
        return nullptr;
    }
    auto it = object.find(key);
    if (it == object.end() || !it->is_array() || it->empty()) {
        return nullptr;
    }
    // The pointer leads into the caller's object, which has to outlive it.
    return &*it;
}

// The whole text (white space around it allowed) as a 32-bit integer.
std::optional<int32_t> ToInt(const std::string& text) {
    std::size_t begin = text.find_first_not_of(" \t\r\n");
    std::size_t end = text.find_last_not_of(" \t\r\n");
    // Empty or blank text has no first character to point at, so it leaves before the pointers are
    // formed.
    if (begin == std::string::npos) {
        return std::nullopt;
    }
    const char* first = text.data() + begin;
    const char* last = text.data() + end + 1;
    // std::from_chars accepts a minus sign but no plus sign, so a leading plus is stepped over
    // here.
    if (*first == '+') {
        ++first;
    }
    int32_t value = 0;
    auto [stop, error] = std::from_chars(first, last, value);
    // Both tests are needed: "3000000000" fails with a range error, while "7x" converts to 7 but
    // stops before the end.
    if (error != std::errc() || stop != last) {
        return std::nullopt;
    }
    return value;
}

// A member whose text is itself a JSON document; discarded when empty or malformed.
json DocumentOf(const json& object, const char* key) {
    std::string text = TextOf(object, key);
    if (text.empty()) {
        return json(json::value_t::discarded);
    }
    // With exceptions turned off, malformed text comes back as a discarded value, which callers
    // must test before reading from it.
    return json::parse(text, nullptr, false);
}

int32_t SidOf(const json& object) {
    // -1 stands for a missing or unreadable id; it can never match a listed server, since those
    // have ids above 0.
    return ToInt(TextOf(object, "sid")).value_or(-1);
}

// A server that was found in the list while reading it.
struct Remembered {
    // Stays empty when the id was not met in the list, because listed servers must have a name.
    std::string m_Name;
    int32_t m_State = LoginServerManager::kStateUnknown;
};

}  // namespace

std::string LoginServerManager::EscapeDataString(const std::string& value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    // The bytes are taken as unsigned so that those from 0x80 up give table indexes of 0 to 15
    // below; a signed char could give a negative index.
    for (unsigned char c : value) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            // The high half comes first: byte 0xC3 gives 12 and 3, written as "%C3", and a space
            // gives "%20".
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

std::string LoginServerManager::MakeServerListURL(const std::string& account,
                                                  const std::string& token) {
    // Escaping keeps a value from breaking the query apart: the account "a&b" is sent as "a%26b"
    // and does not start a new parameter.
    return Config::GetSERVER_LIST_URL() + "?ac=" + EscapeDataString(account) +
           "&tk=" + EscapeDataString(token);
}

void LoginServerManager::GetAccountServerListInfo(const std::string& account,
                                                  const std::string& token,
                                                  WebRequestManager::WebRequestCallback callback) {
    // The callback is the way the result gets back, so without one no request is sent.
    if (!callback) {
        ZvLog::Error("get account server list info error: callback is null.");
        return;
    }
    WebRequestManager::Ins().SendWebRequest(MakeServerListURL(account, token), std::move(callback),
                                            false);
}

void LoginServerManager::InitServerListInfo(const json* node) {
    if (node == nullptr || !node->is_object() || node->empty()) {
        CoverScreen::SetStatus(Config::CS16);
        return;
    }
    json serverList = DocumentOf(*node, "serverList");
    // servers points into serverList, so that document has to stay alive until the loop below is
    // done.
    const json* servers = serverList.is_discarded() ? nullptr : ListOf(serverList, "servers");
    if (servers == nullptr) {
        CoverScreen::SetStatus(Config::CS18);
        return;
    }
    json defaultDoc = DocumentOf(*node, "defaultServer");
    int32_t defaultSid = defaultDoc.is_discarded() ? -1 : SidOf(defaultDoc);
    json loggedDoc = DocumentOf(*node, "loggedServers");
    int32_t lastSid = -1;
    if (!loggedDoc.is_discarded() && loggedDoc.is_array() && !loggedDoc.empty()) {
        // The first entry of loggedServers is taken as the last server played; an absent, empty or
        // malformed list leaves -1.
        lastSid = SidOf(loggedDoc.front());
    }

    std::vector<ServerGroupInfo> groups;
    Remembered last;
    Remembered suggested;
    for (const json& element : *servers) {
        if (!element.is_object() || element.empty()) {
            continue;
        }
        std::string groupName = TextOf(element, "cn");
        const json* parts = ListOf(element, "g");
        if (groupName.empty() || parts == nullptr) {
            continue;
        }
        ServerGroupInfo group;
        group.m_Name = groupName;
        // The parts of a group are flattened into one server list, in the order they arrive.
        for (const json& part : *parts) {
            const json* list = ListOf(part, "list");
            if (list == nullptr) {
                continue;
            }
            for (const json& server : *list) {
                std::string sidText = TextOf(server, "sid");
                std::string name = TextOf(server, "sn");
                std::string stateText = TextOf(server, "s");
                if (sidText.empty() || name.empty() || stateText.empty() ||
                    TextOf(server, "show").empty()) {
                    continue;
                }
                std::optional<int32_t> sid = ToInt(sidText);
                std::optional<int32_t> state = ToInt(stateText);
                // A bad number drops just this server. Ids of 0 or below must go, or an id of -1
                // would match the "none" value of lastSid and defaultSid.
                if (!sid || !state || *sid <= 0) {
                    continue;
                }
                group.m_ServerList.emplace_back(*sid, *state, name, "", 0, *sid == lastSid);
                // When both ids name the same server only last is filled, which is enough because
                // a positive lastSid leads to the branch that uses last.
                if (*sid == lastSid) {
                    last = {name, *state};
                } else if (*sid == defaultSid) {
                    suggested = {name, *state};
                }
            }
        }
        groups.push_back(std::move(group));
    }

    LoginData* login = Login();
    if (login != nullptr) {
        // The old groups go first because InitExternServerList appends; without this a second
        // answer would list the servers twice.
        login->ClearData();
        login->InitExternServerList(groups);
    }
    CoverScreen::SetStatus(Config::CS22);
    DataAnalytics::Ins().ClearLogProperty();
    DataAnalytics::Ins().ReportLog("login");

    if (lastSid <= 0) {
        s_IsLoggedGame = false;
        DataAnalytics::Ins().ReportFlowLogOnce(0, "select_server");
        // A missing default leaves the earlier selection in place. The id is written directly, and
        // AutoSelectServer tells the windows afterwards.
        if (defaultSid > 0 && login != nullptr) {
            login->m_CurServerID = defaultSid;
        }
        AutoSelectServer(defaultSid, suggested.m_Name, suggested.m_State);
    } else {
        s_IsLoggedGame = true;
        if (login != nullptr) {
            login->m_CurServerID = lastSid;
        }
        // Id 0 fails the first test in AutoSelectServer, so an account that has played before gets
        // the login panel with its last server selected.
        AutoSelectServer(0, last.m_Name, last.m_State);
    }
}

void LoginServerManager::AutoSelectServer(int32_t sid, const std::string& sName, int32_t sState) {
    // A suggested server that was not in the list arrives with an empty name and kStateUnknown, so
    // it ends at the panel and not in a login.
    if (sid > 0 && !sName.empty() && (sState == kStateOpen || sState == kStateBusy)) {
        if (LoginData* login = Login()) {
            login->SaveServerID(sid);
        }
        LoginServer(sid, sName, true);
        return;
    }
    // The selection may have been written straight into the store, so the windows are told of it
    // before the panel is shown.
    EventManager::Inst().FireEvent(EVENT_TYPE_W_LoginDataChange);
    if (WindowSink* windows = WindowSink::Get()) {
        windows->ShowLoginPanel();
    }
}

// The hand-over to the version server and on to the gateway is the application's login flow.
void LoginServerManager::LoginServer(int32_t sid, const std::string& sName, bool showText) {
    if (LoginHooks* flow = LoginHooks::Get()) {
        flow->LoginServer(sid, sName, showText);
    }
}

void LoginServerManager::GetProductURLInfoSuccess() {
    if (LoginHooks* flow = LoginHooks::Get()) {
        flow->GetProductURLInfoSuccess();
    }
}

}  // namespace game
