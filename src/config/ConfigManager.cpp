#include "config/ConfigManager.h"

namespace game {

ConfigManager* ConfigManager::Inst = nullptr;

ConfigManager::ConfigManager() {
    Inst = this;
}

ConfigManager::~ConfigManager() {
    if (Inst == this) {
        Inst = nullptr;
    }
}

platform::engine::Task<bool> ConfigManager::Init() {
    co_return true;
}

void ConfigManager::UnInit() {
    m_Languages.clear();
}

std::string ConfigManager::GetStr(LAN_TYPE type, const std::string& key) const {
    auto file = m_Languages.find(type);
    if (file == m_Languages.end()) {
        return "";
    }
    auto text = file->second.find(key);
    return text != file->second.end() ? text->second : "";
}

}  // namespace game
