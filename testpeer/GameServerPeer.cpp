/*
 * Plays the game server for a client on loopback. FramePeer hands each payload to OnPayload, which
 * records the request and picks its answers under m_Lock, then sends them once the lock is
 * released, starts the pushes the request triggers and schedules the scripted drop. The setters
 * take the same lock, so a test may change the script while the peer runs. The static builders at
 * the end lay out messages little-endian for the script, and Filled writes their placeholders only
 * when a payload goes out.
 */
#include "testpeer/GameServerPeer.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "core/ZvLog.h"
#include "core/ZvTime.h"

namespace testpeer {

namespace {

// Low byte first: 0x1234 goes out as 34 12.
void PutU16(GameServerPeer::Bytes& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutU32(GameServerPeer::Bytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}

// Reads four bytes unchecked, so callers test the length first. Each byte is widened before its
// shift, which keeps the top one out of the sign bit of an int.
uint32_t ReadU32(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
           static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

// A packed position word: the 17-bit coordinate with the fields above it.
uint32_t Packed(int32_t coord, uint32_t high) {
    // The mask cuts the sign extension of a negative coordinate: -1 becomes 0x1FFFF instead of
    // setting every field above it. Coordinates that need more than 17 bits wrap.
    return (static_cast<uint32_t>(coord) & 0x1FFFFu) | high;
}

// Keeps the lowest count bits of the value and moves them up to bit low: Field(2048, 17, 12) is
// 0x10000000. Higher bits are dropped, so an oversized value cannot spill into the next field. The
// count must stay below 32 for the shift to be defined.
uint32_t Field(int32_t value, int low, int count) {
    return (static_cast<uint32_t>(value) & ((1u << count) - 1u)) << low;
}

// Takes 32 bytes whatever the text; at most 31 are copied, so a zero byte always ends it. The cut
// counts bytes and may split a multi-byte character.
void PutFixedText(GameServerPeer::Bytes& out, const std::string& text) {
    GameServerPeer::Bytes fixed(32, 0);
    std::copy_n(text.begin(), std::min<std::size_t>(text.size(), 31), fixed.begin());
    out.insert(out.end(), fixed.begin(), fixed.end());
}

std::string Connection(std::size_t link) {
    return "connection " + std::to_string(link);
}

// The client's request ids that the server answers.
constexpr uint16_t kHandshake = 1;
constexpr uint16_t kHandshakeReconnect = 2;
constexpr uint16_t kPing = 5;
constexpr uint16_t kTongHistory = 119;
constexpr uint16_t kTongChat = 120;
// The guild history message and its chat part: a chat line is the speaker, the time and the
// text in 128 bytes, zero-padded.
constexpr uint16_t kTongHistoryRespond = 164;
constexpr uint8_t kChatHistory = 2;
constexpr std::size_t kChatTextBytes = 128;

// One guild chat line as the history carries it, from the body of a chat request (the text's
// UTF-8 bytes and a zero byte).
GameServerPeer::Bytes ChatLine(uint32_t speaker, int32_t time, const GameServerPeer::Bytes& body) {
    GameServerPeer::Bytes line;
    PutU32(line, speaker);
    PutU32(line, static_cast<uint32_t>(time));
    // Without a zero byte in the body, the whole body is the text.
    const auto end = std::find(body.begin(), body.end(), uint8_t{0});
    const std::size_t length =
        std::min<std::size_t>(static_cast<std::size_t>(end - body.begin()), kChatTextBytes - 1);
    line.insert(line.end(), body.begin(), body.begin() + static_cast<std::ptrdiff_t>(length));
    // Pads to 136 bytes, 8 for speaker and time and 128 for the text. Since at most 127 text bytes
    // were copied, the last byte stays zero.
    line.resize(8 + kChatTextBytes, 0);
    return line;
}

}  // namespace

// Goes through SetRule, so the ping rule can be replaced or removed like one a test adds.
GameServerPeer::GameServerPeer() {
    SetAnswerPings(true);
}

// m_Peer is declared first and so destroyed last. It has to be stopped here, while the lock, rules
// and maps that its handler and timed tasks use still exist.
GameServerPeer::~GameServerPeer() {
    Stop();
}

// Both settings reach only links accepted after they are made, so they come before the peer
// listens. The handler holds this, so the object must stay in place while the peer runs.
bool GameServerPeer::Start() {
    m_Peer.SetKeyFrameOnAccept(kRecvValue, kSendValue);
    m_Peer.SetOnPayload([this](PeerLink& link, const Bytes& payload) { OnPayload(link, payload); });
    return m_Peer.Start();
}

void GameServerPeer::Stop() {
    m_Peer.Stop();
}

void GameServerPeer::SetHandshakeState(uint8_t state) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_HandshakeState = state;
}

void GameServerPeer::SetReconnectState(uint8_t state) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_ReconnectState = state;
}

void GameServerPeer::SetSessionKey(const Key& key) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Key = key;
}

