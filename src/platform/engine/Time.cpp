/*
 * Answers time queries from the current player, looked up anew on each call, with 0 when there is
 * none. Delta time is the player's value times the time scale; smooth delta time is passed on
 * without that factor.
 */
#include "platform/engine/Time.h"

#include "platform/engine/Player.h"

namespace platform::engine {

float Time::GetDeltaTime() {
    Player* player = Player::Current();
    return player != nullptr ? player->GetDeltaTime() * GetTimeScale() : 0.0f;
}

float Time::GetUnscaledDeltaTime() {
    Player* player = Player::Current();
    return player != nullptr ? player->GetDeltaTime() : 0.0f;
}

float Time::GetSmoothDeltaTime() {
    Player* player = Player::Current();
    return player != nullptr ? player->GetSmoothDeltaTime() : 0.0f;
}

double Time::GetRealtimeSinceStartup() {
    Player* player = Player::Current();
    return player != nullptr ? player->GetRealtimeSinceStartup() : 0.0;
}

}  // namespace platform::engine
