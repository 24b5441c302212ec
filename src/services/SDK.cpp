/*
 * Joins the game to the services around it: start-up and shutdown, screen measures, stored
 * settings, packed fonts, login, purchases, rewarded videos and role reports. Purchases and videos
 * check the client player from ClientWorld, use SdkHost for the session and the sound, and then go
 * to NuvoSDK. A login also goes out through NuvoSDK, and its token returns through GetLoginToken
 * to the LoginHooks flow, if there is one. Reports that are sent pass ReportAllowed first. Init
 * must run before a login or video, because it sets up the receiver for their results.
 */
#include "services/SDK.h"

#include <fstream>
#include <iterator>
#include <utility>

#include "core/ClientWorld.h"
#include "core/Config.h"
#include "core/LoginHooks.h"
#include "core/ZvLog.h"
#include "core/ZvMath.h"
#include "platform/engine/Application.h"
#include "platform/engine/Screen.h"
#include "platform/engine/StoredSettings.h"
#include "platform/sdk/ChatService.h"
#include "platform/sdk/CrashReporter.h"
#include "platform/ui/Font.h"
#include "services/DataAnalytics.h"
#include "services/NuvoSDK.h"
#include "services/SdkHost.h"
#include "services/WebRequestManager.h"

namespace game {

using platform::engine::Application;
using platform::engine::RuntimePlatform;
using platform::engine::Screen;
using platform::engine::StoredSettings;

namespace {

// Reads the whole file into memory as raw bytes. Null means the file could not be opened; GetFont
// hands that null on to its callback.
std::unique_ptr<platform::ui::Font> LoadPackedFont(const std::string& name) {
    std::string path = Application::Instance().GetDataPath() + "/fonts/" + name + ".ttf";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return nullptr;
    }
    auto font = std::make_unique<platform::ui::Font>();
    font->m_Name = name;
    // istreambuf_iterator reads the stream unformatted, so bytes that look like white space are
    // kept; binary mode likewise keeps line-end bytes unchanged.
    font->m_Bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return font;
}

}  // namespace

SDK& SDK::Ins() {
    // Built on the first call and kept until the program ends; Init and UnInit start and stop the
    // services without creating or destroying this object.
    static SDK ins;
    return ins;
}

SDK::SDK() = default;

void SDK::Init() {
    WebRequestManager::Ins().Init();
    platform::sdk::CrashReporter::Instance().Start(Config::GetCRASH_REPORT_APP_ID(), false, true);
    NuvoSDK::Init();
    DataAnalytics::Ins().Init();

    m_ChatWrapper.Init();

    if (IsIOS()) {
        SdkHost::Ins().SetPlatform(RuntimePlatform::IPhonePlayer);
    }
    // IsWindows holds on every device, so on an iPhone both calls run and WindowsPlayer is the
    // last value handed over. Swapping the two blocks would change that result.
    if (IsWindows()) {
        SdkHost::Ins().SetPlatform(RuntimePlatform::WindowsPlayer);
    }
}

// Stops the services in the reverse of their start order, the chat wrapper first and the web
// requests last. Loaded fonts stay in m_Fonts, so font pointers already given out are not freed
// here.
void SDK::UnInit() {
    m_ChatWrapper.UnInit();
    m_ShareCalls.clear();
    m_GameClubButton = {};
    m_GameClubButtonShown = false;

    DataAnalytics::Ins().UnInit();
    NuvoSDK::UnInit();
    WebRequestManager::Ins().UnInit();
}

bool SDK::IsIOS() const {
    return Application::Instance().GetPlatform() == RuntimePlatform::IPhonePlayer;
}

// The framework is meant to treat every device as the Windows player, which leaves its
// power-save switch without effect.
bool SDK::IsWindows() const {
    return true;
}