void GameServerPeer::SetAfterHandshake(std::vector<Payload> payloads) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_AfterHandshake = std::move(payloads);
}

void GameServerPeer::SetAfterReconnect(std::vector<Payload> payloads) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_AfterReconnect = std::move(payloads);
}

void GameServerPeer::SetRule(Rule rule) {
    std::lock_guard<std::mutex> lock(m_Lock);
    // Only an identical prefix counts as the same rule; one that merely overlaps is kept beside
    // it, and AnswerOf chooses between them. The fresh RuleState is what sets the answer count
    // back to zero.
    auto same = std::find_if(m_Rules.begin(), m_Rules.end(), [&](const RuleState& state) {
        return state.m_Rule.m_Request == rule.m_Request && state.m_Rule.m_Prefix == rule.m_Prefix;
    });
    if (same != m_Rules.end()) {
        *same = RuleState{std::move(rule)};
    } else {
        m_Rules.push_back(RuleState{std::move(rule)});
    }
}

// Takes the ping rule away too, so pings go unanswered until a rule for them is set again.
void GameServerPeer::ClearRules() {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Rules.clear();
}

void GameServerPeer::SetAnswerPings(bool answer) {
    if (answer) {
        // One answer holding one payload; as the last answer repeats, every ping gets it.
        SetRule({kPing, {}, {{PingSignal(0)}}});
        return;
    }
    // Locked only past the branch above, because SetRule takes m_Lock itself and the mutex is not
    // recursive.
    std::lock_guard<std::mutex> lock(m_Lock);
    // Ping rules with a prefix are left in place; only the catch-all one goes.
    std::erase_if(m_Rules, [](const RuleState& state) {
        return state.m_Rule.m_Request == kPing && state.m_Rule.m_Prefix.empty();
    });
}

void GameServerPeer::SetDrop(uint16_t request, std::chrono::milliseconds delay) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Drop = ScriptedDrop{request, delay};
}

// Disarms a drop that still waits for its request. One whose request was already answered has left
// m_Drop and closes its connection all the same.
void GameServerPeer::ClearDrop() {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Drop.reset();
}

// Appended at the end, so the indexes held by running pushes and by m_PushesStarted stay right. A
// connection that sent the trigger earlier starts the new push at its next matching request.
void GameServerPeer::AddPush(Push push) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Pushes.push_back(std::move(push));
}

// Running pushes hold only an index, and a push added later may get that index again. The new
// generation keeps the old tasks from sending the newcomer's answers, and clearing the flags lets
// new pushes start on connections that had already run some.
void GameServerPeer::ClearPushes() {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Pushes.clear();
    m_PushesStarted.clear();
    ++m_PushGeneration;
}

