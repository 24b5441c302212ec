#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform::ui {

// One place where a layout did not give what the code asked of it: the package and component
// it came from, the controller (or other element) and the page that was wanted.
struct BindFailure {
    std::string package;
    std::string component;
    std::string controller;
    std::string page;
    bool operator==(const BindFailure&) const = default;
};

// The toolkit's record of bind failures; the game installs a hook to pass them on to its own
// log, tests read the list. Main thread only.
class BindFailures {
public:
    using Hook = std::function<void(const BindFailure&)>;

    void Report(BindFailure failure) {
        if (m_Hook) {
            m_Hook(failure);
        }
        m_Entries.push_back(std::move(failure));
    }
    void SetHook(Hook hook) { m_Hook = std::move(hook); }
    const std::vector<BindFailure>& Entries() const { return m_Entries; }
    void Clear() { m_Entries.clear(); }

private:
    Hook m_Hook;
    std::vector<BindFailure> m_Entries;
};

}  // namespace platform::ui
