#pragma once
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/engine/EngineLog.h"

namespace platform::engine {

// The entries of one kind of named type that files may name (component types, state behaviour
// types), each under its m_Name. Main thread only.
template <class Entry>
class TypeRegistry {
public:
    explicit TypeRegistry(const char* kind) : m_Kind(kind) {}

    // False with an error line when the name is taken already (or empty).
    bool Add(Entry entry) {
        if (entry.m_Name.empty() || m_Entries.count(entry.m_Name) != 0) {
            EngineLog::Instance().Write(EngineLog::Severity::Error,
                                        std::string(m_Kind) + " \"" + entry.m_Name +
                                            "\" is registered already; the second one is refused");
            return false;
        }
        std::string name = entry.m_Name;
        m_Entries.emplace(std::move(name), std::move(entry));
        return true;
    }
    const Entry* Find(const std::string& name) const {
        auto it = m_Entries.find(name);
        return it == m_Entries.end() ? nullptr : &it->second;
    }
    void Remove(const std::string& name) { m_Entries.erase(name); }

private:
    const char* m_Kind;
    std::unordered_map<std::string, Entry> m_Entries;
};

}  // namespace platform::engine
