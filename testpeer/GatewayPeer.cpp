/*
 * Plays the gateway side of the login protocol from scripted state and keeps a record of what
 * clients asked. A payload from the frame peer is parsed by ParseRequest, recorded and turned into
 * answers by AnswersFor under m_Lock, then sent once the lock is free. The setters take the same
 * lock, so a change applies from the next request handled. Role creation, renaming and deletion
 * edit the m_Roles that a later verification lists, whichever connection asks. The Push functions
 * skip this path and write straight to the newest link.
 */
#include "testpeer/GatewayPeer.h"

#include <algorithm>
#include <utility>

#include "net/BinaryReader.h"
#include "net/BinaryWriter.h"
#include "net/ByteStream.h"
#include "net/GatewayProtocol.h"
#include "net/GatewayResultCode.h"

namespace testpeer {

using namespace game;

namespace {

using Bytes = std::vector<uint8_t>;

// Copies the bytes into a vector of their own, so the result outlives the caller's local stream.
Bytes Take(ByteStream& stream) {
    auto bytes = stream.Bytes();
    return Bytes(bytes.begin(), bytes.end());
}

// A fixed text cut to its width, as a gateway that never sends a field too wide.
void WriteFixed(BinaryWriter& writer, const std::string& text, int32_t width) {
    // The width is only an upper limit for substr: with width 4, "abcdef" becomes "abcd" while
    // "abc" passes whole. A text as long as the field fills it, with no zero after it.
    writer.WriteFixedText(std::string_view(text).substr(0, static_cast<std::size_t>(width)),
                          static_cast<std::size_t>(width));
}

// The count includes the closing zero: 4 with the bytes a, b, c, 0 gives "abc", and 1 with a
// single zero gives an empty text. A count of 0 is refused first because bytes.back() needs at
// least one byte.
bool ReadTerminated(BinaryReader& reader, uint8_t count, std::string& text) {
    if (count == 0) {
        return false;
    }
    Bytes bytes;
    if (!reader.ReadBytes(count, bytes) || bytes.back() != 0) {
        return false;
    }
    text.assign(bytes.begin(), bytes.end() - 1);
    return true;
}

}  // namespace

bool GatewayPeer::Start(uint16_t port) {
    // The key values and the handler are set before listening starts, so they are in place for the
    // first connection. The handler holds a plain this pointer, so this object must outlive the
    // calls made to it.
    m_Peer.SetKeyFrameOnAccept(kKeyRecvValue, kKeySendValue);
    m_Peer.SetOnPayload(
        [this](PeerLink& link, const std::vector<uint8_t>& payload) { OnPayload(link, payload); });
    return m_Peer.Start(port);
}

void GatewayPeer::Stop() {
    m_Peer.Stop();
}

void GatewayPeer::SetHandshakeResult(uint8_t result) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_HandshakeResult = result;
}

void GatewayPeer::SetVerifyResult(uint32_t value) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_VerifyResult = value;
}

// Replaces the whole list but leaves m_NextRoleID alone. Creation hands out ids from 5001 up, so
// roles set here need other ids if renaming and deletion are to find the right one.
void GatewayPeer::SetRoles(std::vector<Role> roles) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Roles = std::move(roles);
}

std::vector<GatewayPeer::Role> GatewayPeer::Roles() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Roles;
}

void GatewayPeer::SetCreateResult(uint8_t result) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_CreateResult = result;
}

void GatewayPeer::SetRenameResult(uint8_t result) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_RenameResult = result;
}

void GatewayPeer::SetLoginResult(uint8_t result) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_LoginResult = result;
}

// The positions are not used up by a login: each later one is queued with the same list until an
// empty list is set.
void GatewayPeer::SetQueue(std::vector<uint32_t> positions) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Queue = std::move(positions);
}

void GatewayPeer::SetGameServer(const GameServer& server) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_GameServer = server;
}

void GatewayPeer::SetAnswerPings(bool answer) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_AnswerPings = answer;
}

