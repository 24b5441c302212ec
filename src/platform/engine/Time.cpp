#include "platform/engine/Time.h"

#include "platform/engine/Player.h"

namespace platform::engine {

float Time::GetDeltaTime() {
    Player* player = Player::Current();
    return player != nullptr ? player->GetDeltaTime() : 0.0f;
}

}  // namespace platform::engine
