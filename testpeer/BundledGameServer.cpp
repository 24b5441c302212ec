/*
 * Turns a JSON text into the script a GameServerPeer follows. Load reads the file and Parse does
 * the rest: the Read functions turn each part of the document into the peer's own types and stop
 * at the first bad entry by throwing a BadEntry, which Parse catches and logs with the line LineOf
 * finds. Payload texts go through ParsePayload for their bytes and placeholders, then
 * CheckMessages holds the bytes against the client's message table. Everything is gathered in a
 * fresh object that replaces this one only at the end, and Apply then hands it to a peer.
 */
#include "testpeer/BundledGameServer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "core/ZvLog.h"
#include "net/NetClientMsg.h"

namespace testpeer {

namespace {

using nlohmann::json;
using Payload = GameServerPeer::Payload;

// The first bad entry of the file: its JSON pointer and what is wrong with it.
struct BadEntry {
    // Starts with a slash, or is a slash alone for the top level; LineOf relies on that when it
    // cuts segments off the end.
    std::string m_Where;
    std::string m_Reason;
};

// The key is joined as it stands, without the ~0 and ~1 escapes of a standard JSON pointer.
// LineFinder joins its keys with the same function, so both sides compare equal.
std::string At(const std::string& where, const std::string& key) {
    return where + "/" + key;
}

std::string At(const std::string& where, std::size_t index) {
    return where + "/" + std::to_string(index);
}

// Takes either case, so 'c' and 'C' both give 12. The -1 for any other character is what
// ParsePayload tests before it joins two digits.
int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// These four are also the whitespace of JSON, so the payload texts and the LineFinder can share
// the test.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The placeholder's name between the braces; false for a name that is not one.
bool ReadPlaceholder(std::string_view name, GameServerPeer::Fill& fill) {
    using Kind = GameServerPeer::Fill::Kind;
    if (name == "role" || name == "zone") {
        fill.m_Kind = name == "role" ? Kind::kRole : Kind::kZone;
        return true;
    }
    // The number after "body" is required and has no sign: "body12" gives kBody with m_Add 12,
    // while "body" and "body+12" are refused.
    if (name.starts_with("body")) {
        name.remove_prefix(4);
        int32_t offset = 0;
        auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), offset);
        // from_chars stops at the first character that is not a digit, so the end must be compared
        // too, or "body4x" would pass as 4. The empty test stands before the calls of front(),
        // which need a character.
        if (name.empty() || ec != std::errc() || end != name.data() + name.size() || offset < 0 ||
            name.front() == '+' || name.front() == '-') {
            return false;
        }
        fill.m_Kind = Kind::kBody;
        fill.m_Add = offset;
        return true;
    }
    if (!name.starts_with("now")) {
        return false;
    }
    fill.m_Kind = Kind::kNow;
    name.remove_prefix(3);
    // A bare "now" leaves m_Add as the caller's fresh Fill has it.
    if (name.empty()) {
        return true;
    }
    const bool minus = name.front() == '-';
    if (name.size() < 2 || (name.front() != '+' && !minus)) {
        return false;
    }
    name.remove_prefix(1);
    int32_t seconds = 0;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), seconds);
    // from_chars takes a minus sign itself, so without the test of the front "now--5" would pass
    // as a second negation. A number too large for int32_t comes back as an error in ec.
    if (ec != std::errc() || end != name.data() + name.size() || name.front() == '-' ||
        name.front() == '+') {
        return false;
    }
    // seconds is not negative here, so the negation cannot overflow: "now-60" gives -60.
    fill.m_Add = minus ? -seconds : seconds;
    return true;
}

