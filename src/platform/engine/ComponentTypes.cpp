#include "platform/engine/ComponentTypes.h"

#include <unordered_map>

#include "platform/engine/EngineLog.h"

namespace platform::engine {

namespace {

std::unordered_map<std::string, ComponentTypes::Entry>& Registry() {
    static std::unordered_map<std::string, ComponentTypes::Entry> registry;
    return registry;
}

}  // namespace

bool ComponentTypes::Add(Entry entry) {
    if (entry.m_Name.empty() || Registry().count(entry.m_Name) != 0) {
        EngineLog::Instance().Write(EngineLog::Severity::Error,
                                    "component type \"" + entry.m_Name +
                                        "\" is registered already; the second one is refused");
        return false;
    }
    std::string name = entry.m_Name;
    Registry().emplace(std::move(name), std::move(entry));
    return true;
}

bool ComponentTypes::IsRegistered(const std::string& typeName) {
    return Registry().count(typeName) != 0;
}

const ComponentTypes::Entry* ComponentTypes::Find(const std::string& typeName) {
    auto it = Registry().find(typeName);
    return it == Registry().end() ? nullptr : &it->second;
}

void ComponentTypes::Unregister(const std::string& typeName) {
    Registry().erase(typeName);
}

}  // namespace platform::engine
