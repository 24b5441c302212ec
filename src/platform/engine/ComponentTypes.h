#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ReadContext.h"

namespace platform::engine {

// The component types that template and scene files may name, by their type name: how to make
// one with its defaults and how to read its members. Asset members name the members, anywhere
// in the component's record, whose text, list of texts or object of texts are addresses: the
// loader fetches those first and the reader takes them from its context. The engine registers
// its own types; the game registers the framework's at start-up. Main thread only.
class ComponentTypes {
public:
    struct Entry {
        std::string m_Name;
        std::function<std::unique_ptr<Component>()> m_Make;
        std::function<void(Component&, const Json&, ReadContext&)> m_Read;
        std::vector<std::string> m_AssetMembers;
    };

    // False with an error line when the name is taken already (or empty).
    template <class T>
    static bool Register(const std::string& typeName,
                         std::function<void(T&, const Json&, ReadContext&)> read,
                         std::vector<std::string> assetMembers = {}) {
        static_assert(std::is_base_of_v<Component, T> && std::is_default_constructible_v<T>);
        Entry entry;
        entry.m_Name = typeName;
        entry.m_Make = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        entry.m_Read = [read = std::move(read)](Component& c, const Json& json, ReadContext& ctx) {
            if (read) {
                read(static_cast<T&>(c), json, ctx);
            }
        };
        entry.m_AssetMembers = std::move(assetMembers);
        return Add(std::move(entry));
    }
    static bool IsRegistered(const std::string& typeName);
    static const Entry* Find(const std::string& typeName);
    // Tests that registered a type of their own take it out again.
    static void Unregister(const std::string& typeName);

private:
    static bool Add(Entry entry);
};

}  // namespace platform::engine