// Picks the pushes under the lock but starts them after it, since RunPush locks m_Lock itself.
void GameServerPeer::StartPushes(PeerLink& link, const Request& request) {
    std::vector<std::size_t> starting;
    uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        std::vector<bool>& started = m_PushesStarted[link.Index()];
        // Grows the flags for pushes added since this connection's last request; the earlier flags
        // keep their values.
        started.resize(m_Pushes.size(), false);
        for (std::size_t i = 0; i < m_Pushes.size(); ++i) {
            const Push& push = m_Pushes[i];
            const bool fits =
                push.m_After == request.m_ID && request.m_Body.size() >= push.m_Prefix.size() &&
                std::equal(push.m_Prefix.begin(), push.m_Prefix.end(), request.m_Body.begin());
            // A push without answers is never started, because RunPush indexes its answers without
            // a check.
            if (fits && !started[i] && !push.m_Answers.empty()) {
                started[i] = true;
                starting.push_back(i);
            }
        }
        // Read under the same lock as the indexes, so a ClearPushes before RunPush gets to them
        // makes them stale together.
        generation = m_PushGeneration;
    }
    for (std::size_t i : starting) {
        RunPush(std::weak_ptr<PeerLink>(link.shared_from_this()), i, 0, generation);
    }
}

// Each call schedules a single answer, and the task calls RunPush again for the one after it. The
// weak pointer keeps a waiting task from holding a closed connection alive.
void GameServerPeer::RunPush(std::weak_ptr<PeerLink> weak, std::size_t push, std::size_t next,
                             uint64_t generation) {
    std::chrono::milliseconds every{0};
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (generation != m_PushGeneration || push >= m_Pushes.size()) {
            return;
        }
        every = m_Pushes[push].m_Every;
    }
    m_Peer.RunAfter(every, [this, weak, push, next, generation] {
        auto link = weak.lock();
        if (!link) {
            return;
        }
        std::vector<Bytes> payloads;
        std::size_t after = 0;
        bool more = false;
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            // Checked again because the pushes may have been cleared during the delay.
            if (generation != m_PushGeneration || push >= m_Pushes.size()) {
                return;
            }
            const Push& p = m_Pushes[push];
            auto known = m_Roles.find(link->Index());
            // Looked up for each answer, so a later handshake on the connection changes the role
            // in the answers that follow.
            const uint32_t role = known != m_Roles.end() ? known->second : 0;
            for (const Payload& payload : p.m_Answers[next]) {
                payloads.push_back(Filled(payload, role));
            }
            after = next + 1;
            // With three answers, next runs 0, 1, 2, 0 and so on when repeating; otherwise after
            // reaches 3 and the push ends.
            if (after == p.m_Answers.size() && p.m_Repeat) {
                after = 0;
            }
            more = after < p.m_Answers.size();
        }
        // Sent outside the lock from filled copies. A failed send ends the push, and as its
        // started flag stays set, a later trigger does not revive it on this connection.
        for (const Bytes& payload : payloads) {
            if (!link->SendFrame(payload)) {
                return;
            }
        }
        if (more) {
            RunPush(weak, push, after, generation);
        }
    });
}

// The result points into m_Rules, so it holds only until the lock is released or the rules change.
// An answer without payloads is still a match: it is counted and logged, though nothing is sent.
const GameServerPeer::Answer* GameServerPeer::AnswerOf(const Request& request, std::string& log) {
    RuleState* best = nullptr;
    for (RuleState& state : m_Rules) {
        const Bytes& prefix = state.m_Rule.m_Prefix;
        // Rules without answers are passed over, so a shorter prefix can answer instead and the
        // size minus one below cannot wrap. The length test must come before the comparison, which
        // would otherwise read past the body.
        if (state.m_Rule.m_Request != request.m_ID || state.m_Rule.m_Answers.empty() ||
            prefix.size() > request.m_Body.size() ||
            !std::equal(prefix.begin(), prefix.end(), request.m_Body.begin())) {
            continue;
        }
        // With prefixes {} and {7}, a body 7 1 goes to the second rule and a body 8 1 to the
        // first. Ties cannot arise: two equally long prefixes that fit one body are identical, and
        // SetRule keeps one of those.
        if (best == nullptr || prefix.size() > best->m_Rule.m_Prefix.size()) {
            best = &state;
        }
    }
    if (best == nullptr) {
        return nullptr;
    }
    if (!best->m_Rule.m_Log.empty()) {
        log = FilledLog(best->m_Rule.m_Log, request.m_Body);
    }
    const auto& answers = best->m_Rule.m_Answers;
    // For two answers the count 0, 1, 2, 3 picks index 0, 1, 1, 1.
    return &answers[std::min(best->m_Answered++, answers.size() - 1)];
}

