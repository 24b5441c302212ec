/*
 * Turns the game's account, payment, log and video requests into named calls on the publisher
 * bridge and carries later results back to the callers. Requests are static and go through
 * CallBridge without looking for a live object, but results need Init first: it sets the receiver
 * that leads through OnBridgeMessage to the result methods. Login and ShowVideo keep their
 * callback in a static slot once the bridge answers 0; with another answer the callback runs at
 * once. Methods that check their arguments do so before the bridge is called.
 */
#include "services/NuvoSDK.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/ZvLog.h"
#include "services/SDK.h"

namespace game {

using platform::sdk::BridgeValue;
using platform::sdk::PublisherBridge;

NuvoSDK* NuvoSDK::_Ins = nullptr;
std::unique_ptr<NuvoSDK> NuvoSDK::s_Object;
NuvoSDK::GetLoginResultCallback NuvoSDK::m_GetLoginResultCallback;
NuvoSDK::VideoResultCallback NuvoSDK::m_ShowVideoResultCallback;

namespace {

BridgeValue CallBridge(const std::string& name, std::vector<BridgeValue> args = {}) {
    return PublisherBridge::Instance().Call(name, std::move(args));
}

// An answer that is not an integer counts as a refusal of the bridge.
int32_t IntAnswer(const BridgeValue& answer) {
    // get_if gives null for an answer of another type, and the -1 that follows can never be
    // mistaken for the 0 that Login and ShowVideo take as accepted.
    const int32_t* value = std::get_if<int32_t>(&answer);
    return value != nullptr ? *value : -1;
}

// An answer that is not text reads as an empty string, so a caller cannot tell it from a text that
// is really empty.
std::string TextAnswer(const BridgeValue& answer) {
    const std::string* value = std::get_if<std::string>(&answer);
    return value != nullptr ? *value : "";
}

// The whole text, white space around it allowed, as a 32-bit integer.
bool ParseCode(const std::string& text, int32_t& code) {
    // from_chars takes neither leading white space nor a plus sign, so both are stripped first.
    // For " +7\r\n" begin is 1 and end is 3, the plus is skipped and the remaining "7" gives 7.
    std::size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) {
        return false;
    }
    std::size_t end = text.find_last_not_of(" \t\r\n") + 1;
    const char* first = text.data() + begin;
    const char* last = text.data() + end;
    // A plus is skipped only when something other than a minus follows: "+-7" keeps its plus and
    // fails in from_chars instead of being read as -7, and a lone "+" fails the same way.
    if (*first == '+' && last - first > 1 && first[1] != '-') {
        ++first;
    }
    auto [stop, error] = std::from_chars(first, last, code);
    // The parse must reach the end of the text, so "7a" is refused although its 7 can be read. A
    // value beyond 32 bits, such as 3000000000, comes back as an error and leaves code unchanged.
    return error == std::errc() && stop == last;
}

bool RoleLogParamsValid(uint32_t roleID, const std::string& roleName, uint32_t serverID,
                        const std::string& serverName) {
    return roleID != 0 && serverID != 0 && !roleName.empty() && !serverName.empty();
}

}  // namespace

NuvoSDK::~NuvoSDK() {
    if (_Ins == this) {
        _Ins = nullptr;
    }
}

void NuvoSDK::Init() {
    if (_Ins != nullptr) {
        return;
    }
    // The constructor is private, so make_unique cannot be used. s_Object owns the object and _Ins
    // only points to it.
    s_Object.reset(new NuvoSDK());
    _Ins = s_Object.get();
    // The lambda captures nothing and looks up _Ins at each delivery, so a result that comes while
    // no object lives is dropped instead of reaching a dead pointer.
    PublisherBridge::Instance().SetReceiver([](const std::string& name, const std::string& text) {
        if (_Ins != nullptr) {
            _Ins->OnBridgeMessage(name, text);
        }
    });
}

void NuvoSDK::UnInit() {
    if (_Ins == nullptr) {
        return;
    }
    // The receiver is removed first, so that the bridge has no way in while the object is being
    // destroyed.
    PublisherBridge::Instance().SetReceiver(nullptr);
    s_Object.reset();
    _Ins = nullptr;
}

