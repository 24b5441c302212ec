#pragma once
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace platform::sdk {

// One argument of a bridge call, or one answer: nothing, a flag, a 32-bit integer or a text.
using BridgeValue = std::variant<std::monostate, bool, int32_t, std::string>;

// A call the game made through the bridge: the operation's name and its arguments in order.
struct BridgeCall {
    std::string m_Name;
    std::vector<BridgeValue> m_Args;
};

// The phone's application layer as the game reaches it through the platform bridge, in process:
// the publisher's account, payment and advertisement SDK. The game calls operations by name;
// every call is recorded with its arguments and answered by a policy. Results that come later go
// back by name to the receiver object, through the engine's main-thread queue, so they arrive on
// the main thread between frames and never inside the call that caused them.
//
// The default policy: "login" answers 0 and then delivers a login token of the account set with
// SetAccount (without an account it answers 1: nobody can log in); "showVideo" answers 0 and then
// delivers "0", a video watched to the end; the getters answer fixed texts; everything else
// answers nothing. Tests replace the answer of any operation.
class PublisherBridge {
public:
    // The receiver object's side: a result's name and its one text.
    using Receiver = std::function<void(const std::string& name, const std::string& text)>;
    // Answers one call; it may deliver results later with SendMessage.
    using Handler = std::function<BridgeValue(const BridgeCall& call)>;

    static constexpr const char kLoginResult[] = "LoginResultCallback";
    static constexpr const char kReLoginResult[] = "ReLoginResultCallback";
    static constexpr const char kShowVideoResult[] = "ShowVideoResultCallback";

    static PublisherBridge& Instance();

    // The receiver object that results are delivered to; an empty one drops them.
    void SetReceiver(Receiver receiver);
    bool HasReceiver() const;

    // The call by name, answered by the handler set for the name or by the default policy.
    BridgeValue Call(const std::string& name, std::vector<BridgeValue> args = {});

    // The account the default login answers with: its id and its login credential.
    void SetAccount(const std::string& uid, const std::string& credential);
    // Replaces the answer of one operation; an empty handler restores the default.
    void SetHandler(const std::string& name, Handler handler);
    // A fixed answer for one operation, delivering nothing later.
    void SetAnswer(const std::string& name, BridgeValue answer);

    // Queues a result for the receiver object; it is delivered at the next main-thread drain.
    void SendMessage(const std::string& name, const std::string& text);

    // The login token the default policy hands back for an account.
    static std::string MakeLoginToken(const std::string& uid, const std::string& credential);

    // What tests read.
    std::vector<BridgeCall> Calls() const;
    std::vector<BridgeCall> Calls(const std::string& name) const;
    std::size_t CallCount(const std::string& name) const;
    // Results delivered to a receiver, in order (name, text).
    std::vector<std::pair<std::string, std::string>> Delivered() const;
    // Forgets calls, handlers, the account and the receiver (test teardown).
    void Reset();

private:
    PublisherBridge() = default;
    BridgeValue DefaultAnswer(const BridgeCall& call);
    void Deliver(const std::string& name, const std::string& text);

    mutable std::mutex m_Lock;
    Receiver m_Receiver;
    std::unordered_map<std::string, Handler> m_Handlers;
    std::optional<std::pair<std::string, std::string>> m_Account;
    std::vector<BridgeCall> m_Calls;
    std::vector<std::pair<std::string, std::string>> m_Delivered;
    // Tells results queued before a Reset from those queued after it.
    uint64_t m_Generation = 0;
};

// The text of one recorded value, for test messages: texts as they are, flags as true/false.
std::string BridgeValueText(const BridgeValue& value);

}  // namespace platform::sdk
