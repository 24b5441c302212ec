/*
 * Passes registration, lookup and removal by type name on to one shared registry. The registry is
 * created on the first call, so it is ready whatever the order in which callers start up.
 */
#include "platform/engine/ComponentTypes.h"

#include "platform/engine/TypeRegistry.h"

namespace platform::engine {

namespace {

TypeRegistry<ComponentTypes::Entry>& Registry() {
    static TypeRegistry<ComponentTypes::Entry> registry("component type");
    return registry;
}

}  // namespace

bool ComponentTypes::Add(Entry entry) {
    return Registry().Add(std::move(entry));
}

bool ComponentTypes::IsRegistered(const std::string& typeName) {
    return Registry().Find(typeName) != nullptr;
}

const ComponentTypes::Entry* ComponentTypes::Find(const std::string& typeName) {
    return Registry().Find(typeName);
}

void ComponentTypes::Unregister(const std::string& typeName) {
    Registry().Remove(typeName);
}

}  // namespace platform::engine
