#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/ZvLog.h"

namespace game {

// The client's settings: the constants fixed when the client is built (version and product code,
// ports, retry count, chat user types, fonts, hot-patch names, log level, the texts shown before
// any language file is loaded) and the deployment settings that differ per installation (the
// version server's host, the server-list endpoint, the chat-service ids and folders, the crash
// reporter's id, the debug console's access code, the test builds' gateway host). Deployment
// settings come from a JSON file and command-line overrides, never from the code: until a file is
// loaded they are empty, except the version server port, the crash reporter's id and the chat
// folders, which have defaults below.
class Config {
public:
    static constexpr uint32_t VERSION = 1;
    static constexpr const char PRODUCT[] = "qeb";
    // The version server's port unless a deployment setting replaces it.
    static constexpr int32_t UPDATE_SERVER_PORT = 9900;
    // The server-list endpoint's path; the deployment setting SERVER_LIST_URL ends with it.
    static constexpr const char SERVER_LIST_PATH[] = "/api/serverlist";
    static constexpr int32_t GET_SERVER_LIST_INFO_RETRY_COUNT = 3;
    // The server-list request does not pin the server's public key.
    static constexpr bool ASPECIFIC_KEY_CERTIFICATES = false;
    static constexpr const char ASPECIFIC_KEY_CERTIFICATES_PUBLIC_KEY[] = "";
    // Leading type digit of the chat-service user id, normally and in review mode.
    static constexpr uint32_t IM_SDK_LOGIN_USER_TYPE = 4;
    static constexpr uint32_t IM_SDK_LOGIN_USER_TYPE_AUDIT = 5;
    // The outside services' own ids and folders (the folders are below the user data folder).
    // The crash reporter's id and the chat folders are the defaults of deployment settings.
    static constexpr const char CRASH_REPORT_APP_ID[] = "zvclient-crash";
    static constexpr const char IM_SDK_CONFIG_DIR[] = "imsdk/config";
    static constexpr const char IM_SDK_LOG_DIR[] = "imsdk/log";
    static constexpr const char DATA_ANALYTICS_APP_ID[] = "zvclient-analytics";
    static constexpr const char DATA_ANALYTICS_SERVER_URL[] = "https://analytics.invalid/sync";
    static constexpr const char DEFAULT_LOAD_FONT_NAME[] = "ht";
    static constexpr const char OTHER_LOAD_FONT_NAME[] = "jcyt";
    static constexpr DebugLevel LOG_LEVEL = DebugLevel::info;
    static constexpr const char FIX_PATCH_GAME_LOGIC_NAME[] = "game.logic.patch";
    static constexpr const char FIX_PATCH_GAME_CORVEX_NAME[] = "game.corvex.patch";
    // The gateway port of the test server that test builds list as their one built-in server.
    static constexpr int32_t TEST_GATEWAY_PORT = 9001;

    // Status lines of the start-up cover screen.
    static constexpr const char CS1[] = "检查更新";
    static constexpr const char CS3[] = "检查更新中";
    static constexpr const char CS8[] = "初始化资源";
    static constexpr const char CS13[] = "请求账号";
    static constexpr const char CS21[] = "请求服务器列表";
    static constexpr const char CS22[] = "准备连接服务器";
    static constexpr const char CS23[] = "连接服务器中...";
    // Failure lines of the start-up cover screen.
    static constexpr const char CS2[] = "配置错误,请联系客服";
    static constexpr const char CS4[] = "游戏版本错误,请联系客服";
    static constexpr const char CS5[] = "游戏维护中,请稍后";
    static constexpr const char CSPPRE9[] = "游戏资源下载失败,请联系客服";
    static constexpr const char CS9[] = "游戏初始化错误01,请联系客服";
    static constexpr const char CS10[] = "游戏初始化错误02,请联系客服";
    static constexpr const char CS11[] = "游戏初始化错误03,请联系客服";
    static constexpr const char CS12[] = "游戏初始化错误04,请联系客服";
    static constexpr const char CS14[] = "账号登录失败，请重新启动游戏";
    static constexpr const char CS15[] = "获取区服列表失败01,请重新启动游戏";
    static constexpr const char CS16[] = "获取区服列表失败02,请重新启动游戏";
    static constexpr const char CS18[] = "获取区服列表失败04,请重新启动游戏";
    // Error notices: purchases closed, forbidden characters in a name or chat text, a server
    // under maintenance picked.
    static constexpr const char CS1001[] = "充值暂未开放";
    static constexpr const char CS1002[] = "使用非法字符";
    static constexpr const char CS1003[] = "服务器维护中,请稍后";