void NuvoSDK::OnBridgeMessage(const std::string& name, const std::string& text) {
    if (name == PublisherBridge::kLoginResult) {
        LoginResultCallback(text);
    } else if (name == PublisherBridge::kReLoginResult) {
        ReLoginResultCallback(text);
    } else if (name == PublisherBridge::kShowVideoResult) {
        ShowVideoResultCallback(text);
    } else {
        ZvLog::Error("nuvo sdk unknown result: " + name);
    }
}

void NuvoSDK::Login(GetLoginResultCallback callback) {
    if (!callback) {
        ZvLog::Error("nuvo sdk get login result callback is null.");
        return;
    }
    // A login still pending is dropped without an answer, even when the bridge then refuses the
    // new one.
    m_GetLoginResultCallback = nullptr;
    if (IntAnswer(CallBridge("login")) == 0) {
        // Stored only after the bridge has accepted, so the result must arrive after the call
        // returns; before that LoginResultCallback finds the slot empty.
        m_GetLoginResultCallback = std::move(callback);
        return;
    }
    // A refusal is answered before Login returns, so the caller must be ready for its callback
    // inside the call.
    callback("");
}

void NuvoSDK::LoginResultCallback(const std::string& token) {
    if (!m_GetLoginResultCallback) {
        ZvLog::Error("nuvo sdk login result callback is null.");
        return;
    }
    // Taken out before the call, so that a login started by the callback stays pending.
    GetLoginResultCallback callback = std::move(m_GetLoginResultCallback);
    // A moved-from std::function is in an unspecified state; the explicit null makes sure a second
    // result finds no callback.
    m_GetLoginResultCallback = nullptr;
    callback(token);
}

void NuvoSDK::ReLoginResultCallback(const std::string&) {
    SDK::Ins().ReLogin();
}

void NuvoSDK::Pay(const std::string& orderID, uint32_t goodID, const std::string& goodName,
                  int32_t amount, uint32_t roleID, const std::string& roleName, uint32_t serverID,
                  const std::string& serverName, uint32_t level, const std::string& extendParam) {
    // The bridge takes hundredths of the currency unit as a 32-bit integer.
    constexpr int32_t kMaxAmount = INT32_MAX / 100;
    // kMaxAmount is 21474836, which becomes 2147483600 and still fits; 21474837 would overflow the
    // multiplication below.
    if (orderID.empty() || amount <= 0 || amount > kMaxAmount || goodID == 0 || roleID == 0 ||
        serverID == 0 || level == 0 || goodName.empty() || roleName.empty() || serverName.empty()) {
        ZvLog::Error("nuvo sdk pay failed: param error.");
        return;
    }
    // An amount of 6 goes out as 600. The good's id travels as text, and the explicit int32_t and
    // std::string fix which kind of value the bridge receives.
    CallBridge("payFixed", {orderID, std::to_string(goodID), goodName, int32_t{1},
                            int32_t{amount * 100}, std::string("CNY"), extendParam, false});
}

void NuvoSDK::InitServiceLog(uint32_t roleID, const std::string& roleName, int32_t level,
                             uint32_t serverID, const std::string& serverName) {
    // The level is not part of this check and is passed on as it is; both ids go out as decimal
    // text.
    if (!RoleLogParamsValid(roleID, roleName, serverID, serverName)) {
        ZvLog::Error("nuvo sdk init server log: param error.");
        return;
    }
    CallBridge("initServiceLog",
               {std::to_string(roleID), roleName, level, std::to_string(serverID), serverName});
}

void NuvoSDK::CreateRoleLog(uint32_t roleID, const std::string& roleName, int32_t level,
                            uint32_t serverID, const std::string& serverName) {
    if (!RoleLogParamsValid(roleID, roleName, serverID, serverName)) {
        ZvLog::Error("nuvo sdk create role log: param error.");
        return;
    }
    CallBridge("createRoleLog",
               {std::to_string(roleID), roleName, level, std::to_string(serverID), serverName});
}

void NuvoSDK::RoleUpLevelLog(int32_t level) {
    // A level of zero or less is dropped without an error line, unlike bad arguments in the log
    // calls around it.
    if (level <= 0) {
        return;
    }
    CallBridge("roleUpLevelLog", {level});
}

