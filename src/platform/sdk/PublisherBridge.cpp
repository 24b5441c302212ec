/*
 * Stands between the game and the publisher's platform code in both directions. Call records a
 * request by name and answers it from a scripted handler or, failing that, from DefaultAnswer.
 * SendMessage carries results the other way, through the main-thread queue to the single receiver.
 * One mutex guards the shared state, and handlers and the receiver are copied out and run with it
 * released, so they may call back into the bridge.
 */
#include "platform/sdk/PublisherBridge.h"

#include <nlohmann/json.hpp>

#include "platform/engine/EngineLog.h"
#include "platform/engine/MainThread.h"

namespace platform::sdk {

using engine::EngineLog;

PublisherBridge& PublisherBridge::Instance() {
    static PublisherBridge bridge;
    return bridge;
}

void PublisherBridge::SetReceiver(Receiver receiver) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Receiver = std::move(receiver);
}

bool PublisherBridge::HasReceiver() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return static_cast<bool>(m_Receiver);
}

BridgeValue PublisherBridge::Call(const std::string& name, std::vector<BridgeValue> args) {
    BridgeCall call{name, std::move(args)};
    Handler handler;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        // Recorded before the handler runs, so a handler that reads Calls() finds its own call
        // there.
        m_Calls.push_back(call);
        auto it = m_Handlers.find(name);
        if (it != m_Handlers.end()) {
            handler = it->second;
        }
    }
    // Outside the lock: a handler may queue results.
    return handler ? handler(call) : DefaultAnswer(call);
}

// Knows a few fixed names; any other name gets the empty value.
BridgeValue PublisherBridge::DefaultAnswer(const BridgeCall& call) {
    if (call.m_Name == "login") {
        std::optional<std::pair<std::string, std::string>> account;
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            account = m_Account;
        }
        // With no account set, login answers 1 and queues no login result.
        if (!account) {
            return int32_t{1};
        }
        // SendMessage takes m_Lock itself, which is why the account was copied in a scope that has
        // already closed.
        SendMessage(kLoginResult, MakeLoginToken(account->first, account->second));
        return int32_t{0};
    }
    if (call.m_Name == "showVideo") {
        SendMessage(kShowVideoResult, "0");
        return int32_t{0};
    }
    if (call.m_Name == "postZCUnReadMessage") {
        return int32_t{0};
    }
    if (call.m_Name == "getProductID") {
        // The explicit std::string matters: under older variant rules a bare literal, being a
        // pointer, could be stored as a bool.
        return std::string("zv-local");
    }
    if (call.m_Name == "getPlatform") {
        return std::string("android");
    }
    if (call.m_Name == "getDeviceId") {
        return std::string("headless-device");
    }
    return std::monostate{};
}

// An empty uid removes the account; any other replaces the one before.
void PublisherBridge::SetAccount(const std::string& uid, const std::string& credential) {
    std::lock_guard<std::mutex> lock(m_Lock);
    if (uid.empty()) {
        m_Account.reset();
    } else {
        m_Account.emplace(uid, credential);
    }
}

// An empty handler removes the entry, which brings the default answer back.
void PublisherBridge::SetHandler(const std::string& name, Handler handler) {
    std::lock_guard<std::mutex> lock(m_Lock);
    if (handler) {
        m_Handlers[name] = std::move(handler);
    } else {
        m_Handlers.erase(name);
    }
}

// The fixed value replaces the whole default behaviour: answering "login" with 0 this way queues
// no login result.
void PublisherBridge::SetAnswer(const std::string& name, BridgeValue answer) {
    SetHandler(name, [answer](const BridgeCall&) { return answer; });
}

// The message carries the generation current when it was queued. If that is 3 and Reset makes it 4
// before the main thread gets there, the message is dropped.
void PublisherBridge::SendMessage(const std::string& name, const std::string& text) {
    uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        generation = m_Generation;
    }
    engine::MainThread::Instance().Post([this, name, text, generation] {
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            if (generation != m_Generation) {
                return;
            }
        }
        // Deliver locks the same non-recursive mutex, so the check above must have released it.
        Deliver(name, text);
    });
}

void PublisherBridge::Deliver(const std::string& name, const std::string& text) {
    Receiver receiver;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        receiver = m_Receiver;
        if (receiver) {
            // Only messages that had a receiver are recorded, and before it runs.
            m_Delivered.emplace_back(name, text);
        }
    }
    if (!receiver) {
        // The text may be a login token: only the name is written.
        EngineLog::Instance().Write(EngineLog::Severity::Warning,
                                    "publisher bridge: no receiver for " + name);
        return;
    }
    receiver(name, text);
}

// The JSON library orders keys by name, so uid "u1" with credential "c1" gives
// {"rd":"c1","uid":"u1"}.
std::string PublisherBridge::MakeLoginToken(const std::string& uid, const std::string& credential) {
    return nlohmann::json{{"uid", uid}, {"rd", credential}}.dump();
}

std::vector<BridgeCall> PublisherBridge::Calls() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Calls;
}

std::vector<BridgeCall> PublisherBridge::Calls(const std::string& name) const {
    std::lock_guard<std::mutex> lock(m_Lock);
    std::vector<BridgeCall> calls;
    for (const BridgeCall& call : m_Calls) {
        if (call.m_Name == name) {
            calls.push_back(call);
        }
    }
    return calls;
}

std::size_t PublisherBridge::CallCount(const std::string& name) const {
    return Calls(name).size();
}

std::vector<std::pair<std::string, std::string>> PublisherBridge::Delivered() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Delivered;
}

void PublisherBridge::Reset() {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Receiver = nullptr;
    m_Handlers.clear();
    m_Account.reset();
    m_Calls.clear();
    m_Delivered.clear();
    // The generation is raised, not zeroed, so that messages still queued no longer match it.
    ++m_Generation;
}

std::string BridgeValueText(const BridgeValue& value) {
    // The visitor must accept every alternative of the variant, or this does not compile.
    struct Visitor {
        std::string operator()(std::monostate) const { return "(none)"; }
        std::string operator()(bool flag) const { return flag ? "true" : "false"; }
        std::string operator()(int32_t number) const { return std::to_string(number); }
        std::string operator()(const std::string& text) const { return text; }
    };
    return std::visit(Visitor{}, value);
}

}  // namespace platform::sdk
