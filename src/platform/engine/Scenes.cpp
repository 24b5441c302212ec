#include "platform/engine/Scenes.h"

#include "platform/engine/Player.h"

namespace platform::engine {

Scenes::Scenes()
    : m_Active(std::make_unique<EngineScene>(kStartSceneName)),
      m_Persistent(std::make_unique<EngineScene>(kPersistentSceneName)) {}

Scenes::~Scenes() = default;

EngineScene* Scenes::GetActive() {
    Player* player = Player::Current();
    return player != nullptr ? player->GetScenes().Active() : nullptr;
}

EngineScene* Scenes::GetPersistent() {
    Player* player = Player::Current();
    return player != nullptr ? player->GetScenes().Persistent() : nullptr;
}

std::vector<EngineScene*> Scenes::GetLoaded() {
    Player* player = Player::Current();
    if (player == nullptr) {
        return {};
    }
    return {player->GetScenes().Active(), player->GetScenes().Persistent()};
}

}  // namespace platform::engine