double SDK::GetScreenSafeAreaTop() const {
    return Screen::Instance().GetSafeArea().y;
}
double SDK::GetSafeAreaLeft() const {
    return Screen::Instance().GetSafeArea().x;
}
double SDK::GetScreenSafeAreaHeight() const {
    return Screen::Instance().GetSafeArea().height;
}
double SDK::GetScreenSafeAreaWidth() const {
    return Screen::Instance().GetSafeArea().width;
}
double SDK::GetScreenHeight() const {
    return Screen::Instance().GetHeight();
}
double SDK::GetScreenWidth() const {
    return Screen::Instance().GetWidth();
}

bool SDK::GetCacheInt(const std::string& key, int32_t defaultValue, int32_t& value) const {
    // Set before the key is checked, so the caller has a usable value even when the method returns
    // false.
    value = defaultValue;
    if (key.empty()) {
        return false;
    }
    value = StoredSettings::Instance().GetInt(key, defaultValue);
    // True says that the key was not empty, not that an entry was stored under it.
    return true;
}

bool SDK::GetCacheString(const std::string& key, const std::string& defaultValue,
                         std::string& value) const {
    value = defaultValue;
    if (key.empty()) {
        return false;
    }
    value = StoredSettings::Instance().GetString(key, defaultValue);
    return true;
}

// A value the disk refused stays in the store for this run; the engine's error line names it.
bool SDK::SetCacheInt(const std::string& key, int32_t value) {
    if (key.empty()) {
        return false;
    }
    StoredSettings::Instance().SetInt(key, value);
    return true;
}

bool SDK::SetCacheString(const std::string& key, const std::string& value) {
    if (key.empty()) {
        return false;
    }
    StoredSettings::Instance().SetString(key, value);
    return true;
}

bool SDK::DeleteCacheKey(const std::string& key) {
    if (key.empty()) {
        return false;
    }
    StoredSettings::Instance().DeleteKey(key);
    return true;
}

// The callback runs inside this call, once for each of the two fonts, the default one first. A
// preload request does nothing and calls nobody.
void SDK::GetFont(bool isPreLoad, const FontCallback& cb) {
    if (isPreLoad || !cb) {
        return;
    }
    for (auto [name, isDefault] : {std::pair{Config::DEFAULT_LOAD_FONT_NAME, true},
                                   std::pair{Config::OTHER_LOAD_FONT_NAME, false}}) {
        // The lookup creates an empty slot for a new name. A font that fails to load leaves the
        // slot empty, so the file is tried again on the next call, while a loaded font is read
        // only once.
        auto& font = m_Fonts[name];
        if (!font) {
            font = LoadPackedFont(name);
        }
        // The pointer is null when the font could not be loaded, and it stays owned by m_Fonts, so
        // the callback must not delete it.
        cb(font.get(), isDefault);
    }
}

bool SDK::CanRedeem() const {
    return SdkHost::Ins().IsIOSRedeem();
}

void SDK::MsgSecCheck(const std::string& msg, const MsgSecCheckCallback& callback) {
    // Without a callback the text is not checked at all; with one, the answer is given before the
    // method returns.
    if (callback) {
        callback(platform::sdk::ChatService::Instance().CheckContent(msg));
    }
}

void SDK::Login() {
    // The lambda holds no state and finds the SDK again when the token comes. An empty token,
    // which NuvoSDK gives for a refused login, is passed on like any other.
    NuvoSDK::Login([](const std::string& token) { SDK::Ins().GetLoginToken(token); });
}

// The login steps belong to the application's login flow.
void SDK::GetLoginToken(const std::string& token) {
    // Without a login flow the token is dropped and not kept for a later one.
    if (LoginHooks* flow = LoginHooks::Get()) {
        flow->GetLoginToken(token);
    }
}

void SDK::GetWebRequestResultCallback(const std::string& account, const std::string& token,
                                      int32_t code, const std::string& msg) {
    if (LoginHooks* flow = LoginHooks::Get()) {
        flow->GetWebRequestResultCallback(account, token, code, msg);
    }
}