// A request id the client sends and a rule may answer.
uint16_t ReadRequest(const json& value, const std::string& where, bool handshakes) {
    const int64_t last = game::client_gs_connection_end - 1;
    // The type is tested first because get would convert a fraction silently. An unsigned number
    // too large for int64_t turns negative in get and fails the lower bound.
    if (!value.is_number_integer() || value.get<int64_t>() < 1 || value.get<int64_t>() > last) {
        throw BadEntry{where, "not a request id from 1 to " + std::to_string(last)};
    }
    const auto id = value.get<uint16_t>();
    // Only ReadDrop passes true for handshakes, so a drop may follow a handshake while a rule or a
    // push may not.
    if (!handshakes &&
        (id == game::c2s_handshake_request || id == game::c2s_handshake_reconnect_request)) {
        throw BadEntry{where,
                       "the handshakes are answered by afterHandshake and afterReconnect, not by "
                       "a rule"};
    }
    return id;
}

// Both checks write their reason to the same error text, and the || keeps CheckMessages from
// running on a payload that did not parse. Placeholders are still four zero bytes at this point,
// so they count towards the message sizes.
Payload ReadPayload(const json& value, const std::string& where) {
    if (!value.is_string()) {
        throw BadEntry{where, "not a text of hex digits"};
    }
    Payload payload;
    std::string error;
    if (!BundledGameServer::ParsePayload(value.get<std::string>(), payload, error) ||
        !BundledGameServer::CheckMessages(payload.m_Bytes, error)) {
        throw BadEntry{where, error};
    }
    return payload;
}

// An empty list is accepted and gives no payloads; an entry that is bad is reported with its own
// index, such as /afterHandshake/2.
std::vector<Payload> ReadPayloads(const json& value, const std::string& where) {
    if (!value.is_array()) {
        throw BadEntry{where, "not a list of payloads"};
    }
    std::vector<Payload> payloads;
    for (std::size_t i = 0; i < value.size(); ++i) {
        payloads.push_back(ReadPayload(value[i], At(where, i)));
    }
    return payloads;
}

// Every key of an object must be one the format knows.
void CheckKeys(const json& object, const std::string& where,
               std::initializer_list<std::string_view> known) {
    // The readers call this before they look up a key, so from then on they may rely on having an
    // object. An unknown key is an error, so a misspelt optional key is reported instead of being
    // ignored.
    if (!object.is_object()) {
        throw BadEntry{where.empty() ? "/" : where, "not an object"};
    }
    for (const auto& item : object.items()) {
        if (std::find(known.begin(), known.end(), item.key()) == known.end()) {
            throw BadEntry{At(where, item.key()), "not a key of the format"};
        }
    }
}

// A list of one answer or more: each one payload alone, or the list of that answer's payloads.
std::vector<GameServerPeer::Answer> ReadAnswers(const json& value, const std::string& where,
                                                const char* owner) {
    // A missing "answers" arrives here as a null value and fails this test like any other value
    // that is not a list.
    if (!value.is_array() || value.empty()) {
        throw BadEntry{where, std::string("a ") + owner + " needs a list of one answer or more"};
    }
    std::vector<GameServerPeer::Answer> answers;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A list holding one text and one list of two texts gives two answers, the first of one
        // payload and the second of two. An inner empty list is accepted as an answer without
        // payloads.
        if (value[i].is_string()) {
            answers.push_back({ReadPayload(value[i], At(where, i))});
        } else {
            answers.push_back(ReadPayloads(value[i], At(where, i)));
        }
    }
    return answers;
}

// The optional "prefix" of a rule or push: plain hex bytes the request's body starts with.
GameServerPeer::Bytes ReadPrefix(const json& value, const std::string& where) {
    // A missing prefix gives empty bytes, which is also what Parse compares when it looks for a
    // second rule. An empty text is not the same: ParsePayload refuses it with "no bytes".
    if (!value.contains("prefix")) {
        return {};
    }
    const std::string at = At(where, "prefix");
    if (!value["prefix"].is_string()) {
        throw BadEntry{at, "not a text of hex digits"};
    }
    Payload prefix;
    std::string error;
    // CheckMessages is left out on purpose of the format: a prefix is the start of a body, not a
    // whole message with an id.
    if (!BundledGameServer::ParsePayload(value["prefix"].get<std::string>(), prefix, error)) {
        throw BadEntry{at, error};
    }
    if (!prefix.m_Fills.empty()) {
        throw BadEntry{at, "a prefix has no placeholders"};
    }
    // The returned value is a member of a local, which the language would copy without the
    // explicit move.
    return std::move(prefix.m_Bytes);
}

