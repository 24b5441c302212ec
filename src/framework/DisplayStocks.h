#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/EDisplay.h"
#include "platform/engine/Ref.h"

namespace game {

// The pooled display kinds that a scene change empties and primes again: each kind (the model
// and the effect displays) enters here with how its key pools and stock are emptied and how its
// stock is primed, and the model kind with how a display is made for a key. The scene loader
// and the scene elements reach the displays only through it. Main thread only.
class DisplayStocks {
public:
    enum class Kind { Model, Effect };
    using PrimeFunc = std::function<void(int32_t count)>;
    using EmptyFunc = std::function<void()>;
    using ModelFactory = std::function<platform::engine::Ref<EDisplay>(const std::string& key)>;

    DisplayStocks() = delete;

    // One entry per name; a second Add under the same name replaces the first.
    static void Add(const std::string& name, Kind kind, PrimeFunc prime, EmptyFunc empty);
    static void Remove(const std::string& name);
    // Every stock of the kind built again with count components.
    static void Prime(Kind kind, int32_t count);
    // Every key pool of the kind forgets its displays and every stock of the kind its template.
    static void Empty(Kind kind);

    // A model display for the key with no start animation, callbacks or birth effect; null
    // when none could be made (also before a model kind entered).
    static platform::engine::Ref<EDisplay> CreateModel(const std::string& key);
    static void SetModelFactory(ModelFactory factory);

    // Forgets every entry and the factory (tests).
    static void Reset();

private:
    struct Entry {
        std::string m_Name;
        Kind m_Kind;
        PrimeFunc m_Prime;
        EmptyFunc m_Empty;
    };
    static std::vector<Entry>& Entries();
    static ModelFactory& Factory();
};

}  // namespace game