void GameServerPeer::OnPayload(PeerLink& link, const Bytes& payload) {
    Request request;
    request.m_Link = link.Index();
    // Bytes 0 and 1 are the id, 2 to 5 the logic frame and the rest the body: 05 00 2A 00 00 00 is
    // request 5 at frame 42. A shorter payload is still recorded, as id 0 with an empty body.
    if (payload.size() >= 6) {
        request.m_ID = static_cast<uint16_t>(payload[0] | payload[1] << 8);
        request.m_Frame = ReadU32(payload.data() + 2);
        request.m_Body.assign(payload.begin() + 6, payload.end());
    }
    const bool handshake = request.m_ID == kHandshake || request.m_ID == kHandshakeReconnect;
    std::vector<Bytes> answers;
    std::string ruleLog;
    std::optional<std::chrono::milliseconds> dropAfter;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Requests.push_back(request);
        // The role id opens the handshake's body. A handshake too short to hold one leaves the
        // connection's earlier role as it was.
        if (handshake && request.m_Body.size() >= 4) {
            m_Roles[request.m_Link] = ReadU32(request.m_Body.data());
        }
        auto known = m_Roles.find(request.m_Link);
        const uint32_t role = known != m_Roles.end() ? known->second : 0;
        if (handshake) {
            const uint8_t state = request.m_ID == kHandshake ? m_HandshakeState : m_ReconnectState;
            if (state != 0) {
                answers.push_back(HandshakeRespond(state, m_Key));
            }
            // States 1 and 3 bring the follow-up payloads after either handshake; another non-zero
            // state gets the respond message alone.
            if (state == 1 || state == 3) {
                for (const Payload& next :
                     request.m_ID == kHandshake ? m_AfterHandshake : m_AfterReconnect) {
                    answers.push_back(Filled(next, role));
                }
            }
        } else if (const Answer* answer = AnswerOf(request, ruleLog)) {
            for (const Payload& next : *answer) {
                answers.push_back(Filled(next, role, request.m_Body));
            }
        }
        // Runs after the rules, so the echoed history follows their payloads. A chat request is
        // kept here even when a rule answers it too.
        if (m_EchoGuildChat && !handshake) {
            EchoGuildChat(request, role, answers);
        }
        // A request that gets no payload leaves the drop armed. Handshake ids can trigger it as
        // well, and the reset makes it fire once.
        if (!answers.empty() && m_Drop && m_Drop->m_Request == request.m_ID) {
            dropAfter = m_Drop->m_Delay;
            m_Drop.reset();
        }
    }
    // Waiters wake when the request is recorded, before its answers are sent, so a return from
    // WaitRequests does not mean that the client has been answered.
    m_Changed.notify_all();
    for (const Bytes& answer : answers) {
        link.SendFrame(answer);
    }
    if (!handshake) {
        // Started after the answers went out, so even a push without delay comes behind them.
        // Handshakes do not start pushes.
        StartPushes(link, request);
    }
    if (!ruleLog.empty()) {
        game::ZvLog::Info("test peer: game server got request " + std::to_string(request.m_ID) +
                          " on " + Connection(request.m_Link) + ": " + ruleLog);
    }
    if (answers.empty()) {
        return;
    }
    game::ZvLog::Info("test peer: game server answered request " + std::to_string(request.m_ID) +
                      " on " + Connection(request.m_Link) + " with " +
                      std::to_string(answers.size()) +
                      (answers.size() == 1 ? " payload" : " payloads"));
    if (dropAfter) {
        game::ZvLog::Info("test peer: game server drops " + Connection(request.m_Link) + " in " +
                          std::to_string(dropAfter->count()) + " ms");
        m_Peer.RunAfter(*dropAfter, [weak = std::weak_ptr<PeerLink>(link.shared_from_this())] {
            if (auto dropped = weak.lock()) {
                // Logged first, so whoever sees the connection go also finds the line; closed as
                // by a server process that went away: the client reads the end of the stream.
                game::ZvLog::Info("test peer: game server dropped " + Connection(dropped->Index()));
                dropped->Close();
            }
        });
    }
}

