#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/engine/ReadContext.h"
#include "platform/engine/StateBehaviour.h"

namespace platform::engine {

// The state behaviour kinds a controller file may name in a state's "behaviours", by type name:
// how to make one and read its members. Registered by the game at start-up. Main thread only.
class StateBehaviourTypes {
public:
    struct Entry {
        std::string m_Name;
        std::function<std::unique_ptr<StateBehaviour>()> m_Make;
        std::function<void(StateBehaviour&, const Json&, ReadContext&)> m_Read;
    };

    // False with an error line when the name is taken already (or empty).
    template <class T>
    static bool Register(const std::string& typeName,
                         std::function<void(T&, const Json&, ReadContext&)> read = nullptr) {
        static_assert(std::is_base_of_v<StateBehaviour, T> && std::is_default_constructible_v<T>);
        Entry entry;
        entry.m_Name = typeName;
        entry.m_Make = [] { return std::unique_ptr<StateBehaviour>(std::make_unique<T>()); };
        entry.m_Read = [read = std::move(read)](StateBehaviour& b, const Json& json,
                                                ReadContext& ctx) {
            if (read) {
                read(static_cast<T&>(b), json, ctx);
            }
        };
        return Add(std::move(entry));
    }
    static const Entry* Find(const std::string& typeName);
    static void Unregister(const std::string& typeName);

private:
    static bool Add(Entry entry);
};

}  // namespace platform::engine
