#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/ui/EventContext.h"

namespace platform::ui {

// The handlers of one event, called in the order they were added. A handler may add or remove
// handlers (its own included) while the list runs: removed ones are not called any more, added
// ones wait for the next call. Tokens are unique per list and never 0.
class EventList {
public:
    using Token = uint64_t;
    using Handler = std::function<void(EventContext&)>;

    Token Add(Handler handler) {
        if (!handler) {
            return 0;
        }
        auto entry = std::make_shared<Entry>();
        entry->token = ++m_LastToken;
        entry->handler = std::move(handler);
        m_Entries.push_back(std::move(entry));
        return m_LastToken;
    }
    Token Add(std::function<void()> handler) {
        if (!handler) {
            return 0;
        }
        return Add(Handler([h = std::move(handler)](EventContext&) { h(); }));
    }
    // Clears the list, then adds the handler.
    template <class F>
    Token Set(F&& handler) {
        Clear();
        return Add(std::forward<F>(handler));
    }
    // False when no handler has that token.
    bool Remove(Token token) {
        for (auto it = m_Entries.begin(); it != m_Entries.end(); ++it) {
            if ((*it)->token == token) {
                (*it)->removed = true;
                m_Entries.erase(it);
                return true;
            }
        }
        return false;
    }
    void Clear() {
        for (auto& entry : m_Entries) {
            entry->removed = true;
        }
        m_Entries.clear();
    }
    bool IsEmpty() const { return m_Entries.empty(); }
    std::size_t Count() const { return m_Entries.size(); }

    // Calls every handler with the same context.
    void Call(EventContext& context) {
        std::vector<std::shared_ptr<Entry>> running = m_Entries;
        for (const auto& entry : running) {
            if (!entry->removed) {
                entry->handler(context);
            }
        }
    }

private:
    struct Entry {
        Token token = 0;
        Handler handler;
        bool removed = false;
    };

    std::vector<std::shared_ptr<Entry>> m_Entries;
    Token m_LastToken = 0;
};

}  // namespace platform::ui