// There is one entry per id, so a second call before the request arrives replaces the first. The
// whole list answers a single request, after which the scripted answers return; an empty list
// leaves that one request unanswered.
void GatewayPeer::SetLiteralAnswer(uint8_t requestId, std::vector<std::vector<uint8_t>> payloads) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Literal[requestId] = std::move(payloads);
}

std::vector<GatewayPeer::Request> GatewayPeer::Requests() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Requests;
}

std::size_t GatewayPeer::CountRequests(uint8_t id) const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return static_cast<std::size_t>(std::count_if(m_Requests.begin(), m_Requests.end(),
                                                  [id](const Request& r) { return r.m_Id == id; }));
}

// Links are indexed from 0, so with three links this asks for index 2. The test for 0 keeps count
// - 1 from wrapping round, and the zero timeout keeps the call from waiting.
std::shared_ptr<PeerLink> GatewayPeer::Newest() {
    std::size_t count = m_Peer.LinkCount();
    return count == 0 ? nullptr : m_Peer.WaitLink(count - 1, std::chrono::milliseconds(0));
}

bool GatewayPeer::Push(const std::vector<uint8_t>& payload) {
    auto link = Newest();
    return link != nullptr && link->SendFrame(payload);
}

bool GatewayPeer::PushKick() {
    return Push({GATEWAY_TO_CLIENT_PROTOCOL_KICK_ACCOUNT_NOTIFY});
}

bool GatewayPeer::PushErrorCode(uint8_t code) {
    return Push(ErrorCodeMessage(code));
}

bool GatewayPeer::PushQueuePosition(uint32_t position) {
    return Push(QueueStateMessage(position));
}

// Grants the login whatever m_LoginResult says. The queue positions and m_QueuedRoleID stay as
// they are, so the next game login is queued again. With no login queued the answer names role 0.
bool GatewayPeer::ReleaseQueue() {
    uint32_t roleID = 0;
    GameServer server;
    {
        // Both values are copied under one lock so that they belong together, and the socket write
        // then happens without holding it.
        std::lock_guard<std::mutex> lock(m_Lock);
        roleID = m_QueuedRoleID;
        server = m_GameServer;
    }
    return Push(LoginGameAnswer(GATEWAY_LOGIN_GAME_RESULT_CODE_SUCCESS, roleID, server));
}

// The order of the writes is the wire layout. The list, create and rename answers all embed this
// record, so a change here changes all three.
std::vector<uint8_t> GatewayPeer::RoleRecord(const Role& role) {
    ByteStream stream;
    BinaryWriter writer(stream);
    writer.WriteUInt32(role.m_RoleID);
    WriteFixed(writer, role.m_Account, gateway::kAccountWidth);
    WriteFixed(writer, role.m_RoleName, gateway::kRoleNameWidth);
    // The parentheses matter: they ask for that many zero bytes, where braces would make a list of
    // two values. The gaps keep the fields after them at their offsets.
    writer.WriteBytes(Bytes(gateway::kRoleGap1, 0));
    writer.WriteUInt8(role.m_CanRename ? 1 : 0);
    writer.WriteBytes(Bytes(gateway::kRoleGap2, 0));
    WriteFixed(writer, role.m_ServerName, gateway::kServerNameWidth);
    writer.WriteUInt32(role.m_ServerID);
    return Take(stream);
}

// A null role ends the message after the id, count and index, which is how an empty list is
// announced.
std::vector<uint8_t> GatewayPeer::RoleListMessage(uint32_t count, uint32_t index,
                                                  const Role* role) {
    ByteStream stream;
    BinaryWriter writer(stream);
    writer.WriteUInt8(GATEWAY_TO_CLIENT_PROTOCOL_SYNC_ROLE_LIST);
    writer.WriteUInt32(count);
    writer.WriteUInt32(index);
    if (role != nullptr) {
        writer.WriteBytes(RoleRecord(*role));
    }
    return Take(stream);
}