GameServerPeer::Push ReadPush(const json& value, const std::string& where) {
    CheckKeys(value, where, {"after", "prefix", "everyMs", "answers", "repeat"});
    // Both keys must be known to exist before the lookups below, since operator[] on a const json
    // object has undefined behaviour for a missing key.
    if (!value.contains("after") || !value.contains("everyMs")) {
        throw BadEntry{where, "a push needs the request it follows and its everyMs"};
    }
    GameServerPeer::Push push;
    push.m_After = ReadRequest(value["after"], At(where, "after"), false);
    push.m_Prefix = ReadPrefix(value, where);
    const json& every = value["everyMs"];
    constexpr int64_t kLongest = 86400000;
    // Zero is refused, so a push has an interval of at least one millisecond; the upper bound is
    // 24 hours.
    if (!every.is_number_integer() || every.get<int64_t>() < 1 || every.get<int64_t>() > kLongest) {
        throw BadEntry{At(where, "everyMs"),
                       "not a whole number of milliseconds from 1 to 86400000"};
    }
    push.m_Every = std::chrono::milliseconds(every.get<int64_t>());
    push.m_Answers = ReadAnswers(value.contains("answers") ? value["answers"] : json(),
                                 At(where, "answers"), "push");
    if (value.contains("repeat")) {
        if (!value["repeat"].is_boolean()) {
            throw BadEntry{At(where, "repeat"), "not true or false"};
        }
        push.m_Repeat = value["repeat"].get<bool>();
    }
    return push;
}

GameServerPeer::Rule ReadRule(const json& value, const std::string& where) {
    CheckKeys(value, where, {"request", "prefix", "answers", "log"});
    GameServerPeer::Rule rule;
    if (!value.contains("request")) {
        throw BadEntry{where, "a rule needs its request"};
    }
    rule.m_Request = ReadRequest(value["request"], At(where, "request"), false);
    rule.m_Prefix = ReadPrefix(value, where);
    rule.m_Answers = ReadAnswers(value.contains("answers") ? value["answers"] : json(),
                                 At(where, "answers"), "rule");
    if (value.contains("log")) {
        // An empty text is refused, so an m_Log set from the file has at least one character.
        if (!value["log"].is_string() || value["log"].get<std::string>().empty()) {
            throw BadEntry{At(where, "log"), "not a text"};
        }
        rule.m_Log = value["log"].get<std::string>();
    }
    return rule;
}

BundledGameServer::Drop ReadDrop(const json& value, const std::string& where) {
    CheckKeys(value, where, {"after", "seconds"});
    if (!value.contains("after") || !value.contains("seconds")) {
        throw BadEntry{where, "a drop needs the request it follows and its seconds"};
    }
    BundledGameServer::Drop drop;
    drop.m_Request = ReadRequest(value["after"], At(where, "after"), true);
    const json& seconds = value["seconds"];
    constexpr double kLongest = 86400;
    // Written as a negated >= so that a value that compares false with everything is refused too.
    // Zero is allowed and gives a drop without delay.
    if (!seconds.is_number() || !(seconds.get<double>() >= 0) || seconds.get<double>() > kLongest) {
        throw BadEntry{At(where, "seconds"), "not a number of seconds from 0 to 86400"};
    }
    // Fractions are kept to the nearest millisecond: 2.5 seconds become 2500 ms.
    drop.m_Delay = std::chrono::milliseconds(std::llround(seconds.get<double>() * 1000));
    return drop;
}

// Finds the line a JSON pointer's value starts on, by walking the text as the parser reads it
// (with its comments), since the parsed document keeps no places.
class LineFinder {
public:
    // Keeps only a view of the text, which must outlive the finder, but a copy of the target. A
    // finder walks the text once, so each search needs a new one.
    LineFinder(std::string_view text, std::string_view target) : m_Text(text), m_Target(target) {}

