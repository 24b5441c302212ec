#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Vector3.h"
#include "ui/shared/CardWindowCommon.h"

namespace platform::ui {
class Button;
class Component;
class Graph;
class Object;
}  // namespace platform::ui

namespace game {

class EngineObj;
class RebateData;
struct NpcRepresent;
struct PresentSetting;
struct RebateSetting;
struct RedeemSetting;

// What the top-up and benefit offer windows reach alike: the reward store, the rows of rewards,
// packages and presents, the groups in table order, the price text, a button's title and grey
// look, and a card or pet model kept in one pooled handle. Null or empty where the client has
// not built the piece.
namespace BenefitWindowCommon {

RebateData* Rebates();
const RebateSetting* RebateRow(int32_t id);
const RedeemSetting* RedeemRow(int32_t id);
const PresentSetting* PresentRow(int32_t id);
// The ids of a reward or package group in table order; empty for an unknown group.
std::vector<int32_t> RebateGroup(int32_t groupID);
std::vector<int32_t> RedeemGroup(int32_t groupID);

// Null-safe setters of the bound controls, shared with the card windows.
using CardWindowCommon::SetText;
using CardWindowCommon::SetUrl;
using CardWindowCommon::SetVisible;
// The page of the component's controller; a missing controller is a bind miss.
void SetPage(platform::ui::Component* com, const char* ctrl, int page);

// One drop of a present.
struct Drop {
    int32_t type = 0;
    int32_t param = 0;
    int32_t count = 0;
};
// Drop i of the present; none past its drops.
std::optional<Drop> DropAt(const PresentSetting& present, std::size_t i);

// The UI text "RMBCount" of the price.
std::string PriceText(int32_t price);
void SetTitle(platform::ui::Button* button, const std::string& title);
void SetGrayed(platform::ui::Object* object, bool grayed);

// Loads the look into the graph at the position and scale, turned to face the player: its window
// model with the show animation, or its battle model playing "show" when it has none. The handle
// is taken from the pool on first use.
void ShowLook(std::unique_ptr<EngineObj>& handle, const NpcRepresent& look, const Vector3& pos,
              float scale, platform::ui::Graph* graph);
// Gives the handle back to the pool and empties the graph.
void ReleaseLook(std::unique_ptr<EngineObj>& handle, platform::ui::Graph* graph);

}  // namespace BenefitWindowCommon

}  // namespace game