// Chat lines are kept only while echo is on. Turning it off does not forget those already kept;
// they return once it is on again.
void GameServerPeer::SetEchoGuildChat(bool echo) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_EchoGuildChat = echo;
}

void GameServerPeer::EchoGuildChat(const Request& request, uint32_t role,
                                   std::vector<Bytes>& answers) {
    // Lines are not removed once sent, so every history answer on the connection repeats the
    // earlier ones.
    std::vector<Bytes>& lines = m_GuildChat[request.m_Link];
    if (request.m_ID == kTongChat) {
        lines.push_back(ChatLine(role, game::ZvTime::GetNowUnixTime(), request.m_Body));
        return;
    }
    if (request.m_ID != kTongHistory || lines.empty()) {
        return;
    }
    // Added to whatever the rules answered: the chat lines since the connection began, after
    // the chat version the client holds.
    const uint32_t version =
        request.m_Body.size() >= 8 ? ReadU32(request.m_Body.data() + 4) + 1u : 1u;
    // The body is the kind, a zero byte, the version, a one-byte count and then the lines. A
    // client that holds version 7 gets 8; a request too short to name a version gets 1.
    Bytes body{kChatHistory, 0};
    PutU32(body, version);
    // The count has to fit one byte, so the newest 255 lines are sent: of 300, those from index 45
    // on. At 136 bytes a line the message is at most 34691 bytes, within its 16-bit size.
    const std::size_t count = std::min<std::size_t>(lines.size(), 255);
    body.push_back(static_cast<uint8_t>(count));
    for (std::size_t i = lines.size() - count; i < lines.size(); ++i) {
        body.insert(body.end(), lines[i].begin(), lines[i].end());
    }
    answers.push_back(VariableMessage(kTongHistoryRespond, body));
}

// Returns a copy, so the caller can walk it while the peer's thread records more.
std::vector<GameServerPeer::Request> GameServerPeer::Requests() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Requests;
}

std::vector<GameServerPeer::Request> GameServerPeer::Requests(uint16_t id) const {
    std::lock_guard<std::mutex> lock(m_Lock);
    std::vector<Request> out;
    std::copy_if(m_Requests.begin(), m_Requests.end(), std::back_inserter(out),
                 [id](const Request& r) { return r.m_ID == id; });
    return out;
}

// Counts everything since the peer was made, not since the call, so waiting for a second request
// of an id takes a count of 2. Returns at once when enough have come, and false when the timeout
// passes first.
bool GameServerPeer::WaitRequests(uint16_t id, std::size_t count,
                                  std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(m_Lock);
    return m_Changed.wait_for(lock, timeout, [&] {
        return static_cast<std::size_t>(
                   std::count_if(m_Requests.begin(), m_Requests.end(),
                                 [id](const Request& r) { return r.m_ID == id; })) >= count;
    });
}

std::shared_ptr<PeerLink> GameServerPeer::WaitLink(std::size_t index,
                                                   std::chrono::milliseconds timeout) {
    return m_Peer.WaitLink(index, timeout);
}

// The zero timeout only looks the link up: a connection not accepted yet gives false instead of a
// wait.
bool GameServerPeer::SendPayload(std::size_t link, std::span<const uint8_t> payload) {
    auto peerLink = m_Peer.WaitLink(link, std::chrono::milliseconds(0));
    return peerLink != nullptr && peerLink->SendFrame(payload);
}