void NuvoSDK::RoleUpVipLevelLog(int32_t oldLevel, int32_t newLevel) {
    if (oldLevel <= 0 || newLevel <= 0) {
        ZvLog::Error("nuvo sdk role up vip level log: param error.");
        return;
    }
    CallBridge("roleUpVipLevelLog", {oldLevel, newLevel});
}

void NuvoSDK::RoleUpGateLog(const std::string& gateID, const std::string& gateName) {
    if (gateID.empty() || gateName.empty()) {
        ZvLog::Error("nuvo sdk role up gate log: param error.");
        return;
    }
    CallBridge("roleUpGateLog", {gateID, gateName});
}

void NuvoSDK::RoleEventLog(const std::string& type, const std::string& name,
                           const std::string& param) {
    if (type.empty() || name.empty() || param.empty()) {
        ZvLog::Error("nuvo sdk role event log: param error.");
        return;
    }
    CallBridge("roleEventLog", {type, name, param});
}

void NuvoSDK::LogoutServer() {
    CallBridge("logoutServer");
}

void NuvoSDK::ShowVideo(bool volumeOn, VideoResultCallback callback) {
    if (!callback) {
        ZvLog::Error("nuvo sdk show video result callback is null.");
        return;
    }
    // Once a new video is asked for, an older pending request never gets its answer.
    m_ShowVideoResultCallback = nullptr;
    int32_t answer = IntAnswer(CallBridge("showVideo", {volumeOn}));
    if (answer == 0) {
        ZvLog::Info("video: the publisher plays one");
        m_ShowVideoResultCallback = std::move(callback);
        return;
    }
    ZvLog::Info("video: the publisher refused with code " + std::to_string(answer));
    // The bridge's code is handed on unchanged, including the -1 from IntAnswer, so callers must
    // expect refusal codes other than VIDEO_REFUSED.
    callback(answer);
}

void NuvoSDK::ShowVideoResultCallback(const std::string& code) {
    // The slot is emptied before anything else, so a request is answered at most once and a video
    // started from inside the callback keeps its own place.
    VideoResultCallback callback = std::move(m_ShowVideoResultCallback);
    m_ShowVideoResultCallback = nullptr;
    if (!callback || code.empty()) {
        ZvLog::Error("nuvo sdk show video result callback is null or code is null.");
        // A request still waiting gets its answer, so that whoever muted the sound for it can
        // turn it on again.
        if (callback) {
            callback(VIDEO_REFUSED);
        }
        return;
    }
    int32_t value = 0;
    if (!ParseCode(code, value)) {
        ZvLog::Error("nuvo sdk show video result callback the code is error: " + code);
        callback(VIDEO_REFUSED);
        return;
    }
    ZvLog::Info(value == 0 ? std::string("video: watched to the end")
                           : "video: ended with code " + std::to_string(value));
    callback(value);
}

// This call and those down to OpenZCChat drop the bridge's answer, so a refusal is not visible to
// the caller.
void NuvoSDK::Logout() {
    CallBridge("logout");
}
void NuvoSDK::ChangeAccount() {
    CallBridge("changeAccount");
}
void NuvoSDK::ShowFloatMenu() {
    CallBridge("showFloatMenu");
}
void NuvoSDK::HideFloatMenu() {
    CallBridge("hideFloatMenu");
}
void NuvoSDK::UserCenter() {
    CallBridge("userCenter");
}
void NuvoSDK::ExitGame() {
    CallBridge("exitGame");
}
void NuvoSDK::Has3rdExitView() {
    CallBridge("has3rdExitView");
}
void NuvoSDK::OpenZCChat() {
    CallBridge("openZCChat");
}
// Gives -1 when the bridge does not answer with an integer.
int32_t NuvoSDK::PostZCUnReadMessage() {
    return IntAnswer(CallBridge("postZCUnReadMessage"));
}
std::string NuvoSDK::GetProductID() {
    return TextAnswer(CallBridge("getProductID"));
}
std::string NuvoSDK::GetPlatform() {
    return TextAnswer(CallBridge("getPlatform"));
}
std::string NuvoSDK::GetDeviceId() {
    return TextAnswer(CallBridge("getDeviceId"));
}

}  // namespace game