    // 1 for the first line; the top level's line when the pointer names no value.
    int Find() {
        SkipBlanks();
        // Taken after the leading blanks and comments, so the fallback is the line of the first
        // value and not always 1.
        const int top = m_Line;
        Value("");
        return m_Found > 0 ? m_Found : top;
    }

private:
    void SkipBlanks() {
        while (m_At < m_Text.size()) {
            const char c = m_Text[m_At];
            // A line comment stops in front of its newline, so that newline is counted here, once.
            if (c == '\n') {
                ++m_Line;
                ++m_At;
            } else if (IsBlank(c)) {
                ++m_At;
            } else if (m_Text.substr(m_At, 2) == "//") {
                while (m_At < m_Text.size() && m_Text[m_At] != '\n') {
                    ++m_At;
                }
            } else if (m_Text.substr(m_At, 2) == "/*") {
                const std::size_t end = m_Text.find("*/", m_At + 2);
                const std::size_t stop = end == std::string_view::npos ? m_Text.size() : end + 2;
                // A block comment is skipped in one jump, so the newlines inside it must be
                // counted separately or the later lines would come out too low. An unclosed one
                // runs to the end of the text.
                m_Line += static_cast<int>(
                    std::count(m_Text.begin() + m_At, m_Text.begin() + stop, '\n'));
                m_At = stop;
            } else {
                return;
            }
        }
    }
    // Starts on the opening quote and ends just past the closing one. A backslash is dropped and
    // the character after it kept, so an escaped quote does not end the text. No lines are
    // counted, as JSON allows no raw newline in a string.
    std::string String() {
        std::string text;
        for (++m_At; m_At < m_Text.size() && m_Text[m_At] != '"'; ++m_At) {
            if (m_Text[m_At] == '\\') {
                ++m_At;
            }
            if (m_At < m_Text.size()) {
                text += m_Text[m_At];
            }
        }
        ++m_At;
        return text;
    }

public:
    bool Found() const { return m_Found > 0; }

private:
    // Ends the loops of all open levels at once, either because the target was found or because
    // the text ran out.
    bool Done() const { return m_Found > 0 || m_At >= m_Text.size(); }
    // Walks one value and, for an object or list, each value inside it by recursion, with where as
    // the pointer built so far. It leaves m_At just past the value, unless the target was found,
    // and then the position no longer matters.
    void Value(const std::string& where) {
        SkipBlanks();
        // Compared after the blanks are skipped, so m_Line is the line of the value itself and not
        // that of its key.
        if (where == m_Target) {
            m_Found = m_Line;
            return;
        }
        if (m_At >= m_Text.size()) {
            return;
        }
        const char c = m_Text[m_At];
        if (c == '{' || c == '[') {
            ++m_At;
            for (std::size_t index = 0; !Done(); ++index) {
                SkipBlanks();
                if (m_At >= m_Text.size() || m_Text[m_At] == '}' || m_Text[m_At] == ']') {
                    ++m_At;
                    return;
                }
                // The comma is consumed in the same pass as the element after it, so index rises
                // once per element and matches the position in the parsed list.
                if (m_Text[m_At] == ',') {
                    ++m_At;
                    SkipBlanks();
                }
                if (c == '{') {
                    const std::string key = String();
                    SkipBlanks();
                    ++m_At;  // the colon
                    Value(At(where, key));
                } else {
                    Value(At(where, index));
                }
            }
        } else if (c == '"') {
            String();
        } else {
            // A number, true, false or null has no closing mark, so it ends at the next comma,
            // bracket or blank, which is left for the caller.
            while (m_At < m_Text.size() && m_Text[m_At] != ',' && m_Text[m_At] != '}' &&
                   m_Text[m_At] != ']' && !IsBlank(m_Text[m_At])) {
                ++m_At;
            }
        }
    }

    std::string_view m_Text;
    std::string m_Target;
    std::size_t m_At = 0;
    int m_Line = 1;
    int m_Found = 0;
};

}  // namespace