// Reached from NuvoSDK::ReLoginResultCallback when the publisher reports a renewed login.
void SDK::ReLogin() {
    if (LoginHooks* flow = LoginHooks::Get()) {
        flow->ReLogin();
    }
}

namespace {

// The client player's id and level; false while there is no client player.
bool ClientPlayer(uint32_t& id, int32_t& level) {
    ClientWorld* world = ClientWorld::Current();
    // The level is fetched first because that call also tells whether there is a client player;
    // when it fails, id is left untouched.
    if (world == nullptr || !world->GetClientPlayerLevel(level)) {
        return false;
    }
    id = world->GetClientPlayerID();
    return true;
}

bool RoleReportParamsValid(uint32_t roleID, const std::string& roleName, uint32_t serverID,
                           const std::string& serverName) {
    return roleID != 0 && serverID != 0 && !roleName.empty() && !serverName.empty();
}

// The guard of the role reports: bad arguments log the report's own line, and review mode sends
// nothing; the arguments are checked first, so review mode still logs them.
bool ReportAllowed(bool paramsValid = true, const char* paramError = "") {
    if (!paramsValid) {
        ZvLog::Error(paramError);
        return false;
    }
    return !SdkHost::Ins().IsAudit();
}

}  // namespace

void SDK::Pay(const std::string& orderID, int32_t amount, uint32_t goodID, uint32_t serverID,
              const std::string& extendParam) {
    SdkHost& host = SdkHost::Ins();
    // This is the one refusal shown to the player; the checks after it only write a line to the
    // log.
    if (!CanRedeem()) {
        host.ShowError(Config::CS1001);
        return;
    }
    uint32_t playerID = 0;
    int32_t playerLevel = 0;
    if (!ClientPlayer(playerID, playerLevel)) {
        ZvLog::Error("pay not found player.");
        return;
    }
    if (ZvMath::IS_REMOTE_PLAYER(playerID)) {
        ZvLog::Error("pay remote player id: " + std::to_string(playerID));
        return;
    }
    uint32_t sessionServerID = host.GetServerID();
    // A pre-pay answer for another server than the one this session plays on would charge the
    // player for an order that this role cannot receive.
    if (serverID != sessionServerID) {
        ZvLog::Error("pay server id not match.");
        return;
    }
    std::string goodName = host.GetRedeemName(goodID);
    // The player id serves as the role id, and its decimal text as the role name: player 1024 is
    // sent as role 1024 named "1024".
    uint32_t roleID = playerID;
    std::string roleName = std::to_string(roleID);
    std::string serverName = host.GetServerName();
    auto level = static_cast<uint32_t>(playerLevel);
    // Server id 0 can get past the comparison above when the session's own id is 0 too, so it is
    // tested again here. The upper limit of the amount is left to NuvoSDK::Pay, which refuses
    // 21474837 and above.
    if (orderID.empty() || amount <= 0 || goodID == 0 || roleID == 0 || serverID == 0 ||
        level == 0 || goodName.empty() || roleName.empty() || serverName.empty()) {
        ZvLog::Error("pay param error.");
        return;
    }
    NuvoSDK::Pay(orderID, goodID, goodName, amount, roleID, roleName, serverID, serverName, level,
                 extendParam);
}