void GameServerPeer::Drop(std::size_t link) {
    if (auto peerLink = m_Peer.WaitLink(link, std::chrono::milliseconds(0))) {
        peerLink->Reset();
    }
}

// For the body 5 1, the text "map {0} of {9}" becomes "map 5 of -".
std::string GameServerPeer::FilledLog(const std::string& text, const Bytes& body) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('{', at);
        const std::size_t close = open == std::string::npos ? open : text.find('}', open);
        std::size_t index = 0;
        const char* first = open == std::string::npos ? nullptr : text.data() + open + 1;
        const char* last = close == std::string::npos ? nullptr : text.data() + close;
        // The digits must reach right up to the closing brace, so "{}" and "{1a}" are not
        // placeholders.
        const bool number = first != nullptr && last != nullptr && first != last &&
                            std::from_chars(first, last, index).ptr == last;
        if (!number) {
            // Not a placeholder: the brace stays as written.
            const std::size_t stop = open == std::string::npos ? text.size() : open + 1;
            // Copies through the opening brace only, so the scan moves on and still finds a
            // placeholder nested behind it: in "{a{1}}" the inner "{1}" is filled.
            out.append(text, at, stop - at);
            at = stop;
            continue;
        }
        out.append(text, at, open - at);
        out += index < body.size() ? std::to_string(body[index]) : std::string("-");
        at = close + 1;
    }
    return out;
}

GameServerPeer::Bytes GameServerPeer::Filled(const Payload& payload, uint32_t role,
                                             std::span<const uint8_t> body) {
    // Fills a copy, so the scripted payload keeps its placeholders and gets fresh values each time
    // it is sent.
    Bytes out = payload.m_Bytes;
    for (const Fill& fill : payload.m_Fills) {
        // A placeholder that does not fit whole is skipped and its bytes stay as scripted. The
        // first test keeps the subtraction from wrapping, and subtracting avoids an overflow that
        // adding 4 to a huge offset could cause.
        if (fill.m_Offset > out.size() || out.size() - fill.m_Offset < 4) {
            continue;
        }
        if (fill.m_Kind == Fill::Kind::kBody) {
            for (std::size_t i = 0; i < 4; ++i) {
                // Here m_Add is a position in the body, not an amount: 4 on a body of six bytes
                // gives bytes 4 and 5, then two zeros.
                const std::size_t at = static_cast<std::size_t>(fill.m_Add) + i;
                out[fill.m_Offset + i] = at < body.size() ? body[at] : 0;
            }
            continue;
        }
        int64_t value = fill.m_Kind == Fill::Kind::kRole  ? role
                        : fill.m_Kind == Fill::Kind::kNow ? game::ZvTime::GetNowUnixTime()
                                                          : game::ZvTime::GetTimeZone();
        // m_Add applies to all three number kinds, so role 100 with 5 goes out as 105. The sum is
        // made in 64 bits and cut to its low 32.
        const auto word = static_cast<uint32_t>(value + fill.m_Add);
        for (int i = 0; i < 4; ++i) {
            out[fill.m_Offset + i] = static_cast<uint8_t>(word >> (8 * i));
        }
    }
    return out;
}