// The layout is the same for each result, so a refusal or a queued answer still needs a server to
// fill the fields; the caller decides what it holds.
std::vector<uint8_t> GatewayPeer::LoginGameAnswer(uint8_t result, uint32_t roleID,
                                                  const GameServer& server) {
    ByteStream stream;
    BinaryWriter writer(stream);
    writer.WriteUInt8(GATEWAY_TO_CLIENT_PROTOCOL_LOGIN_GAME_RESPOND);
    writer.WriteUInt8(result);
    writer.WriteUInt32(roleID);
    WriteFixed(writer, server.m_Address, gateway::kAddressWidth);
    WriteFixed(writer, server.m_UserSig, gateway::kUserSigWidth);
    writer.WriteUInt32(server.m_IP);
    writer.WriteUInt32(server.m_Port);
    writer.WriteBytes(server.m_Key);
    return Take(stream);
}

// Without a role the answer is just the id and the result, two bytes.
std::vector<uint8_t> GatewayPeer::CreateRoleAnswer(uint8_t result, const Role* role) {
    Bytes payload{GATEWAY_TO_CLIENT_PROTOCOL_CREATE_ROLE_RESPOND, result};
    if (role != nullptr) {
        Bytes record = RoleRecord(*role);
        payload.insert(payload.end(), record.begin(), record.end());
    }
    return payload;
}

// Unlike the create answer, this one names the role id even when no record follows.
std::vector<uint8_t> GatewayPeer::RenameAnswer(uint8_t result, uint32_t roleID, const Role* role) {
    ByteStream stream;
    BinaryWriter writer(stream);
    writer.WriteUInt8(GATEWAY_TO_CLIENT_PROTOCOL_RENAME_RESPOND);
    writer.WriteUInt8(result);
    writer.WriteUInt32(roleID);
    if (role != nullptr) {
        writer.WriteBytes(RoleRecord(*role));
    }
    return Take(stream);
}

std::vector<uint8_t> GatewayPeer::QueueStateMessage(uint32_t position) {
    ByteStream stream;
    BinaryWriter writer(stream);
    writer.WriteUInt8(GATEWAY_TO_CLIENT_PROTOCOL_SYNC_QUEUE_STATE);
    writer.WriteUInt32(position);
    return Take(stream);
}

std::vector<uint8_t> GatewayPeer::ErrorCodeMessage(uint8_t code) {
    return {GATEWAY_TO_CLIENT_PROTOCOL_SYNC_ERROR_CODE, code};
}

// Accepts a payload only if its fields use it up exactly: a ping is the id and four bytes of time,
// so a sixth byte makes it fail. The request is reset first, so nothing from an earlier parse
// stays in it, but after a false return it may be partly filled.
bool GatewayPeer::ParseRequest(const std::vector<uint8_t>& payload, Request& request) {
    ByteStream stream;
    stream.Assign(payload);
    BinaryReader reader(stream);
    request = Request{};
    if (!reader.ReadUInt8(request.m_Id)) {
        return false;
    }
    bool ok = true;
    switch (request.m_Id) {
        case CLIENT_TO_GATEWAY_PROTOCOL_PING_REQUEST:
            ok = reader.ReadUInt32(request.m_Time);
            break;
        case CLIENT_TO_GATEWAY_PROTOCOL_HANDSHAKE_REQUEST:
        case CLIENT_TO_GATEWAY_PROTOCOL_GIVEUP_QUEUE_REQUEST:
            break;
        case CLIENT_TO_GATEWAY_PROTOCOL_ACCOUNT_VERIFY_REQUEST: {
            uint8_t counts[3] = {};
            // The three counts come together ahead of the three texts, and the && chain keeps that
            // reading order. Counts 4, 3 and 2 are followed by 9 bytes of text.
            ok = reader.ReadUInt16(request.m_ServerID) && reader.ReadUInt8(counts[0]) &&
                 reader.ReadUInt8(counts[1]) && reader.ReadUInt8(counts[2]) &&
                 ReadTerminated(reader, counts[0], request.m_Account) &&
                 ReadTerminated(reader, counts[1], request.m_Password) &&
                 ReadTerminated(reader, counts[2], request.m_ServerName);
            break;
        }
        case CLIENT_TO_GATEWAY_PROTOCOL_CREATE_ROLE_REQUEST: {
            Bytes name;
            ok = reader.ReadBytes(gateway::kRoleNameWidth, name);
            if (ok) {
                // The name ends at the first zero and the rest of the field is ignored. With no
                // zero, find returns the end and the full width is the name.
                auto end = std::find(name.begin(), name.end(), 0);
                request.m_RoleName.assign(name.begin(), end);
            }
            break;
        }
        case CLIENT_TO_GATEWAY_PROTOCOL_DELETE_ROLE_REQUEST:
        case CLIENT_TO_GATEWAY_PROTOCOL_LOGIN_GAME_REQUEST:
            ok = reader.ReadUInt32(request.m_RoleID);
            break;
        case CLIENT_TO_GATEWAY_PROTOCOL_RENAME_REQUEST:
            ok = reader.ReadUInt32(request.m_RoleID) && reader.ReadCountedText(request.m_RoleName);
            break;
        // A request with an unlisted id is neither recorded nor answered, not even by a literal
        // answer set for that id.
        default:
            return false;
    }
    return ok && reader.Remaining() == 0;
}

