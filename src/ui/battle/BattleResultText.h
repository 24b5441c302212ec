#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace game {

class BattleData;

// What the result and statistics windows read of the battle store's finish record, shared by
// their drawing and by their report for the log, so both say the same.
namespace BattleResultText {

// The finish type whose result closes by itself and keeps the award list.
constexpr int32_t kAutoCloseFinishType = 5;
// The finish type that shows the arena counters.
constexpr int32_t kArenaFinishType = 4;
// The seconds the auto-closing result stays.
constexpr float kAutoCloseSeconds = 3.0f;

// How a finish type is shown.
struct FinishLayout {
    bool isWin = false;
    // The "round" text and the damage labels show.
    bool showRound = false;
    int header = 0;
    float autoTime = 0.0f;
};
// clientWon: the winner's id is the client player's.
FinishLayout LayoutOf(int32_t finishType, int32_t finishRoundCount, bool clientWon);

// Whether the winner's id is the client player's.
bool ClientWon(const BattleData& battle);

// The texts of the client's side (first) and the other side (second).
struct SidePair {
    std::string mine;
    std::string theirs;
};
// The cups and their changes; an arena win reads "+1" on both changes.
SidePair Cups(const BattleData& battle, bool isWin);
SidePair CupChanges(const BattleData& battle, bool isWin);
// The winner's and the loser's streak texts, placed on the client's side or the other.
SidePair Streaks(const BattleData& battle, bool isWin);
// The two damage shares, "coDamageRate" of the whole percentage, halves to even; "50" each when
// neither side dealt damage. The sum is taken in 64 bits, so no total wraps.
SidePair DamageShares(const BattleData& battle);
// A share in whole percent as the label shows it: 0 to 100, or 50 for a zero sum.
int64_t SharePercent(uint32_t part, uint32_t other);

// One statistics row of the client's side against the other's.
struct DetailRow {
    int64_t mine = 0;
    int64_t theirs = 0;
    // The bar: the client's share in percent.
    float bar = 50.0f;
    // Row 3: the cards that dealt the highest hits.
    int32_t mineCard = 0;
    int32_t theirCard = 0;
};
constexpr int kDetailRows = 6;
DetailRow DetailOf(const BattleData& battle, bool isWin, int row);

// The title of a statistics row.
std::string DetailTitle(int row);

}  // namespace BattleResultText

}  // namespace game