void SDK::ShowVideo(int32_t goodID, const std::string&, const ShowVideoCallback& callback) {
    if (!callback) {
        ZvLog::Error("video show callback is null.");
        return;
    }
    // Each refusal in this method answers the callback at once and comes before the sound is
    // muted, so there is nothing to undo.
    if (goodID <= 0) {
        callback(NuvoSDK::VIDEO_REFUSED);
        return;
    }
    uint32_t playerID = 0;
    int32_t playerLevel = 0;
    if (!ClientPlayer(playerID, playerLevel)) {
        callback(NuvoSDK::VIDEO_REFUSED);
        return;
    }
    if (ZvMath::IS_REMOTE_PLAYER(playerID)) {
        ZvLog::Error("video show remote player id: " + std::to_string(playerID));
        callback(NuvoSDK::VIDEO_REFUSED);
        return;
    }
    // Muting must come before the request: a refusal by the publisher runs the lambda inside
    // NuvoSDK::ShowVideo, and muting afterwards would leave the sound off with no later result to
    // restore it.
    SdkHost::Ins().SetMUTE(true);
    // The callback is captured by copy, since the result can come long after the caller's
    // reference has ended.
    NuvoSDK::ShowVideo(true, [callback](int32_t code) {
        // The host of the moment: the video may end after the application is gone.
        SdkHost::Ins().SetMUTE(false);
        // Called after the sound is back on, so a callback that starts the next video can mute it
        // again without this answer undoing that.
        callback(code);
    });
}

void SDK::ReportToInitServiceLog(uint32_t roleID, const std::string& roleName, uint32_t level,
                                 uint32_t serverID, const std::string& serverName) {
    // The level is not checked; the role and server values must all be present.
    if (!ReportAllowed(RoleReportParamsValid(roleID, roleName, serverID, serverName),
                       "report to init server log: param error.")) {
        return;
    }
    NuvoSDK::InitServiceLog(roleID, roleName, static_cast<int32_t>(level), serverID, serverName);
}

void SDK::ReportToCreateRoleLog(uint32_t roleID, const std::string& roleName, uint32_t serverID,
                                const std::string& serverName, uint32_t level) {
    if (!ReportAllowed(RoleReportParamsValid(roleID, roleName, serverID, serverName),
                       "report to create role log param error.")) {
        return;
    }
    NuvoSDK::CreateRoleLog(roleID, roleName, static_cast<int32_t>(level), serverID, serverName);
}

void SDK::ReportToLevelLog(uint32_t roleID, const std::string& roleName, uint32_t serverID,
                           const std::string& serverName, uint32_t level) {
    // The role and server values are checked but not sent, since the publisher's call takes only
    // the level. A level of 0 passes here and is dropped silently by NuvoSDK::RoleUpLevelLog.
    if (!ReportAllowed(RoleReportParamsValid(roleID, roleName, serverID, serverName),
                       "report to level log param error.")) {
        return;
    }
    NuvoSDK::RoleUpLevelLog(static_cast<int32_t>(level));
}

void SDK::ReportToLoginRoleLog(uint32_t roleID, const std::string& roleName, uint32_t serverID,
                               const std::string& serverName, uint32_t) {
    // Nothing goes to the publisher from here, so review mode plays no part and ReportAllowed is
    // not asked; bad arguments are logged with all four values.
    if (!RoleReportParamsValid(roleID, roleName, serverID, serverName)) {
        ZvLog::Error("report to login role log param error: " + std::to_string(roleID) + ", " +
                     roleName + ", " + std::to_string(serverID) + ", " + serverName);
    }
}

void SDK::ReportToVipLevelLog(int32_t oldLevel, int32_t newLevel) {
    if (!ReportAllowed(oldLevel >= 0 && newLevel >= 0, "report to vip level log param error.")) {
        return;
    }
    NuvoSDK::RoleUpVipLevelLog(oldLevel, newLevel);
}

void SDK::ReportToGateLog(const std::string& gateID, const std::string& gateName) {
    // NuvoSDK::RoleUpGateLog tests the same two texts, but a bad one stops here first and is
    // logged once, under this report's own line.
    if (!ReportAllowed(!gateID.empty() && !gateName.empty(),
                       "report to role up gate log: param error.")) {
        return;
    }
    NuvoSDK::RoleUpGateLog(gateID, gateName);
}

void SDK::ReportToLogoutServerLog() {
    // With no arguments to check, the defaults of ReportAllowed apply and only review mode can
    // hold the report back.
    if (!ReportAllowed()) {
        return;
    }
    NuvoSDK::LogoutServer();
}

}  // namespace game
