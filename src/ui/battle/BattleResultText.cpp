/*
 * Turns the finish record of a battle into the texts, header page and bar values of the result
 * windows. The record is stored by winner and loser, while the windows show the client's side
 * against the other, so most functions build the winner's and loser's values first and then place
 * them by isWin. Nothing is stored here: each call works from its arguments, the language texts
 * and, in ClientWon, the current world.
 */
#include "ui/battle/BattleResultText.h"

#include <cmath>

#include "data/BattleData.h"
#include "ui/core/UICommonFun.h"
#include "world/World.h"

namespace game::BattleResultText {

namespace {

// A change of cups: empty when nothing changed.
std::string Change(int32_t value) {
    // A loss of 12 reads "-12", the minus coming from the number itself; a positive value gets no
    // plus sign.
    return value == 0 ? std::string() : std::to_string(value);
}

}  // namespace

// Finish types fall into two groups. Types 1, 2, 7 and 8 have a fixed outcome: isWin is true and
// the round text shows, whatever clientWon says. The others choose between a win page and a lose
// page: type 4 gives page 6 for a win and 7 for a loss.
FinishLayout LayoutOf(int32_t finishType, int32_t finishRoundCount, bool clientWon) {
    const auto byWinner = [clientWon](int winPage, int losePage, float autoTime = 0.0f) {
        return FinishLayout{clientWon, false, clientWon ? winPage : losePage, autoTime};
    };
    switch (finishType) {
        case 1:
            return {true, true, 2, 0.0f};
        case 2:
            return {true, true, 3, 0.0f};
        case 3:
            return byWinner(4, 5);
        case kArenaFinishType:
            return byWinner(6, 7);
        case kAutoCloseFinishType:
            return byWinner(8, 9, kAutoCloseSeconds);
        case 6:
            return byWinner(10, 11);
        case 7:
            // The round count matters for this type only: 2 rounds or more give page 12, fewer
            // give 13.
            return {true, true, finishRoundCount >= 2 ? 12 : 13, 0.0f};
        case 8:
            return {true, true, 14, 0.0f};
        default:
            // An unknown finish type falls back to the plain win and lose pages, so it still gets
            // a valid layout.
            return byWinner(0, 1);
    }
}

bool ClientWon(const BattleData& battle) {
    const World* world = World::Current();
    // Without a world there is no client player to compare with, and the battle counts as not won.
    return world != nullptr && battle.m_WinPlayerID == world->m_ClientPlayerID;
}

SidePair Cups(const BattleData& battle, bool isWin) {
    const std::string win = std::to_string(battle.m_WinCup);
    const std::string lose = std::to_string(battle.m_LoseCup);
    // With 120 winner's cups and 95 loser's cups, a win gives {"120", "95"} and a loss {"95",
    // "120"}.
    return isWin ? SidePair{win, lose} : SidePair{lose, win};
}

SidePair CupChanges(const BattleData& battle, bool isWin) {
    if (isWin && battle.m_FinishType == kArenaFinishType) {
        return {"+1", "+1"};
    }
    // The winner's text has its plus sign even for no change, reading "+0", while an unchanged
    // loser's text is empty.
    const std::string win = "+" + std::to_string(battle.m_WinAddCup);
    const std::string lose = Change(battle.m_LoseAddCup);
    return isWin ? SidePair{win, lose} : SidePair{lose, win};
}

// The two counts are read differently: a stored win count of 1 is shown as 2, a stored loss count
// of 2 is shown as 2. A side below its threshold gets an empty text.
SidePair Streaks(const BattleData& battle, bool isWin) {
    // The win text counts the battle just won; a loss streak is told from its second loss.
    const std::string winner =
        battle.m_WinSuccessiveCount >= 1
            ? UICommonFun::FormatStr2(LAN_TYPE::UI, "winstrikecup", battle.m_WinSuccessiveCount + 1)
            : std::string();
    const std::string loser =
        battle.m_LoseSuccessiveCount >= 2
            ? UICommonFun::FormatStr2(LAN_TYPE::UI, "losestrikecup", battle.m_LoseSuccessiveCount)
            : std::string();
    return isWin ? SidePair{winner, loser} : SidePair{loser, winner};
}

// With 1 against 7 the exact shares are 12.5 and 87.5, which become 12 and 88. Rounding halves to
// even keeps the two sides of a pair adding up to 100, where rounding halves up would give 13 and
// 88.
int64_t SharePercent(uint32_t part, uint32_t other) {
    const uint64_t sum = static_cast<uint64_t>(part) + other;
    if (sum == 0) {
        return 50;
    }
    // The default rounding mode takes halves to the even neighbour.
    return static_cast<int64_t>(
        std::nearbyint(static_cast<double>(part) * 100.0 / static_cast<double>(sum)));
}

SidePair DamageShares(const BattleData& battle) {
    // The side is chosen by m_IsBottom, not by an isWin argument as in the other pairs.
    const uint32_t mine = battle.m_IsBottom ? battle.m_WinTotalDamage : battle.m_LoseTotalDamage;
    const uint32_t theirs = battle.m_IsBottom ? battle.m_LoseTotalDamage : battle.m_WinTotalDamage;
    const auto text = [](uint32_t part, uint32_t other) {
        return UICommonFun::FormatStr2(LAN_TYPE::UI, "coDamageRate", SharePercent(part, other));
    };
    return {text(mine, theirs), text(theirs, mine)};
}

// The switch loads the winner's and loser's numbers of one row, and the common end places them by
// isWin and works out the bar. A new row needs a case here and a higher kDetailRows.
DetailRow DetailOf(const BattleData& battle, bool isWin, int row) {
    int64_t win = 0;
    int64_t lose = 0;
    DetailRow shown;
    switch (row) {
        case 0:
            win = battle.m_WinTotalDamage;
            lose = battle.m_LoseTotalDamage;
            break;
        case 1:
            win = battle.m_WinTotalBehitDamage;
            lose = battle.m_LoseTotalBehitDamage;
            break;
        case 2:
            win = battle.m_WinTotalTherapy;
            lose = battle.m_LoseTotalTherapy;
            break;
        case 3:
            win = battle.m_WinMaxDamage;
            lose = battle.m_LoseMaxDamage;
            // The cards are swapped by the same isWin as the damage below, so each card stays with
            // its own hit.
            shown.mineCard = isWin ? battle.m_WinMaxDamageCardID : battle.m_LoseMaxDamageCardID;
            shown.theirCard = isWin ? battle.m_LoseMaxDamageCardID : battle.m_WinMaxDamageCardID;
            break;
        case 4:
            win = battle.m_WinTotalMoney;
            lose = battle.m_LoseTotalMoney;
            break;
        case 5:
            win = battle.m_WinRefreshCount;
            lose = battle.m_LoseRefreshCount;
            break;
        default:
            // A row outside 0 to 5 returns the defaults: zeros and a bar at 50.
            return shown;
    }
    shown.mine = isWin ? win : lose;
    shown.theirs = isWin ? lose : win;
    // Both the sums and the products are taken in 64 bits, so large totals keep their share.
    const int64_t sum = shown.mine + shown.theirs;
    // Keeps two zeros from dividing by zero and centres the bar.
    if (sum == 0) {
        shown.bar = 50.0f;
    } else if (row <= 3) {
        // Rows 0 to 3 keep the fraction: 1 against 2 gives about 33.33.
        shown.bar =
            static_cast<float>(static_cast<double>(shown.mine) / static_cast<double>(sum) * 100.0);
    } else {
        // Rows 4 and 5 use integer division, which drops the fraction: 1 against 2 gives 33.
        shown.bar = static_cast<float>(shown.mine * 100 / sum);
    }
    return shown;
}

std::string DetailTitle(int row) {
    return UICommonFun::GetUIStr("BattleDetailL" + std::to_string(row));
}

}  // namespace game::BattleResultText
