/*
 * Keeps named stocks in a list that Prime and Empty walk in order of adding, running the steps set
 * for one kind, next to the single factory that makes models.
 */
#include "framework/DisplayStocks.h"

#include <algorithm>
#include <utility>

namespace game {

std::vector<DisplayStocks::Entry>& DisplayStocks::Entries() {
    // Built on first use, so an Add from another file's static initializer finds a live list.
    static std::vector<Entry> entries;
    return entries;
}

DisplayStocks::ModelFactory& DisplayStocks::Factory() {
    static ModelFactory factory;
    return factory;
}

void DisplayStocks::Add(const std::string& name, Kind kind, PrimeFunc prime, EmptyFunc empty) {
    // Removing first keeps names unique and moves a replaced entry to the end, so its steps then
    // run last.
    Remove(name);
    Entries().push_back({name, kind, std::move(prime), std::move(empty)});
}

void DisplayStocks::Remove(const std::string& name) {
    std::erase_if(Entries(), [&name](const Entry& entry) { return entry.m_Name == name; });
}

void DisplayStocks::Prime(Kind kind, int32_t count) {
    // A copy: a step may add or remove entries.
    std::vector<Entry> entries = Entries();
    for (const Entry& entry : entries) {
        if (entry.m_Kind == kind && entry.m_Prime) {
            entry.m_Prime(count);
        }
    }
}

void DisplayStocks::Empty(Kind kind) {
    std::vector<Entry> entries = Entries();
    for (const Entry& entry : entries) {
        if (entry.m_Kind == kind && entry.m_Empty) {
            entry.m_Empty();
        }
    }
}

platform::engine::Ref<EDisplay> DisplayStocks::CreateModel(const std::string& key) {
    // A copy keeps the callable alive if it replaces or resets the factory while running.
    ModelFactory factory = Factory();
    return factory ? factory(key) : platform::engine::Ref<EDisplay>{};
}

void DisplayStocks::SetModelFactory(ModelFactory factory) {
    Factory() = std::move(factory);
}

void DisplayStocks::Reset() {
    Entries().clear();
    Factory() = nullptr;
}

}  // namespace game
