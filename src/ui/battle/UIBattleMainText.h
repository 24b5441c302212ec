#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/ConfigManager.h"

namespace platform::ui {
class TextField;
}  // namespace platform::ui

namespace game {

class BattleData;
struct CardSetting;

// What the battle screen reads of the stores and tables, shared by its drawing and by its
// report for the log, so both say the same.
namespace BattleMainText {

// The boss a PvE battle shows, from whichever table names it for this battle.
struct BossRecord {
    LAN_TYPE table = LAN_TYPE::UI;
    bool isLoopBoss = false;
    // The round the boss belongs to (rune and co-op records only).
    int32_t round = 0;
    int32_t bossMaxLife = 0;
    int32_t npcTemplateID = 0;
    std::string bossIcon;
    int32_t name = 0;
    std::vector<int32_t> tips;
};

const BattleData* Battle();
const CardSetting* Card(int32_t cardID);
// The card's own name, never its skin's.
std::string CardName(int32_t cardID);
// The title of the battle's kind: "cooperate" or "single" for PvE battles, "battle" otherwise.
std::string PhaseTitle(const BattleData& battle);
// A tower's life fraction as the bars read it: the server's value held to 0..65535.
int32_t TowerLifeFraction(int32_t life);
// A tower's life from its fraction of 65535, in 64 bits so that no maximum overflows; a negative
// maximum counts as 0.
std::string TowerLife(int32_t life, int32_t maxLife);
// The rune boss in the rune battle, the loop boss in a loop-boss battle, the co-op boss in other
// co-op battles; none otherwise or without a row.
std::optional<BossRecord> FindBoss(const BattleData& battle);
// Maps 2 and 3 are the tutorial's battles.
bool OnGuideMap();

// The null-safe setters the screen draws with: a control its layout lacks is left out.
template <class T>
void SetShown(T* object, bool visible) {
    if (object != nullptr) {
        object->SetVisible(visible);
    }
}
void SetText(platform::ui::TextField* field, const std::string& text);

}  // namespace BattleMainText

}  // namespace game
