#pragma once
#include <array>
#include <cstddef>
#include <functional>

#include "data/RankData.h"

namespace platform::ui {
class Component;
class TextField;
}  // namespace platform::ui

namespace game {

// The top three of a local board as the activity windows head them: each place's avatar, name
// and points from page 1 of the board, as far as the page is held and the names are cached.
namespace ActivityTopThree {

constexpr std::size_t kPlaces = 3;
using Avatars = std::array<platform::ui::Component*, kPlaces>;
using Texts = std::array<platform::ui::TextField*, kPlaces>;
// Called for each place as it is reset (row null) and again for each place a row fills.
using PlaceFill = std::function<void(std::size_t place, const RankData::RankRoleData* row)>;

// Resets the three places to the placeholder avatar, "Top3L5" and "0"; with page 1 held, sets
// the view's controller "rank" to the places filled and fills them, a name not cached yet being
// asked for; then sends the queued name requests.
void Fill(platform::ui::Component* view, const RankData::RankInfo& info, const Avatars& avatars,
          const Texts& names, const Texts& points, const PlaceFill& extra);

}  // namespace ActivityTopThree

}  // namespace game
