/*
 * Passes registration, lookup and removal by type name to one registry shared by the whole
 * process.
 */
#include "platform/engine/StateBehaviourTypes.h"

#include "platform/engine/TypeRegistry.h"

namespace platform::engine {

namespace {

TypeRegistry<StateBehaviourTypes::Entry>& Registry() {
    // Built on the first call, so a registration made during static initialisation finds it ready.
    static TypeRegistry<StateBehaviourTypes::Entry> registry("state behaviour type");
    return registry;
}

}  // namespace

bool StateBehaviourTypes::Add(Entry entry) {
    return Registry().Add(std::move(entry));
}

const StateBehaviourTypes::Entry* StateBehaviourTypes::Find(const std::string& typeName) {
    return Registry().Find(typeName);
}

void StateBehaviourTypes::Unregister(const std::string& typeName) {
    Registry().Remove(typeName);
}

}  // namespace platform::engine