int BundledGameServer::LineOf(std::string_view text, const std::string& pointer) {
    // A missing key is reported at the object that lacks it.
    std::string target = pointer == "/" ? "" : pointer;
    // Each pass cuts the last segment off: for /rules/3/answers that is missing, /rules/3 is tried
    // next. The empty target ends the loop at the latest. A pointer that is not empty must
    // therefore contain a slash, as erase would throw without one.
    for (;;) {
        LineFinder finder(text, target);
        const int line = finder.Find();
        if (finder.Found() || target.empty()) {
            return line;
        }
        target.erase(target.rfind('/'));
    }
}

bool BundledGameServer::Load(const std::string& dataFolder) {
    std::string path = dataFolder + "/" + kFile;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        game::ZvLog::Error("bundled game server file not found: " + path);
        return false;
    }
    // The whole text is kept in memory because Parse needs it twice, for the JSON parser and again
    // to find the line of a bad entry.
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

bool BundledGameServer::Parse(std::string_view text, const std::string& source) {
    json doc;
    try {
        doc = json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const json::parse_error& error) {
        game::ZvLog::Error("bundled game server file is malformed: " + source + ": " +
                           error.what());
        return false;
    }
    // Filled in place of this object, so a bad entry leaves the earlier script whole, and a part
    // the new file lacks ends up empty instead of keeping its old value.
    BundledGameServer read;
    try {
        CheckKeys(doc, "", {"afterHandshake", "afterReconnect", "rules", "pushes", "drop"});
        if (doc.contains("afterHandshake")) {
            read.m_AfterHandshake = ReadPayloads(doc["afterHandshake"], "/afterHandshake");
        }
        if (doc.contains("afterReconnect")) {
            read.m_AfterReconnect = ReadPayloads(doc["afterReconnect"], "/afterReconnect");
        }
        if (doc.contains("rules")) {
            const json& rules = doc["rules"];
            if (!rules.is_array()) {
                throw BadEntry{"/rules", "not a list of rules"};
            }
            for (std::size_t i = 0; i < rules.size(); ++i) {
                GameServerPeer::Rule rule = ReadRule(rules[i], At("/rules", i));
                // Rules of one request may stand side by side as long as their prefixes differ;
                // one without a prefix counts as having the empty one. Pushes have no such check.
                for (const GameServerPeer::Rule& earlier : read.m_Rules) {
                    if (earlier.m_Request == rule.m_Request && earlier.m_Prefix == rule.m_Prefix) {
                        throw BadEntry{At("/rules", i), "a second rule of request " +
                                                            std::to_string(rule.m_Request) +
                                                            " with that prefix"};
                    }
                }
                read.m_Rules.push_back(std::move(rule));
            }
        }
        if (doc.contains("pushes")) {
            const json& pushes = doc["pushes"];
            if (!pushes.is_array()) {
                throw BadEntry{"/pushes", "not a list of pushes"};
            }
            for (std::size_t i = 0; i < pushes.size(); ++i) {
                read.m_Pushes.push_back(ReadPush(pushes[i], At("/pushes", i)));
            }
        }
        if (doc.contains("drop")) {
            read.m_Drop = ReadDrop(doc["drop"], "/drop");
        }
    } catch (const BadEntry& bad) {
        game::ZvLog::Error("bundled game server file has a bad entry: " + source + ":" +
                           std::to_string(LineOf(text, bad.m_Where)) + ": " + bad.m_Where + ": " +
                           bad.m_Reason);
        return false;
    }
    *this = std::move(read);
    return true;
}

// Can be repeated on the same peer: the handshake payloads are set anew, the pushes are cleared
// before they are added so that they do not pile up, and the drop is set or cleared. Rules are
// only set, so those given to the peer earlier are not cleared here.
void BundledGameServer::Apply(GameServerPeer& peer) const {
    peer.SetAfterHandshake(m_AfterHandshake);
    peer.SetAfterReconnect(m_AfterReconnect);
    // The fixed answers cannot carry what the player says in the guild chat.
    peer.SetEchoGuildChat(true);
    for (const GameServerPeer::Rule& rule : m_Rules) {
        peer.SetRule(rule);
    }
    peer.ClearPushes();
    for (const GameServerPeer::Push& push : m_Pushes) {
        peer.AddPush(push);
    }
    if (m_Drop) {
        peer.SetDrop(m_Drop->m_Request, m_Drop->m_Delay);
    } else {
        peer.ClearDrop();
    }
}

