#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "net/MsgTable.h"
#include "net/NetProtocol.h"

namespace game {

class BinaryReader;
class NetClient;
class NetClientMsg;

// One entry of the server-to-client table: the length of the whole message counting its id (0:
// the message carries its own uint16 length after the id) and the handler of its message group
// that reads its body.
struct NetClientMsgObj {
    // Reads one message's body. The reader is the shared NetUtil's, loaded with that message
    // alone and standing after its id (and length field), so the message's length is
    // reader.Stream().Length(); fixed texts are read through client.m_NetUtil->ReadTextTrim.
    using RecvDataCallBack = void (*)(NetClient& client, BinaryReader& reader);

    // Null while no message group reads the id: the dispatch passes over it by its size.
    RecvDataCallBack m_RecvDataCallBack = nullptr;
    MsgLength m_Size = 0;
    // The handler's name, for the log lines of the dispatch.
    const char* m_Name = "";
};

// The game server's message table and the one-slot offline request cache. The table of what the
// server sends is filled at Init, when the session starts: every id with its size, then the
// handlers that the message groups register; it never changes until UnInit. The table of what
// the client sends gives, per id, the sender's name, whether a request made without a session is
// parked, and the layout of its body, so that one generic sender writes every plain request.
//
// The cache holds the latest request that a feature made while the session was down; the
// reconnect window sends it again once the session is valid. A later parked request replaces an
// earlier one, which is then never sent.
class NetClientMsg {
public:
    // How a sender deals with the offline cache.
    enum class CacheColumn : uint8_t {
        kNever,              // never parked
        kStored,             // parked, replayed
        kStoredNotReplayed,  // parked (displacing what was parked), dropped at replay
        kNoSender,           // the client has no sender for the id
    };

    struct ServerMsgRow {
        SSERVER_CLIENT_PROTOCOL m_ID;
        MsgLength m_Size;
        // The name of the handler that reads it, registered by its message group.
        const char* m_HandlerName;
    };

    // The body of a client request, as space-separated fields written in order:
    //   u8:N u16:N u32:N i32:N   number argument N (0-based) in that width
    //   u8=V i32=V               a constant
    //   fix:W                    the text as a fixed text of W bytes, at most W - 1 of them
    //   fixfull:W                the same, allowed to fill all W bytes
    //   term                     the text and one 0 byte
    // and checks made before anything is written (the request is refused, false, when one fails):
    //   nonempty                 the text is not empty
    //   bytesmax:N charsmax:N    the text has at most N UTF-8 bytes / characters
    // "" is an empty body, "nothing" a sender that sends nothing and succeeds, "custom" a sender
    // with its own code (in NetClient for the session, beside its handlers in its message group).
    struct ClientMsgRow {
        SCLIENT_SERVER_PROTOCOL m_ID;
        const char* m_Sender;
        CacheColumn m_Cache;
        const char* m_Body;  // null when there is no sender
    };

    struct BodyField {
        enum class Kind : uint8_t {
            kUInt8,
            kUInt16,
            kUInt32,
            kInt32,
            kFixedText,
            kTerminatedText,
            kNonEmpty,
            kBytesMax,
            kCharsMax,
        };
        Kind m_Kind;
        // The argument index (numbers), or -1 for the constant in m_Value.
        int32_t m_Arg = -1;
        // The constant, the text width or the limit.
        int64_t m_Value = 0;
        // A fixed text that may fill its whole width.
        bool m_FullWidth = false;
    };

    // Sets the handlers of every message group into a table. The message groups stand above the
    // table, so it names none: the application installs theirs (RegisterNetClientMsgGroups)
    // before any session starts, and it stays for the process.
    using GroupRegistrar = void (*)(NetClientMsg& msg);
    static void SetGroupRegistrar(GroupRegistrar registrar);
    static GroupRegistrar GetGroupRegistrar();

    explicit NetClientMsg(NetClient* owner);

    // Lists the 175 server messages with their sizes, then lets the installed registrar set
    // every message group's handlers (none when nothing is installed); true.
    bool Init();
    void UnInit();
    // Sets the handler of a listed id; false (with an error line) for an id that is not listed.
    bool RegisterRecvDataCallBack(SSERVER_CLIENT_PROTOCOL id,
                                  NetClientMsgObj::RecvDataCallBack handler);
    // The entry of a received id; null when the id is not registered.
    const NetClientMsgObj* GetMsgObj(uint16_t id) const;
    // The dispatch passed over a message of the id that no group reads yet: a debug line the
    // first time in this table's life, that is once per id and session.
    void ReportNoHandler(uint16_t id);

    // Overwrites the slot.
    void CacheSend(SCLIENT_SERVER_PROTOCOL id, int32_t param1, int32_t param2, int32_t param3,
                   int32_t param4, int32_t param5, const std::string& paramStr);
    // Empties the slot.
    void ResetCacheSend();
    // Once the session is valid, sends the parked request again through its sender and empties
    // the slot when it went out (or when the id is not replayed).
    void RetrySendCacheProto();

    // The replay of a parked request whose sender has its own code ("custom"), given the parked
    // numbers and text; true when it went out.
    using CustomSender = bool (*)(NetClient& client, std::span<const int32_t> params,
                                  const std::string& text);
    // Sets the replay of a custom sender's id; registered by its message group at Init.
    void RegisterCustomSender(SCLIENT_SERVER_PROTOCOL id, CustomSender sender);

    static std::span<const ServerMsgRow> ServerMessages();
    static std::span<const ClientMsgRow> ClientMessages();
    // Null for ids outside 1 to 133.
    static const ClientMsgRow* GetClientMessage(uint16_t id);
    // Parses a body layout; false (fields undefined) for a layout this reader does not know.
    static bool ParseBody(std::string_view layout, std::vector<BodyField>& fields);

    NetClient* m_NetClient;
    std::unordered_map<uint16_t, NetClientMsgObj> m_RecvDataCallback;
    std::unordered_set<uint16_t> m_NoHandlerReported;
    std::unordered_map<uint16_t, CustomSender> m_CustomSenders;

    SCLIENT_SERVER_PROTOCOL m_CacheProtoID = client_gs_connection_begin;
    int32_t m_CacheParam1 = 0;
    int32_t m_CacheParam2 = 0;
    int32_t m_CacheParam3 = 0;
    int32_t m_CacheParam4 = 0;
    int32_t m_CacheParam5 = 0;
    std::string m_CacheParamStr;
};

}  // namespace game