GameServerPeer::Bytes GameServerPeer::Message(uint16_t id, std::span<const uint8_t> body) {
    Bytes out;
    out.reserve(2 + body.size());
    PutU16(out, id);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// The size counts the id and the size field itself, so a body of 3 bytes carries 7. The body may
// be at most 65531 bytes for that to fit 16 bits.
GameServerPeer::Bytes GameServerPeer::VariableMessage(uint16_t id, std::span<const uint8_t> body) {
    return VariableMessageWithSize(id, static_cast<uint16_t>(body.size() + 4), body);
}

// Writes the size as given, without comparing it with the body.
GameServerPeer::Bytes GameServerPeer::VariableMessageWithSize(uint16_t id, uint16_t size,
                                                              std::span<const uint8_t> body) {
    Bytes out;
    out.reserve(4 + body.size());
    PutU16(out, id);
    PutU16(out, size);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// Puts nothing between the messages, so a reader must know from each id or size where the next
// begins.
GameServerPeer::Bytes GameServerPeer::Join(const std::vector<Bytes>& messages) {
    Bytes out;
    for (const Bytes& m : messages) {
        out.insert(out.end(), m.begin(), m.end());
    }
    return out;
}

// The same message id 1 answers both handshakes; only the state differs. The key's 16 bytes are
// present whatever the state.
GameServerPeer::Bytes GameServerPeer::HandshakeRespond(uint8_t state, const Key& key) {
    Bytes body{state};
    body.insert(body.end(), key.begin(), key.end());
    return Message(1, body);
}

GameServerPeer::Bytes GameServerPeer::ServerTime(int32_t frame, int32_t serverTime,
                                                 int32_t serverZone) {
    Bytes body;
    PutU32(body, static_cast<uint32_t>(frame));
    PutU32(body, static_cast<uint32_t>(serverTime));
    PutU32(body, static_cast<uint32_t>(serverZone));
    return Message(3, body);
}

GameServerPeer::Bytes GameServerPeer::LoadingAdvice(uint16_t mapID) {
    Bytes body;
    PutU16(body, mapID);
    return Message(4, body);
}

GameServerPeer::Bytes GameServerPeer::EnterSceneCompleted() {
    return Message(5);
}

GameServerPeer::Bytes GameServerPeer::SwitchServer(uint32_t roleID, const Key& key,
                                                   const std::string& address, uint32_t ip,
                                                   uint16_t port) {
    Bytes body;
    PutU32(body, roleID);
    body.insert(body.end(), key.begin(), key.end());
    // The address has a fixed 128 bytes, of which the text fills at most 127, so a zero ends it
    // and the ip and port keep their places.
    Bytes text(128, 0);
    std::copy_n(address.begin(), std::min<std::size_t>(address.size(), 127), text.begin());
    body.insert(body.end(), text.begin(), text.end());
    PutU32(body, ip);
    PutU16(body, port);
    return Message(7, body);
}

GameServerPeer::Bytes GameServerPeer::SwitchMap(bool loadFinish, uint16_t mapID, int32_t x,
                                                int32_t y, int32_t z) {
    Bytes body{static_cast<uint8_t>(loadFinish ? 1 : 0)};
    PutU16(body, mapID);
    // Four zero bytes stand between the map and the position; without them x, y and z would move.
    PutU32(body, 0);
    PutU32(body, static_cast<uint32_t>(x));
    PutU32(body, static_cast<uint32_t>(y));
    PutU32(body, static_cast<uint32_t>(z));
    return Message(8, body);
}

GameServerPeer::Bytes GameServerPeer::RemoteReconnectNotify() {
    return Message(9);
}

GameServerPeer::Bytes GameServerPeer::PingSignal(uint32_t value) {
    Bytes body;
    PutU32(body, value);
    return Message(10, body);
}

GameServerPeer::Bytes GameServerPeer::SyncNewPlayer(const PlayerInfo& p) {
    Bytes body;
    PutU32(body, p.m_ID);
    PutU32(body, static_cast<uint32_t>(p.m_Cup));
    PutU32(body, p.m_TongID);
    PutU16(body, p.m_Serial);
    // The order in this list is the order on the wire. With the words and the 32-byte name around
    // it, the body is 67 bytes.
    body.insert(body.end(), {p.m_HeadIndex, p.m_HeadBoxIndex, p.m_Face, p.m_Direction, p.m_WinPct});
    // The coordinate takes bits 0 to 16 and the height bits 17 to 28: x 100 at the ground height
    // 2048 is 0x10000064.
    PutU32(body, Packed(p.m_X, Field(p.m_Z, 17, 12)));
    PutU32(body, Packed(p.m_Y, Field(p.m_MoveState, 17, 5)));
    PutU32(body, Packed(p.m_DestX, Field(p.m_Speed, 17, 11)));
    PutU32(body, Packed(p.m_DestY, Field(p.m_Force, 17, 5)));
    PutFixedText(body, p.m_NickName);
    return Message(11, body);
}

// Variable in size because the name is optional: the body is 40 bytes without it and 72 with it.
GameServerPeer::Bytes GameServerPeer::SyncNewNpc(const NpcInfo& n) {
    Bytes body;
    PutU32(body, n.m_ID);
    PutU32(body, n.m_Employer);
    PutU16(body, n.m_TemplateID);
    PutU16(body, n.m_ModelID);
    PutU16(body, n.m_Serial);
    PutU16(body, n.m_CardLevel);
    PutU16(body, n.m_AttackSpeed);
    body.insert(body.end(),
                {n.m_Force, n.m_Direction, n.m_Face, n.m_CardID, n.m_StarLevel, n.m_PosIndex});
    // Decides both bit 31 of the next word and whether the name follows, so the flag and the
    // length always agree.
    const bool named = !n.m_Name.empty();
    PutU32(body, Packed(n.m_X, Field(n.m_Z, 17, 12) | Field(n.m_DisableOnBirth, 29, 1) |
                                   Field(n.m_SystemShield, 30, 1) | Field(named, 31, 1)));
    // The defaults, move state 1 and object type 2, add 0x820000 to y.
    PutU32(body, Packed(n.m_Y, Field(n.m_MoveState, 17, 5) | Field(n.m_ObjectType, 22, 8)));
    PutU32(body, Packed(n.m_DestX, Field(n.m_Speed, 17, 11)));
    PutU32(body, Packed(n.m_DestY, Field(n.m_OutBattleGround, 25, 1)));
    if (named) {
        PutFixedText(body, n.m_Name);
    }
    return VariableMessage(12, body);
}

GameServerPeer::Bytes GameServerPeer::SyncNewDoodad(uint32_t id, uint16_t templateID,
                                                    uint16_t serial, int32_t x, int32_t y,
                                                    int32_t z, uint8_t kind, uint8_t face,
                                                    uint8_t state) {
    Bytes body;
    PutU32(body, id);
    PutU16(body, templateID);
    PutU16(body, serial);
    // 17, 12 and 3 bits fill the word exactly; a kind above 7 loses its upper bits.
    PutU32(body, Packed(x, Field(z, 17, 12) | Field(kind, 29, 3)));
    PutU32(body, Packed(y, Field(face, 17, 8) | Field(state, 25, 3)));
    return Message(13, body);
}

GameServerPeer::Bytes GameServerPeer::RemoveCharacter(uint32_t id) {
    Bytes body;
    PutU32(body, id);
    // A zero byte closes the body, which makes the whole message 7 bytes.
    body.push_back(0);
    return Message(14, body);
}

GameServerPeer::Bytes GameServerPeer::SyncMoveState(const MoveStateInfo& m) {
    Bytes body;
    PutU32(body, m.m_ID);
    body.insert(body.end(), {m.m_FrameCounter, m.m_NextTileX, m.m_NextTileY});
    PutU32(body, Packed(m.m_X, Field(m.m_Z, 17, 12)));
    // The move state takes bits 17 to 21 and the face 22 to 29; bit 30 stays zero below the
    // obstacle flag.
    PutU32(body, Packed(m.m_Y, Field(m.m_MoveState, 17, 5) | Field(m.m_Face, 22, 8) |
                                   Field(m.m_IgnoreObstacle, 31, 1)));
    PutU32(body, Packed(m.m_DestX, Field(m.m_Speed, 17, 11)));
    // The direction sits in bits 17 to 24, right under the flag in bit 25. The four packed words
    // bring the body to 23 bytes.
    PutU32(body,
           Packed(m.m_DestY, Field(m.m_Direction, 17, 8) | Field(m.m_OutBattleGround, 25, 1)));
    return Message(16, body);
}

}  // namespace testpeer