    // The bundled run's deployment settings, relative to the installation folder.
    static constexpr const char DEPLOYMENT_SETTINGS_FILE[] = "data/client.json";

    static uint32_t GetVERSION() { return VERSION; }
    static std::string GetPRODUCT() { return PRODUCT; }
    static std::string GetUPDATE_SERVER_URL();
    static int32_t GetUPDATE_SERVER_PORT();
    static std::string GetSERVER_LIST_URL();
    static int32_t GetGET_SERVER_LIST_INFO_RETRY_COUNT() {
        return GET_SERVER_LIST_INFO_RETRY_COUNT;
    }
    static std::string GetIM_SDK_APP_ID();
    static uint32_t GetIM_SDK_LOGIN_USER_TYPE() { return IM_SDK_LOGIN_USER_TYPE; }
    static uint32_t GetIM_SDK_LOGIN_USER_TYPE_AUDIT() { return IM_SDK_LOGIN_USER_TYPE_AUDIT; }
    static std::string GetIM_SDK_GROUP_SOCIAL_ID();
    // The world-chat group whose incoming messages count; the sending group unless set apart.
    static std::string GetIM_SDK_RECV_GROUP_SOCIAL_ID();
    // The chat service's folders, relative to the user data folder; the chat start refuses one
    // that leaves it.
    static std::string GetIM_SDK_CONFIG_DIR();
    static std::string GetIM_SDK_LOG_DIR();
    static std::string GetCRASH_REPORT_APP_ID();
    // Empty until deployment settings provide it.
    static std::string GetDEBUG_KEY();
    // The release public key that hot patches must be signed with (Ed25519, 64 hexadecimal
    // digits); empty: no patch verifies.
    static std::string GetFIX_PATCH_PUBLIC_KEY();
    // Certificate file that verifies the server-list endpoint; empty: the system's store.
    static std::string GetSERVER_LIST_CA_FILE();
    // The account the phone's publisher SDK logs in with where the client runs without a phone
    // (the loopback run): its id and login credential. Empty: no account, the login is refused.
    static std::string GetPUBLISHER_ACCOUNT();
    static std::string GetPUBLISHER_TOKEN();
    // The gateway host of test builds' built-in test server; empty until set.
    static std::string GetTEST_GATEWAY_URL();

    // Whether a text is the debug console's access code. Never true while no code is set, so an
    // empty text cannot open the console.
    static bool IsDEBUG_KEY(std::string_view text);

    // Reads the deployment settings from a JSON object whose keys are the setting names
    // (UPDATE_SERVER_URL, UPDATE_SERVER_PORT, SERVER_LIST_URL, SERVER_LIST_CA_FILE, IM_SDK_APP_ID,
    // IM_SDK_GROUP_SOCIAL_ID, IM_SDK_RECV_GROUP_SOCIAL_ID, IM_SDK_CONFIG_DIR, IM_SDK_LOG_DIR,
    // CRASH_REPORT_APP_ID, DEBUG_KEY, FIX_PATCH_PUBLIC_KEY, PUBLISHER_ACCOUNT, PUBLISHER_TOKEN,
    // TEST_GATEWAY_URL).
    // Settings the file leaves out keep their values. A missing or damaged file, or any invalid
    // value, changes nothing, logs an error and returns false.
    static bool LoadDeploymentSettings(const std::string& path);
    // Replaces one deployment setting, as a command-line override does. An unknown name or an
    // invalid value changes nothing, logs an error and returns false.
    static bool SetSetting(std::string_view name, std::string_view value);
    // Back to the state before any file was loaded.
    static void ResetSettings();
};

}  // namespace game
