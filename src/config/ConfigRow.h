#pragma once
#include <type_traits>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"

namespace game {

// One row of a keyed table of the loaded configuration, or null when the row or the whole
// configuration is missing: FindRow(&ConfigExport::GetCardSetting, cardID).
template <class Row, class Key>
const Row* FindRow(const Row* (ConfigExport::*get)(Key) const, std::type_identity_t<Key> key) {
    const ConfigExport* tables = ConfigManager::Tables();
    return tables != nullptr ? (tables->*get)(key) : nullptr;
}

}  // namespace game
