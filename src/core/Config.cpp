/*
 * Holds the deployment settings of the client in one process-wide record guarded by a mutex.
 * Values enter by name, from a JSON file or one at a time, and both ways pass through Apply, which
 * checks the form of a value before storing it. Changes are made on a copy that replaces the
 * shared record only on success, so a refused value leaves the current settings as they were. The
 * getters hand out copies taken under the lock. Loading a file overlays the settings already
 * present, while a reset goes back to the built-in defaults.
 */
#include "core/Config.h"

#include <charconv>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

namespace game {

namespace {

// The members start at the built-in defaults: those without an initializer are empty until set.
// The receiving group id is optional so that "not set" can be told apart from a value, which its
// getter needs for its fallback.
struct DeploymentSettings {
    std::string updateServerUrl;
    int32_t updateServerPort = Config::UPDATE_SERVER_PORT;
    std::string serverListUrl;
    std::string serverListCaFile;
    std::string imSdkAppId;
    std::string imSdkGroupSocialId;
    std::optional<std::string> imSdkRecvGroupSocialId;
    std::string imSdkConfigDir = Config::IM_SDK_CONFIG_DIR;
    std::string imSdkLogDir = Config::IM_SDK_LOG_DIR;
    std::string crashReportAppId = Config::CRASH_REPORT_APP_ID;
    std::string debugKey;
    std::string fixPatchPublicKey;
    std::string publisherAccount;
    std::string publisherToken;
    std::string testGatewayUrl;
};

// Guards g_Settings; every read or write of it in the functions below happens with this lock held.
std::mutex g_Lock;
DeploymentSettings g_Settings;

// Refuses control characters and DEL. The loop variable is unsigned so that bytes from 0x80 up, as
// in UTF-8 text, are not taken as negative and refused. Empty text passes.
bool IsPrintable(std::string_view text) {
    for (unsigned char ch : text) {
        if (ch < 0x20 || ch == 0x7f) {
            return false;
        }
    }
    return true;
}

// Tabs and line breaks already fail IsPrintable, so only the space is searched for. Empty text
// passes here too, which is why callers that need a value test for it separately.
bool HasNoBlank(std::string_view text) {
    return IsPrintable(text) && text.find(' ') == std::string_view::npos;
}

// Accepts a bare host only: a scheme, port or path brings in ':' or '/', which are not in the
// permitted set.
bool IsHostName(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    for (char ch : text) {
        bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                  (ch >= '0' && ch <= '9') || ch == '.' || ch == '-' || ch == '_';
        if (!ok) {
            return false;
        }
    }
    return true;
}

// Writes the port only on success. Comparing the end pointer refuses trailing text: "80x" parses
// as 80 but stops at the 'x'. Empty or overflowing text fails through the error code, and 0 is
// accepted.
bool ParsePort(std::string_view text, int32_t& port) {
    int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0 || value > 65535) {
        return false;
    }
    port = value;
    return true;
}

bool IsServerListUrl(std::string_view text) {
    constexpr std::string_view scheme = "https://";
    constexpr std::string_view path = Config::SERVER_LIST_PATH;
    // The strict size comparison requires at least one character between scheme and path, so the
    // two cannot overlap or leave the host empty.
    return HasNoBlank(text) && text.size() > scheme.size() + path.size() &&
           text.starts_with(scheme) && text.ends_with(path);
}

// The chat service reads its application id as a decimal 64-bit integer.
bool IsAppId(std::string_view text) {
    // The number is parsed only to check its form and range; the setting itself is kept as text.
    // from_chars accepts a minus sign, hence the separate test for it.
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && text.front() != '-' && ec == std::errc() &&
           end == text.data() + text.size();
}

// Takes exactly 32 lower-case hexadecimal digits. Upper case is refused, and IsDEBUG_KEY compares
// the text exactly. Empty text is refused as well, so a key once set is cleared only by
// ResetSettings.
bool IsDebugKeyForm(std::string_view text) {
    if (text.size() != 32) {
        return false;
    }
    for (char ch : text) {
        if (!((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f'))) {
            return false;
        }
    }
    return true;
}

// An Ed25519 public key: 32 bytes as 64 hexadecimal digits; empty means no key.
bool IsPublicKeyForm(std::string_view text) {
    if (text.empty()) {
        return true;
    }
    if (text.size() != 64) {
        return false;
    }
    for (char ch : text) {
        bool hex = (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
        if (!hex) {
            return false;
        }
    }
    return true;
}

// Keeps a name that does not exist apart from a value that fails its check, so that SetSetting can
// log the two differently.
enum class Applied { ok, unknown, invalid };

// This list has to match the names handled in Apply: a name present only there would be skipped
// with a warning when a file is loaded, although SetSetting would accept it.
constexpr std::string_view kSettingNames[] = {
    "UPDATE_SERVER_URL",           "UPDATE_SERVER_PORT", "SERVER_LIST_URL",
    "SERVER_LIST_CA_FILE",         "IM_SDK_APP_ID",      "IM_SDK_GROUP_SOCIAL_ID",
    "IM_SDK_RECV_GROUP_SOCIAL_ID", "IM_SDK_CONFIG_DIR",  "IM_SDK_LOG_DIR",
    "CRASH_REPORT_APP_ID",         "DEBUG_KEY",          "FIX_PATCH_PUBLIC_KEY",
    "PUBLISHER_ACCOUNT",           "PUBLISHER_TOKEN",    "TEST_GATEWAY_URL",
};

bool IsSettingName(std::string_view name) {
    for (std::string_view known : kSettingNames) {
        if (name == known) {
            return true;
        }
    }
    return false;
}

// Checks one value and stores it in the given record; names match exactly, including case. A
// refused value changes nothing. The function takes no lock itself, so callers pass a private
// copy.
Applied Apply(DeploymentSettings& settings, std::string_view name, std::string_view value) {
    if (name == "UPDATE_SERVER_URL") {
        if (!IsHostName(value)) {
            return Applied::invalid;
        }
        settings.updateServerUrl = value;
    } else if (name == "UPDATE_SERVER_PORT") {
        if (!ParsePort(value, settings.updateServerPort)) {
            return Applied::invalid;
        }
    } else if (name == "SERVER_LIST_URL") {
        if (!IsServerListUrl(value)) {
            return Applied::invalid;
        }
        settings.serverListUrl = value;
    } else if (name == "SERVER_LIST_CA_FILE") {
        if (!IsPrintable(value)) {
            return Applied::invalid;
        }
        settings.serverListCaFile = value;
    } else if (name == "IM_SDK_APP_ID") {
        if (!IsAppId(value)) {
            return Applied::invalid;
        }
        settings.imSdkAppId = value;
    } else if (name == "IM_SDK_GROUP_SOCIAL_ID") {
        if (value.empty() || !HasNoBlank(value)) {
            return Applied::invalid;
        }
        settings.imSdkGroupSocialId = value;
    } else if (name == "IM_SDK_RECV_GROUP_SOCIAL_ID") {
        if (value.empty() || !HasNoBlank(value)) {
            return Applied::invalid;
        }
        settings.imSdkRecvGroupSocialId = std::string(value);
    } else if (name == "IM_SDK_CONFIG_DIR") {
        if (value.empty() || !IsPrintable(value)) {
            return Applied::invalid;
        }
        settings.imSdkConfigDir = value;
    } else if (name == "IM_SDK_LOG_DIR") {
        if (value.empty() || !IsPrintable(value)) {
            return Applied::invalid;
        }
        settings.imSdkLogDir = value;
    } else if (name == "CRASH_REPORT_APP_ID") {
        if (value.empty() || !HasNoBlank(value)) {
            return Applied::invalid;
        }
        settings.crashReportAppId = value;
    } else if (name == "DEBUG_KEY") {
        if (!IsDebugKeyForm(value)) {
            return Applied::invalid;
        }
        settings.debugKey = value;
    } else if (name == "FIX_PATCH_PUBLIC_KEY") {
        if (!IsPublicKeyForm(value)) {
            return Applied::invalid;
        }
        settings.fixPatchPublicKey = value;
    } else if (name == "PUBLISHER_ACCOUNT") {
        if (!IsPrintable(value)) {
            return Applied::invalid;
        }
        settings.publisherAccount = value;
    } else if (name == "PUBLISHER_TOKEN") {
        if (!IsPrintable(value)) {
            return Applied::invalid;
        }
        settings.publisherToken = value;
    } else if (name == "TEST_GATEWAY_URL") {
        if (!IsHostName(value)) {
            return Applied::invalid;
        }
        settings.testGatewayUrl = value;
    } else {
        return Applied::unknown;
    }
    return Applied::ok;
}

// The text form of one JSON value of the settings file; only the port may be written as a number.
std::optional<std::string> SettingText(std::string_view name, const nlohmann::json& value) {
    if (value.is_string()) {
        return value.get<std::string>();
    }
    // An unquoted 8080 becomes the text "8080" and then goes through the same range check as a
    // quoted one; 8080.0 is not an integer and is refused.
    if (name == "UPDATE_SERVER_PORT" && value.is_number_integer()) {
        return value.dump();
    }
    return std::nullopt;
}

}  // namespace

// Like the other getters, returns a copy made while the lock is held, so a later change of
// settings does not touch the string the caller has.
std::string Config::GetUPDATE_SERVER_URL() {
    std::lock_guard<std::mutex> lock(g_Lock);
    return g_Settings.updateServerUrl;
}

int32_t Config::GetUPDATE_SERVER_PORT() {
    std::lock_guard<std::mutex> lock(g_Lock);
    return g_Settings.updateServerPort;
}

std::string Config::GetSERVER_LIST_URL() {
    std::lock_guard<std::mutex> lock(g_Lock);
    return g_Settings.serverListUrl;
}

std::string Config::GetIM_SDK_APP_ID() {
    std::lock_guard<std::mutex> lock(g_Lock);
    return g_Settings.imSdkAppId;
}

std::string Config::GetIM_SDK_GROUP_SOCIAL_ID() {
    std::lock_guard<std::mutex> lock(g_Lock);
    return g_Settings.imSdkGroupSocialId;
}

std::string Config::GetIM_SDK_RECV_GROUP_SOCIAL_ID() {
    std::lock_guard<std::mutex> lock(g_Lock);
    // Until a receiving id is set, this follows the group id, including later changes to it.
    return g_Settings.imSdkRecvGroupSocialId.value_or(g_Settings.imSdkGroupSocialId);
}

std::string Config::GetIM_SDK_CONFIG_DIR() {
    std::lock_guard<std::mutex> lock(g_Lock);
    return g_Settings.imSdkConfigDir;
}

std::string Config::GetIM_SDK_LOG_DIR() {
    std::lock_guard<std::mutex> lock(g_Lock);
    return g_Settings.imSdkLogDir;
}

std::string Config::GetCRASH_REPORT_APP_ID() {
    std::lock_guard<std::mutex> lock(g_Lock);
    return g_Settings.crashReportAppId;
}

std::string Config::GetDEBUG_KEY() {
    std::lock_guard<std::mutex> lock(g_Lock);
    return g_Settings.debugKey;
}

std::string Config::GetSERVER_LIST_CA_FILE() {
    std::lock_guard<std::mutex> lock(g_Lock);
    return g_Settings.serverListCaFile;
}

std::string Config::GetFIX_PATCH_PUBLIC_KEY() {
    std::lock_guard<std::mutex> lock(g_Lock);
    return g_Settings.fixPatchPublicKey;
}

std::string Config::GetPUBLISHER_ACCOUNT() {
    std::lock_guard<std::mutex> lock(g_Lock);
    return g_Settings.publisherAccount;
}

std::string Config::GetPUBLISHER_TOKEN() {
    std::lock_guard<std::mutex> lock(g_Lock);
    return g_Settings.publisherToken;
}

std::string Config::GetTEST_GATEWAY_URL() {
    std::lock_guard<std::mutex> lock(g_Lock);
    return g_Settings.testGatewayUrl;
}

bool Config::IsDEBUG_KEY(std::string_view text) {
    std::lock_guard<std::mutex> lock(g_Lock);
    // While no key is set, nothing matches; without the first test, empty text would equal an
    // empty key.
    return !g_Settings.debugKey.empty() && text == g_Settings.debugKey;
}

// Loads the file as a whole: a missing or damaged file, or one invalid value, returns false and
// keeps the settings in force before the call. Unknown names only cause a warning.
bool Config::LoadDeploymentSettings(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ZvLog::Error("deployment settings file not found: " + path);
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(buffer.str());
    } catch (const nlohmann::json::parse_error& e) {
        // The parser's own message quotes the text around the fault, which may be a secret.
        ZvLog::Error("deployment settings file is damaged: " + path + " (byte " +
                     std::to_string(e.byte) + ")");
        return false;
    }
    // An array or a bare value is valid JSON too, but has no setting names to go through.
    if (!doc.is_object()) {
        ZvLog::Error("deployment settings file is not a JSON object: " + path);
        return false;
    }
    DeploymentSettings staged;
    {
        std::lock_guard<std::mutex> lock(g_Lock);
        // Starting from the current settings lets names absent from the file keep their values.
        staged = g_Settings;
    }
    for (const auto& [name, value] : doc.items()) {
        if (!IsSettingName(name)) {
            ZvLog::Warning("unknown deployment setting " + name + " in " + path);
            continue;
        }
        std::optional<std::string> text = SettingText(name, value);
        // The text is tested first, because a value of the wrong JSON type has none to pass to
        // Apply.
        if (!text || Apply(staged, name, *text) != Applied::ok) {
            ZvLog::Error("deployment setting " + name + " is invalid in " + path);
            return false;
        }
    }
    {
        std::lock_guard<std::mutex> lock(g_Lock);
        // Reached only after every entry has been handled without an error, so the new values take
        // effect together.
        g_Settings = std::move(staged);
    }
    ZvLog::Info("deployment settings loaded from " + path);
    return true;
}

bool Config::SetSetting(std::string_view name, std::string_view value) {
    Applied result;
    {
        // The inner block releases the lock before the logging below. std::mutex is not recursive,
        // so a getter called on this thread while it is held would lock it a second time.
        std::lock_guard<std::mutex> lock(g_Lock);
        DeploymentSettings staged = g_Settings;
        result = Apply(staged, name, value);
        if (result == Applied::ok) {
            g_Settings = std::move(staged);
            return true;
        }
    }
    // Logged outside the lock: an error line reaches listeners that may read settings.
    if (result == Applied::unknown) {
        ZvLog::Error("unknown setting " + std::string(name));
    } else {
        ZvLog::Error("setting " + std::string(name) + " is invalid");
    }
    return false;
}

// Restores the defaults given in DeploymentSettings, which also drops everything loaded from a
// file and leaves the receiving group id unset again.
void Config::ResetSettings() {
    std::lock_guard<std::mutex> lock(g_Lock);
    g_Settings = DeploymentSettings{};
}

}  // namespace game