void GatewayPeer::OnPayload(PeerLink& link, const std::vector<uint8_t>& payload) {
    Request request;
    // A malformed payload is dropped without a trace in m_Requests, and the connection stays open.
    if (!ParseRequest(payload, request)) {
        return;
    }
    std::vector<Bytes> answers;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        // Recorded before the answers go out, so a test that has seen an answer also finds its
        // request in Requests().
        m_Requests.push_back(request);
        answers = AnswersFor(request);
    }
    // Sent outside m_Lock, so a slow write does not hold up the setters and getters a test calls.
    // The first failed write drops the remaining answers.
    for (const Bytes& answer : answers) {
        if (!link.SendFrame(answer)) {
            return;
        }
    }
}

// Under m_Lock.
std::vector<std::vector<uint8_t>> GatewayPeer::AnswersFor(const Request& request) {
    // Checked ahead of the switch, so the usual effects are skipped too: a literal answer to a
    // role creation adds no role, and one to a verification leaves m_Verified unchanged.
    if (auto literal = m_Literal.find(request.m_Id); literal != m_Literal.end()) {
        // Moved out before the erase, which destroys the map entry.
        std::vector<Bytes> answers = std::move(literal->second);
        m_Literal.erase(literal);
        return answers;
    }
    switch (request.m_Id) {
        case CLIENT_TO_GATEWAY_PROTOCOL_PING_REQUEST: {
            if (!m_AnswerPings) {
                return {};
            }
            Bytes answer{GATEWAY_TO_CLIENT_PROTOCOL_PING_RESPOND};
            // Echoes the time lowest byte first: 0x01020304 goes out as 04 03 02 01.
            for (int shift = 0; shift < 32; shift += 8) {
                answer.push_back(static_cast<uint8_t>(request.m_Time >> shift));
            }
            return {answer};
        }
        case CLIENT_TO_GATEWAY_PROTOCOL_HANDSHAKE_REQUEST:
            return {{GATEWAY_TO_CLIENT_PROTOCOL_HANDSHAKE_RESPOND, m_HandshakeResult}};
        case CLIENT_TO_GATEWAY_PROTOCOL_ACCOUNT_VERIFY_REQUEST: {
            // Kept even when the account is refused. Role creation takes the account and server
            // from here, and the latest verification on any connection counts.
            m_Verified = request;
            Bytes answer{GATEWAY_TO_CLIENT_PROTOCOL_ACCOUNT_VERIFY_RESPOND};
            for (int shift = 0; shift < 32; shift += 8) {
                answer.push_back(static_cast<uint8_t>(m_VerifyResult >> shift));
            }
            std::vector<Bytes> answers{answer};
            // The client gets all 32 bits, but only the lowest byte decides whether the role list
            // follows: for 0x0503 that is 0x03.
            if ((m_VerifyResult & 0xFFu) != GATEWAY_ACCOUNT_VERIFY_RESULT_CODE_SUCCESS) {
                return answers;
            }
            const auto count = static_cast<uint32_t>(m_Roles.size());
            // An empty list still gets one message, with count 0 and index 0.
            if (count == 0) {
                answers.push_back(RoleListMessage(0, 0, nullptr));
            }
            // The index on the wire starts at 1: three roles are sent as 1, 2 and 3, each with
            // count 3.
            for (uint32_t i = 0; i < count; ++i) {
                answers.push_back(RoleListMessage(count, i + 1, &m_Roles[i]));
            }
            return answers;
        }
        case CLIENT_TO_GATEWAY_PROTOCOL_CREATE_ROLE_REQUEST: {
            // A refusal stores no role and uses up no id.
            if (m_CreateResult != GATEWAY_CREATE_ROLE_RESULT_CODE_SUCCESS) {
                return {CreateRoleAnswer(m_CreateResult, nullptr)};
            }
            Role role;
            role.m_RoleID = m_NextRoleID++;
            role.m_Account = m_Verified.m_Account;
            role.m_RoleName = request.m_RoleName;
            role.m_ServerName = m_Verified.m_ServerName;
            role.m_ServerID = m_Verified.m_ServerID;
            m_Roles.push_back(role);
            return {CreateRoleAnswer(m_CreateResult, &role)};
        }
        case CLIENT_TO_GATEWAY_PROTOCOL_DELETE_ROLE_REQUEST: {
            ByteStream stream;
            BinaryWriter writer(stream);
            writer.WriteUInt8(GATEWAY_TO_CLIENT_PROTOCOL_DELETE_ROLE_RESPOND);
            writer.WriteUInt8(GATEWAY_DELETE_ROLE_RESULT_CODE_SUCCESS);
            writer.WriteUInt32(request.m_RoleID);
            writer.WriteUInt32(0);
            // All roles with the id go. An id not in the list removes nothing and gets the same
            // success answer.
            std::erase_if(m_Roles, [&](const Role& r) { return r.m_RoleID == request.m_RoleID; });
            return {Take(stream)};
        }
        case CLIENT_TO_GATEWAY_PROTOCOL_LOGIN_GAME_REQUEST: {
            // A scripted queue comes before m_LoginResult, which is not looked at while there are
            // positions. Positions 3, 2, 1 give four payloads: the queued answer and three queue
            // states. It carries a default GameServer, so m_GameServer is first named by
            // ReleaseQueue.
            if (!m_Queue.empty()) {
                m_QueuedRoleID = request.m_RoleID;
                std::vector<Bytes> answers{LoginGameAnswer(GATEWAY_LOGIN_GAME_RESULT_CODE_ENQUEUE,
                                                           request.m_RoleID, GameServer{})};
                for (uint32_t position : m_Queue) {
                    answers.push_back(QueueStateMessage(position));
                }
                return answers;
            }
            // A refusal blanks each field by hand, because a default GameServer would still carry
            // the loopback address, signature and key.
            GameServer server = m_LoginResult == GATEWAY_LOGIN_GAME_RESULT_CODE_SUCCESS
                                    ? m_GameServer
                                    : GameServer{"", 0, 0, "", {}};
            return {LoginGameAnswer(m_LoginResult, request.m_RoleID, server)};
        }
        case CLIENT_TO_GATEWAY_PROTOCOL_GIVEUP_QUEUE_REQUEST:
            m_QueuedRoleID = 0;
            return {{GATEWAY_TO_CLIENT_PROTOCOL_GIVEUP_QUEUE_RESPOND}};
        case CLIENT_TO_GATEWAY_PROTOCOL_RENAME_REQUEST: {
            auto role = std::find_if(m_Roles.begin(), m_Roles.end(),
                                     [&](const Role& r) { return r.m_RoleID == request.m_RoleID; });
            if (m_RenameResult != GATEWAY_RENAME_ROLE_RESULT_CODE_SUCCESS ||
                role == m_Roles.end()) {
                return {RenameAnswer(m_RenameResult, request.m_RoleID, nullptr)};
            }
            // The iterator points into m_Roles, so the stored role changes and later lists show
            // the new name. The answer is built after both changes and so reports the rename as
            // spent.
            role->m_RoleName = request.m_RoleName;
            role->m_CanRename = false;
            return {RenameAnswer(m_RenameResult, request.m_RoleID, &*role)};
        }
        default:
            return {};
    }
}

}  // namespace testpeer