// Reads from left to right, one byte or placeholder a step. With "2F {role}" the first byte is 2
// << 4 | 15 = 47, the blank is skipped, and the placeholder gives a Fill at offset 1 and four zero
// bytes, five bytes in all. After a failure payload holds what was read up to there.
bool BundledGameServer::ParsePayload(std::string_view text, GameServerPeer::Payload& payload,
                                     std::string& error) {
    payload = {};
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        // Counted from 1, as a reader of the file would count the characters of the text.
        const std::string place = " at character " + std::to_string(i + 1);
        if (IsBlank(c)) {
            ++i;
        } else if (c == '{') {
            const std::size_t close = text.find('}', i);
            if (close == std::string_view::npos) {
                error = "a placeholder without its closing brace" + place;
                return false;
            }
            GameServerPeer::Fill fill;
            // Taken before the four zero bytes are added, so it points at the first of them.
            fill.m_Offset = payload.m_Bytes.size();
            std::string_view name = text.substr(i + 1, close - i - 1);
            if (!ReadPlaceholder(name, fill)) {
                error = "unknown placeholder {" + std::string(name) + "}" + place;
                return false;
            }
            payload.m_Fills.push_back(fill);
            payload.m_Bytes.insert(payload.m_Bytes.end(), 4, 0);
            i = close + 1;
        } else {
            const int high = HexValue(c);
            // The second digit must follow at once: a blank inside a pair, or the end of the text,
            // gives -1 and is reported as half a byte.
            const int low = i + 1 < text.size() ? HexValue(text[i + 1]) : -1;
            if (high < 0 || low < 0) {
                error = (high < 0 ? "'" + std::string(1, c) + "' is not a hex digit"
                                  : std::string("a byte needs two hex digits")) +
                        place;
                return false;
            }
            payload.m_Bytes.push_back(static_cast<uint8_t>(high << 4 | low));
            i += 2;
        }
    }
    if (payload.m_Bytes.empty()) {
        error = "no bytes";
        return false;
    }
    return true;
}

// Steps from message to message by their sizes, so one wrong size shows up as an unknown id or a
// shortage further on. Empty bytes pass, but ReadPayload does not bring them here because
// ParsePayload refuses them.
bool BundledGameServer::CheckMessages(const GameServerPeer::Bytes& bytes, std::string& error) {
    const auto table = game::NetClientMsg::ServerMessages();
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t left = bytes.size() - at;
        const std::string place = " at byte " + std::to_string(at);
        if (left < 2) {
            error = "a message id needs two bytes" + place;
            return false;
        }
        // The low byte comes first: 2C 01 is 0x2C | 0x01 << 8 = 300.
        const auto id = static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
        auto row = std::find_if(table.begin(), table.end(),
                                [id](const auto& entry) { return entry.m_ID == id; });
        if (row == table.end()) {
            error = "no server message has id " + std::to_string(id) + place;
            return false;
        }
        std::size_t size = row->m_Size;
        const std::string name = "message " + std::to_string(id) + place;
        // A table size of 0 marks a message of variable size, whose own length stands in the two
        // bytes after the id, low byte first.
        if (size == 0) {
            if (left < 4) {
                error = name + " needs its size field";
                return false;
            }
            size = static_cast<std::size_t>(bytes[at + 2] | bytes[at + 3] << 8);
            // The size field counts the id and itself, so 4 is the least it can hold. A smaller
            // one is refused, which also keeps a size of 0 from looping here for ever.
            if (size < 4) {
                error = name + " gives the size " + std::to_string(size) +
                        ", less than its id and size field";
                return false;
            }
        }
        if (size > left) {
            error = name + " needs " + std::to_string(size) + " bytes, " + std::to_string(left) +
                    " are left";
            return false;
        }
        at += size;
    }
    return true;
}

}  // namespace testpeer
