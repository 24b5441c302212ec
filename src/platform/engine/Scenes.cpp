/*
 * Keeps one active and one persistent scene, and parks each replaced active scene so that old
 * pointers to it stay valid. The static getters look up the live player on each call, so their
 * answer changes with the player.
 */
#include "platform/engine/Scenes.h"

#include "platform/engine/Player.h"

namespace platform::engine {

Scenes::Scenes()
    : m_Active(std::make_unique<EngineScene>(kStartSceneName)),
      m_Persistent(std::make_unique<EngineScene>(kPersistentSceneName)) {}

Scenes::~Scenes() = default;

EngineScene* Scenes::ReplaceActive(const std::string& name) {
    // The flag is cleared before the move, because m_Active is null from then until the new scene
    // is made.
    m_Active->m_Loaded = false;
    m_Unloaded.push_back(std::move(m_Active));
    m_Active = std::make_unique<EngineScene>(name);
    return m_Active.get();
}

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
